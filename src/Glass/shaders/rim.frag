#version 440
// Rims stroked inside the rounded rectangle's edge, with a diagonal gradient from the top-leading
// to the bottom-trailing corner. Two rings in one pass: the outer rim on the edge and the inner
// rim inset by `innerInset`. Widths below a pixel are drawn as a pixel at reduced opacity, so
// hairlines neither vanish nor flicker at fractional positions. Each pass draws one band of the
// rectangle (`bandOrigin`, `bandSize` in item units), so the empty inside is never shaded.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;
    vec2 bandOrigin;
    vec2 bandSize;
    float radius;
    float pixel;
    float outerWidth;
    float outerFrom;
    float outerTo;
    float innerInset;
    float innerWidth;
    float innerFrom;
    float innerTo;
};

float roundedBox(vec2 p, vec2 halfSize, float r)
{
    vec2 q = abs(p) - halfSize + vec2(r);
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}

// Coverage of a ring lying inside the outline at distance d (negative inside), width w.
float ring(float d, float w)
{
    float shown = max(w, pixel);
    float inside = clamp(0.5 - d / pixel, 0.0, 1.0);
    float beyond = clamp(0.5 - (-d - shown) / pixel, 0.0, 1.0);
    return inside * beyond * min(w / pixel, 1.0);
}

void main()
{
    vec2 p = bandOrigin + qt_TexCoord0 * bandSize;
    vec2 halfSize = 0.5 * itemSize;
    float r = min(radius, min(halfSize.x, halfSize.y));
    // Position along the diagonal, 0 at the top-leading corner and 1 at the bottom-trailing one.
    float t = clamp(dot(p / max(itemSize, vec2(1.0)), vec2(0.5)), 0.0, 1.0);

    float d = roundedBox(p - halfSize, halfSize, r);
    float alpha = ring(d, outerWidth) * mix(outerFrom, outerTo, t);
    if (innerWidth > 0.0) {
        vec2 innerHalf = max(halfSize - vec2(innerInset), vec2(0.0));
        float di = roundedBox(p - halfSize, innerHalf, max(r - innerInset, 0.0));
        float ai = ring(di, innerWidth) * mix(innerFrom, innerTo, t);
        alpha = ai + alpha * (1.0 - ai);
    }
    fragColor = vec4(alpha) * qt_Opacity;
}
