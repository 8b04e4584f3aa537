// PlayerReloadBar: the ring that fills while the player's gun gets ready to fire, over a dim
// track of the whole ring, with a word under it saying what the ring means.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class Image;
class Text;

class PlayerReloadBar : public Component {
public:
    Ref<Image> cirBar;
    Ref<Text> label;  // optional
    std::string busyText = "RELOADING";
    std::string readyText = "READY";

    // How far the next shot has come, 0 to 1.
    void UpdateCirBar(float value);
};

}  // namespace rl
