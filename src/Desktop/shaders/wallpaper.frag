#version 440
// The wallpaper in one pass: the diagonal fill, five blobs blended with screen, the accent glow that
// follows the pointer and the vignette. All inputs are finished pixel coordinates: no phase reaches
// this shader, so float precision is never stretched over the clock. wallpaper-mesh.vert works the
// same field out at the corners of the screen's grid: a change here goes there too.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    vec4 fillStart;
    vec4 fillEnd;
    vec4 color0;
    vec4 color1;
    vec4 color2;
    vec4 color3;
    vec4 color4;
    vec4 blob0;
    vec4 blob1;
    vec4 blob2;
    vec4 blob3;
    vec4 blob4;
    vec4 accent;
    vec2 glowCentre;
};

vec3 screenBlend(vec3 dst, vec3 src, float a)
{
    vec3 s = src * a;
    return dst + s - dst * s;
}

vec3 blob(vec3 dst, vec2 p, vec4 circle, vec4 colour)
{
    float r = length(p - circle.xy);
    float a = 0.9 * clamp(1.0 - r / max(circle.z, 1.0), 0.0, 1.0);
    return screenBlend(dst, colour.rgb, a);
}

void main()
{
    vec2 p = qt_TexCoord0 * size;
    vec2 d = size;
    float f = clamp(dot(p, d) / max(dot(d, d), 1.0), 0.0, 1.0);
    vec3 c = mix(fillStart.rgb, fillEnd.rgb, f);

    c = blob(c, p, blob0, color0);
    c = blob(c, p, blob1, color1);
    c = blob(c, p, blob2, color2);
    c = blob(c, p, blob3, color3);
    c = blob(c, p, blob4, color4);

    float g = length(p - glowCentre);
    c = screenBlend(c, accent.rgb, 0.16 * clamp(1.0 - g / 420.0, 0.0, 1.0));

    float r0 = 0.35 * min(size.x, size.y);
    float r1 = 0.8 * max(size.x, size.y);
    float v = clamp((length(p - 0.5 * size) - r0) / max(r1 - r0, 1.0), 0.0, 1.0);
    c *= 1.0 - 0.45 * v;

    // Half a step of noise per channel: the wide, slow gradients would otherwise show 8-bit bands.
    float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    c += (n - 0.5) / 255.0;

    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0) * qt_Opacity;
}
