#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/Sky.h"
#include "platform/render/Terrain.h"
#include "platform/render/SkinnedParts.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenDamage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/UiLayout.h"

namespace rl {

namespace {

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

const SkinnedParts& DefaultLook() {
    static const SkinnedParts look;
    return look;
}

// Lowest world height of a transformed unit box: where its flattened shadow lies.
float BottomOf(const Mat4& model) {
    float y = model.at(1, 3);
    for (int c = 0; c < 3; ++c) y -= 0.5f * std::fabs(model.at(1, c));
    return y;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    if (!ready_) return;
    for (auto& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        GLuint buffers[] = {m.vertexBuffer, m.indexBuffer, m.instanceBuffer};
        glDeleteBuffers(3, buffers);
    }
    glDeleteVertexArrays(1, &effectVao_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &effectBuffer_);
    glDeleteVertexArrays(1, &uiVao_);
    GLuint ui[] = {uiVertexBuffer_, uiIndexBuffer_};
    glDeleteBuffers(2, ui);
    glDeleteTextures(1, &atlasTexture_);
    for (TextureId t : ownedTextures_) glDeleteTextures(1, &t);
}

bool Renderer::Init(std::string& error) {
    if (ready_) return true;
    if (!meshShader_.Build(shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    if (!shadowShader_.Build(shaders::kMeshVertex, shaders::kShadowFragment, error)) return false;
    if (!effectShader_.Build(shaders::kEffectVertex, shaders::kEffectFragment, error)) return false;
    if (!uiShader_.Build(shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    if (!skyShader_.Build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;

    for (int s = 0; s < kMeshShapeCount; ++s) UploadMesh(MeshData::Build(static_cast<MeshShape>(s)));
    for (const auto& [name, model] : ModelLibrary::All()) {
        ModelMeshes& m = models_.emplace_back();
        m.name = name;
        for (const Model::Part& part : model.parts) m.bones.emplace_back(part.bone, UploadMesh(part.mesh));
    }
    terrainMesh_ = UploadMesh({});
    glGenVertexArrays(1, &skyVao_);
    opaque_.resize(meshes_.size());
    translucent_.resize(meshes_.size());
    shadows_.resize(meshes_.size());

    glGenVertexArrays(1, &effectVao_);
    glBindVertexArray(effectVao_);
    glGenBuffers(1, &effectBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, r)));

    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiVertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glGenBuffers(1, &uiIndexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_);
    glBindVertexArray(0);

    atlas_.Build(UiAtlas::DefaultFontPath(), &fontError_);
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, UiAtlas::kWidth, UiAtlas::kHeight, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "GL error " + std::to_string(err) + " while creating the renderer's objects";
        return false;
    }
    ready_ = true;
    return true;
}

int Renderer::UploadMesh(const MeshData& data) {
    MeshBuffers& m = meshes_.emplace_back();
    meshTriangles_.push_back(0);
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
    glGenBuffers(1, &m.instanceBuffer);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m.instanceBuffer);
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(static_cast<size_t>(i) * 16));
        glVertexAttribDivisor(2 + i, 1);
    }
    int id = static_cast<int>(meshes_.size()) - 1;
    FillMesh(id, data);
    return id;
}

void Renderer::FillMesh(int id, const MeshData& data) {
    MeshBuffers& m = meshes_[static_cast<size_t>(id)];
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    meshTriangles_[static_cast<size_t>(id)] = m.indexCount / 3;
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
}

int Renderer::ModelMesh(std::string_view name, std::string_view bone) const {
    for (const ModelMeshes& m : models_)
        if (m.name == name) {
            for (const auto& [b, mesh] : m.bones)
                if (b == bone) return mesh;
            return -1;
        }
    return -1;
}

TextureId Renderer::CreateTexture(int width, int height, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ownedTextures_.push_back(t);
    return t;
}

void Renderer::DestroyTexture(TextureId texture) {
    auto it = std::find(ownedTextures_.begin(), ownedTextures_.end(), texture);
    if (it == ownedTextures_.end()) return;
    ownedTextures_.erase(it);
    std::erase_if(spriteTextures_, [&](auto& s) { return s.second == texture; });
    glDeleteTextures(1, &texture);
}

TextureId Renderer::SpriteTexture(std::string_view name, int size) {
    for (auto& [n, t] : spriteTextures_)
        if (n == name) return t;
    std::vector<uint8_t> rgba;
    if (!SpriteLibrary::PaintRgba(name, size, rgba)) return 0;
    TextureId t = CreateTexture(size, size, rgba.data());
    spriteTextures_.emplace_back(std::string(name), t);
    return t;
}

void Renderer::DrawTexture(const Rect& rect, TextureId texture, const Color& tint) { pending_.push_back({rect, texture, {}, tint}); }

void Renderer::Draw(GLenum mode, GLsizei count, bool indexed, GLsizei instances) {
    if (count <= 0 || instances <= 0) return;
    ++stats_.drawCalls;
    if (indexed && instances > 1)
        glDrawElementsInstanced(mode, count, GL_UNSIGNED_SHORT, nullptr, instances);
    else if (indexed)
        glDrawElements(mode, count, GL_UNSIGNED_SHORT, nullptr);
    else
        glDrawArrays(mode, 0, count);
}

Renderer::FrameLight Renderer::LightOf(Scene& scene) {
    FrameLight l;
    if (Light* sun = Light::Main(scene)) {
        l.direction = sun->direction().Normalized();
        l.color = Rgb(sun->color) * sun->intensity;
        l.ambient = Rgb(sun->ambient);
        l.fogColor = Rgb(sun->fogColor);
        l.fogDensity = sun->fogDensity;
        l.shadowStrength = sun->shadowStrength;
    } else {
        Light defaults;
        l.direction = Vec3{0.35f, -0.8f, 0.45f}.Normalized();
        l.color = Rgb(defaults.color);
        l.ambient = Rgb(defaults.ambient);
        l.fogColor = Rgb(defaults.fogColor);
        l.fogDensity = defaults.fogDensity;
        l.shadowStrength = defaults.shadowStrength;
    }
    if (l.direction.SqrLength() < 0.5f) l.direction = {0, -1, 0};
    return l;
}

void Renderer::AddInstance(std::vector<Instance>& list, const Mat4& model, const Color& color, const Color& emission) {
    Instance in;
    std::copy(model.m.begin(), model.m.end(), in.model);
    in.color[0] = color.r, in.color[1] = color.g, in.color[2] = color.b, in.color[3] = color.a;
    in.emission[0] = emission.r, in.emission[1] = emission.g, in.emission[2] = emission.b, in.emission[3] = 1;
    list.push_back(in);
}

void Renderer::CollectWorld(Scene& scene) {
    for (size_t s = 0; s < meshes_.size(); ++s) {
        opaque_[s].clear();
        translucent_[s].clear();
        shadows_[s].clear();
    }
    // Only a light from above casts the flattened shadows.
    bool shadows = light_.direction.y < -0.15f && light_.shadowStrength > 0;
    const Vec3 sun = light_.direction;

    auto& renderers = frame_.renderers;
    renderers.clear();
    scene.FindObjectsOfType(renderers);
    for (MeshRenderer* r : renderers) {
        if (!r->isActiveAndEnabled()) continue;
        const Transform& t = r->transform();
        Mat4 model = Mat4::TRS(t.position(), t.rotation(), t.lossyScale()) * Mat4::TRS(r->center, Quat::Identity(), r->size);
        const Material& mat = r->material();
        auto shape = static_cast<size_t>(r->mesh);
        AddInstance(mat.color.a < 0.999f ? translucent_[shape] : opaque_[shape], model, mat.color, mat.EffectiveEmission());
        if (shadows && r->castShadow) {
            float ground = r->mesh == MeshShape::Plane ? model.at(1, 3) : BottomOf(model);
            AddInstance(shadows_[shape], Mat4::PlanarShadow(sun, ground + 0.02f) * model, {}, {});
        }
    }

    if (Terrain* terrain = Terrain::Main(scene)) {
        // Rebuilt only when the terrain's shape or colours change (a theme is applied at level start).
        uint64_t sig = terrain->Signature();
        if (sig != terrainSignature_) {
            FillMesh(terrainMesh_, terrain->BuildMesh());
            terrainSignature_ = sig;
        }
        AddInstance(opaque_[static_cast<size_t>(terrainMesh_)], Mat4::Translation(terrain->transform().position()), {1, 1, 1, 1},
                    {0, 0, 0, 1});
    }

    auto& animators = frame_.animators;
    animators.clear();
    scene.FindObjectsOfType(animators);
    auto& parts = frame_.parts;
    auto box = static_cast<size_t>(MeshShape::Box);
    for (Animator* a : animators) {
        // Only an animator with a rig has a body to draw; any other shape draws itself.
        if (!a->isActiveAndEnabled() || !a->hasBody()) continue;
        const SkinnedParts* look = a->gameObject().GetComponent<SkinnedParts>();
        if (look && !look->isActiveAndEnabled()) continue;  // a hidden body
        if (!look) look = &DefaultLook();
        SkinnedParts::PoseBoxes(*a, a->transform(), parts);
        const Material& mat = look->material();
        Color emission = mat.EffectiveEmission();
        float ground = a->transform().position().y + 0.02f;
        const auto& bones = a->skeleton().parts();
        for (const auto& p : parts) {
            int mesh = look->model.empty() ? -1 : ModelMesh(look->model, bones[static_cast<size_t>(p.index)].name);
            // A model part carries its own colours (the material tints them); a box takes the part's colour.
            size_t list = mesh >= 0 ? static_cast<size_t>(mesh) : box;
            const Mat4& at = mesh >= 0 ? p.joint : p.model;
            AddInstance(opaque_[list], at, mesh >= 0 ? mat.color : Mul(look->ColorOf(*a, p.index), mat.color), emission);
            if (shadows && look->castShadow) AddInstance(shadows_[list], Mat4::PlanarShadow(sun, ground) * at, {}, {});
        }
    }
}

void Renderer::CollectEffects(Scene& scene, const Camera& camera) {
    decals_.clear();
    effects_.clear();
    auto quad = [](std::vector<EffectVertex>& out, Vec3 c, Vec3 ax, Vec3 ay, const Color& col) {
        Vec3 p[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
        float uv[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i : {0, 1, 2, 0, 2, 3})
            out.push_back({p[i].x, p[i].y, p[i].z, uv[i][0], uv[i][1], col.r, col.g, col.b, col.a});
    };

    auto& decals = frame_.decals;
    decals.clear();
    scene.FindObjectsOfType(decals);
    for (Decal* d : decals) {
        if (!d->isActiveAndEnabled()) continue;
        const Transform& t = d->transform();
        float h = d->size * 0.5f;
        quad(decals_, t.position() + t.forward() * 0.01f, t.right() * h, t.up() * h, d->CurrentColor());
    }

    Quat camRot = camera.transform().rotation();
    Vec3 camRight = camRot * Vec3::Right(), camUp = camRot * Vec3::Up();
    auto& emitters = frame_.emitters;
    emitters.clear();
    scene.FindObjectsOfType(emitters);
    for (ParticleEmitter* e : emitters) {
        if (!e->isActiveAndEnabled()) continue;
        for (const Particle& p : e->particles()) {
            float h = e->SizeAt(p) * 0.5f;
            quad(effects_, p.position, camRight * h, camUp * h, e->ColorAt(p));
        }
    }

    auto& trails = frame_.trails;
    trails.clear();
    scene.FindObjectsOfType(trails);
    Vec3 eye = camera.transform().position();
    for (TrailRenderer* tr : trails) {
        if (!tr->isActiveAndEnabled()) continue;
        const auto& pts = tr->points();
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            Vec3 a = pts[i].position, b = pts[i + 1].position;
            Vec3 along = b - a;
            if (along.SqrLength() < 1e-8f) continue;
            Vec3 side = Cross(along, eye - (a + b) * 0.5f).Normalized() * (tr->width * 0.5f);
            Color ca = tr->ColorAt(pts[i]), cb = tr->ColorAt(pts[i + 1]);
            // A ribbon whose uv runs across it only, so the shader softens its long edges.
            EffectVertex v[4] = {{a.x - side.x, a.y - side.y, a.z - side.z, 0, -1, ca.r, ca.g, ca.b, ca.a},
                                 {a.x + side.x, a.y + side.y, a.z + side.z, 0, 1, ca.r, ca.g, ca.b, ca.a},
                                 {b.x + side.x, b.y + side.y, b.z + side.z, 0, 1, cb.r, cb.g, cb.b, cb.a},
                                 {b.x - side.x, b.y - side.y, b.z - side.z, 0, -1, cb.r, cb.g, cb.b, cb.a}};
            for (int k : {0, 1, 2, 0, 2, 3}) effects_.push_back(v[k]);
        }
    }
    stats_.effectQuads = static_cast<int>((decals_.size() + effects_.size()) / 6);
}

void Renderer::DrawInstances(InstanceLists& lists) {
    for (size_t s = 0; s < lists.size(); ++s) {
        auto& list = lists[static_cast<size_t>(s)];
        MeshBuffers& m = meshes_[static_cast<size_t>(s)];
        if (list.empty() || m.indexCount == 0) continue;  // an empty model part hides its bone
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(), GL_STREAM_DRAW);
        ++stats_.drawCalls;
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(list.size()));
        stats_.triangles += meshTriangles_[static_cast<size_t>(s)] * static_cast<int>(list.size());
    }
}

