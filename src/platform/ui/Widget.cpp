/*
 * Places widgets on the screen, runs button clicks, drives slider fills and registers four widget
 * types with their fields. The shorter ScreenRect overloads gather the screen size and the scene's
 * settings, build a UiLayout and end in the overload that takes one, so the arithmetic lives in
 * one place. Button clicks go through TypeRegistry, which calls an operation by its name on the
 * bound component.
 */
#include "platform/ui/Widget.h"

#include "platform/log/Log.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace rl {

UiLayout Widget::Layout(int screenWidth, int screenHeight) const {
    const Services& s = const_cast<Widget*>(this)->scene().services();
    return UiLayout(screenWidth, screenHeight, s.safeAreaInset, s.uiScale);
}

Rect Widget::ScreenRect(int screenWidth, int screenHeight) const {
    return ScreenRect(Layout(screenWidth, screenHeight), screenWidth);
}

Rect Widget::ScreenRect(const UiLayout& layout, int screenWidth) const {
    const Rect& safe = layout.safeArea();
    const float k = layout.scale();
    // The object's local position moves the rectangle, so a tweened move slides a widget.
    const Vec3& local = transform().localPosition();
    // Taken from the whole screen width and used on both axes, so equal moves cover equal pixels.
    // At 1280x720 without an inset a unit is 128: a centred 100x100 widget at local x 1 pivots at
    // 640 + 128 = 768, with its left edge at 718.
    const float unit = static_cast<float>(screenWidth) / kUnitsPerScreenWidth;
    float ax = safe.x + anchor.x * safe.width + offset.x * k + local.x * unit;
    float ay = safe.y + anchor.y * safe.height + offset.y * k + local.y * unit;
    return {ax - pivot.x * size.x * k, ay - pivot.y * size.y * k, size.x * k, size.y * k};
}

Rect Widget::ScreenRect() const {
    auto& s = const_cast<Widget*>(this)->scene().services();
    return ScreenRect(s.screenWidth, s.screenHeight);
}

// The template's body is here and not in the header, so the registrations that instantiate it have
// to be in this file too.
template <class C>
void Widget::Describe(TypeBuilder<C>& t) {
    t.Field("anchor", &Widget::anchor)
        .Field("pivot", &Widget::pivot)
        .Field("offset", &Widget::offset)
        .Field("size", &Widget::size)
        .Field("raycastTarget", &Widget::raycastTarget);
}

// UiSystem calls this even for a button that is not interactable, so the check here is what stops
// the click. A binding that fails is reported and the remaining ones still run.
void Button::Click() {
    if (!interactable) return;
    for (auto& b : onClick) {
        GameObject* target = b.target.Get();
        Component* c = target ? FindComponentOn(target, b.component, [](Component*) { return true; }) : nullptr;
        if (!c) {
            scene().ReportFault(this, "Click", "no component " + b.component + " on the bound object");
            continue;
        }
        std::string err = TypeRegistry::Call(*c, b.operation, b.hasArg ? std::optional<int>(b.arg) : std::nullopt);
        if (!err.empty()) scene().ReportFault(this, "Click", err);
    }
}

void Slider::LateUpdate(float) {
    // The value field is public and can pass the bounds without SetValue, hence the second clamp:
    // 1.5 in 0..1 fills 1.
    float t = Normalized();
    if (Image* fill = fillRect.Get()) fill->fillAmount = t < 0 ? 0 : (t > 1 ? 1 : t);
}

RL_REGISTER_COMPONENT(Text) {
    Widget::Describe(t);
    t.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("color", &Text::color).Field("alignment", &Text::alignment);
}

RL_REGISTER_COMPONENT(Image) {
    Widget::Describe(t);
    t.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("cornerRadius", &Image::cornerRadius);
}

RL_REGISTER_COMPONENT(Slider) {
    Widget::Describe(t);
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("backgroundColor", &Slider::backgroundColor)
        .Field("fillColor", &Slider::fillColor)
        .Field("fillRect", &Slider::fillRect);
}

RL_REGISTER_COMPONENT(Button) {
    Widget::Describe(t);
    t.Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Field("color", &Button::color)
        .Field("clickSound", &Button::clickSound)
        .Op("Click", &Button::Click);
}

}  // namespace rl
