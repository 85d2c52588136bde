#version 440
// The lock screen's background in one pass: its own wallpaper, the full-screen blur laid over it
// at the blur's opacity (the shared down-sampled copy, which while locked is this same wallpaper,
// read through the glass kit's five taps, saturated and under the material's fill), then the dim.
// What the three full-screen layers would draw one over the other, drawn once and opaque.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 uvRect;          // the view's part of the shared copy (x, y, w, h)
    float hasBackdrop;
    vec4 fillColor;       // material fill, opaque
    float fillAlpha;
    float saturation;
    vec2 backdropTexel;   // one texel of the shared copy
    float blurOpacity;    // the blur layer over the wallpaper
    float dimOpacity;     // black over both
};
layout(binding = 1) uniform sampler2D wallpaper;
layout(binding = 2) uniform sampler2D backdrop;

vec4 blurred(sampler2D copy, vec2 uv, vec2 o)
{
    return 0.2 * (texture(copy, uv) + texture(copy, uv + o) + texture(copy, uv - o)
                  + texture(copy, uv + vec2(o.x, -o.y)) + texture(copy, uv + vec2(-o.x, o.y)));
}

void main()
{
    vec3 wall = texture(wallpaper, qt_TexCoord0).rgb;

    // The blur, premultiplied: opaque over a backdrop, the fill alone without one.
    vec3 glass = fillColor.rgb * fillAlpha;
    float a = fillAlpha;
    if (hasBackdrop > 0.5) {
        vec2 uv = uvRect.xy + qt_TexCoord0 * uvRect.zw;
        vec3 under = blurred(backdrop, uv, 1.5 * backdropTexel).rgb;
        float grey = dot(under, vec3(0.2126, 0.7152, 0.0722));
        under = clamp(mix(vec3(grey), under, saturation), 0.0, 1.0);
        glass = mix(under, fillColor.rgb, fillAlpha);
        a = 1.0;
    }
    vec3 c = glass * blurOpacity + wall * (1.0 - a * blurOpacity);
    c *= 1.0 - dimOpacity;
    fragColor = vec4(c, 1.0) * qt_Opacity;
}
