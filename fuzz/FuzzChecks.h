// What each reader promises for any bytes at all, shared by the fuzz targets (which abort on a
// broken promise so that libFuzzer keeps the input) and by the regression test that replays
// the inputs they found. Each check returns an empty string when every promise holds.
//
// The template loader may refuse text only with a LoadError: any other exception is left to
// escape, since `ridgeline check` and the game would not survive it either.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/lib/GameRunner.h"
#include "app/lib/bot/AutoPlayer.h"
#include "level/GameLevelData.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "platform/nav/NavWorld.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"
#include "platform/store/SettingsStore.h"

namespace rl::fuzz {

// The command line and the store print errors as one line each.
inline std::string OneLineProblem(std::string_view message) {
    if (message.empty()) return "an empty error message";
    for (char c : message)
        if (c == '\n' || c == '\r') return "an error message of more than one line: " + std::string(message.substr(0, 300));
    return "";
}

inline bool ValidUtf8(std::string_view s) {
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t more;
        uint32_t cp;
        if (lead < 0x80) more = 0, cp = lead;
        else if ((lead >> 5) == 0x6) more = 1, cp = lead & 0x1F;
        else if ((lead >> 4) == 0xE) more = 2, cp = lead & 0x0F;
        else if ((lead >> 3) == 0x1E) more = 3, cp = lead & 0x07;
        else return false;
        if (s.size() - i - 1 < more) return false;
        for (size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next >> 6) != 0x2) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

// Template text, validated against `resources` (the bundled folder, so references resolve as in the game).
inline std::string CheckTemplateText(Resources& resources, std::string_view text) {
    constexpr std::string_view kName = "fuzz.json";
    try {
        if (!resources.LoadTemplateText(text, std::string(kName))) return "no template and no error";
    } catch (const LoadError& e) {
        std::string_view what = e.what();
        if (auto p = OneLineProblem(what); !p.empty()) return p;
        // Faults of files the text refers to are reported through it.
        if (what.substr(0, kName.size() + 2) != std::string(kName) + ": ")
            return "an error that does not start with the file's name: " + std::string(what.substr(0, 300));
    }
    return "";
}

// Frames the bot plays of a level that passed the checks: the start, the first waves, shots, kills.
inline constexpr long long kLevelFrames = 600;

// Level text checked as `ridgeline check` checks a level file, then, if it passes, played as the
// game plays it: the main scene loads it, and the bot plays kLevelFrames frames headless.
// Promises: a refusal is one line naming the file; a level that passes starts and loads in the
// game. Crashes and sanitizer reports end the run by themselves. `scratch` is a folder for the
// level file and the settings store.
inline std::string CheckLevelText(const std::filesystem::path& resources, std::string_view text,
                                  const std::filesystem::path& scratch) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(scratch, ec);
    fs::remove(scratch / "settings.json", ec);
    const fs::path file = scratch / "level.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    try {
        Resources checker(resources);
        auto level = checker.LoadTemplateFile(file);
        GameLevelData::RequireOnRoot(*level);
        NavWorld::RequireNavMesh(checker, *level);
    } catch (const LoadError& e) {
        std::string_view what = e.what();
        if (auto p = OneLineProblem(what); !p.empty()) return p;
        if (what.substr(0, file.string().size()) != file.string())
            return "an error that does not start with the file's name: " + std::string(what.substr(0, 300));
        return "";
    }
    SetLogToStdout(false);
    RunOptions options;
    options.resources = resources;
    options.dataDir = scratch;
    options.levelFile = file;
    options.keepTrace = true;
    options.firstScene = "main";
    GameRunner runner(options);
    if (std::string err = runner.Start(); !err.empty()) return "a level that passed the checks does not start: " + err;
    AutoPlayer bot(runner);
    for (long long f = 0; f < kLevelFrames; ++f) {
        bot.Act();
        if (!runner.Step()) break;
    }
    runner.Finish();
    if (runner.trace().lines().find("\"event\":\"load\"") == std::string::npos)
        return "a level that passed the checks did not load in the game";
    return "";
}

inline std::string CheckSettingsText(std::string_view text) {
    SettingsStore::ParseResult parsed = SettingsStore::Parse(text);
    if (!parsed.ok) {
        if (auto p = OneLineProblem(parsed.error); !p.empty()) return p;
        if (!parsed.values.empty()) return "values kept after a refusal";
        return "";
    }
    if (!parsed.error.empty()) return "an error text on success";
    const std::string written = SettingsStore::Serialize(parsed.values);
    SettingsStore::ParseResult again = SettingsStore::Parse(written);
    if (!again.ok) return "the written form does not read back: " + again.error;
    // Keys that are not valid UTF-8 are written with replacement characters; the rest come back exactly.
    bool allValid = true;
    for (const auto& entry : parsed.values) allValid = allValid && ValidUtf8(entry.first);
    if (allValid && again.values != parsed.values) return "values changed in a write and read back";
    if (SettingsStore::Serialize(again.values) != written) return "writing is not stable";
    return "";
}

inline std::string CheckScriptText(std::string_view text) {
    constexpr std::string_view kName = "fuzz.txt";
    InputScript::ParseResult parsed = InputScript::Parse(text, kName);
    if (!parsed.ok) {
        if (auto p = OneLineProblem(parsed.error); !p.empty()) return p;
        if (parsed.error.rfind(std::string(kName) + ":", 0) != 0) return "an error that does not name the source: " + parsed.error;
        if (!parsed.script.actions.empty()) return "actions kept after a refusal";
        return "";
    }
    long long last = 0;
    for (const InputAction& a : parsed.script.actions) {
        if (a.frame < last || a.frame < 0) return "frames out of order";
        last = a.frame;
        if (!std::isfinite(a.x) || !std::isfinite(a.y)) return "a number that is not finite";
        if (a.kind == InputAction::Kind::Call) {
            size_t dot = a.name.find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == a.name.size()) return "a call without COMPONENT.OPERATION: " + a.name;
        }
        if ((a.kind == InputAction::Kind::Click || a.kind == InputAction::Kind::Call) &&
            (a.name.empty() || a.name.find_first_of(" \t\r\n#") != std::string::npos))
            return "a name holding a separator: " + a.name;
    }
    return "";
}

}  // namespace rl::fuzz
