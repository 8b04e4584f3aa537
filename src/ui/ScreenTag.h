// ScreenTag: names a screen object so that the trace records each time it is shown or hidden.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace rl {

class ScreenTag : public Component {
public:
    std::string screenName;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Note(bool shown);
};

}  // namespace rl
