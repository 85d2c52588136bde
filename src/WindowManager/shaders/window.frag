#version 440
// A window's interior in one pass: the rounded mask and the unfocused desaturation.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float radius;
    float saturation;
    vec2 size;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 c = texture(source, qt_TexCoord0);
    // Luma with Rec. 709 weights, on premultiplied colour (alpha scales both alike).
    float l = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
    c.rgb = mix(vec3(l), c.rgb, saturation);

    vec2 p = qt_TexCoord0 * size;
    vec2 q = abs(p - 0.5 * size) - (0.5 * size - vec2(radius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    fragColor = c * coverage * qt_Opacity;
}