void Renderer::DrawWorld(const Camera& camera, int width, int height) {
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    viewProj_ = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    cameraPos_ = camera.transform().position();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Meshes wind outward in a left-handed world, which is clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    auto setCommon = [&](ShaderProgram& p) {
        p.Use();
        glUniformMatrix4fv(p.Uniform("u_viewProj"), 1, GL_FALSE, viewProj_.data());
        glUniform3f(p.Uniform("u_cameraPos"), cameraPos_.x, cameraPos_.y, cameraPos_.z);
        glUniform1f(p.Uniform("u_fogDensity"), light_.fogDensity);
        glUniform3f(p.Uniform("u_fogColor"), light_.fogColor.x, light_.fogColor.y, light_.fogColor.z);
    };
    setCommon(meshShader_);
    glUniform3f(meshShader_.Uniform("u_lightDir"), light_.direction.x, light_.direction.y, light_.direction.z);
    glUniform3f(meshShader_.Uniform("u_lightColor"), light_.color.x, light_.color.y, light_.color.z);
    glUniform3f(meshShader_.Uniform("u_ambient"), light_.ambient.x, light_.ambient.y, light_.ambient.z);
    DrawInstances(opaque_);
    for (auto& l : opaque_) stats_.instances += static_cast<int>(l.size());
    if (sky_) DrawSky(camera, aspect);

    // Shadows: darken each pixel once (the stencil counts), above the ground they lie on.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    setCommon(shadowShader_);
    glUniform4f(shadowShader_.Uniform("u_shadowColor"), 0.02f, 0.03f, 0.05f, light_.shadowStrength);
    DrawInstances(shadows_);
    glDisable(GL_STENCIL_TEST);

    setCommon(effectShader_);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    if (!decals_.empty()) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(decals_.size() * sizeof(EffectVertex)), decals_.data(), GL_STREAM_DRAW);
        Draw(GL_TRIANGLES, static_cast<GLsizei>(decals_.size()), false);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Translucent shapes after the opaque world, then sparks and tracers on top.
    if (std::any_of(translucent_.begin(), translucent_.end(), [](auto& l) { return !l.empty(); })) {
        glEnable(GL_CULL_FACE);
        setCommon(meshShader_);
        DrawInstances(translucent_);
        for (auto& l : translucent_) stats_.instances += static_cast<int>(l.size());
        glDisable(GL_CULL_FACE);
    }
    if (!effects_.empty()) {
        setCommon(effectShader_);
        glBindVertexArray(effectVao_);
        glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effects_.size() * sizeof(EffectVertex)), effects_.data(), GL_STREAM_DRAW);
        Draw(GL_TRIANGLES, static_cast<GLsizei>(effects_.size()), false);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void Renderer::DrawSky(const Camera& camera, float aspect) {
    // One triangle over the screen at the far plane: it fills only what the world left empty.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    skyShader_.Use();
    Quat rot = camera.transform().rotation();
    float ty = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180), tx = ty * aspect;
    Vec3 f = rot * Vec3::Forward(), r = rot * Vec3::Right() * tx, u = rot * Vec3::Up() * ty;
    glUniform3f(skyShader_.Uniform("u_forward"), f.x, f.y, f.z);
    glUniform3f(skyShader_.Uniform("u_right"), r.x, r.y, r.z);
    glUniform3f(skyShader_.Uniform("u_up"), u.x, u.y, u.z);
    glUniform3f(skyShader_.Uniform("u_sunDir"), -light_.direction.x, -light_.direction.y, -light_.direction.z);
    glUniform3f(skyShader_.Uniform("u_zenith"), sky_->zenithColor.r, sky_->zenithColor.g, sky_->zenithColor.b);
    glUniform3f(skyShader_.Uniform("u_horizon"), sky_->horizonColor.r, sky_->horizonColor.g, sky_->horizonColor.b);
    glUniform3f(skyShader_.Uniform("u_sunColor"), sky_->sunColor.r, sky_->sunColor.g, sky_->sunColor.b);
    glUniform1f(skyShader_.Uniform("u_sunCos"), std::cos(sky_->sunSize * 3.14159265f / 180));
    glBindVertexArray(skyVao_);
    ++stats_.drawCalls;
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void Renderer::FlushUi(GLuint texture, bool coverage) {
    if (ui_.empty()) return;
    uiShader_.Use();
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.vertices.size() * sizeof(UiVertex)), ui_.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.indices.size() * sizeof(uint32_t)), ui_.indices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(uiShader_.Uniform("u_texture"), 0);
    glUniform1i(uiShader_.Uniform("u_coverage"), coverage ? 1 : 0);
    ++stats_.drawCalls;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(ui_.indices.size()), GL_UNSIGNED_INT, nullptr);
    ui_.Clear();
}

