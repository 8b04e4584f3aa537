// Text: a label widget.
#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace rl {

class Text : public Widget {
public:
    std::string text;
    float fontSize = 24;
    Color color{1, 1, 1, 1};
    int alignment = 1;  // 0 left, 1 centre, 2 right

    Text() { raycastTarget = false; }
};

}  // namespace rl
