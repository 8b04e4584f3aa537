// Every screen at phone and desktop sizes, landscape and portrait, on the widgets' rectangles:
// no two controls a tap can reach overlap, every text fits its rectangle at a readable size,
// controls keep out of the safe-area inset, and the supply and weapon controls keep out of the
// aiming thumb's half. The screens are the input scripts under docs/layout, which the
// documentation's pictures are made from too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/render/UiAtlas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/UiLayout.h"
#include "support/RunFixture.h"

using namespace rl;
using namespace rl::test;

namespace {

struct ScreenCase {
    const char* name;   // docs/layout/NAME.txt
    const char* scene;  // the first scene
    long long frames;   // how long the script runs
};

constexpr ScreenCase kScreens[] = {
    {"main-menu", "menu", 30}, {"menu-settings", "menu", 30}, {"quit-panel", "menu", 30},
    {"fight", "main", 320},    {"pause", "main", 320},        {"pause-settings", "main", 320},
    {"shop", "main", 30},      {"win", "main", 30},           {"loss", "main", 30},
};

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{640, 360}, {1280, 720}, {2400, 1080}, {1080, 1920}};

// The smallest text drawn, in pixels: below it a phone's label stops being readable.
constexpr float kReadablePixels = 10;

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const UiAtlas& Font() {
    static UiAtlas atlas = [] {
        UiAtlas a;
        std::string error;
        a.Build(UiAtlas::DefaultFontPath(), &error);
        return a;
    }();
    return atlas;
}

bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.x + a.width, b.x + b.width) > std::max(a.x, b.x) && std::min(a.y + a.height, b.y + b.height) > std::max(a.y, b.y);
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 0.01f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

