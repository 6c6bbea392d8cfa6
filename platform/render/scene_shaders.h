/*
 * GLSL text for the world passes, held as compile-time strings that are joined into programs
 * elsewhere. A vertex string hands its outputs to the fragment string of the same pass by matching
 * names, so a rename must touch both. The mesh and ground fragment bodies call functions and read
 * uniforms declared in the shared lighting block, which therefore has to come before them in the
 * joined source. The billboard pair stands alone and takes neither light nor fog.
 */
#pragma once
// Shader bodies of the world passes (the version header is prepended at build).
namespace platform::scene_shaders {

// Lit primitives, one instance per mesh item.
inline constexpr const char* kMeshVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 iModel0;
in vec4 iModel1;
in vec4 iModel2;
in vec4 iModel3;
in vec4 iColor;
in vec4 iEmission;   // rgb emission, a = dissolve amount
in vec4 iParams;     // x = fresnel power
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
flat out vec4 vColor;
flat out vec4 vEmission;
flat out vec4 vParams;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Exact for the axis-aligned faces of scaled boxes; close enough for the round shapes.
    vNormal = mat3(model) * aNormal;
    vLocal = aPosition;
    vColor = iColor;
    vEmission = iEmission;
    vParams = iParams;
    gl_Position = uViewProj * world;
}
)";

// Has no main() and no inputs of its own, so it can precede either fragment body; the ground uses
// only applyFog(). shade() expects n and uLightDir at unit length, since it takes their dot
// products as cosines. pow32() squares four times to reach x^16 and once more for x^32. Ambient is
// scaled by 1.15 on a face looking straight up, 0.9 on a wall and 0.65 underneath. Squaring f
// keeps near fog thin: with a range of 20 to 60, a point 40 away gets f = 0.5 and only a 0.25 mix.
// The 0.001 floor avoids dividing by zero when start equals end.
inline constexpr const char* kLighting = R"(
uniform vec3 uLightDir;      // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;      // start, end distance
// Powers by multiplication: a software rasteriser's pow() is an exp2 and a
// log2 per pixel, the dearest part of the shading.
float pow32(float x) {
    x *= x;
    x *= x;
    x *= x;
    x *= x;
    return x * x;
}
vec3 shade(vec3 base, vec3 n, vec3 worldPos) {
    vec3 v = normalize(uCameraPos - worldPos);
    float diffuse = max(dot(n, uLightDir), 0.0);
    // Sky-to-ground ambient so shadowed sides keep their shape.
    vec3 ambient = uAmbient * mix(0.65, 1.15, n.y * 0.5 + 0.5);
    vec3 h = normalize(uLightDir + v);
    float highlight = pow32(max(dot(n, h), 0.0)) * 0.18;
    float facing = 1.0 - max(dot(n, v), 0.0);
    float rim = facing * facing * facing * 0.12;
    return base * (ambient + uLightColor * diffuse) + uLightColor * highlight + vec3(rim);
}
vec3 applyFog(vec3 color, vec3 worldPos) {
    float d = length(uCameraPos - worldPos);
    float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    return mix(color, uFogColor, f * f);
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
flat in vec4 vColor;
flat in vec4 vEmission;
flat in vec4 vParams;
out vec4 fragColor;

float hash3(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float valueNoise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash3(i + vec3(0, 0, 0)), hash3(i + vec3(1, 0, 0)), f.x),
                   mix(hash3(i + vec3(0, 1, 0)), hash3(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash3(i + vec3(0, 0, 1)), hash3(i + vec3(1, 0, 1)), f.x),
                   mix(hash3(i + vec3(0, 1, 1)), hash3(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}

void main() {
    vec3 glow = vec3(0.0);
#ifdef USE_DISSOLVE
    // Only this variant may discard: a shader that can discard loses the early
    // depth test, which matters with many objects on a software rasteriser.
    float dissolve = vEmission.a;
    if (dissolve > 0.0) {
        // Two octaves in object space so the pattern sticks to the object as it moves.
        float n = valueNoise(vLocal * 6.0) * 0.65 + valueNoise(vLocal * 13.0) * 0.35;
        float threshold = dissolve * 1.02;
        if (n < threshold) discard;
        float edge = 1.0 - smoothstep(threshold, threshold + 0.035, n);
        glow = vec3(1.0, 0.55, 0.15) * edge * 1.5;
    }
#endif
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    if (dot(n, v) < 0.0) n = -n;
#ifdef USE_FRESNEL
    // Only the variants that need it carry this branch: on a software
    // rasteriser every pixel pays for code it might take.
    float fresnelPower = vParams.x;
    if (fresnelPower > 0.0) {
        // A force-field shell: nearly clear where it faces the camera, bright at its rim.
        // The game raises a field by tweening the power up from 0 and lowers it back to 0:
        // below 1 the shell fades with it (a power near 0 would otherwise light it all over);
        // from 1 up, a higher power draws a thinner rim.
        float f = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), max(fresnelPower, 1.0));
        float strength = min(fresnelPower, 1.0);
        vec3 c = vColor.rgb * (0.35 + 1.4 * f) + vEmission.rgb;
        fragColor = vec4(applyFog(c, vWorld), clamp(vColor.a * (0.12 + f), 0.0, 1.0) * strength);
        return;
    }
#endif
    vec3 c = shade(vColor.rgb, n, vWorld) + vEmission.rgb + glow;
    fragColor = vec4(applyFog(c, vWorld), vColor.a);
}
)";

