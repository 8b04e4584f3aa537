// Per-user persistent store of integer settings and progress (coins, unlocked level, options...).
//
// Every write goes straight to disk, atomically and durably, so a phone killing the game at any
// moment never loses an acknowledged write and never leaves a broken file behind.
// A store object is meant to be used from one thread (the game thread).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rl {

class SettingsStore {
public:
    using Values = std::map<std::string, int32_t, std::less<>>;
    using WriteObserver = std::function<void(std::string_view key, int32_t value)>;

    // $XDG_DATA_HOME/ridgeline/settings.json when XDG_DATA_HOME is an absolute path,
    // else $HOME/.local/share/ridgeline/settings.json (home taken from the user database if HOME is unset).
    static std::filesystem::path DefaultPath();

    // In-memory store: nothing is read or written on disk. For tests and validation runs.
    SettingsStore();

    // Store backed by `file`; the file and its folder are created on the first write.
    // A missing file is an empty store. A file that cannot be read or parsed is moved to `<file>.bad`
    // (replacing an older one), a one-line message goes to stderr, and the store starts empty.
    explicit SettingsStore(std::filesystem::path file);

    // Absent keys read as 0.
    int32_t GetInt(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    // Every key and value, sorted by key.
    const Values& All() const { return values_; }

    // Updates the value and, for a file-backed store, rewrites the whole file before returning:
    // temporary file in the same folder, fsync, rename over the store file, fsync of the folder.
    // Writing an unchanged value skips the disk unless an earlier write failed.
    // On failure one message goes to stderr and the in-memory value is still updated.
    // The observer is called afterwards, on every call, even when the value is unchanged.
    void SetInt(std::string_view key, int32_t value);

    void SetWriteObserver(WriteObserver observer);
    // Called after each write that reached the file (a platform whose file system needs a flush
    // of its own, like the browser's, hangs that flush here).
    void SetWriteHook(std::function<void()> hook);

    // Empty for an in-memory store.
    const std::filesystem::path& File() const;

    // Parses the text of a settings file: a single JSON object mapping keys to integers that fit in
    // signed 32 bits. Anything else is an error with a one-line message. Safe on any input: it never
    // recurses per nesting level, so deep nesting or huge input cannot blow the stack.
    struct ParseResult {
        bool ok;
        Values values;
        std::string error;
    };
    static ParseResult Parse(std::string_view text);

    // The file text for `values`: one key per line, keys sorted. Parse(Serialize(v)) gives back v
    // (keys that are not valid UTF-8 are written with replacement characters).
    static std::string Serialize(const Values& values);

private:
    void Load();
    bool WriteFile(std::string& error) const;

    std::filesystem::path file_;
    Values values_;
    WriteObserver observer_;
    std::function<void()> writeHook_;
    bool diskInSync_ = true;  // false after a failed write, so an unchanged value is still retried
};

}  // namespace rl
