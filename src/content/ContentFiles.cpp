/*
 * Sends a resource path to the loader for its folder and drops what the loader returns, so a check
 * shows its outcome only by throwing.
 */
#include "content/ContentFiles.h"

#include "content/ThemeStage.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/Rig.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/resources/Resources.h"

namespace rl {

bool ContentFiles::Owns(const std::string& resourcePath) {
    for (const char* folder : {"rigs/", "clips/", "sounds/", "themes/"})
        if (resourcePath.starts_with(folder)) return true;
    return false;
}

void ContentFiles::Check(const Resources& resources, const std::string& resourcePath) {
    std::string display = "resources/" + resourcePath + ".json";
    auto file = resources.Resolve(resourcePath, ".json", display);
    std::string text = Resources::ReadText(file, display);
    // The last branch takes whatever the first three prefixes leave, so a folder added to Owns
    // needs its own branch here or its files are parsed as sound recipes.
    if (resourcePath.starts_with("rigs/"))
        Rig::Parse(text, display, resources);  // its clip file is checked against the rig's parts here
    else if (resourcePath.starts_with("themes/"))
        ThemeStage::Check(resources, resourcePath);
    else if (resourcePath.starts_with("clips/"))
        ClipLibrary::Parse(text, display, nullptr);
    else
        SoundRecipe::Parse(text, display);
}

}  // namespace rl
