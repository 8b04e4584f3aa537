// The game in a browser page: the canvas is the screen, a finger (or the mouse) the pointer, the
// settings store lives in IndexedDB. The page's address picks the mode:
//   ?autoplay=1&levels=K&level=N   the bot plays K levels (from level N, else the stored one)
//   ?trace=1                       the JSON-lines trace goes to the console, a line per event
//   ?seed=S                        the random seed
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/lib/GameRunner.h"
#include "app/lib/bot/RunAutoplay.h"
#include "app/lib/window/LiveGame.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/web/BackGesture.h"
#include "platform/web/IdbfsSync.h"
#include "platform/web/PageVisibility.h"
#include "platform/web/TouchInput.h"
#include "platform/web/WebCanvas.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataDir = "/data";
// The bot plays at a fixed frame time, as it does headless; at most this many game frames are
// stepped per drawn frame to keep up with the clock on a slow machine.
constexpr int kMaxBotStepsPerFrame = 4;

// The page address's query, "?a=1&b=2", as key to value.
std::map<std::string, std::string> QueryParameters() {
    const char* text = emscripten_run_script_string("location.search.replace(/^\\?/, '')");
    std::string query = text ? text : "";
    std::map<std::string, std::string> out;
    size_t pos = 0;
    while (pos < query.size()) {
        size_t end = query.find('&', pos);
        if (end == std::string::npos) end = query.size();
        std::string pair = query.substr(pos, end - pos);
        size_t eq = pair.find('=');
        out[pair.substr(0, eq)] = eq == std::string::npos ? "1" : pair.substr(eq + 1);
        pos = end + 1;
    }
    return out;
}

// A whole positive number from the address, else `fallback`.
long long Number(const std::map<std::string, std::string>& q, const char* key, long long fallback, long long max) {
    auto it = q.find(key);
    if (it == q.end()) return fallback;
    char* end = nullptr;
    long long v = std::strtoll(it->second.c_str(), &end, 10);
    if (end == it->second.c_str() || *end || v < 1 || v > max) return fallback;
    return v;
}

struct Page {
    rl::WebCanvas canvas{kCanvas};
    std::unique_ptr<rl::Renderer> renderer;
    std::unique_ptr<rl::TouchInput> touch;
    std::unique_ptr<rl::PageVisibility> visibility;
    std::unique_ptr<rl::BackGesture> back;
    // The person's game, or the bot's run.
    std::unique_ptr<rl::GameRunner> session;
    std::unique_ptr<rl::LiveGame> live;
    std::unique_ptr<rl::AutoplayRun> bot;
    rl::SettingsStore* hooked = nullptr;
    rl::RunOptions run;
    rl::AutoplayOptions autoplay;
    bool useBot = false;
    bool started = false;
    bool over = false;
    bool visible = true;
    double botLast = -1, botDue = 0;
};

double Now() { return emscripten_get_now() / 1000.0; }

rl::GameRunner& Runner(Page& p) { return p.bot ? p.bot->runner() : *p.session; }

// Every durable write of the store goes on to IndexedDB; the bot's run may swap its runner.
void HookStore(Page& p) {
    rl::SettingsStore& store = Runner(p).store();
    if (&store == p.hooked) return;
    store.SetWriteHook([] { rl::IdbfsSync::Flush(); });
    p.hooked = &store;
    rl::IdbfsSync::Flush();  // what was written before the hook (a starting level)
}

void Stop(Page& p, const char* why) {
    p.over = true;
    emscripten_cancel_main_loop();
    std::printf("ridgeline: %s\n", why);
    std::fflush(stdout);
}

