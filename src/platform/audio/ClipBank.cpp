/*
 * Resolves clip names to samples, putting off file reading and synthesis until a caller needs
 * them. An entry starts as a ready clip, a parsed recipe or just a file path, and Find moves it
 * along from path to recipe to rendered clip, while Duration stops at the recipe. Those steps
 * change entries through const methods, so they run under the mutex. The name map itself is read
 * and filled without that lock, so a bank has to be filled before threads share it.
 */
#include "platform/audio/ClipBank.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/resources/LoadError.h"

namespace rl {

namespace fs = std::filesystem;

std::vector<std::pair<std::string, fs::path>> ClipBank::RecipeFiles(const fs::path& root, const std::string& folder) {
    std::error_code ec;
    std::vector<fs::path> files;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (auto& entry : fs::recursive_directory_iterator(root / folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified. Sorting makes the result repeatable when two files reduce to
    // one key, where the later one replaces the earlier.
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::string, fs::path>> named;
    for (const fs::path& file : files)
        named.emplace_back(fs::path(folder / file.lexically_relative(root / folder)).replace_extension().generic_string(), file);
    return named;
}

std::shared_ptr<ClipBank> ClipBank::LoadFolder(const fs::path& root, const std::string& folder) {
    auto bank = std::make_shared<ClipBank>();
    for (const auto& [name, file] : RecipeFiles(root, folder)) {
        try {
            bank->AddRecipe(name, SoundRecipe::Load(file, "resources/" + name + ".json"));
        } catch (const LoadError& e) {
            LogError(e.what());
        }
    }
    return bank;
}

std::shared_ptr<ClipBank> ClipBank::IndexFolder(const fs::path& root, const std::string& folder) {
    auto bank = std::make_shared<ClipBank>();
    for (const auto& [name, file] : RecipeFiles(root, folder))
        bank->clips_.insert_or_assign(Key(name), Entry{std::nullopt, file, "resources/" + name + ".json", false, nullptr});
    return bank;
}

std::string ClipBank::Key(std::string_view name) {
    for (std::string_view ext : {".wav", ".ogg", ".mp3"})
        if (name.size() > ext.size() && name.ends_with(ext)) {
            // Only one extension goes: "a.ogg.wav" becomes "a.ogg", and a bare ".wav" stays whole
            // because the name must be longer than the extension.
            name.remove_suffix(ext.size());
            break;
        }
    return std::string(name);
}

void ClipBank::Add(AudioClip clip) {
    // The key is taken before the clip is moved from; inside one call the order of the two would
    // be unspecified.
    std::string key = Key(clip.name());
    clips_.insert_or_assign(std::move(key), Entry{std::nullopt, {}, {}, false, std::make_unique<AudioClip>(std::move(clip))});
}

void ClipBank::AddRecipe(std::string_view name, SoundRecipe recipe) {
    clips_.insert_or_assign(Key(name), Entry{std::move(recipe), {}, {}, false, nullptr});
}

const ClipBank::Entry* ClipBank::Lookup(std::string_view name) const {
    if (auto it = clips_.find(Key(name)); it != clips_.end()) return &it->second;
    // The lock is taken here on a miss, so callers must not hold the mutex yet: it is not
    // recursive.
    std::lock_guard lock(mutex_);
    if (reported_.emplace(name).second)
        LogError("unknown sound clip \"" + std::string(name.substr(0, 80)) + "\" plays silence");
    return nullptr;
}

const SoundRecipe* ClipBank::RecipeOf(const Entry& e) const {
    if (!e.recipe && !e.file.empty() && !e.unreadable) {
        try {
            e.recipe = SoundRecipe::Load(e.file, e.display);
        } catch (const LoadError& err) {
            LogError(err.what());
            // Remembered so that a bad file is read and reported once, not on every request.
            e.unreadable = true;
        }
    }
    return e.recipe ? &*e.recipe : nullptr;
}

const AudioClip* ClipBank::Find(std::string_view name) const {
    const Entry* e = Lookup(name);
    if (!e) return nullptr;
    std::lock_guard lock(mutex_);
    if (!e->clip) {
        const SoundRecipe* recipe = RecipeOf(*e);
        if (!recipe) return nullptr;
        e->clip = std::make_unique<AudioClip>(recipe->Render(Key(name)));
    }
    // The pointer lasts until the entry is replaced by Add or AddRecipe, or the bank is destroyed.
    return e->clip.get();
}

std::optional<float> ClipBank::Duration(std::string_view name) const {
    const Entry* e = Lookup(name);
    if (!e) return std::nullopt;
    std::lock_guard lock(mutex_);
    if (const SoundRecipe* recipe = RecipeOf(*e)) return recipe->Duration();
    if (e->clip) return e->clip->duration();
    return std::nullopt;
}

bool ClipBank::Contains(std::string_view name) const { return clips_.find(Key(name)) != clips_.end(); }

std::vector<std::string> ClipBank::Names() const {
    std::vector<std::string> names;
    for (auto& [key, entry] : clips_) names.push_back(key);
    return names;
}

size_t ClipBank::renderedCount() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    // Ready clips have neither recipe nor file, so they are not counted.
    for (auto& [key, e] : clips_) n += (e.recipe || !e.file.empty()) && e.clip ? 1 : 0;
    return n;
}

}  // namespace rl
