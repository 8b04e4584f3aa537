// Renderer: draws a scene with OpenGL ES 3.0 — lit instanced shapes and posed characters under a shadow-mapped sun, sky, effects, then widgets and overlays.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/window/GlesLibrary.h"

#include "platform/math/Vec3.h"
#include "platform/render/Mat4.h"
#include "platform/render/MeshData.h"
#include "platform/render/Overlay.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/SkinnedParts.h"
#include "platform/render/UiAtlas.h"
#include "platform/render/UiBatch.h"
#include "platform/ui/Widget.h"

namespace rl {

class Animator;
class Camera;
class Decal;
class Light;
class MeshRenderer;
class ParticleEmitter;
class Scene;
class ScreenDamage;
class TrailRenderer;

// What the last frame cost.
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;   // shapes and character parts drawn
    int triangles = 0;
    int effectQuads = 0;  // particles, decals and tracer segments
    int shadowMapDraws = 0;  // 1 when the sun's shadow map was redrawn this frame
    int widgets = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Makes the GL objects; needs a current GL ES 3.0 context that outlives the renderer.
    // Returns false with `error` when shaders fail. Missing fonts only disable text (see fontError()).
    bool Init(std::string& error);
    const std::string& fontError() const { return fontError_; }

    // Draws `scene` into the bound framebuffer: a `width` x `height` viewport from the scene's
    // first active Camera (only the clear colour without one), then its widgets laid out for the
    // scene's screen size, then the scene's Overlay items and the textures given to DrawTexture.
    void Render(Scene& scene, int width, int height);

    // Draws `texture` over everything at the end of the next Render (pixels, origin bottom-left).
    void DrawTexture(const Rect& rect, TextureId texture, const Color& tint = {1, 1, 1, 1});
    // A texture from RGBA bytes, rows bottom to top. The renderer deletes it when it goes.
    TextureId CreateTexture(int width, int height, const uint8_t* rgba);
    void DestroyTexture(TextureId texture);
    // A texture of a SpriteLibrary sprite (white with the shape in alpha), made once; 0 for an unknown name.
    TextureId SpriteTexture(std::string_view name, int size = 128);

    const RenderStats& stats() const { return stats_; }
    const UiAtlas& atlas() const { return atlas_; }

private:
    struct Instance {
        float model[16];
        float color[4];
        float emission[4];
    };
    struct MeshBuffers {
        GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0, instanceBuffer = 0;
        GLsizei indexCount = 0;
    };
    struct EffectVertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct FrameLight {
        Vec3 direction, color, ambient, fogColor;
        float fogDensity, shadowStrength, exposure;
    };
    struct PointLight {
        Vec3 position, color;
        float range;
    };

    // `viewProj` and `aspect` (width per height) are the frame's camera's, for parts kept off the aim.
    void CollectWorld(Scene& scene, const Mat4& viewProj, float aspect);
    void DrawWorld(const Camera& camera, int width, int height);
    using InstanceLists = std::vector<std::vector<Instance>>;  // by mesh: the primitive shapes, then model parts
    void DrawInstances(InstanceLists& lists);
    int UploadMesh(const MeshData& data);
    void FillMesh(int id, const MeshData& data);
    void DrawSky(const Camera& camera, float aspect);
    // Keeps the sun's shadow map of the casters near the camera's view, redrawn when what it shows
    // changed (casters that only moved: at most every kShadowRefreshFrames frames). False when
    // nothing casts there.
    bool UpdateShadowMap(const Camera& camera);
    void SetSkyUniforms(ShaderProgram& p);
    void CollectPointLights();  // from this frame's emitters
    // The mesh of `bone` in model `name`, or -1.
    int ModelMesh(std::string_view name, std::string_view bone) const;
    void CollectEffects(Scene& scene, const Camera& camera);
    void DrawWidgets(Scene& scene);
    void FlushUi(GLuint texture, bool coverage);
    void Draw(GLenum mode, GLsizei count, bool indexed, GLsizei instances = 1);
    static FrameLight LightOf(Scene& scene);
    // `detail` 1 gives the surface the procedural ground and wall pattern (world shapes, terrain).
    void AddInstance(std::vector<Instance>& list, const Mat4& model, const Color& color, const Color& emission, float detail);

    ShaderProgram meshShader_, depthShader_, effectShader_, uiShader_, skyShader_;
    static constexpr int kShadowSize = 512;
    static constexpr float kShadowHalfExtent = 16;  // metres the shadow map covers either side of its centre
    static constexpr long long kShadowRefreshFrames = 2;
    static constexpr int kDetailSize = 128;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0, detailTexture_ = 0;
    bool shadowValid_ = false;  // the map holds the casters of shadowSignature_, seen through shadowMatrix_
    uint64_t shadowSignature_ = 0, shadowCounts_ = 0;
    long long frameCount_ = 0, shadowFrame_ = 0;
    Mat4 shadowMatrix_;  // world -> shadow map texture coordinates and depth
    std::vector<PointLight> pointLights_;
    Vec3 ambientSky_, ambientGround_;
    int terrainMesh_ = -1;
    uint64_t terrainSignature_ = 0;
    GLuint skyVao_ = 0;
    const class Sky* sky_ = nullptr;  // this frame's
    const class Terrain* terrain_ = nullptr;
    std::vector<MeshBuffers> meshes_;
    std::vector<int> meshTriangles_;
    struct ModelMeshes {
        std::string name;
        std::vector<std::pair<std::string, int>> bones;  // bone name -> mesh
    };
    std::vector<ModelMeshes> models_;
    GLuint effectVao_ = 0, effectBuffer_ = 0;
    GLuint uiVao_ = 0, uiVertexBuffer_ = 0, uiIndexBuffer_ = 0;
    GLuint atlasTexture_ = 0;
    bool ready_ = false;

    UiAtlas atlas_;
    std::string fontError_;
    UiBatch ui_;
    std::vector<GlyphQuad> glyphs_;
    InstanceLists opaque_, translucent_, casters_;
    std::vector<EffectVertex> decals_, effects_;
    std::vector<Overlay::Item> pending_;
    // Lists gathered from the scene each frame, kept between frames so their memory is reused.
    struct FrameLists {
        std::vector<MeshRenderer*> renderers;
        std::vector<Animator*> animators;
        std::vector<SkinnedParts::BoneBox> parts;
        std::vector<Decal*> decals;
        std::vector<ParticleEmitter*> emitters;
        std::vector<TrailRenderer*> trails;
        std::vector<Widget*> widgets;
        std::vector<ScreenDamage*> flashes;
        std::vector<Overlay::Item> overlayItems;
    } frame_;
    std::vector<TextureId> ownedTextures_;
    std::vector<std::pair<std::string, TextureId>> spriteTextures_;
    FrameLight light_{};
    Mat4 viewProj_;
    Vec3 cameraPos_;
    RenderStats stats_;
};

}  // namespace rl
