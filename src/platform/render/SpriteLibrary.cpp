#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace rl {

namespace {

// Shapes live in a unit square: x right, y up, both 0..1.
using Shape = std::function<bool(float, float)>;

bool InRect(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
bool InDisc(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

// A gun silhouette: stock, body, barrel and grip, with proportions per weapon.
Shape Gun(float barrelLen, float bodyLen, float barrelThick, bool magazine, bool scope, bool tube) {
    return [=](float x, float y) {
        if (tube) return InRect(x, y, 0.08f, 0.45f, 0.92f, 0.62f) || InRect(x, y, 0.35f, 0.28f, 0.45f, 0.46f) ||
                         InRect(x, y, 0.55f, 0.62f, 0.65f, 0.7f);
        float bodyX0 = 0.12f + 0.12f, bodyX1 = bodyX0 + bodyLen;
        bool stock = InRect(x, y, 0.08f, 0.42f, bodyX0, 0.56f) && (y > 0.42f + (bodyX0 - x) * 0.5f);
        bool body = InRect(x, y, bodyX0, 0.44f, bodyX1, 0.6f);
        bool barrel = InRect(x, y, bodyX1, 0.55f - barrelThick, std::min(0.95f, bodyX1 + barrelLen), 0.57f);
        bool grip = InRect(x, y, bodyX0 + 0.04f, 0.28f, bodyX0 + 0.11f, 0.45f);
        bool mag = magazine && InRect(x, y, bodyX0 + bodyLen * 0.55f, 0.26f, bodyX0 + bodyLen * 0.55f + 0.08f, 0.45f);
        bool sc = scope && InRect(x, y, bodyX0 + 0.06f, 0.62f, bodyX1 - 0.02f, 0.7f);
        return stock || body || barrel || grip || mag || sc;
    };
}

struct Entry {
    std::string name;
    Shape inside;
};

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"white", [](float, float) { return true; }},
        {"circle", [](float x, float y) { return InDisc(x, y, 0.5f, 0.5f, 0.48f); }},
        {"ring", [](float x, float y) { return InDisc(x, y, 0.5f, 0.5f, 0.48f) && !InDisc(x, y, 0.5f, 0.5f, 0.38f); }},
        {"crosshair",
         [](float x, float y) {
             float dx = std::fabs(x - 0.5f), dy = std::fabs(y - 0.5f);
             bool hTick = dy <= 0.035f && dx >= 0.16f && dx <= 0.46f;
             bool vTick = dx <= 0.035f && dy >= 0.16f && dy <= 0.46f;
             return hTick || vTick || InDisc(x, y, 0.5f, 0.5f, 0.045f);
         }},
        {"gun0", Gun(0.3f, 0.36f, 0.03f, true, false, false)},   // rifle
        {"gun1", Gun(0.14f, 0.3f, 0.03f, true, false, false)},   // sub-machine gun
        {"gun2", Gun(0.34f, 0.3f, 0.06f, false, false, false)},  // shotgun
        {"gun3", Gun(0.36f, 0.34f, 0.02f, false, true, false)},  // sniper rifle
        {"gun4", Gun(0.26f, 0.44f, 0.05f, true, false, false)},  // machine gun
        {"gun5", Gun(0, 0, 0, false, false, true)},              // rocket launcher
        {"coin",
         [](float x, float y) {
             return InDisc(x, y, 0.5f, 0.5f, 0.46f) && !(InDisc(x, y, 0.5f, 0.5f, 0.36f) && !InDisc(x, y, 0.5f, 0.5f, 0.3f));
         }},
        {"heart",
         [](float x, float y) {
             float u = (x - 0.5f) * 2.6f, v = (y - 0.45f) * 2.6f;
             float a = u * u + v * v - 1;
             return a * a * a - u * u * v * v * v <= 0;
         }},
        {"shield",
         [](float x, float y) {
             float dx = std::fabs(x - 0.5f);
             if (y > 0.55f) return dx <= 0.38f && y <= 0.9f;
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
             bool head = x >= 0.55f && x <= 0.88f && std::fabs(y - 0.5f) <= (0.88f - x) * 0.9f;
             return shaft || head;
         }},
    };
    return entries;
}

const Entry* FindEntry(std::string_view name) {
    for (const Entry& e : Entries())
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace

const std::vector<std::string>& SpriteLibrary::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Entry& e : Entries()) n.push_back(e.name);
        return n;
    }();
    return names;
}

bool SpriteLibrary::Has(std::string_view name) { return FindEntry(name) != nullptr; }

bool SpriteLibrary::Paint(std::string_view name, int size, std::vector<uint8_t>& out) {
    const Entry* e = FindEntry(name);
    if (!e || size <= 0) return false;
    out.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    const int ss = 4;  // 4x4 samples per pixel for smooth edges
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            int hits = 0;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    float x = (static_cast<float>(col) + (static_cast<float>(sx) + 0.5f) / ss) / static_cast<float>(size);
                    float y = 1.0f - (static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / ss) / static_cast<float>(size);
                    hits += e->inside(x, y) ? 1 : 0;
                }
            out[static_cast<size_t>(row) * static_cast<size_t>(size) + static_cast<size_t>(col)] =
                static_cast<uint8_t>(hits * 255 / (ss * ss));
        }
    return true;
}

bool SpriteLibrary::PaintRgba(std::string_view name, int size, std::vector<uint8_t>& out) {
    std::vector<uint8_t> mask;
    if (!Paint(name, size, mask)) return false;
    out.assign(mask.size() * 4, 255);
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col)
            out[(static_cast<size_t>(size - 1 - row) * static_cast<size_t>(size) + static_cast<size_t>(col)) * 4 + 3] =
                mask[static_cast<size_t>(row) * static_cast<size_t>(size) + static_cast<size_t>(col)];
    return true;
}

}  // namespace rl