// The ground: a large quad with an anti-aliased grid and a soft fade at its edge.
inline constexpr const char* kGroundVertex = R"(
in vec3 aPosition;
uniform mat4 uViewProj;
out vec3 vWorld;
void main() {
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kGroundFragment = R"(
in vec3 vWorld;
uniform vec4 uGroundColor;
uniform vec4 uLineColor;
uniform float uCellSize;
uniform vec3 uGroundLight;   // ambient and sun on a level surface, the same at every pixel
out vec4 fragColor;
void main() {
    vec2 cell = vWorld.xz / uCellSize;
    vec2 w = fwidth(cell);
    vec2 g = abs(fract(cell - 0.5) - 0.5) / max(w, vec2(1e-4));
    float line = 1.0 - min(min(g.x, g.y), 1.0);
    // Grid lines fade out where they would shimmer (far away, grazing angles).
    line *= 1.0 - smoothstep(0.25, 0.6, max(w.x, w.y));
    vec3 base = mix(uGroundColor.rgb, uLineColor.rgb, line * uLineColor.a);
    // Level ground, seen from above: the highlight and rim of shade() add
    // next to nothing there, and it covers most of the screen.
    fragColor = vec4(applyFog(base * uGroundLight, vWorld), 1.0);
}
)";

// Lines and particles: camera-facing quads built on the CPU.
inline constexpr const char* kBillboardVertex = R"(
in vec3 aPosition;
in vec2 aCorner;   // -1..1 across the quad
in vec4 aColor;
in float aSoft;    // 1 = round soft particle, 0 = solid ribbon, 2 = dashed ribbon
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
out float vSoft;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vSoft = aSoft;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kBillboardFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vSoft;
out vec4 fragColor;
void main() {
    float a = vColor.a;
    if (vSoft > 1.5) {
        // A dashed ribbon: the first half of each period is dash, with soft ends.
        float d = fract(vCorner.x);
        float w = max(fwidth(vCorner.x), 1e-4);
        a *= smoothstep(0.0, w, d) * (1.0 - smoothstep(0.5 - w, 0.5, d));
        a *= clamp((1.0 - abs(vCorner.y)) * 3.0, 0.0, 1.0);
    } else if (vSoft > 0.5) {
        float r = length(vCorner);
        a *= clamp((1.0 - r) * 2.5, 0.0, 1.0);
    } else {
        a *= clamp((1.0 - abs(vCorner.y)) * 3.0, 0.0, 1.0);
    }
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace platform::scene_shaders