bool Start(Page& p) {
    std::string error;
    if (!p.canvas.Open(error)) {
        rl::LogError(error);
        return false;
    }
    p.renderer = std::make_unique<rl::Renderer>();
    if (!p.renderer->Init(error)) {
        rl::LogError("renderer: " + error);
        return false;
    }
    if (!p.renderer->fontError().empty()) rl::LogError("text will not show: " + p.renderer->fontError());
    p.canvas.Fit(p.run.screenWidth, p.run.screenHeight);
    p.visibility = std::make_unique<rl::PageVisibility>([&p](bool visible) {
        p.visible = visible;
        // No frames run while the page is hidden: the game and its sounds are held at once.
        if (p.live) p.live->Frame(Now(), visible, 0, 0);
    });
    p.visible = p.visibility->visible();
    if (p.useBot) {
        p.autoplay.run = p.run;
        p.bot = std::make_unique<rl::AutoplayRun>(p.autoplay, stdout);
        error = p.bot->Start();
    } else {
        p.touch = std::make_unique<rl::TouchInput>(kCanvas);
        p.session = std::make_unique<rl::GameRunner>(p.run);
        error = p.session->Start();
        rl::TouchInput& t = *p.touch;
        p.back = std::make_unique<rl::BackGesture>();
        p.live = std::make_unique<rl::LiveGame>(
            *p.session, *p.renderer,
            rl::LiveGame::InputHooks{[&t](rl::Input& in) { t.Feed(in); }, [&t] { t.ReleasePointer(); },
                                     [&t] { t.DiscardMovement(); }});
    }
    if (!error.empty()) {
        rl::LogError(error);
        return false;
    }
    HookStore(p);
    return true;
}

void BotFrame(Page& p, int width, int height) {
    double now = Now();
    if (p.botLast < 0) p.botLast = now;
    if (p.visible) p.botDue += now - p.botLast;
    p.botLast = now;
    const double dt = p.run.dt;
    int steps = 0;
    while (p.botDue >= dt && steps < kMaxBotStepsPerFrame && !rl::IdbfsSync::busy()) {
        p.bot->runner().SetScreenSize(width, height);
        bool more = p.bot->Step();
        HookStore(p);
        p.botDue -= dt;
        ++steps;
        if (!more) {
            int rc = p.bot->Finish();
            Stop(p, rc == 0 ? "autoplay finished" : "autoplay failed");
            return;
        }
    }
    if (steps == kMaxBotStepsPerFrame) p.botDue = 0;  // behind the clock: the rest is dropped, not owed
    p.renderer->Render(*p.bot->runner().scene(), width, height);
}

void Frame(void* arg) {
    Page& p = *static_cast<Page*>(arg);
    if (p.over) return;
    if (!rl::IdbfsSync::ready()) return;  // the stored progress is still being read back
    if (!p.started) {
        p.started = true;
        if (!Start(p)) {
            Stop(p, "the game could not start");
            return;
        }
        EM_ASM({ if (Module.onGameStarted) Module.onGameStarted(); });
    }
    // A write of the store reaches IndexedDB before the game goes on to write anything else.
    if (rl::IdbfsSync::busy()) return;
    int width = 0, height = 0;
    p.canvas.Fit(width, height);
    if (p.bot) {
        BotFrame(p, width, height);
        return;
    }
    // The phone's back is the game's back key: the pause menu in a level, the quit question on the
    // menu. Unlike the desktop's Escape it never leaves: the page stays where it is.
    for (int n = p.back->TakePresses(); n > 0; --n)
        if (!p.session->CallOperation("PauseMenu.Back", std::nullopt).empty()) p.session->CallOperation("play.Back", std::nullopt);
    if (!p.live->Frame(Now(), p.visible, width, height)) {
        p.session->Finish();
        Stop(p, "the game ended");
    }
}

}  // namespace

int main() {
    // The browser's OpenAL has one driver, on Web Audio; naming it skips the desktop's search for
    // sound servers and cards.
    setenv("ALSOFT_DRIVERS", "webaudio", 0);
    auto query = QueryParameters();
    static Page page;
    page.run.resources = "/resources";
    page.run.dataDir = kDataDir;
    page.run.firstScene = "";  // the main menu
    page.run.headless = false;
    page.run.seed = static_cast<uint64_t>(Number(query, "seed", 1, 1LL << 62));
    if (query.count("trace") && query["trace"] == "1") page.run.tracePath = "/dev/stdout";
    page.useBot = query.count("autoplay") && query["autoplay"] == "1";
    if (page.useBot) {
        page.run.firstScene = "main";
        page.autoplay.levels = static_cast<int>(Number(query, "levels", 1, 1000));
        page.autoplay.firstLevel = static_cast<int>(Number(query, "level", 0, 1000));
    }
    rl::IdbfsSync::Mount(kDataDir);
    emscripten_set_main_loop_arg(Frame, &page, 0, false);
    return 0;
}
