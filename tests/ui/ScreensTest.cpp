// Screens and scene flow, piece by piece: the scene list and scene requests, web links, the
// delayed scene switch, the opening animation and the loss screen's sound.
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/log/Trace.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SceneLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "presentation/AudioManager.h"
#include "support/RunFixture.h"
#include "ui/GameLose.h"
#include "ui/LoadSceneWithDelay.h"
#include "ui/OpenScene.h"

using namespace rl;

namespace {

// One frame at 60 per second, so in these tests 30 frames are half a second and 60 frames a full
// one.
constexpr float kDt = 1.0f / 60.0f;

void Frames(Scene& scene, int frames) {
    for (int i = 0; i < frames; ++i) scene.Tick(kDt);
}

// Starts a routine for a test from a component's Start.
struct RoutineHost : Component {
    // Must be set before the scene's first tick after the host wakes: Start calls it unchecked,
    // and an empty std::function throws.
    std::function<Routine()> make;
    void Start() override { StartCoroutine(make()); }
};

}  // namespace

TEST(SceneLoader, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    struct Case {
        const char* address;
        bool open;
    };
    const Case cases[] = {
        {"https://ridgeline.example/privacy-policy", true},
        {"http://ridgeline.example", true},
        {"HTTPS://Ridgeline.Example/Rate?x=1&y=2", true},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://ridgeline.example", false},
        {"-https://ridgeline.example", false},
        {"https://ridgeline.example/a b", false},
        {"https://ridgeline.example/\n--help", false},
        {"https://ridgeline.example/;rm -rf ~", false},  // a space, and a shell never sees it anyway
        {"", false},
        {"ridgeline.example", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SceneLoader::IsWebAddress(c.address), c.open) << c.address;
}

// Recording does not depend on the address being openable: the file address, which IsWebAddress
// refuses, still gets its own url line, in call order.
TEST(SceneLoader, AHeadlessRunRecordsEveryAddressAndOpensNone) {
    Trace trace;
    trace.KeepLines(true);
    Services services;
    services.trace = &trace;
    services.headless = true;
    Scene scene(services);
    SceneLoader::OpenURL(scene, "https://ridgeline.example/rate");
    SceneLoader::OpenURL(scene, "file:///etc/passwd");
    auto lines = test::ParseTrace(trace.lines());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "url");
    EXPECT_EQ(lines[0]["address"], "https://ridgeline.example/rate");
    EXPECT_EQ(lines[1]["address"], "file:///etc/passwd");
}

TEST(SceneLoader, TheSceneListStartsWithTheMenuAndEveryListedSceneLoads) {
    Resources resources(RIDGELINE_SOURCE_RESOURCES);
    Services services;
    services.resources = &resources;
    Scene scene(services);
    std::vector<std::string> list = SceneLoader::SceneList(scene);
    EXPECT_EQ(list, (std::vector<std::string>{"menu", "main"}));
    // Ties the list to the scene data: a name that is listed but cannot be loaded fails here, with
    // the name in the message.
    for (const std::string& name : list) EXPECT_NO_THROW(resources.LoadScene(name)) << name;

    SceneLoader& loader = scene.System<SceneLoader>();
    EXPECT_EQ(loader.pending(), "");
    // The index is the position in the scene list. The call only leaves a request in pending(),
    // and a later request replaces the earlier one.
    SceneLoader::LoadScene(scene, 1);
    EXPECT_EQ(loader.pending(), "main");
    SceneLoader::LoadScene(scene, 0);
    EXPECT_EQ(loader.pending(), "menu");
    // With two scenes the valid indices are 0 and 1, so 2 is the first one past the end. A refused
    // index throws before it touches the request, which is why "menu" is still pending afterwards.
    EXPECT_THROW(SceneLoader::LoadScene(scene, 2), DataFault);
    EXPECT_THROW(SceneLoader::LoadScene(scene, -1), DataFault);
    EXPECT_EQ(loader.pending(), "menu");
    EXPECT_FALSE(loader.quitRequested());
    SceneLoader::Quit(scene);
    EXPECT_TRUE(loader.quitRequested());
}

