/*
 * Scene changes and quitting are only noted here: the static calls find the scene's own
 * SceneLoader through Scene::System and set its pending name or quit flag, which stay there until
 * the runner reads them. Opening a web address acts at once instead, passing through the trace,
 * the address check and the headless test before a browser launcher is started. The process ids of
 * started launchers are kept in one list shared by every SceneLoader, and are collected when the
 * next loader is built or the next address is launched.
 */
#include "platform/resources/SceneLoader.h"

#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>

#include "platform/log/Log.h"
#include "platform/log/Trace.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"

extern char** environ;

namespace rl {

namespace {
// One list for the whole process, so a launcher started from one scene can still be collected
// after that scene's loader is gone.
std::vector<pid_t>& Launchers() {
    static std::vector<pid_t> pids;
    return pids;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

SceneLoader::SceneLoader(Scene&) { ReapLaunchers(); }

std::vector<std::string> SceneLoader::SceneList(Scene& scene) {
    Resources* res = scene.services().resources;
    if (!res) throw DataFault("no resources to read the scene list from");
    std::shared_ptr<const Template> list;
    try {
        list = res->LoadTemplate("scenes/list");
    } catch (const LoadError& e) {
        // Turned into a DataFault so that callers meet one kind of error, whether the list is
        // unreadable or an index is out of range.
        throw DataFault(e.what());
    }
    std::vector<std::string> names;
    for (const TemplateNode& child : list->root.children) names.push_back(child.name);
    return names;
}

void SceneLoader::LoadScene(Scene& scene, std::string_view name) { scene.System<SceneLoader>().pending_ = std::string(name); }

void SceneLoader::LoadScene(Scene& scene, int index) {
    std::vector<std::string> names = SceneList(scene);
    // The sign is tested before the cast, which would turn -1 into a huge index. With two names, 0
    // and 1 pass and 2 is refused.
    if (index < 0 || static_cast<size_t>(index) >= names.size())
        throw DataFault("no scene at index " + std::to_string(index) + " of a scene list of " + std::to_string(names.size()));
    LoadScene(scene, names[static_cast<size_t>(index)]);
}

void SceneLoader::Quit(Scene& scene) { scene.System<SceneLoader>().quit_ = true; }

bool SceneLoader::IsWebAddress(std::string_view address) {
    size_t schemeEnd;
    if (StartsWithNoCase(address, "https://"))
        schemeEnd = 8;
    else if (StartsWithNoCase(address, "http://"))
        schemeEnd = 7;
    else
        return false;
    if (address.size() == schemeEnd || address[schemeEnd] == '/') return false;  // no host
    return std::none_of(address.begin(), address.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        // Compared as unsigned, since bytes of 0x80 and above could be negative as char and would
        // then be refused as control characters.
        return u <= 0x20 || u == 0x7f;
    });
}

void SceneLoader::OpenURL(Scene& scene, std::string_view address) {
    if (Trace* trace = scene.services().trace) {
        trace->SetClock(scene.frameCount(), scene.time());
        trace->Emit("url", {{"address", std::string(address)}});
    }
    if (!IsWebAddress(address)) {
        LogError("not opening " + Quoted(address) + ": only http and https addresses are opened");
        return;
    }
    if (scene.services().headless) return;
    // No browser to start is a matter of the machine, not of the data: reported, not counted as a fault.
    if (!Launch(std::string(address))) LogWarning("could not start xdg-open for a web address");
}

bool SceneLoader::Launch(const std::string& address) {
#ifdef __EMSCRIPTEN__
    // In the browser a new tab shows it; the page gives the new one no handle back to the game.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, address.c_str());
    return true;
#endif
    ReapLaunchers();
    // posix_spawnp wants writable argument strings, so both are local copies that outlive the
    // call. Success means only that the launcher started; its exit status is dropped when it is
    // collected.
    std::string program = "xdg-open";
    std::string arg = address;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    Launchers().push_back(pid);
    return true;
}

void SceneLoader::ReapLaunchers() {
    std::erase_if(Launchers(), [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // Zero means still running, so the id is kept. A negative result means there is nothing to
        // wait for under this id, and keeping it would retry forever.
        return r == pid || r < 0;
    });
}

}  // namespace rl
