#version 440
// The shared blur, taken once into the down-sampled copy itself: five bilinear taps, the centre
// and four diagonals 1.5 texels away, together a 4 × 4 texel footprint (about 32 pixels of the
// full-size picture). The surfaces then read the copy with a single tap. Premultiplied in and out.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texel; // one texel of the copy
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 uv = qt_TexCoord0;
    vec2 o = 1.5 * texel;
    fragColor = 0.2 * (texture(source, uv) + texture(source, uv + o) + texture(source, uv - o)
                       + texture(source, uv + vec2(o.x, -o.y)) + texture(source, uv + vec2(-o.x, o.y)))
        * qt_Opacity;
}