std::string Str(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

// A screen laid out: the run that shows it and its widgets in drawing order.
struct Shown {
    RunFixture run;
    std::vector<Widget*> widgets;
    int w = 0, h = 0;

    void Show(const ScreenCase& screen, Size size, const std::string& store = "") {
        w = size.w;
        h = size.h;
        run.options.screenWidth = w;
        run.options.screenHeight = h;
        run.options.firstScene = screen.scene;
        if (!store.empty()) run.WriteStore(store);
        std::filesystem::path script = std::filesystem::path(RIDGELINE_SOURCE_RESOURCES).parent_path() / "docs/layout" /
                                       (std::string(screen.name) + ".txt");
        run.Start(ReadFile(script));
        run.runner->RunTo(screen.frames);
        ASSERT_EQ(run.runner->errorsReported(), 0) << run.runner->scriptErrors();
        run.runner->scene()->FindObjectsOfType(widgets);
        std::erase_if(widgets, [](Widget* wd) { return !wd->isActiveAndEnabled(); });
    }
    Rect RectOf(const Widget* wd) const { return wd->ScreenRect(w, h); }
    // A modal backdrop: a control covering the whole screen, taking every tap beneath it.
    bool IsBackdrop(const Widget* wd) const {
        return dynamic_cast<const Button*>(wd) && Inside({0, 0, static_cast<float>(w), static_cast<float>(h)}, RectOf(wd));
    }
    // The controls a tap can reach: the buttons above the top-most backdrop.
    std::vector<Button*> Reachable() const {
        std::vector<Button*> out;
        for (Widget* wd : widgets) {
            if (IsBackdrop(wd)) {
                out.clear();
                continue;
            }
            if (auto* b = dynamic_cast<Button*>(wd); b && b->raycastTarget) out.push_back(b);
        }
        return out;
    }
    Button* Named(std::string_view name) const {
        for (Button* b : Reachable())
            if (b->gameObject().name == name) return b;
        return nullptr;
    }
};

class ScreenLayout : public ::testing::TestWithParam<std::tuple<ScreenCase, Size>> {};

TEST_P(ScreenLayout, ControlsApartInsideTheSafeAreaAndTextsFit) {
    auto [screen, size] = GetParam();
    ASSERT_TRUE(Font().hasFont()) << "the interface font is missing";
    Shown s;
    s.Show(screen, size);
    if (HasFatalFailure()) return;
    const Rect safe = UiLayout(size.w, size.h).safeArea();
    const Rect whole{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};

    std::vector<Button*> controls = s.Reachable();
    ASSERT_FALSE(controls.empty()) << "no control to tap on " << screen.name;
    for (size_t i = 0; i < controls.size(); ++i) {
        Rect a = s.RectOf(controls[i]);
        EXPECT_TRUE(Inside(a, safe)) << controls[i]->gameObject().name << " " << Str(a) << " outside the safe area " << Str(safe);
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(Overlap(a, s.RectOf(controls[j])))
                << controls[i]->gameObject().name << " " << Str(a) << " overlaps " << controls[j]->gameObject().name << " "
                << Str(s.RectOf(controls[j]));
    }

    const UiAtlas& font = Font();
    const TextFit::LineWidth width = [&](std::string_view line, float px) { return font.MeasureWidth(line, px); };
    for (Widget* wd : s.widgets) {
        auto* text = dynamic_cast<Text*>(wd);
        if (!text || text->text.empty()) continue;
        Rect r = s.RectOf(text);
        const std::string& name = text->gameObject().name + " '" + text->text + "'";
        EXPECT_TRUE(Inside(r, whole)) << name << " " << Str(r) << " off the screen";
        float px = TextFit::Size(text->text, text->fontSize * text->Layout(size.w, size.h).scale(), r, width, font.LineHeight(1));
        EXPECT_GE(px, kReadablePixels) << name << " shrinks to " << px << " px to fit " << Str(r);
        std::vector<GlyphQuad> glyphs;
        font.LayoutText(text->text, px, r, text->alignment, glyphs);
        EXPECT_FALSE(glyphs.empty()) << name;
        for (const GlyphQuad& g : glyphs) {
            EXPECT_TRUE(Inside(g.screen, r, 0.5f)) << name << ": a glyph at " << Str(g.screen) << " leaves " << Str(r);
            if (!Inside(g.screen, r, 0.5f)) break;
        }
    }
}

std::string ScreenCaseName(const ::testing::TestParamInfo<std::tuple<ScreenCase, Size>>& info) {
    const ScreenCase& screen = std::get<0>(info.param);
    const Size& size = std::get<1>(info.param);
    std::string n = std::string(screen.name) + "_" + std::to_string(size.w) + "x" + std::to_string(size.h);
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
}

INSTANTIATE_TEST_SUITE_P(EveryScreenAndSize, ScreenLayout, ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kSizes)),
                         ScreenCaseName);

// The supply items and the weapon bar sit in the half of the screen the aiming thumb does not
// drag over (the left half; the right half with the left-handed HUD), so a drag that ends on
// the way does not lift over a control by accident.
class ThumbSide : public ::testing::TestWithParam<std::tuple<bool, Size>> {};

TEST_P(ThumbSide, SupplyAndWeaponControlsKeepToTheOtherHalf) {
    auto [leftHanded, size] = GetParam();
    Shown s;
    s.Show(kScreens[3], size, leftHanded ? R"({"LeftHanded": 1})" : "");
    if (HasFatalFailure()) return;
    const float half = static_cast<float>(size.w) / 2;
    int seen = 0;
    for (const char* name : {"CoinItem", "HatItem", "ShieldItem", "WeaponSlot0"}) {
        Button* b = s.Named(name);
        ASSERT_NE(b, nullptr) << name << " is not on the fight's screen";
        Rect r = s.RectOf(b);
        if (leftHanded) EXPECT_GE(r.x, half) << name << " " << Str(r);
        else EXPECT_LE(r.x + r.width, half) << name << " " << Str(r);
        ++seen;
    }
    EXPECT_EQ(seen, 4);
}

std::string HandName(const ::testing::TestParamInfo<std::tuple<bool, Size>>& info) {
    const Size& size = std::get<1>(info.param);
    return std::string(std::get<0>(info.param) ? "LeftHanded_" : "RightHanded_") + std::to_string(size.w) + "x" + std::to_string(size.h);
}