TEST(LoadSceneWithDelay, WaitsHalfASecondWithOrWithoutALoadingScreen) {
    for (bool withScreen : {true, false}) {
        SCOPED_TRACE(withScreen);
        Resources resources(RIDGELINE_SOURCE_RESOURCES);
        Services services;
        services.resources = &resources;
        Scene scene(services);
        GameObject* loading = scene.CreateObject("Loading");
        loading->SetActive(false);
        GameObject* host = scene.CreateObject("Host");
        // A null reference stands for a caller without a loading screen; the delay has to be the
        // same either way.
        Ref<GameObject> screen = withScreen ? loading : nullptr;
        // The lambda captures this pass's locals by reference, so it has to run before the pass
        // ends; the first frame below sees to that.
        host->AddComponent<RoutineHost>()->make = [&] { return LoadSceneWithDelay::Run(scene, screen, 1); };
        scene.WakeSubtree(*host);
        Frames(scene, 1);  // started at 1/60 s
        // Without a screen the Loading object still exists but must stay hidden, as nothing handed
        // it to the routine.
        EXPECT_EQ(loading->activeSelf(), withScreen);
        Frames(scene, 29);
        // 30 frames have run, but the routine began in the first, so only 29/60 s have passed for
        // it: one frame short of the half second.
        EXPECT_EQ(scene.System<SceneLoader>().pending(), "");
        Frames(scene, 1);  // 31/60 s: half a second after the start
        EXPECT_EQ(scene.System<SceneLoader>().pending(), "main");
    }
}

// The whole opening takes 120 frames: 60 for the slide, 60 for the fade, and the root hides on the
// last.
TEST(OpenScene, PiecesSlideApartThenTheMaskFadesThenAllHides) {
    Scene scene;
    GameObject* root = scene.CreateObject("Opening");
    root->SetActive(false);
    GameObject* maskObj = scene.CreateObject("Mask", root);
    Image* mask = maskObj->AddComponent<Image>();
    mask->color = {0, 0, 0, 1};
    GameObject* bg1 = scene.CreateObject("BG1", root);
    GameObject* bg2 = scene.CreateObject("BG2", root);
    // The slide runs from here to (4, -5) for the first piece and (-4, 5) for the second. Half
    // way, the first is at x = -1 + 5 / 2 = 1.5 and the second at y = 5 / 2 = 2.5.
    bg1->transform().SetLocalPosition({-1, 0, 0});
    bg2->transform().SetLocalPosition({1, 0, 0});
    GameObject* holder = scene.CreateObject("Game");
    OpenScene* open = holder->AddComponent<OpenScene>();
    open->maskImg = mask;
    open->bG1 = &bg1->transform();
    open->bG2 = &bg2->transform();
    open->root = root;
    scene.WakeSubtree(*holder);

    open->OpenSceneAnimation();
    EXPECT_TRUE(root->activeSelf());
    Frames(scene, 30);
    EXPECT_NEAR(bg1->transform().localPosition().x, 1.5f, 1e-4f);  // linear: half way
    EXPECT_NEAR(bg2->transform().localPosition().y, 2.5f, 1e-4f);
    Frames(scene, 30);
    EXPECT_NEAR(bg1->transform().localPosition().x, 4, 1e-4f);
    EXPECT_NEAR(bg1->transform().localPosition().y, -5, 1e-4f);
    EXPECT_NEAR(bg2->transform().localPosition().x, -4, 1e-4f);
    EXPECT_NEAR(bg2->transform().localPosition().y, 5, 1e-4f);
    EXPECT_FLOAT_EQ(mask->color.a, 1);  // the fade begins only now
    Frames(scene, 30);
    // Out-quad at half time has covered 1 - 0.5 * 0.5 = 0.75 of the way, so an alpha falling from
    // 1 to 0 stands at 0.25.
    EXPECT_NEAR(mask->color.a, 0.25f, 1e-3f);  // the library's default out-quad, half way
    EXPECT_TRUE(root->activeSelf());
    // Frame 119 of 120: the root must not hide before the fade is over.
    Frames(scene, 29);
    EXPECT_TRUE(root->activeSelf());
    Frames(scene, 1);
    EXPECT_FALSE(root->activeSelf());
    // Compared exactly, so the fade has to end on its target and not merely close to it.
    EXPECT_EQ(mask->color, (Color{0, 0, 0, 0}));
}

