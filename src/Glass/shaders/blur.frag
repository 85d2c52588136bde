#version 440
// The backdrop's blur, run once for the whole desktop on its down-sampled copy: 13 bilinear taps
// (a 5 × 5 Gaussian footprint read four texels at a time, plus the centre).
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texel;   // 1 / size of the source texture
    float spread; // tap distance in texels
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 o = texel * spread;
    vec4 c = texture(source, qt_TexCoord0) * 0.2;
    c += (texture(source, qt_TexCoord0 + vec2(o.x, 0.0)) + texture(source, qt_TexCoord0 - vec2(o.x, 0.0))
          + texture(source, qt_TexCoord0 + vec2(0.0, o.y)) + texture(source, qt_TexCoord0 - vec2(0.0, o.y))) * 0.1;
    c += (texture(source, qt_TexCoord0 + o) + texture(source, qt_TexCoord0 - o)
          + texture(source, qt_TexCoord0 + vec2(o.x, -o.y)) + texture(source, qt_TexCoord0 + vec2(-o.x, o.y))) * 0.075;
    vec2 f = 2.0 * o;
    c += (texture(source, qt_TexCoord0 + vec2(f.x, 0.0)) + texture(source, qt_TexCoord0 - vec2(f.x, 0.0))
          + texture(source, qt_TexCoord0 + vec2(0.0, f.y)) + texture(source, qt_TexCoord0 - vec2(0.0, f.y))) * 0.025;
    fragColor = c * qt_Opacity;
}
