// ShaderSources: the renderer's GLSL ES 3.0 shaders (lit instanced meshes, flat shadows, effects, interface).
#pragma once

namespace rl::shaders {

// Instanced primitive shapes: a model matrix, a colour and an emission per instance.
inline constexpr const char* kMeshVertex = R"(#version 300 es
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
out vec3 v_normal;
out vec3 v_world;
out vec4 v_color;
out vec3 v_emission;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Inverse-transpose for a scaled rotation: divide by the squared axis scales.
    vec3 s2 = vec3(dot(i_model0.xyz, i_model0.xyz), dot(i_model1.xyz, i_model1.xyz), dot(i_model2.xyz, i_model2.xyz));
    v_normal = mat3(model) * (a_normal / max(s2, vec3(1e-8)));
    v_world = world.xyz;
    v_color = i_color * vec4(a_color, 1.0);
    v_emission = i_emission.rgb;
    gl_Position = u_viewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;
in vec3 v_emission;
uniform vec3 u_lightDir;   // the direction light travels
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
uniform vec3 u_cameraPos;
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, -u_lightDir), 0.0);
    vec3 ambient = u_ambient * (0.8 + 0.2 * n.y);
    vec3 c = v_color.rgb * (ambient + u_lightColor * diffuse) + v_emission;
    float d = length(v_world - u_cameraPos) * u_fogDensity;
    c = mix(u_fogColor, c, exp(-d * d));
    o_color = vec4(c, v_color.a);
}
)";

// The same instances flattened onto the ground: one flat, translucent colour.
inline constexpr const char* kShadowFragment = R"(#version 300 es
precision highp float;
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;
in vec3 v_emission;
uniform vec4 u_shadowColor;
uniform float u_fogDensity;
uniform vec3 u_cameraPos;
out vec4 o_color;
void main() {
    float d = length(v_world - u_cameraPos) * u_fogDensity;
    o_color = vec4(u_shadowColor.rgb, u_shadowColor.a * exp(-d * d));
}
)";

// Particles, decals and tracers: coloured quads whose uv (-1..1) rounds their edges off.
inline constexpr const char* kEffectVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_world = a_position;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kEffectFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
uniform vec3 u_cameraPos;
out vec4 o_color;
void main() {
    float r = length(v_uv);
    float a = v_color.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.003) discard;
    float d = length(v_world - u_cameraPos) * u_fogDensity;
    o_color = vec4(mix(u_fogColor, v_color.rgb, exp(-d * d)), a);
}
)";

// The sky behind the world: a screen triangle at the far plane, coloured by the view ray's elevation.
inline constexpr const char* kSkyVertex = R"(#version 300 es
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

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 v_ray;
uniform vec3 u_sunDir;  // towards the sun
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_sunColor;
uniform float u_sunCos;
out vec4 o_color;
void main() {
    vec3 d = normalize(v_ray);
    float e = max(d.y, 0.0);
    vec3 c = mix(u_horizon, u_zenith, pow(e, 0.55));
    float s = dot(d, normalize(u_sunDir));
    float glowCos = cos(acos(u_sunCos) * 10.0);
    c += u_sunColor * 0.35 * pow(clamp((s - glowCos) / (1.0 - glowCos), 0.0, 1.0), 3.0);
    c = mix(c, u_sunColor, smoothstep(u_sunCos - 0.0004, u_sunCos + 0.0004, s));
    o_color = vec4(c, 1.0);
}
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