INSTANTIATE_TEST_SUITE_P(BothHands, ThumbSide, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kSizes)), HandName);

// A safe-area inset set by hand in the store moves every control of the HUD inside it.
TEST(SafeAreaSetting, AStoredInsetKeepsTheHudInsideIt) {
    Shown s;
    s.Show(kScreens[3], {1280, 720}, R"({"SafeAreaInset": 8})");
    if (HasFatalFailure()) return;
    const Rect safe = UiLayout(1280, 720, 0.08f).safeArea();
    std::vector<Button*> controls = s.Reachable();
    ASSERT_GE(controls.size(), 4u);
    for (Button* b : controls) EXPECT_TRUE(Inside(s.RectOf(b), safe)) << b->gameObject().name << " " << Str(s.RectOf(b));
    // Without the setting the supply items sit nearer the edge than 8% of the width.
    Shown plain;
    plain.Show(kScreens[3], {1280, 720});
    if (HasFatalFailure()) return;
    EXPECT_LT(plain.RectOf(plain.Named("CoinItem")).x, safe.x);
}

}  // namespace

// The safe area and the scale on the screens players have.
TEST(UiLayoutTest, SafeAreaAndScale) {
    struct Case {
        int w, h;
        float inset;  // configured, negative for the default
        Rect safe;
        float scale;
    };
    const Case cases[] = {
        {1280, 720, -1, {0, 0, 1280, 720}, 1.0f},          // the reference: nothing moves
        {640, 360, -1, {0, 0, 640, 360}, 0.5f},            // 16:9 has no notch inset
        {2400, 1080, -1, {72, 0, 2256, 1080}, 1.5f},       // 20:9: 3% of the width at each end
        {3200, 1440, -1, {96, 0, 3008, 1440}, 2.0f},
        {1080, 1920, -1, {0, 0, 1080, 1920}, 0.84375f},    // 9:16 portrait: the width decides
        {1080, 2400, -1, {0, 72, 1080, 2256}, 0.84375f},   // a tall portrait phone: top and bottom
        {1280, 720, 0.05f, {64, 0, 1152, 720}, 0.9f},      // configured: on any aspect
        {2400, 1080, 0, {0, 0, 2400, 1080}, 1.5f},         // configured off
        {2400, 1080, 0.5f, {240, 0, 1920, 1080}, 1.5f},    // at most a tenth of the side
        {320, 240, -1, {0, 0, 320, 240}, 0.25f},           // 4:3: the width decides
    };
    for (const Case& c : cases) {
        UiLayout l(c.w, c.h, c.inset);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " inset " + std::to_string(c.inset));
        EXPECT_FLOAT_EQ(l.safeArea().x, c.safe.x);
        EXPECT_FLOAT_EQ(l.safeArea().y, c.safe.y);
        EXPECT_FLOAT_EQ(l.safeArea().width, c.safe.width);
        EXPECT_FLOAT_EQ(l.safeArea().height, c.safe.height);
        EXPECT_FLOAT_EQ(l.scale(), c.scale);
    }
}

// Shrink-to-fit against a font whose every character is as wide as the size.
TEST(TextFitTest, ShrinksToTheWidestLineAndTheLinesHeight) {
    const TextFit::LineWidth mono = [](std::string_view line, float px) { return static_cast<float>(line.size()) * px; };
    struct Case {
        const char* text;
        float size;
        Rect box;
        float expected;
    };
    const Case cases[] = {
        {"OK", 20, {0, 0, 100, 40}, 20},                  // fits: the authored size
        {"COVER", 20, {0, 0, 50, 40}, 10 * 0.995f},       // too wide: one line, shrunk, never wrapped
        {"A\nLONGER", 30, {0, 0, 120, 200}, 20 * 0.995f}, // the widest line decides
        {"A\nB\nC", 30, {0, 0, 100, 60}, 20 * 0.995f},    // three lines of 1.0 x size in 60 px
        {"", 30, {0, 0, 1, 1}, 30},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(TextFit::Size(c.text, c.size, c.box, mono, 1.0f), c.expected) << c.text;
}
