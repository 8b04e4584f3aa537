/*
 * Builds a table of named inside tests over the unit square and hands each one to SpriteLibrary. A
 * test takes a single sample point and answers whether it is covered, joining discs, rectangles
 * and short formulas. The gun outlines from GunIcons are spliced into the table before the final
 * loop, so that loop alone sets the order of registration.
 */
#include "content/GameSprites.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/GunIcons.h"
#include "content/GunModels.h"
#include "platform/render/SpriteLibrary.h"

namespace rl {

namespace {

// Shapes live in a unit square: x right, y up, both 0..1.
bool InRect(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
bool InDisc(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

}  // namespace

void GameSprites::Register() {
    // The initialiser of a function-local static runs on the first call only, and concurrent first
    // callers wait for it to finish.
    static const bool done = [] {
        // The first three entries must stay circle, ring and crosshair, because the guns are
        // inserted at index 3. That loop runs from the last gun down, each insert pushing the
        // earlier ones back, so gun0 ends up at index 3 and gun5 at 8.
        std::vector<std::pair<std::string, SpriteLibrary::Shape>> shapes = {
            {"circle", [](float x, float y) { return InDisc(x, y, 0.5f, 0.5f, 0.48f); }},
            {"ring", [](float x, float y) { return InDisc(x, y, 0.5f, 0.5f, 0.48f) && !InDisc(x, y, 0.5f, 0.5f, 0.38f); }},
            {"crosshair",
             [](float x, float y) {
                 float dx = std::fabs(x - 0.5f), dy = std::fabs(y - 0.5f);
                 bool hTick = dy <= 0.035f && dx >= 0.16f && dx <= 0.46f;
                 bool vTick = dx <= 0.035f && dy >= 0.16f && dy <= 0.46f;
                 return hTick || vTick || InDisc(x, y, 0.5f, 0.5f, 0.045f);
             }},
            {"coin",
             [](float x, float y) {
                 // A groove between radii 0.3 and 0.36 is cut out: a point 0.33 from the centre is
                 // empty, one at 0.4 is filled.
                 return InDisc(x, y, 0.5f, 0.5f, 0.46f) && !(InDisc(x, y, 0.5f, 0.5f, 0.36f) && !InDisc(x, y, 0.5f, 0.5f, 0.3f));
             }},
            {"heart",
             [](float x, float y) {
                 float u = (x - 0.5f) * 2.6f, v = (y - 0.45f) * 2.6f;
                 float a = u * u + v * v - 1;
                 // The heart curve (u² + v² - 1)³ = u²v³, negative or zero inside. On the centre
                 // line u is 0, so the fill ends at v = 1, which is y = 0.45 + 1 / 2.6, about
                 // 0.83; the lobes rise higher on both sides.
                 return a * a * a - u * u * v * v * v <= 0;
             }},
            {"shield",
             [](float x, float y) {
                 float dx = std::fabs(x - 0.5f);
                 if (y > 0.55f) return dx <= 0.38f && y <= 0.9f;
                 // The half width shrinks with a square root from 0.38 at y = 0.55 to 0 at y =
                 // 0.08; at y = 0.1975 it is 0.19. The max keeps the root's argument from going
                 // negative below the tip.
                 return dx <= 0.38f * std::sqrt(std::max(0.0f, (y - 0.08f) / 0.47f));
             }},
            {"hat",
             [](float x, float y) {
                 bool dome = y >= 0.4f && InDisc(x, y, 0.5f, 0.4f, 0.34f);
                 bool brim = InRect(x, y, 0.08f, 0.32f, 0.92f, 0.42f);
                 return dome || brim;
             }},
            {"arrow",
             [](float x, float y) {
                 bool shaft = InRect(x, y, 0.15f, 0.42f, 0.6f, 0.58f);
                 // The half height falls from about 0.3 at x = 0.55 to 0 at the tip, x = 0.88.
                 bool head = x >= 0.55f && x <= 0.88f && std::fabs(y - 0.5f) <= (0.88f - x) * 0.9f;
                 return shaft || head;
             }},
            {"skull",
             [](float x, float y) {
                 // A rounded head with a jaw, two eye holes and a nose notch cut out.
                 bool head = InDisc(x, y, 0.5f, 0.58f, 0.34f) || InRect(x, y, 0.32f, 0.18f, 0.68f, 0.45f);
                 bool eyes = InDisc(x, y, 0.37f, 0.55f, 0.09f) || InDisc(x, y, 0.63f, 0.55f, 0.09f);
                 bool nose = std::fabs(x - 0.5f) <= (0.45f - y) * 0.6f && y >= 0.36f && y <= 0.45f;
                 // Gaps 0.02 wide repeat every 0.09 from the jaw's left edge: x = 0.42 leaves a
                 // remainder of 0.01 and is cut.
                 bool teeth = y <= 0.27f && std::fmod(x - 0.32f, 0.09f) < 0.02f;
                 return head && !eyes && !nose && !teeth;
             }},
            {"pause", [](float x, float y) { return InRect(x, y, 0.26f, 0.2f, 0.42f, 0.8f) || InRect(x, y, 0.58f, 0.2f, 0.74f, 0.8f); }},
            {"hitmarker",
             [](float x, float y) {
                 // Four diagonal ticks around an empty middle.
                 float u = x - 0.5f, v = y - 0.5f;
                 // Absolute values fold the four quadrants into one, then 0.7071 turns the sums
                 // into distances along and across the diagonal. The point (0.7, 0.7) gives along
                 // 0.28 and across 0, so it is covered.
                 float along = std::fabs(std::fabs(u) + std::fabs(v)) * 0.7071f;
                 float across = std::fabs(std::fabs(u) - std::fabs(v)) * 0.7071f;
                 return across <= 0.045f && along >= 0.2f && along <= 0.46f;
             }},
        };
        // The guns' icons come after the crosshair, where the interface atlas has always had them.
        for (int gun = static_cast<int>(GunModels::kGuns.size()) - 1; gun >= 0; --gun)
            shapes.insert(shapes.begin() + 3, {GunIcons::Name(gun), GunIcons::Shape(gun)});
        for (auto& [name, shape] : shapes) SpriteLibrary::Add(name, shape);
        return true;
    }();
    (void)done;
}

}  // namespace rl
