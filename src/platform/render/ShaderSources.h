// ShaderSources: the renderer's GLSL ES 3.0 shader pieces (lit, shadowed instanced meshes, the shadow map, sky, effects, interface).
#pragma once

namespace rl::shaders {

// The renderer puts a program together as: the version line, a default precision, the shared
// pieces it needs, then its body.

// The sky's colour along a direction: a gradient from the horizon up to the zenith with the sun's
// glow (and, for the sky itself, its disc). Fog takes the same colour, so far ground melts into
// exactly the sky behind it.
inline constexpr const char* kSkyCommon = R"(
uniform vec3 u_sunDir;  // towards the sun
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_sunColor;
uniform float u_sunCos;
uniform float u_glowCos;  // where the sun's glow begins
vec3 skyColor(vec3 d, bool disc) {
    float e = max(d.y, 0.0);
    vec3 c = mix(u_horizon, u_zenith, pow(e, 0.55));
    float s = dot(d, u_sunDir);
    float g = clamp((s - u_glowCos) / (1.0 - u_glowCos), 0.0, 1.0);
    c += u_sunColor * 0.35 * g * g * g;
    if (disc) c = mix(c, u_sunColor, smoothstep(u_sunCos - 0.0004, u_sunCos + 0.0004, s));
    return c;
}
)";

// Fog for a vertex: rgb the colour it fades to (the sky's along the view ray, or the light's own
// fog colour without a sky), a the share of the surface that shows through. Worked out per vertex:
// it changes slowly across a small face, and a software rasteriser pays for every per-pixel op.
inline constexpr const char* kFogCommon = R"(
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
uniform int u_fogSky;  // 1: fog takes the sky's colour along the view ray
vec4 fogAt(vec3 world) {
    vec3 ray = world - u_cameraPos;
    float dist = length(ray);
    float d = dist * u_fogDensity;
    vec3 c = u_fogSky == 1 ? skyColor(ray / max(dist, 1e-3), false) : u_fogColor;
    return vec4(c, exp(-d * d));
}
)";

// The tone curve every world pixel goes through, in the same pass: brightness is linear below the
// knee, then bends into a shoulder that reaches 1 only far above it; colours scale with their
// brightness, so an over-lit surface keeps its hue instead of going white.
inline constexpr const char* kToneCommon = R"(
uniform float u_exposure;
vec3 toneMap(vec3 c) {
    c *= u_exposure;
    const float k = 0.62;
    float l = max(dot(c, vec3(0.2126, 0.7152, 0.0722)), 1e-4);
    float x = max(l - k, 0.0);
    float m = min(l, k) + x / (1.0 + x / (1.0 - k));
    return min(c * (m / l), vec3(1.0));
}
)";

// Instanced shapes: a model matrix, a colour and an emission per instance (emission alpha: the
// strength of the surface detail, 0 for none). Everything that changes slowly across a face is lit
// here: hemisphere ambient, the sun's diffuse term, fog, the shadow map and detail coordinates.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec4 i_color;
layout(location = 7) in vec4 i_emission;
layout(location = 8) in vec3 a_color;
uniform mat4 u_viewProj;
uniform vec3 u_lightDir;  // the direction light travels
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform mat4 u_shadowMatrix;  // world -> shadow map texture coordinates and depth
uniform float u_shadowOffset;  // metres along the normal, against acne on lit faces
out vec3 v_base;      // albedo under the ambient light
out vec3 v_sun;       // albedo under the sun, the part a shadow takes away
out vec3 v_emission;
out vec3 v_fogColor;
out vec3 v_ray;       // camera to the point: linear across a face, so the fog's distance stays exact on big ones
out vec3 v_shadow;
out vec4 v_detail;    // detail map uv, then the strength of its ground and wall channels
out float v_alpha;
out vec3 v_normal;    // for the flash lights
out vec3 v_albedo;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Inverse-transpose for a scaled rotation: divide by the squared axis scales.
    vec3 s2 = vec3(dot(i_model0.xyz, i_model0.xyz), dot(i_model1.xyz, i_model1.xyz), dot(i_model2.xyz, i_model2.xyz));
    vec3 n = normalize(mat3(model) * (a_normal / max(s2, vec3(1e-8))));
    vec3 albedo = i_color.rgb * a_color;
    v_base = albedo * mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    v_sun = albedo * u_lightColor * max(dot(n, -u_lightDir), 0.0);
    v_emission = i_emission.rgb;
    v_fogColor = fogAt(world.xyz).rgb;
    v_ray = world.xyz - u_cameraPos;
    v_shadow = (u_shadowMatrix * vec4(world.xyz + n * u_shadowOffset, 1.0)).xyz;
    // Ground takes the map's patches across 16 m tiles; walls its courses of blocks, 4 blocks
    // (2.7 m) wide and 8 rows (2.7 m) high per tile.
    vec3 a = abs(n);
    if (a.y > 0.7)
        v_detail = vec4(world.xz * 0.0625, i_emission.a * 0.35, 0.0);
    else
        v_detail = vec4(vec2(a.x > a.z ? world.z : world.x, world.y) * vec2(0.375), 0.0, i_emission.a * 0.5);
    v_alpha = i_color.a;
    v_normal = n;
    v_albedo = albedo;
    gl_Position = u_viewProj * world;
}
)";

