#version 440
layout(location = 0) in vec3 colour;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
};

void main()
{
    // Half a step of noise per channel: the wide, slow gradients would otherwise show 8-bit bands.
    float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    fragColor = vec4(clamp(colour + (n - 0.5) / 255.0, 0.0, 1.0), 1.0) * qt_Opacity;
}
