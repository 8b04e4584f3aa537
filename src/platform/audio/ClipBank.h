// ClipBank: the sounds of a run by name ("sounds/shot_rifle"); the game's bank is synthesised once at start-up.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rl {

class ClipBank {
public:
    ClipBank() = default;

    // The game's sounds (see GameSounds), built on first use and shared by every backend.
    static std::shared_ptr<const ClipBank> Game();
    // Lookup key of a clip name: a trailing ".wav", ".ogg" or ".mp3" is dropped, so data may
    // name "sounds/shot_rifle.wav" or "sounds/shot_rifle".
    static std::string Key(std::string_view name);

    // Adds or replaces a clip under its name's key.
    void Add(AudioClip clip);
    // The clip called `name`, or nullptr: an unknown name plays silence and is reported once.
    const AudioClip* Find(std::string_view name) const;
    bool Contains(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, AudioClip, std::less<>> clips_;
    mutable std::mutex reportedMutex_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace rl
