// Button: a widget that calls bound component operations when tapped. Bindings come from
// scene data and go through the type registry, like the headless scripts' `call` action.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/ui/Widget.h"

namespace rl {

class Button : public Widget {
public:
    struct Binding {
        Ref<GameObject> target;  // the object whose component is called
        std::string component;   // its type name
        std::string operation;
        int arg = 0;
        bool hasArg = false;

        template <class F>
        static void Describe(F& f) {
            f.Field("target", &Binding::target)
                .Field("component", &Binding::component)
                .Field("operation", &Binding::operation)
                .Field("arg", &Binding::arg)
                .Field("hasArg", &Binding::hasArg);
        }
    };

    std::vector<Binding> onClick;
    bool interactable = true;
    // Played when a tap clicks the button (not when a script calls Click); empty: silent.
    std::string clickSound;
    Color color{0.2f, 0.2f, 0.25f, 0.9f};

    // Runs every binding in order; a binding that cannot be called is reported and skipped.
    void Click();
    bool pressed = false;  // held down by the pointer (drawn with a pressed look)
};

}  // namespace rl
