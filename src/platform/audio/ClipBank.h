// ClipBank: the sounds of a run by name ("sounds/shot_rifle"): ready clips, and recipes synthesised the first time a clip's samples are asked for.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace rl {

class ClipBank {
public:
    ClipBank() = default;

    // The recipes of every .json file under <root>/<folder>, named by resource path without the
    // extension (<root>/sounds/shot.json is "sounds/shot"). Nothing is synthesised here. A file
    // that does not load is reported in one line and left out; `ridgeline check` names it too.
    static std::shared_ptr<ClipBank> LoadFolder(const std::filesystem::path& root, const std::string& folder);
    // The same names, but each recipe file is read and parsed on the first Find or Duration of
    // its clip, so a run pays only for the sounds it plays. A file that does not load then is
    // reported in one line and plays silence; `ridgeline check` still reads every recipe.
    static std::shared_ptr<ClipBank> IndexFolder(const std::filesystem::path& root, const std::string& folder);
    // Lookup key of a clip name: a trailing ".wav", ".ogg" or ".mp3" is dropped, so data may
    // name "sounds/shot_rifle.wav" or "sounds/shot_rifle".
    static std::string Key(std::string_view name);

    // Adds or replaces a ready clip under its name's key.
    void Add(AudioClip clip);
    // Adds or replaces a recipe under the key of `name`; its samples are made on first Find.
    void AddRecipe(std::string_view name, SoundRecipe recipe);

    // The clip called `name` with its samples (a recipe is synthesised now, once), or nullptr:
    // an unknown name plays silence and is reported once.
    const AudioClip* Find(std::string_view name) const;
    // Length of the clip in seconds without synthesising it; nullopt (reported once) when unknown.
    std::optional<float> Duration(std::string_view name) const;
    bool Contains(std::string_view name) const;
    std::vector<std::string> Names() const;
    // How many recipes have been synthesised so far.
    size_t renderedCount() const;

private:
    struct Entry {
        mutable std::optional<SoundRecipe> recipe;
        std::filesystem::path file;  // a recipe not read yet (empty: none to read)
        std::string display;         // the file as reports name it
        mutable bool unreadable = false;
        mutable std::unique_ptr<AudioClip> clip;  // stays put once made: Find hands out pointers to it
    };
    const Entry* Lookup(std::string_view name) const;
    // The entry's recipe, read now if it is only named by its file; nullptr for a ready clip or
    // a file that does not load. The caller holds mutex_.
    const SoundRecipe* RecipeOf(const Entry& e) const;
    // The recipe files under <root>/<folder> by name, in name order.
    static std::vector<std::pair<std::string, std::filesystem::path>> RecipeFiles(const std::filesystem::path& root,
                                                                                  const std::string& folder);

    std::map<std::string, Entry, std::less<>> clips_;
    // Guards the synthesis of recipes and the report of unknown names: a device backend may ask from its own thread.
    mutable std::mutex mutex_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace rl