// The sun's shadow with one hardware-filtered compare (a 2x2 percentage-closer filter), the flashes
// when there are any, one detail lookup, then fog and the tone curve. One program for every frame:
// a second one for frames with flashes would be compiled by a software driver on its first use,
// in the middle of a fight.
inline constexpr const char* kMeshFragment = R"(
in vec3 v_base;
in vec3 v_sun;
in vec3 v_emission;
in vec3 v_fogColor;
in vec3 v_ray;
in vec3 v_shadow;
in vec4 v_detail;
in float v_alpha;
uniform highp sampler2DShadow u_shadowMap;
uniform sampler2D u_detailMap;
uniform float u_shadowStrength;  // share of the sun's light a shadow takes away
uniform int u_shadows;
uniform float u_fogK;  // squared fog density over ln 2: the fog is exp2(-u_fogK * distance squared)
in vec3 v_normal;
in vec3 v_albedo;
uniform vec3 u_cameraPos;
uniform vec4 u_pointPos[4];  // xyz, range
uniform vec3 u_pointColor[4];
uniform int u_pointCount;    // flash lights this frame, usually none
out vec4 o_color;
void main() {
    float sun = 1.0;
    vec3 s = v_shadow;
    if (u_shadows == 1 && v_sun.r + v_sun.g + v_sun.b > 0.0 && s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0 && s.z < 1.0)
        sun = 1.0 - u_shadowStrength * (1.0 - texture(u_shadowMap, s));
    vec3 c = v_base + v_sun * sun;
    for (int i = 0; i < u_pointCount; ++i) {
        vec3 n = normalize(v_normal);
        vec3 to = u_pointPos[i].xyz - (u_cameraPos + v_ray);
        float d = length(to);
        float f = clamp(1.0 - d / u_pointPos[i].w, 0.0, 1.0);
        c += v_albedo * u_pointColor[i] * (f * f * (0.35 + 0.65 * max(dot(n, to / max(d, 1e-3)), 0.0)));
    }
    float r2 = dot(v_ray, v_ray);
    // The pattern fades out by 40 m, before it would shimmer (the map has no mipmaps: cheaper to read).
    float fine = 1.0 - min(r2 * (1.0 / 1600.0), 1.0);
    if (fine * (v_detail.z + v_detail.w) > 0.0) c *= 1.0 + fine * dot(texture(u_detailMap, v_detail.xy).rg - 0.5, v_detail.zw);
    o_color = vec4(toneMap(mix(v_fogColor, c + v_emission, exp2(-u_fogK * r2))), v_alpha);
}
)";

// The shadow map's pass: the instances' depth as the sun sees them, nothing else.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * (mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0)); }
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Particles, decals and tracers: coloured quads whose uv (-1..1) rounds their edges off. Their
// colour may exceed 1 (a fireball's core); the tone curve brings it back.
inline constexpr const char* kEffectVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    vec4 fog = fogAt(a_position);
    v_color = vec4(mix(fog.rgb, a_color.rgb, fog.a), a_color.a);
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kEffectFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
    float a = v_color.a * (1.0 - smoothstep(0.55, 1.0, length(v_uv)));
    if (a <= 0.003) discard;
    o_color = vec4(toneMap(v_color.rgb), a);
}
)";

// The sky behind the world: a screen triangle at the far plane, coloured by the view ray.
inline constexpr const char* kSkyVertex = R"(
uniform vec3 u_forward;
uniform vec3 u_right;  // scaled by the half-width of the view at distance 1
uniform vec3 u_up;     // scaled by the half-height
out vec3 v_ray;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ray = u_forward + p.x * u_right + p.y * u_up;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 v_ray;
out vec4 o_color;
void main() { o_color = vec4(toneMap(skyColor(normalize(v_ray), true)), 1.0); }
)";

// Widgets and overlay textures in pixels; the atlas holds coverage in its red channel.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_coverage;  // 1: the texture is a coverage mask, 0: an RGBA image
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    o_color = u_coverage == 1 ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
}
)";

}  // namespace rl::shaders
