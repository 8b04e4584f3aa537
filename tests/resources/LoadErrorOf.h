// The loader's refusal of a template as text, for the resource tests: empty when it loads.
#pragma once

#include <string>

#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"

namespace rl::test {

inline std::string ErrorOf(Resources& res, const std::string& path) {
    try {
        res.LoadTemplate(path);
    } catch (const LoadError& e) {
        return e.what();
    }
    return "";
}

}  // namespace rl::test
