#include "platform/audio/ClipBank.h"

#include "platform/audio/GameSounds.h"
#include "platform/log/Log.h"

namespace rl {

std::shared_ptr<const ClipBank> ClipBank::Game() {
    static const std::shared_ptr<const ClipBank> bank = [] {
        auto b = std::make_shared<ClipBank>();
        GameSounds::AddTo(*b);
        return std::shared_ptr<const ClipBank>(std::move(b));
    }();
    return bank;
}

std::string ClipBank::Key(std::string_view name) {
    for (std::string_view ext : {".wav", ".ogg", ".mp3"})
        if (name.size() > ext.size() && name.ends_with(ext)) {
            name.remove_suffix(ext.size());
            break;
        }
    return std::string(name);
}

void ClipBank::Add(AudioClip clip) {
    std::string key = Key(clip.name());
    clips_.insert_or_assign(std::move(key), std::move(clip));
}

const AudioClip* ClipBank::Find(std::string_view name) const {
    if (auto it = clips_.find(Key(name)); it != clips_.end()) return &it->second;
    std::lock_guard lock(reportedMutex_);
    if (reported_.emplace(name).second)
        LogError("unknown sound clip \"" + std::string(name.substr(0, 80)) + "\" plays silence");
    return nullptr;
}

bool ClipBank::Contains(std::string_view name) const { return clips_.find(Key(name)) != clips_.end(); }

std::vector<std::string> ClipBank::Names() const {
    std::vector<std::string> names;
    for (auto& [key, clip] : clips_) names.push_back(key);
    return names;
}

}  // namespace rl
