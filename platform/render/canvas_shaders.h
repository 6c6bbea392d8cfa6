/*
 * The vertex shader places each quad and hands its shape data on; the fragment shader turns that
 * data into a colour. vShape.x, rounded to an integer, selects a stage picture, an atlas glyph, a
 * rounded box or an icon. Boxes and icons yield a signed distance d, and coverage is 0.5 - d
 * clamped to 0..1, giving an edge one pixel wide. An outline of width 4 remaps d to abs(d + 2) -
 * 2, which is negative only between 4 pixels inside the edge and the edge itself. Partial fills
 * then discard fragments beyond the fill amount.
 */
#pragma once
// Shader bodies of the canvas pass (the version header is prepended at build).
namespace platform::canvas_shaders {

// Maps framebuffer pixels with y down to clip space with y up: in an 800 by 600 viewport, (200,
// 150) becomes (-0.5, 0.5). Input names must match the list in CanvasRenderer::init(). aLocal
// passes through unrotated with y still down, and the fragment shader depends on that: it negates
// y for icons, fill 1 grows from the left, fill 2 grows from the bottom, and fill 3 turns
// clockwise from the top, so an amount of 0.25 keeps the upper right quarter.
inline constexpr const char* kVertex = R"(
in vec2 aPosition;
in vec2 aLocal;
in vec2 aHalfSize;
in vec4 aColor;
in vec4 aShape;
in vec4 aExtra;
uniform vec2 uViewport;
out vec2 vLocal;
out vec2 vHalfSize;
out vec4 vColor;
out vec4 vShape;
out vec4 vExtra;
void main() {
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vColor = aColor;
    vShape = aShape;
    vExtra = aExtra;
    vec2 ndc = vec2(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// Distances are in pixels, negative inside; icons are modelled in -1..1 and scaled back.
inline constexpr const char* kFragment = R"(
in vec2 vLocal;
in vec2 vHalfSize;
in vec4 vColor;
in vec4 vShape;
in vec4 vExtra;
uniform sampler2D uAtlas;
uniform sampler2D uPicture;
out vec4 fragColor;

float sdRoundBox(vec2 p, vec2 b, float r) {
    r = min(r, min(b.x, b.y));
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdBox(vec2 p, vec2 b) {
    vec2 q = abs(p) - b;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
}
float sdSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float sdTriangle(vec2 p) {  // equilateral, pointing up (+y), fits the unit circle
    const float k = 1.7320508;
    p.x = abs(p.x) - 0.85;
    p.y = p.y + 0.85 / k;
    if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
    p.x -= clamp(p.x, -1.7, 0.0);
    return -length(p) * sign(p.y);
}
float sdStar(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float sdHeart(vec2 p) {
    p.y = p.y * 0.9 + 0.5;
    p.x = abs(p.x) * 0.9;
    if (p.y + p.x > 1.0) return sqrt(dot(p - vec2(0.25, 0.75), p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    vec2 a = p - vec2(0.0, 1.0);
    vec2 b = p - 0.5 * max(p.x + p.y, 0.0);
    return sqrt(min(dot(a, a), dot(b, b))) * sign(p.x - p.y);
}

// p in -1..1 with +y up.
float iconDistance(int kind, vec2 p) {
    if (kind == 1) return length(p) - 1.0;                                  // circle
    if (kind == 2) return abs(length(p) - 0.8) - 0.2;                       // ring
    if (kind == 3) return sdTriangle(p);                                    // up
    if (kind == 4) return sdTriangle(vec2(p.x, -p.y));                      // down
    if (kind == 5) return (abs(p.x) + abs(p.y) - 1.0) * 0.7071;             // diamond
    if (kind == 6) return min(sdBox(p, vec2(0.25, 0.9)), sdBox(p, vec2(0.9, 0.25)));  // plus
    if (kind == 7) {                                                        // cross
        vec2 q = vec2(p.x + p.y, p.x - p.y) * 0.7071;
        return min(sdBox(q, vec2(0.22, 0.95)), sdBox(q, vec2(0.95, 0.22)));
    }
    if (kind == 8) return sdStar(p * 1.05, 1.0, 0.45);                      // star
    if (kind == 9) {                                                        // chevron, right
        float d = min(sdSegment(p, vec2(-0.45, 0.8), vec2(0.45, 0.0)), sdSegment(p, vec2(-0.45, -0.8), vec2(0.45, 0.0)));
        return d - 0.2;
    }
    if (kind == 10) return sdHeart(p);                                      // heart
    if (kind == 11) {                                                       // shield: flat top, pointed bottom
        float top = sdBox(p - vec2(0.0, 0.4), vec2(0.8, 0.45));
        float vesica = max(length(p - vec2(-0.6, 0.2)) - 1.4, length(p - vec2(0.6, 0.2)) - 1.4);
        return min(top, max(vesica, p.y - 0.3));
    }
    if (kind == 12) return max(length(p) - 1.0, -(abs(length(p) - 0.68) - 0.07));  // coin
    if (kind == 13) {                                                       // bolt
        float d = min(sdSegment(p, vec2(0.3, 0.95), vec2(-0.3, 0.05)), sdSegment(p, vec2(-0.3, 0.05), vec2(0.3, -0.05)));
        return min(d, sdSegment(p, vec2(0.3, -0.05), vec2(-0.3, -0.95))) - 0.16;
    }
    if (kind == 14) return min(sdBox(p - vec2(0.4, 0.0), vec2(0.2, 0.8)), sdBox(p + vec2(0.4, 0.0), vec2(0.2, 0.8)));  // pause
    if (kind == 15) {                                                       // gear
        float a = atan(p.y, p.x);
        float teeth = 0.78 + 0.18 * clamp(cos(a * 8.0) * 3.0, -1.0, 1.0);
        return max(length(p) - teeth, -(length(p) - 0.32));
    }
    return sdBox(p, vec2(1.0));
}

void main() {
    int kind = int(floor(vShape.x + 0.5));
    if (kind == -2) {
        // A model stage's picture: drawn over a clear background, so its
        // colours are premultiplied by its coverage.
        vec4 t = texture(uPicture, vExtra.xy);
        if (t.a * vColor.a <= 0.002) discard;
        fragColor = vec4(t.rgb / t.a, t.a) * vColor;
        return;
    }
    float alpha;
    if (kind < 0) {
        alpha = texture(uAtlas, vExtra.xy).r;
    } else {
        float d;
        if (kind == 0) {
            d = sdRoundBox(vLocal, vHalfSize, vShape.y);
        } else {
            float scale = min(vHalfSize.x, vHalfSize.y);
            d = iconDistance(kind, vec2(vLocal.x, -vLocal.y) / scale) * scale;
        }
        if (vShape.z > 0.0) d = abs(d + vShape.z * 0.5) - vShape.z * 0.5;
        alpha = clamp(0.5 - d, 0.0, 1.0);
    }
    int fill = int(vExtra.z + 0.5);
    float amount = vShape.w;
    if (fill == 1 && (vLocal.x / vHalfSize.x) * 0.5 + 0.5 > amount) discard;
    if (fill == 2 && 0.5 - (vLocal.y / vHalfSize.y) * 0.5 > amount) discard;
    if (fill == 3) {
        float turn = atan(vLocal.x, -vLocal.y) / 6.2831853;
        if (turn < 0.0) turn += 1.0;
        if (turn > amount) discard;
    }
    float a = alpha * vColor.a;
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace platform::canvas_shaders
