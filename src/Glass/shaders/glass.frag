#version 440
// The glass body in one pass: the shared down-sampled backdrop under the surface, blurred, the material fill,
// the theme's tint, the sheen and the pointer glow, cut to the rounded rectangle with a one-pixel
// antialiased edge. Output is premultiplied. Built with DRAWS_CONTENT, it also lays the surface's
// content, drawn once into a texture of its own, over the body in the same pass.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;
    float radius;
    float pixel;          // one device pixel in item units
    vec4 uvRect;          // the surface's part of the backdrop (x, y, w, h)
    float blurOpacity;
    float hasBackdrop;
    vec4 fillColor;       // material fill, opaque
    float fillAlpha;
    float saturation;
    vec4 tintColor;       // opaque
    float tintOpacity;
    float sheenOpacity;
    float glowOpacity;
    vec2 glowCenter;      // item units
    float glowRadius;
    float hasBeneath;     // the copy of what lies beneath is laid over the wallpaper's
    float opaqueBase;     // the blur layer hides what lies beneath instead of letting it through
};
layout(binding = 1) uniform sampler2D backdrop;
layout(binding = 2) uniform sampler2D beneath;
#ifdef DRAWS_CONTENT
layout(binding = 3) uniform sampler2D content;
#endif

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
    float coverage = clamp(0.5 - d / pixel, 0.0, 1.0);
    if (coverage <= 0.0) {
#ifdef DRAWS_CONTENT
        fragColor = texture(content, qt_TexCoord0) * qt_Opacity;
#else
        fragColor = vec4(0.0);
#endif
        return;
    }

    // The blur layer: backdrop, saturated like the material, under the material's fill.
    vec3 base = fillColor.rgb;
    if (hasBackdrop > 0.5) {
        vec2 uv = uvRect.xy + qt_TexCoord0 * uvRect.zw;
        // Both copies are blurred as they are taken (BlurredCopy): one tap each.
        vec3 under = texture(backdrop, uv).rgb;
#ifdef SEES_BENEATH
        if (hasBeneath > 0.5) {
            // Premultiplied: the lower windows over the wallpaper, blurred alike.
            vec4 over = texture(beneath, uv);
            under = over.rgb + under * (1.0 - over.a);
        }
#endif
        float grey = dot(under, vec3(0.2126, 0.7152, 0.0722));
        under = clamp(mix(vec3(grey), under, saturation), 0.0, 1.0);
        base = mix(under, fillColor.rgb, fillAlpha);
    }
    float a = hasBackdrop > 0.5 ? (opaqueBase > 0.5 ? 1.0 : blurOpacity) : blurOpacity * fillAlpha;
    vec3 c = base * a;

    // Each further layer is composited over what lies below it.
    c = tintColor.rgb * tintOpacity + c * (1.0 - tintOpacity);
    a = tintOpacity + a * (1.0 - tintOpacity);

    float sheen = sheenOpacity * clamp(1.0 - qt_TexCoord0.y / 0.45, 0.0, 1.0);
    c = vec3(sheen) + c * (1.0 - sheen);
    a = sheen + a * (1.0 - sheen);

    if (glowOpacity > 0.0 && glowRadius > 0.0) {
        float g = glowOpacity * clamp(1.0 - length(p - glowCenter) / glowRadius, 0.0, 1.0);
        c = vec3(g) + c * (1.0 - g);
        a = g + a * (1.0 - g);
    }

    vec4 body = vec4(c, a) * coverage;
#ifdef DRAWS_CONTENT
    vec4 over = texture(content, qt_TexCoord0);
    body = over + body * (1.0 - over.a);
#endif
    fragColor = body * qt_Opacity;
}