TEST(OpenScene, APieceMovedByItsTweenMovesOnScreenAndUnderThePointer) {
    Services services;
    services.screenWidth = 1280;
    services.screenHeight = 720;
    Scene scene(services);
    GameObject* piece = scene.CreateObject("BG1");
    Image* image = piece->AddComponent<Image>();
    // With the pivot on the piece's left edge and the anchor at the screen's centre, the rectangle
    // starts at x = 1280 / 2 = 640.
    image->anchor = {0.5f, 0.5f};  // the right half of the screen and beyond
    image->pivot = {0, 0.5f};
    image->size = {4000, 4000};
    scene.WakeSubtree(*piece);
    const Rect laidOut = image->ScreenRect();
    EXPECT_FLOAT_EQ(laidOut.x, 640);

    piece->transform().SetLocalPosition({5, -5, 0});  // where the opening's move ends
    const Rect moved = image->ScreenRect();
    EXPECT_FLOAT_EQ(moved.x, 1280);  // five tenths of the width on: clear of the screen
    // Both axes use the same scale, a tenth of the screen's width per unit: 5 * 128 = 640 pixels,
    // not a share of the 720 height.
    EXPECT_FLOAT_EQ(moved.y, laidOut.y - 640);
    auto& ui = scene.System<UiSystem>();
    // This point lay inside the piece before the move, which then covered x from 640 to 4640. A
    // hit here would mean that the pointer still uses the old place.
    EXPECT_TRUE(ui.HitTest({1000, 360}).empty());
    EXPECT_FALSE(ui.HitTest({1300, 360}).empty());
}

TEST(GameLose, TheLossSoundAndBalanceComeOncePerLoad) {
    SettingsStore store;
    store.SetInt("Coin", 340);
    SilentAudioBackend audio;
    Services services;
    services.store = &store;
    services.audio = &audio;
    Scene scene(services);
    GameObject* game = scene.CreateObject("Game");
    AudioSource* loseSound = scene.CreateObject("Lose", game)->AddComponent<AudioSource>();
    AudioManager* sounds = game->AddComponent<AudioManager>();
    sounds->lose = loseSound;
    scene.WakeSubtree(*game);

    GameObject* screen = scene.CreateObject("LoseMenu");
    // Hidden before the component is added, so that its start waits for the first showing.
    screen->SetActive(false);
    Text* coinText = scene.CreateObject("CoinText", screen)->AddComponent<Text>();
    screen->AddComponent<GameLose>()->coinText = coinText;
    scene.WakeSubtree(*screen);

    screen->SetActive(true);
    EXPECT_EQ(coinText->text, "");  // filled before its first frame, not at once
    Frames(scene, 1);
    EXPECT_EQ(coinText->text, "340");
    EXPECT_EQ(audio.plays().size(), 1u);
    screen->SetActive(false);
    // The balance changes while the screen is hidden. The second showing must neither play the
    // sound again nor read the store again, so the text keeps 340.
    store.SetInt("Coin", 1000);
    screen->SetActive(true);
    Frames(scene, 2);
    EXPECT_EQ(audio.plays().size(), 1u);
    EXPECT_EQ(coinText->text, "340");
}
