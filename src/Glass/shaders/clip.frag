#version 440
// A layer's content cut to the rounded rectangle (for the few surfaces that ask for a clip).
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;
    float radius;
    float pixel;
};
layout(binding = 1) uniform sampler2D source;

float roundedBox(vec2 p, vec2 halfSize, float r)
{
    vec2 q = abs(p) - halfSize + vec2(r);
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}

void main()
{
    vec2 p = qt_TexCoord0 * itemSize;
    float r = min(radius, 0.5 * min(itemSize.x, itemSize.y));
    float d = roundedBox(p - 0.5 * itemSize, 0.5 * itemSize, r);
    fragColor = texture(source, qt_TexCoord0) * clamp(0.5 - d / pixel, 0.0, 1.0) * qt_Opacity;
}
