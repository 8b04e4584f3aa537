// ModelView: draws one ModelLibrary model rigidly at its object (a vehicle's body, a prop), tinted, optionally in the theme's paint.
#pragma once

#include <string>

#include "platform/math/Vec3.h"
#include "platform/render/ModelLibrary.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class Material;
class MeshRenderer;

// The renderer draws models on an animated body only, so the view gives its object a body of
// one unmoving part ("body") and the look that names the model. It adds nothing to physics or
// to the game's rules: an object keeps its colliders and logic, and only what is seen changes.
class ModelView : public Component {
public:
    // Which of the theme's paints the model takes (multiplied into the tint).
    enum class Paint { None, Vehicle, Prop };

    std::string model;  // ModelLibrary name; its "body" part is drawn
    Color tint{1, 1, 1, 1};
    Paint paint = Paint::None;
    bool castShadow = true;
    // Stand in for the object's MeshRenderer: the model, built `designSize` large, is stretched to
    // the renderer's size and centre, and the renderer is switched off. Its material's colour
    // against `designColor` tints the model every frame, so data sized and coloured for the plain
    // shape, and code that flashes or recolours it, keep working.
    bool fitRenderer = false;
    Vec3 designSize{1, 1, 1};
    Color designColor{1, 1, 1, 1};

    void Awake() override;
    void LateUpdate(float dt) override;

    // The tint times the paint colour for this view's kind; called again when the theme changes.
    void Repaint(const Color& vehiclePaint, const Color& propPaint);
    // The material the model is drawn with (flashes and fades go through it); null before Awake.
    Material* material();

    // The single part every rigid model is made of, and a model of that part alone.
    static constexpr const char* kPart = "body";
    static Model Rigid(MeshData mesh);

private:
    void Refresh();

    Material* material_ = nullptr;
    Ref<MeshRenderer> shape_;
    Color paint_{1, 1, 1, 1};
};

}  // namespace rl
