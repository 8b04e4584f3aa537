/*
 * Draws a scene per Render call. Active objects are gathered into instance lists, one per mesh,
 * and into effect vertices; then come the shadow map, opaque meshes, sky, decals, translucent
 * meshes, particles and trails, and last the widgets and overlays. Init must succeed first, with a
 * GL context current. A mesh is known by its index, which is shared by its buffers, triangle count
 * and instance lists. Light, sky, terrain and camera values are kept in members between these
 * steps, so the steps depend on their order.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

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

// Linear filtering without mipmaps and one wrap mode on both axes, for the texture bound now.
void SetLinearSampling(GLint wrap) {
    // GL's default minifying filter expects mipmaps, and a texture without them would count as
    // incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// One look shared by the bodies whose object has no SkinnedParts, built when the first of them is
// drawn.
const SkinnedParts& DefaultLook() {
    static const SkinnedParts look;
    return look;
}

// One stage of a program: the version line, a default precision, then its pieces.
std::string Stage(std::initializer_list<const char*> pieces) {
    // GLSL ES requires the version directive ahead of everything else, so the pieces are appended
    // behind it and must not bring one of their own.
    std::string s = "#version 300 es\nprecision highp float;\n";
    for (const char* p : pieces) s += p;
    return s;
}

// The surface detail map, tiling: red holds ground patches and grit, green courses of blocks with
// darker joints. Made from a fixed hash, so it never touches a game generator and is the same on
// every run.
std::vector<uint8_t> DetailPixels(int size) {
    // Unsigned arithmetic wraps, so the result is the same everywhere; the low 16 bits become a
    // value from 0 to 1 inclusive.
    auto hash = [](uint32_t x, uint32_t y, uint32_t salt) {
        uint32_t v = x * 73856093u ^ y * 19349663u ^ salt * 83492791u;
        v ^= v >> 13;
        v *= 0x5bd1e995u;
        v ^= v >> 15;
        return static_cast<float>(v & 0xffffu) / 65535.0f;
    };
    // Smooth value noise over `cells` lattice cells per tile, wrapping at the tile's edge.
    auto noise = [&](float x, float y, uint32_t cells, uint32_t salt) {
        float fx = x * static_cast<float>(cells), fy = y * static_cast<float>(cells);
        auto ix = static_cast<uint32_t>(fx), iy = static_cast<uint32_t>(fy);
        float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
        // Smoothstep flattens the blend at both ends, so neighbouring cells meet without a crease;
        // 0.25 becomes 0.15625 and 0.5 stays.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        // Lattice indices wrap, so with 4 cells the corner at 4 is the one at 0 and the right edge
        // of the tile continues into the left.
        auto at = [&](uint32_t i, uint32_t j) { return hash(i % cells, j % cells, salt); };
        float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
        float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
        return a + (b - a) * ty;
    };
    std::vector<uint8_t> px(static_cast<size_t>(size * size) * 2);
    // A tile holds 4 blocks across and 8 courses up. The size must be at least 8, or rowH would be
    // 0 and divide by zero below, and a multiple of 8 for the courses to fill the tile.
    const int blockW = size / 4, rowH = size / 8;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(size), v = static_cast<float>(y) / static_cast<float>(size);
            // Coarse patches plus fine grit: the sum can run from -0.025 to 1.025, which is why it
            // is clamped before it becomes a byte.
            float ground = 0.5f + 0.75f * (noise(u, v, 4, 1) - 0.5f) + 0.3f * (noise(u, v, 32, 2) - 0.5f);
            // Odd courses move sideways by half a block, so the upright joints of neighbouring
            // courses do not line up. At size 64 a block is 16 wide and the shift is 8.
            int row = y / rowH, shift = (row % 2) * blockW / 2;
            // The modulo gives a block cut by the tile's edge the same number on both sides, hence
            // the same shade.
            int bx = ((x + shift) % size) / blockW, inX = (x + shift) % blockW, inY = y % rowH;
            bool joint = inX < 2 || inY < 2;
            // Blocks vary between 0.35 and 0.65 and joints sit at 0.1, so this channel needs no
            // clamp.
            float wall = joint ? 0.1f : 0.5f + 0.3f * (hash(static_cast<uint32_t>(bx), static_cast<uint32_t>(row), 3) - 0.5f);
            size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 2;
            px[i] = static_cast<uint8_t>(std::clamp(ground, 0.0f, 1.0f) * 255 + 0.5f);
            px[i + 1] = static_cast<uint8_t>(wall * 255 + 0.5f);
        }
    return px;
}

// Scales a colour until its largest channel is 1, keeping its hue and dropping its brightness:
// (0.2, 0.4, 0.1) becomes (0.5, 1, 0.25). The floor of 0.001 lets black through without a division
// by zero.
Vec3 Normalised(const Color& c) {
    float m = std::max({c.r, c.g, c.b, 1e-3f});
    return {c.r / m, c.g / m, c.b / m};
}

}  // namespace

Renderer::Renderer() = default;

// The objects belong to the context Init ran in, which must still be current here. Before a
// completed Init no GL function is called.
Renderer::~Renderer() {
    if (!ready_) return;
    for (auto& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        GLuint buffers[] = {m.vertexBuffer, m.indexBuffer, m.instanceBuffer};
        glDeleteBuffers(3, buffers);
    }
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteTextures(1, &detailTexture_);
    glDeleteVertexArrays(1, &effectVao_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &effectBuffer_);
    glDeleteVertexArrays(1, &uiVao_);
    GLuint ui[] = {uiVertexBuffer_, uiIndexBuffer_};
    glDeleteBuffers(2, ui);
    glDeleteTextures(1, &atlasTexture_);
    // Textures cached for sprites are in this list as well, since SpriteTexture makes them through
    // CreateTexture.
    for (TextureId t : ownedTextures_) glDeleteTextures(1, &t);
}

bool Renderer::Init(std::string& error) {
    if (ready_) return true;
    if (!LoadGlesLibrary(error)) return false;
    using namespace shaders;
    auto build = [&](ShaderProgram& p, const std::string& vertex, const std::string& fragment) {
        return p.Build(vertex.c_str(), fragment.c_str(), error);
    };
    if (!build(meshShader_, Stage({kSkyCommon, kFogCommon, kMeshVertex}), Stage({kToneCommon, kMeshFragment}))) return false;
    if (!build(depthShader_, Stage({kDepthVertex}), Stage({kDepthFragment}))) return false;
    if (!build(effectShader_, Stage({kSkyCommon, kFogCommon, kEffectVertex}), Stage({kToneCommon, kEffectFragment})))
        return false;
    if (!build(skyShader_, Stage({kSkyVertex}), Stage({kSkyCommon, kToneCommon, kSkyFragment}))) return false;
    if (!uiShader_.Build(kUiVertex, kUiFragment, error)) return false;

    glGenTextures(1, &detailTexture_);
    glBindTexture(GL_TEXTURE_2D, detailTexture_);
    // Rows are tightly packed, and GL's default of 4-byte row alignment would misread rows whose
    // length is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> detail = DetailPixels(kDetailSize);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, kDetailSize, kDetailSize, 0, GL_RG, GL_UNSIGNED_BYTE, detail.data());
    // No mipmaps: the shader fades the pattern out with distance instead, which a software
    // rasteriser does for less than a filtered lookup.
    SetLinearSampling(GL_REPEAT);

    // The sun's shadow map: a depth texture read with hardware comparison (a bilinear 2x2 filter in one lookup).
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // 16-bit depth at a modest size: half a megabyte, which a software rasteriser reads from cache.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    SetLinearSampling(GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns how much of the point passes the test against the
    // stored depth instead of the depth itself; less-or-equal means nothing nearer to the sun was
    // recorded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has depth only, so drawing and reading colour are both turned off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map's framebuffer is incomplete";
        return false;
    }

    // The primitive shapes go first and in enum order, so a MeshShape value can be used directly
    // as a mesh index.
    for (int s = 0; s < kMeshShapeCount; ++s) UploadMesh(MeshData::Build(static_cast<MeshShape>(s)));
    // Asking for all models builds the ones still waiting. A model added after this has no meshes
    // here, and its bones are drawn as boxes.
    for (const auto& [name, model] : ModelLibrary::All()) {
        ModelMeshes& m = models_.emplace_back();
        m.name = name;
        for (const Model::Part& part : model.parts) m.bones.emplace_back(part.bone, UploadMesh(part.mesh));
    }
    // Reserves an empty mesh for the terrain; CollectWorld fills it when it first meets one.
    terrainMesh_ = UploadMesh({});
    glGenVertexArrays(1, &skyVao_);
    // The lists are sized after the last upload, because a mesh index also selects its instance
    // list.
    opaque_.resize(meshes_.size());
    translucent_.resize(meshes_.size());
    casters_.resize(meshes_.size());

    glGenVertexArrays(1, &effectVao_);
    glBindVertexArray(effectVao_);
    glGenBuffers(1, &effectBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    glEnableVertexAttribArray(0);
    // The attribute pointers remember the buffer bound at this moment, so effectBuffer_ has to be
    // bound before them; its data can be replaced later without setting them again.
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
    // The index buffer binding is part of the vertex array, so it must be made while uiVao_ is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_);
    glBindVertexArray(0);

    // A font problem is only noted in fontError_; it does not make Init fail.
    atlas_.Build(UiAtlas::DefaultFontPath(), &fontError_);
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, UiAtlas::kWidth, UiAtlas::kHeight, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.pixels().data());
    SetLinearSampling(GL_CLAMP_TO_EDGE);

    // GL keeps an error until it is asked for, so one check here covers the creation calls above.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "GL error " + std::to_string(err) + " while creating the renderer's objects";
        return false;
    }
    ready_ = true;
    return true;
}

// Adds a mesh and returns its index. The buffer list and the triangle counts grow together, which
// keeps both reachable by that index.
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
    // Locations 2 to 7 step through an Instance in 16-byte vectors at offsets 0 to 80, so its
    // layout must agree with this. The divisor of 1 moves them on once per instance instead of
    // once per vertex.
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(static_cast<size_t>(i) * 16));
        glVertexAttribDivisor(2 + i, 1);
    }
    int id = static_cast<int>(meshes_.size()) - 1;
    FillMesh(id, data);
    return id;
}

// Replaces a mesh's vertices and indices in its existing buffers, which lets the terrain be
// rebuilt under the same index.
void Renderer::FillMesh(int id, const MeshData& data) {
    MeshBuffers& m = meshes_[static_cast<size_t>(id)];
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    meshTriangles_[static_cast<size_t>(id)] = m.indexCount / 3;
    // Binding the vertex array also selects the mesh's index buffer; without it the index upload
    // below would go to whichever array was bound before.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
}

// Returns -1 when the model or the bone is not there, since 0 is a real mesh; the caller then
// falls back to the box. A part with an empty mesh still has an index and so does not fall back.
int Renderer::ModelMesh(std::string_view name, std::string_view bone) const {
    for (const ModelMeshes& m : models_)
        if (m.name == name) {
            for (const auto& [b, mesh] : m.bones)
                if (b == bone) return mesh;
            return -1;
        }
    return -1;
}

// `rgba` must hold width * height * 4 bytes. The renderer owns the texture until DestroyTexture or
// its own destruction, and the new texture stays bound.
TextureId Renderer::CreateTexture(int width, int height, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    SetLinearSampling(GL_CLAMP_TO_EDGE);
    ownedTextures_.push_back(t);
    return t;
}

void Renderer::DestroyTexture(TextureId texture) {
    // Only names made by CreateTexture are deleted, so 0 or a texture already destroyed is
    // ignored.
    auto it = std::find(ownedTextures_.begin(), ownedTextures_.end(), texture);
    if (it == ownedTextures_.end()) return;
    ownedTextures_.erase(it);
    // Forgets the sprite entry too, otherwise SpriteTexture would go on returning a deleted name.
    std::erase_if(spriteTextures_, [&](auto& s) { return s.second == texture; });
    glDeleteTextures(1, &texture);
}

// Paints a sprite once and keeps the texture under its name alone, so the size of the first
// request holds until it is destroyed. A sprite that cannot be painted gives 0 and is tried again
// next time.
TextureId Renderer::SpriteTexture(std::string_view name, int size) {
    for (auto& [n, t] : spriteTextures_)
        if (n == name) return t;
    std::vector<uint8_t> rgba;
    if (!SpriteLibrary::PaintRgba(name, size, rgba)) return 0;
    TextureId t = CreateTexture(size, size, rgba.data());
    spriteTextures_.emplace_back(std::string(name), t);
    return t;
}

// Waits in pending_ until the next DrawWidgets, which empties the list, so a texture that should
// stay visible is queued again for each frame.
void Renderer::DrawTexture(const Rect& rect, TextureId texture, const Color& tint) { pending_.push_back({rect, texture, {}, tint}); }

void Renderer::Draw(GLenum mode, GLsizei count, bool indexed, GLsizei instances) {
    // Empty draws are left out before they are counted, so drawCalls reflects calls really made.
    if (count <= 0 || instances <= 0) return;
    ++stats_.drawCalls;
    if (indexed && instances > 1)
        glDrawElementsInstanced(mode, count, GL_UNSIGNED_SHORT, nullptr, instances);
    else if (indexed)
        glDrawElements(mode, count, GL_UNSIGNED_SHORT, nullptr);
    else
        glDrawArrays(mode, 0, count);
}

// Copies the main light's settings for the frame. Without one, a default Light supplies colours,
// fog and exposure, and a fixed slanting direction stands in for its own. The direction is the way
// the light travels, not the way to the sun.
Renderer::FrameLight Renderer::LightOf(Scene& scene) {
    FrameLight l;
    if (Light* sun = Light::Main(scene)) {
        l.direction = sun->direction().Normalized();
        l.color = Rgb(sun->color) * sun->intensity;
        l.ambient = Rgb(sun->ambient);
        l.fogColor = Rgb(sun->fogColor);
        l.fogDensity = sun->fogDensity;
        l.shadowStrength = sun->shadowStrength;
        l.exposure = sun->exposure;
    } else {
        Light defaults;
        l.direction = Vec3{0.35f, -0.8f, 0.45f}.Normalized();
        l.color = Rgb(defaults.color);
        l.ambient = Rgb(defaults.ambient);
        l.fogColor = Rgb(defaults.fogColor);
        l.fogDensity = defaults.fogDensity;
        l.shadowStrength = defaults.shadowStrength;
        l.exposure = defaults.exposure;
    }
    // A normalised direction has a squared length near 1; a much shorter one had no usable
    // direction and becomes straight down.
    if (l.direction.SqrLength() < 0.5f) l.direction = {0, -1, 0};
    return l;
}

void Renderer::AddInstance(std::vector<Instance>& list, const Mat4& model, const Color& color, const Color& emission, float detail) {
    Instance in;
    std::copy(model.m.begin(), model.m.end(), in.model);
    in.color[0] = color.r, in.color[1] = color.g, in.color[2] = color.b, in.color[3] = color.a;
    // The fourth component carries the surface detail switch, so the emission colour's own alpha
    // is dropped.
    in.emission[0] = emission.r, in.emission[1] = emission.g, in.emission[2] = emission.b, in.emission[3] = detail;
    list.push_back(in);
}

// Rebuilds the instance lists for the frame from renderers, terrain and animated bodies. It reads
// light_ to decide about shadows, so the light must be set beforehand. Clearing the lists keeps
// their memory for reuse.
void Renderer::CollectWorld(Scene& scene, const Mat4& viewProj, float aspect) {
    for (size_t s = 0; s < meshes_.size(); ++s) {
        opaque_[s].clear();
        translucent_[s].clear();
        casters_[s].clear();
    }
    // Only a light from above casts shadows.
    bool shadows = light_.direction.y < -0.15f && light_.shadowStrength > 0;

    auto& renderers = frame_.renderers;
    renderers.clear();
    scene.FindObjectsOfType(renderers);
    for (MeshRenderer* r : renderers) {
        if (!r->isActiveAndEnabled()) continue;
        const Transform& t = r->transform();
        // The shape's offset and size apply inside the object's transform: with scale 2, center
        // (0, 1, 0) and size (1, 3, 1) the shape sits 2 units up and is 6 high.
        Mat4 model = Mat4::TRS(t.position(), t.rotation(), t.lossyScale()) * Mat4::TRS(r->center, Quat::Identity(), r->size);
        const Material& mat = r->material();
        auto shape = static_cast<size_t>(r->mesh);
        // An alpha just under 1 already counts as translucent and moves the shape to the later,
        // blended pass.
        AddInstance(mat.color.a < 0.999f ? translucent_[shape] : opaque_[shape], model, mat.color, mat.EffectiveEmission(),
                    mat.surfaceDetail ? 1.0f : 0.0f);
        // Casters get the same default colours whatever the material holds, so a flash of colour
        // does not change the shadow signature and force a redraw.
        if (shadows && r->castShadow) AddInstance(casters_[shape], model, {}, {}, 0);
    }

    terrain_ = Terrain::Main(scene);  // its ground colour tints the ambient light from below
    if (Terrain* terrain = Terrain::Main(scene)) {
        // Rebuilt only when the terrain's shape or colours change (a theme is applied at level start).
        uint64_t sig = terrain->Signature();
        // Building and uploading the mesh is skipped while the signature matches; moving the
        // terrain needs neither, because its position goes into the instance.
        if (sig != terrainSignature_) {
            FillMesh(terrainMesh_, terrain->BuildMesh());
            terrainSignature_ = sig;
        }
        AddInstance(opaque_[static_cast<size_t>(terrainMesh_)], Mat4::Translation(terrain->transform().position()), {1, 1, 1, 1},
                    {0, 0, 0, 1}, 1);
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
        const auto& bones = a->skeleton().parts();
        for (const auto& p : parts) {
            std::string_view bone = bones[static_cast<size_t>(p.index)].name, model = look->ModelFor(bone);
            int mesh = model.empty() ? -1 : ModelMesh(model, bone);
            // A model part carries its own colours (the material tints them); a box takes the part's colour.
            size_t list = mesh >= 0 ? static_cast<size_t>(mesh) : box;
            // A model's mesh is built around the joint and uses the joint's frame, while a box
            // needs the part's own matrix to get its place and extent.
            const Mat4& at = mesh >= 0 ? p.joint : p.model;
            Color color = mesh >= 0 ? mat.color : Mul(look->ColorOf(*a, p.index), mat.color);
            // A part kept off the aim is thinned or left out; its shadow stays.
            color.a *= look->CrosshairFade(p, bone, viewProj, aspect);
            // An alpha up to 0.004, about one step of an 8-bit channel, would not be seen, so no
            // instance is made.
            if (color.a > 0.004f) AddInstance(color.a < 0.999f ? translucent_[list] : opaque_[list], at, color, emission, 0);
            if (shadows && look->castShadow) AddInstance(casters_[list], at, {}, {}, 0);
        }
    }
}

// Turns decals, particles and trails into world-space triangles, six vertices to a quad. It also
// refreshes the emitter list that CollectPointLights reads later in the frame.
void Renderer::CollectEffects(Scene& scene, const Camera& camera) {
    decals_.clear();
    effects_.clear();
    // `ax` and `ay` are half extents from the centre, and the uv runs from -1 to 1 with 0 in the
    // middle. The indices 0, 1, 2 and 0, 2, 3 split the quad along one diagonal.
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
        // Lifts the decal 0.01 along its forward axis, off the surface it lies on, so the two do
        // not share a depth.
        quad(decals_, t.position() + t.forward() * 0.01f, t.right() * h, t.up() * h, d->CurrentColor());
    }

    Quat camRot = camera.transform().rotation();
    // Particles are spanned by the camera's own axes, so they face the view whichever way it
    // turns.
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
            // Two points this close give no direction to build a side vector from.
            if (along.SqrLength() < 1e-8f) continue;
            // The cross product is at right angles to both the segment and the line to the eye,
            // which turns the ribbon's flat side to the camera; half the width goes each way.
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

// Draws each mesh once with all its instances. The shadow, opaque and translucent passes share
// this, so the triangle count includes the shadow pass; the instance count is left to the callers.
void Renderer::DrawInstances(InstanceLists& lists) {
    for (size_t s = 0; s < lists.size(); ++s) {
        auto& list = lists[static_cast<size_t>(s)];
        MeshBuffers& m = meshes_[static_cast<size_t>(s)];
        if (list.empty() || m.indexCount == 0) continue;  // an empty model part hides its bone
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.instanceBuffer);
        // The passes reuse one instance buffer per mesh, so its content is replaced right before
        // each draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(), GL_STREAM_DRAW);
        ++stats_.drawCalls;
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(list.size()));
        stats_.triangles += meshTriangles_[static_cast<size_t>(s)] * static_cast<int>(list.size());
    }
}

// Returns whether the shadow map and shadowMatrix_ can be used this frame, redrawing them only
// when needed. It needs cameraPos_ and the caster lists of this frame, and after a redraw leaves
// its own framebuffer and viewport set for the caller to replace.
bool Renderer::UpdateShadowMap(const Camera& camera) {
    ++frameCount_;
    // The sun's view: an orthographic box centred ahead of the camera, where the fight is, its
    // centre snapped to whole texels so shadow edges stand still while the camera moves.
    const Vec3 f = light_.direction;
    // r and u span the plane across the light. For a nearly vertical light the up axis would give
    // almost no cross product, so the right axis takes its place.
    Vec3 r = Cross(std::fabs(f.y) < 0.99f ? Vec3::Up() : Vec3::Right(), f).Normalized();
    Vec3 u = Cross(f, r);
    Vec3 ahead = camera.transform().forward();
    ahead.y = 0;
    // A camera looking straight up or down has no horizontal heading; the box is then centred on
    // the camera.
    ahead = ahead.SqrLength() > 1e-6f ? ahead.Normalized() : Vec3{};
    Vec3 c = cameraPos_ + ahead * (kShadowHalfExtent * 0.7f);
    const float texel = 2 * kShadowHalfExtent / kShadowSize, depthHalf = 80;
    float cr = Dot(r, c), cu = Dot(u, c);
    // Rounds the centre down to a texel along each axis: with texels of 0.1, a coordinate of 1.27
    // moves back by 0.07 to 1.2.
    c += r * (std::floor(cr / texel) * texel - cr) + u * (std::floor(cu / texel) * texel - cu);

    // Only casters whose shadow can fall inside the map: their bounding sphere, stretched along
    // the light, overlaps the map's square.
    uint64_t sig = 1469598103934665603ull;  // FNV-1a over what the map would show
    // Hashes raw bytes, so an instance that differs in any bit changes the signature.
    auto mix = [&sig](const void* data, size_t bytes) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < bytes; ++i) sig = (sig ^ p[i]) * 1099511628211ull;
    };
    bool any = false;
    uint64_t counts = 0;  // which casters there are, apart from where they stand
    for (size_t s = 0; s < casters_.size(); ++s) {
        auto& list = casters_[s];
        std::erase_if(list, [&](const Instance& in) {
            Vec3 at{in.model[12], in.model[13], in.model[14]};
            // Half the root of the summed squared axis lengths is the half diagonal of a scaled
            // unit shape: axes of 2, 2 and 1 give 1.5. The extra 1 is a margin.
            float reach = kShadowHalfExtent + 1 +
                          0.5f * std::sqrt(in.model[0] * in.model[0] + in.model[1] * in.model[1] + in.model[2] * in.model[2] +
                                           in.model[4] * in.model[4] + in.model[5] * in.model[5] + in.model[6] * in.model[6] +
                                           in.model[8] * in.model[8] + in.model[9] * in.model[9] + in.model[10] * in.model[10]);
            return std::fabs(Dot(r, at - c)) > reach || std::fabs(Dot(u, at - c)) > reach;
        });
        if (list.empty()) continue;
        any = true;
        // Takes in only the mesh index and the number of instances, so movement leaves it
        // unchanged while a caster coming or going alters it.
        counts = counts * 1099511628211ull + s * 7919 + list.size();
        mix(&s, sizeof s);
        mix(list.data(), list.size() * sizeof(Instance));
    }
    if (!any) {
        // Marks the map unusable, so the next caster to appear is drawn at once instead of waiting
        // out the refresh interval.
        shadowValid_ = false;
        return false;
    }
    // The snapped centre and the light's direction decide where shadows fall, so they belong to
    // the signature as well.
    mix(&c, sizeof c);
    mix(&f, sizeof f);
    // A map that still shows its casters is kept. One whose casters only moved is redrawn at most
    // every kShadowRefreshFrames frames, the old map used meanwhile with its own matrix, so it stays
    // consistent; casters that come or go show at once.
    bool onlyMoved = counts == shadowCounts_ && frameCount_ - shadowFrame_ < kShadowRefreshFrames;
    if (shadowValid_ && (sig == shadowSignature_ || onlyMoved)) return true;

    Mat4 clip;  // world -> the map's clip space
    // Each row measures the distance from the centre along one axis and divides by the half
    // extent, giving -1 to 1 inside the box. The last row stays that of the identity, as an
    // orthographic view has no perspective divide.
    auto row = [&](int i, Vec3 axis, float half) {
        clip.at(i, 0) = axis.x / half, clip.at(i, 1) = axis.y / half, clip.at(i, 2) = axis.z / half;
        clip.at(i, 3) = -Dot(axis, c) / half;
    };
    row(0, r, kShadowHalfExtent);
    row(1, u, kShadowHalfExtent);
    row(2, f, depthHalf);
    // Moves clip space from -1..1 to the 0..1 used by texture coordinates and stored depth: -1
    // becomes 0 and 0 becomes 0.5.
    Mat4 bias = Mat4::TRS({0.5f, 0.5f, 0.5f}, Quat::Identity(), {0.5f, 0.5f, 0.5f});
    shadowMatrix_ = bias * clip;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    // Clearing depth works only while depth writes are on, which DrawWorld sees to before calling.
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces: planes and thin parts have one side only; the offset keeps lit faces out of their own shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depthShader_.Use();
    glUniformMatrix4fv(depthShader_.Uniform("u_viewProj"), 1, GL_FALSE, clip.data());
    DrawInstances(casters_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    ++stats_.shadowMapDraws;
    shadowValid_ = true;
    // Recorded only after a real redraw, so later frames are compared with what the map actually
    // shows.
    shadowSignature_ = sig;
    shadowCounts_ = counts;
    shadowFrame_ = frameCount_;
    return true;
}

// Sets the sun, sky and exposure values for a program, which must be in use already. Mesh, effect
// and sky programs each hold their own copy, so each needs the call; without a sky, default
// colours are sent.
void Renderer::SetSkyUniforms(ShaderProgram& p) {
    Vec3 toSun = -light_.direction;
    glUniform3f(p.Uniform("u_sunDir"), toSun.x, toSun.y, toSun.z);
    const Color z = sky_ ? sky_->zenithColor : Color{}, h = sky_ ? sky_->horizonColor : Color{}, sc = sky_ ? sky_->sunColor : Color{};
    glUniform3f(p.Uniform("u_zenith"), z.r, z.g, z.b);
    glUniform3f(p.Uniform("u_horizon"), h.r, h.g, h.b);
    glUniform3f(p.Uniform("u_sunColor"), sc.r, sc.g, sc.b);
    float sunAngle = (sky_ ? sky_->sunSize : 2.5f) * 3.14159265f / 180;
    glUniform1f(p.Uniform("u_sunCos"), std::cos(sunAngle));
    // The glow reaches ten times the sun's angle, so 2.5 degrees gives 25. The cap stays just
    // under half a turn, past which the cosine would rise again and shrink the glow.
    glUniform1f(p.Uniform("u_glowCos"), std::cos(std::min(sunAngle * 10, 3.1f)));
    glUniform1f(p.Uniform("u_exposure"), light_.exposure);
}

// Relies on frame_.emitters, so it must follow CollectEffects, and on cameraPos_ for sorting.
void Renderer::CollectPointLights() {
    // Flashes light what is near them while their particles live, fading as the youngest ages;
    // the few nearest the camera count.
    pointLights_.clear();
    for (ParticleEmitter* e : frame_.emitters) {
        if (!e->isActiveAndEnabled() || e->lightRange <= 0 || e->particles().empty()) continue;
        // Finds the smallest share of life used up. With particles at 0.25 and 0.5 of their life
        // and an intensity of 2, the light's strength is 0.75 * 2 = 1.5.
        float youngest = 1;
        for (const Particle& p : e->particles()) youngest = std::min(youngest, p.age / std::max(p.lifetime, 1e-3f));
        float k = (1 - youngest) * e->lightIntensity;
        pointLights_.push_back({e->transform().position(), Rgb(e->color) * k, e->lightRange});
    }
    std::sort(pointLights_.begin(), pointLights_.end(), [&](const PointLight& a, const PointLight& b) {
        return (a.position - cameraPos_).SqrLength() < (b.position - cameraPos_).SqrLength();
    });
    // Four is also the length of the uniform arrays filled in DrawWorld; the two have to change
    // together.
    if (pointLights_.size() > 4) pointLights_.resize(4);
}

// Draws the collected world into the framebuffer bound on entry. Opaque meshes write depth first;
// the sky and the blended passes then test against it without writing.
void Renderer::DrawWorld(const Camera& camera, int width, int height) {
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    viewProj_ = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    cameraPos_ = camera.transform().position();

    GLint target = 0;
    // The caller may be drawing to the window or to a RenderTarget, and the shadow pass binds its
    // own framebuffer, so the current one is remembered and bound again afterwards.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Meshes wind outward in a left-handed world, which is clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    bool shadows = UpdateShadowMap(camera);
    CollectPointLights();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    // The shadow pass may have left its viewport at the map's size.
    glViewport(0, 0, width, height);

    // Hemisphere ambient: the sky's tint from above, the ground's bounce from below.
    ambientSky_ = light_.ambient * 1.05f;
    ambientGround_ = light_.ambient * 0.6f;
    // The weighted dot product is the average ambient level, which is then tinted by the sky: an
    // ambient of 0.4 in each channel under a white zenith gives 0.32 + 0.1 = 0.42.
    if (sky_) ambientSky_ = light_.ambient * 0.8f + Normalised(sky_->zenithColor) * (0.25f * Dot(light_.ambient, {0.333f, 0.333f, 0.333f}));
    if (terrain_) {
        Vec3 g = Normalised(terrain_->groundColor);
        // Each channel keeps between 0.35 and 0.65 of the ambient light, depending on how strong
        // it is in the ground's colour.
        ambientGround_ = {light_.ambient.x * (0.35f + 0.3f * g.x), light_.ambient.y * (0.35f + 0.3f * g.y), light_.ambient.z * (0.35f + 0.3f * g.z)};
    }

    auto setCommon = [&](ShaderProgram& p) {
        // Uniforms are written to the program in use, so it must be selected before any value is
        // set.
        p.Use();
        glUniformMatrix4fv(p.Uniform("u_viewProj"), 1, GL_FALSE, viewProj_.data());
        glUniform3f(p.Uniform("u_cameraPos"), cameraPos_.x, cameraPos_.y, cameraPos_.z);
        glUniform1f(p.Uniform("u_fogDensity"), light_.fogDensity);
        glUniform3f(p.Uniform("u_fogColor"), light_.fogColor.x, light_.fogColor.y, light_.fogColor.z);
        glUniform1i(p.Uniform("u_fogSky"), sky_ ? 1 : 0);
        SetSkyUniforms(p);
    };
    ShaderProgram& lit = meshShader_;
    setCommon(lit);
    glUniform3f(lit.Uniform("u_lightDir"), light_.direction.x, light_.direction.y, light_.direction.z);
    glUniform3f(lit.Uniform("u_lightColor"), light_.color.x, light_.color.y, light_.color.z);
    glUniform3f(lit.Uniform("u_ambientSky"), ambientSky_.x, ambientSky_.y, ambientSky_.z);
    glUniform3f(lit.Uniform("u_ambientGround"), ambientGround_.x, ambientGround_.y, ambientGround_.z);
    glUniform1i(lit.Uniform("u_shadows"), shadows ? 1 : 0);
    glUniform1f(lit.Uniform("u_fogK"), light_.fogDensity * light_.fogDensity * 1.44269504f);
    glUniform1f(lit.Uniform("u_shadowStrength"), light_.shadowStrength);
    glUniform1f(lit.Uniform("u_shadowOffset"), 3 * kShadowHalfExtent / kShadowSize);  // a texel and a half
    glUniformMatrix4fv(lit.Uniform("u_shadowMatrix"), 1, GL_FALSE, shadowMatrix_.data());
    // The shadow and detail maps stay on units 1 and 2 for all lit draws. Unit 0 is made active
    // again, so later texture binds do not displace them.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glUniform1i(lit.Uniform("u_shadowMap"), 1);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, detailTexture_);
    glUniform1i(lit.Uniform("u_detailMap"), 2);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(lit.Uniform("u_pointCount"), static_cast<GLint>(pointLights_.size()));
    if (!pointLights_.empty()) {
        // Packed for the shader as position with range in four floats and colour in three. Entries
        // past the last light stay zero.
        float pos[16] = {}, col[12] = {};
        for (size_t i = 0; i < pointLights_.size(); ++i) {
            const PointLight& pl = pointLights_[i];
            pos[i * 4] = pl.position.x, pos[i * 4 + 1] = pl.position.y, pos[i * 4 + 2] = pl.position.z, pos[i * 4 + 3] = pl.range;
            col[i * 3] = pl.color.x, col[i * 3 + 1] = pl.color.y, col[i * 3 + 2] = pl.color.z;
        }
        glUniform4fv(lit.Uniform("u_pointPos"), 4, pos);
        glUniform3fv(lit.Uniform("u_pointColor"), 4, col);
    }
    DrawInstances(opaque_);
    for (auto& l : opaque_) stats_.instances += static_cast<int>(l.size());
    // The sky follows the opaque meshes, so the depth test spares it the pixels they already
    // cover.
    if (sky_) DrawSky(camera, aspect);

    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by the opaque world, but without depth writes they cannot
    // hide one another.
    glDepthMask(GL_FALSE);
    setCommon(effectShader_);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    if (!decals_.empty()) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // The negative offset draws decals slightly nearer than they are, so they win the depth
        // test against the surface beneath.
        glPolygonOffset(-1.0f, -2.0f);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(decals_.size() * sizeof(EffectVertex)), decals_.data(), GL_STREAM_DRAW);
        Draw(GL_TRIANGLES, static_cast<GLsizei>(decals_.size()), false);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Translucent shapes after the opaque world, then sparks and tracers on top.
    if (std::any_of(translucent_.begin(), translucent_.end(), [](auto& l) { return !l.empty(); })) {
        // Culling returns for these meshes, so the inner far side of a closed shape does not show
        // through its front.
        glEnable(GL_CULL_FACE);
        lit.Use();  // its uniforms are still those set above
        DrawInstances(translucent_);
        for (auto& l : translucent_) stats_.instances += static_cast<int>(l.size());
        glDisable(GL_CULL_FACE);
    }
    if (!effects_.empty()) {
        effectShader_.Use();
        // Drawing the translucent meshes bound other arrays and buffers, so the effect ones are
        // bound again.
        glBindVertexArray(effectVao_);
        glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effects_.size() * sizeof(EffectVertex)), effects_.data(), GL_STREAM_DRAW);
        Draw(GL_TRIANGLES, static_cast<GLsizei>(effects_.size()), false);
    }
    // Depth writes must be back on by the time the next frame clears, as a clear respects the
    // mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void Renderer::DrawSky(const Camera& camera, float aspect) {
    // One triangle over the screen at the far plane: it fills only what the world left empty.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    skyShader_.Use();
    Quat rot = camera.transform().rotation();
    // Half the view's height and width at distance 1: a 60 degree field at 16:9 gives about 0.577
    // and 1.026. Forward plus or minus the scaled right and up vectors then points at the screen's
    // corners.
    float ty = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180), tx = ty * aspect;
    Vec3 f = rot * Vec3::Forward(), r = rot * Vec3::Right() * tx, u = rot * Vec3::Up() * ty;
    glUniform3f(skyShader_.Uniform("u_forward"), f.x, f.y, f.z);
    glUniform3f(skyShader_.Uniform("u_right"), r.x, r.y, r.z);
    glUniform3f(skyShader_.Uniform("u_up"), u.x, u.y, u.z);
    SetSkyUniforms(skyShader_);
    // This vertex array has no attributes; the draw supplies the vertex numbers 0 to 2 and nothing
    // else.
    glBindVertexArray(skyVao_);
    ++stats_.drawCalls;
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Puts back the depth writes and culling that were on when the sky pass began.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Draws the quads gathered so far with one texture and empties the batch, so everything gathered
// between two flushes must use the same texture. `coverage` is true for the single-channel atlas
// and false for RGBA textures.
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

// Draws widgets, damage glow and overlays in that order, later ones covering earlier ones. Almost
// all of it uses the atlas and collects into one batch.
void Renderer::DrawWidgets(Scene& scene) {
    const Services& sv = scene.services();
    int sw = sv.screenWidth > 0 ? sv.screenWidth : 1, sh = sv.screenHeight > 0 ? sv.screenHeight : 1;
    Mat4 projection = Mat4::Ortho2D(static_cast<float>(sw), static_cast<float>(sh));
    uiShader_.Use();
    // Set once here; the flushes below select the same program and rely on the value staying.
    glUniformMatrix4fv(uiShader_.Uniform("u_projection"), 1, GL_FALSE, projection.data());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so an opaque target stays opaque: 0.5 drawn over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui_.Clear();
    // Plain rectangles sample a white spot of the atlas, which lets them share a batch with text
    // and sprites.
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
            // A name the atlas does not know gives no sprite, and the image is then drawn as a
            // plain rectangle in its colour.
            const AtlasRect* sprite = img->sprite.empty() ? nullptr : atlas_.Sprite(img->sprite);
            const AtlasRect& uv = sprite ? *sprite : white;
            switch (img->fillMethod) {
                case Image::FillMethod::Simple:
                    // Only a plain image gets rounded corners; the radius follows the layout's
                    // scale like the rest of the widget.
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
        // The glow is as deep as 16% of the shorter side, 172.8 pixels on a 1920 by 1080 screen.
        float e = 0.16f * static_cast<float>(std::min(sw, sh));
        // The clear end keeps the same red with no alpha, so the blend changes only opacity and
        // does not darken on the way.
        Color red{0.85f, 0.02f, 0.02f, 0.7f * std::min(1.0f, d->intensity())}, clear{0.85f, 0.02f, 0.02f, 0};
        float fw = static_cast<float>(sw), fh = static_cast<float>(sh);
        // The corner colours run bottom left, bottom right, top right, top left, with y = 0 at the
        // bottom, so the red side of each strip lies on the screen's edge.
        ui_.AddGradient({0, 0, fw, e}, white, red, red, clear, clear);
        ui_.AddGradient({0, fh - e, fw, e}, white, clear, clear, red, red);
        ui_.AddGradient({0, 0, e, fh}, white, red, clear, clear, red);
        ui_.AddGradient({fw - e, 0, e, fh}, white, clear, red, red, clear);
    }

    // Overlays: the scene's for this frame, then the ones given to DrawTexture.
    auto& items = frame_.overlayItems;
    items.clear();
    // Uses FindSystem and accepts that the scene may have no overlay yet. The items are copied, so
    // the pending textures can be added behind them.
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
        // What was gathered so far is drawn first, so the texture lands on top of it; the quad
        // then goes out alone, as it cannot share the atlas batch.
        FlushUi(atlasTexture_, true);
        ui_.AddQuad(it.rect, {0, 1, 1, 0}, it.tint);  // RGBA textures are stored bottom row first
        FlushUi(it.texture, false);
    }
    FlushUi(atlasTexture_, true);
    glDisable(GL_BLEND);
}

// Draws into the framebuffer bound by the caller. Without a main camera the target is cleared and
// only the widgets and overlays are drawn.
void Renderer::Render(Scene& scene, int width, int height) {
    stats_ = {};
    if (!ready_) return;
    glViewport(0, 0, width, height);
    Camera* camera = Camera::Main(scene);
    sky_ = camera ? Sky::Main(scene) : nullptr;
    Color clear = sky_ ? sky_->horizonColor : camera ? camera->clearColor : Color{0.05f, 0.05f, 0.07f, 1};
    glClearColor(clear.r, clear.g, clear.b, 1);
    // A clear obeys the write masks, so both are opened before it; otherwise depth or stencil of
    // the last frame could remain.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (camera) {
        // The light comes first because CollectWorld needs it to decide on casters, and the
        // effects come before DrawWorld, which takes its point lights from their emitters.
        light_ = LightOf(scene);
        float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
        CollectWorld(scene, camera->ProjectionMatrix(aspect) * camera->ViewMatrix(), aspect);
        CollectEffects(scene, *camera);
        DrawWorld(*camera, width, height);
    }
    DrawWidgets(scene);
    glBindVertexArray(0);
}

}  // namespace rl
