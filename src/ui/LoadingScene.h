// LoadingScene: the loading screen's component; it holds its bar and does nothing yet.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

namespace rl {

class Image;

class LoadingScene : public Component {
public:
    Ref<Image> filled_image;
    std::string op;  // the scene a pending load is for; nothing sets it

    void Start() override {}
    void HideFake() {}
    // Returns no routine.
    Routine StartLoading_4() { return {}; }
    void StartLoad() {}
};

}  // namespace rl
