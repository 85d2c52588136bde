#version 440
// The wallpaper evaluated at the corners of a coarse grid: the field is low-frequency, so colours
// interpolated across each cell match the picture drawn per pixel, at a fraction of the work. The
// field's arithmetic is wallpaper.frag's, written again for this stage (shaders here cannot include
// one another); the wallpaper's pixel test compares the two pictures.
layout(location = 0) in vec4 qt_Vertex;
layout(location = 1) in vec2 qt_MultiTexCoord0;
layout(location = 0) out vec3 colour;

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

vec3 blob(vec3 dst, vec2 p, vec4 circle, vec4 c)
{
    float r = length(p - circle.xy);
    float a = 0.9 * clamp(1.0 - r / max(circle.z, 1.0), 0.0, 1.0);
    return screenBlend(dst, c.rgb, a);
}

void main()
{
    vec2 p = qt_MultiTexCoord0 * size;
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
    colour = c * (1.0 - 0.45 * v);
    gl_Position = qt_Matrix * qt_Vertex;
}
