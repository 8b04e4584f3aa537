// Template: a parsed object tree from a data file (a scene, a level, an enemy, an effect).
// Structure, component types and field names are checked when the file is parsed; field values
// are decoded when an instance is built.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Vec3.h"

namespace rl {

struct FieldInfo;
struct TypeInfo;

struct TemplateNode {
    struct ComponentData {
        const TypeInfo* type = nullptr;
        nlohmann::json fields;  // an object of field name -> value
        // The reader of each of `fields`, in their order: resolved once when the node is parsed
        // or overridden, so that building an instance looks no field up by name.
        std::vector<const FieldInfo*> readers;
    };
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Vec3 rotation;  // Euler degrees
    Vec3 scale = Vec3::One();
    std::vector<ComponentData> components;
    std::vector<TemplateNode> children;
    // Set on the root of a placed template instance ("templates/Barrel"): references inside it
    // are paths from this object, and errors name it with the template it came from.
    std::string instanceOf;
};

struct Template {
    std::string path;  // resource path ("levels/Level1") or the file given on the command line
    std::string file;  // shown in errors
    TemplateNode root;
};

}  // namespace rl