void Renderer::DrawWidgets(Scene& scene) {
    const Services& sv = scene.services();
    int sw = sv.screenWidth > 0 ? sv.screenWidth : 1, sh = sv.screenHeight > 0 ? sv.screenHeight : 1;
    Mat4 projection = Mat4::Ortho2D(static_cast<float>(sw), static_cast<float>(sh));
    uiShader_.Use();
    glUniformMatrix4fv(uiShader_.Uniform("u_projection"), 1, GL_FALSE, projection.data());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui_.Clear();
    const AtlasRect white = atlas_.white();
    const TextFit::LineWidth atlasWidth = [this](std::string_view line, float size) { return atlas_.MeasureWidth(line, size); };

    auto& widgets = frame_.widgets;
    widgets.clear();
    scene.FindObjectsOfType(widgets);
    for (Widget* w : widgets) {
        if (!w->isActiveAndEnabled()) continue;
        ++stats_.widgets;
        Rect r = w->ScreenRect(sw, sh);
        if (auto* img = dynamic_cast<Image*>(w)) {
            const AtlasRect* sprite = img->sprite.empty() ? nullptr : atlas_.Sprite(img->sprite);
            const AtlasRect& uv = sprite ? *sprite : white;
            switch (img->fillMethod) {
                case Image::FillMethod::Simple:
                    if (img->cornerRadius > 0 && !sprite)
                        ui_.AddRoundedRect(r, img->cornerRadius * w->Layout(sw, sh).scale(), atlas_.disc(), img->color);
                    else
                        ui_.AddQuad(r, uv, img->color);
                    break;
                case Image::FillMethod::Horizontal: ui_.AddHorizontalFill(r, uv, img->color, img->fillAmount); break;
                case Image::FillMethod::Radial360: ui_.AddRadialFill(r, uv, img->color, img->fillAmount); break;
            }
        } else if (auto* text = dynamic_cast<Text*>(w)) {
            glyphs_.clear();
            float size = TextFit::Size(text->text, text->fontSize * w->Layout(sw, sh).scale(), r, atlasWidth, atlas_.LineHeight(1));
            atlas_.LayoutText(text->text, size, r, text->alignment, glyphs_);
            for (const GlyphQuad& g : glyphs_) ui_.AddQuad(g.screen, g.uv, text->color);
        } else if (auto* slider = dynamic_cast<Slider*>(w)) {
            ui_.AddQuad(r, white, slider->backgroundColor);
            ui_.AddHorizontalFill(r, white, slider->fillColor, slider->Normalized());
        } else if (auto* button = dynamic_cast<Button*>(w)) {
            ui_.AddButton(r, atlas_.disc(), button->color, button->pressed, button->interactable, w->Layout(sw, sh).scale());
        }
    }

    // Damage: a red glow creeping in from the screen's edges.
    auto& flashes = frame_.flashes;
    flashes.clear();
    scene.FindObjectsOfType(flashes);
    for (ScreenDamage* d : flashes) {
        if (!d->isActiveAndEnabled() || d->intensity() <= 0) continue;
        float e = 0.16f * static_cast<float>(std::min(sw, sh));
        Color red{0.85f, 0.02f, 0.02f, 0.7f * std::min(1.0f, d->intensity())}, clear{0.85f, 0.02f, 0.02f, 0};
        float fw = static_cast<float>(sw), fh = static_cast<float>(sh);
        ui_.AddGradient({0, 0, fw, e}, white, red, red, clear, clear);
        ui_.AddGradient({0, fh - e, fw, e}, white, clear, clear, red, red);
        ui_.AddGradient({0, 0, e, fh}, white, red, clear, clear, red);
        ui_.AddGradient({fw - e, 0, e, fh}, white, clear, red, red, clear);
    }

    // Overlays: the scene's for this frame, then the ones given to DrawTexture.
    auto& items = frame_.overlayItems;
    items.clear();
    if (Overlay* o = scene.FindSystem<Overlay>()) items.assign(o->items().begin(), o->items().end());
    items.insert(items.end(), pending_.begin(), pending_.end());
    pending_.clear();
    for (const Overlay::Item& it : items) {
        if (!it.sprite.empty()) {
            const AtlasRect* uv = atlas_.Sprite(it.sprite);
            ui_.AddQuad(it.rect, uv ? *uv : white, it.tint);
            continue;
        }
        if (it.texture == 0) continue;
        FlushUi(atlasTexture_, true);
        ui_.AddQuad(it.rect, {0, 1, 1, 0}, it.tint);  // RGBA textures are stored bottom row first
        FlushUi(it.texture, false);
    }
    FlushUi(atlasTexture_, true);
    glDisable(GL_BLEND);
}

void Renderer::Render(Scene& scene, int width, int height) {
    stats_ = {};
    if (!ready_) return;
    glViewport(0, 0, width, height);
    Camera* camera = Camera::Main(scene);
    sky_ = camera ? Sky::Main(scene) : nullptr;
    Color clear = sky_ ? sky_->horizonColor : camera ? camera->clearColor : Color{0.05f, 0.05f, 0.07f, 1};
    glClearColor(clear.r, clear.g, clear.b, 1);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (camera) {
        light_ = LightOf(scene);
        CollectWorld(scene);
        CollectEffects(scene, *camera);
        DrawWorld(*camera, width, height);
    }
    DrawWidgets(scene);
    glBindVertexArray(0);
}

}  // namespace rl
