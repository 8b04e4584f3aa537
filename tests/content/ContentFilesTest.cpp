// The bundled rigs, clips and sound recipes pass `ridgeline check`; a bad one fails it with one line naming the file and field.
#include <gtest/gtest.h>

#include "content/ContentFiles.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"

#include "support/RunProgram.h"
#include "support/TempDir.h"

using namespace rl;

TEST(ContentFiles, TheBundledFilesPassCheck) {
    const std::string res = RIDGELINE_SOURCE_RESOURCES;
    // The first path is the root that resources are resolved against; the ones after it are what
    // gets checked.
    auto r = test::RunProgram({"check", "--resources", res, res + "/rigs", res + "/clips", res + "/sounds"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The whole folder too: templates and content files side by side.
    r = test::RunProgram({"check", "--resources", res, res});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ContentFiles, ABadFileOfEachKindFailsCheckWithOneLine) {
    test::TempDir dir;
    // This rig is well formed by itself. It names a clip file whose track moves the part "tail",
    // while the rig has only "body", so checking the rig reports an error in the clip file.
    dir.Write("rigs/hero.json", R"({"clips": "clips/hero", "parts": [{"name": "body", "boxSize": [1, 1, 1]}]})");
    dir.Write("clips/hero.json", R"({"clips": [{"name": "rest", "duration": 1, "tracks": [{"part": "tail", "keys": []}]}]})");
    // No rig in this folder names this clip file, so its error, a duration given as a string, has
    // to be found by checking the file itself.
    dir.Write("clips/loose.json", R"({"clips": [{"name": "rest", "duration": "1"}]})");
    dir.Write("sounds/beep.json", R"({"seconds": 1, "parts": [{"tone": {"freq": 0}}]})");
    struct Case {
        const char* path;
        const char* line;  // the start of the line
    };
    Resources resources(dir.path());
    for (Case c : {Case{"rigs/hero", "resources/clips/hero.json: clips[0].tracks[0].part: no part \"tail\""},
                   Case{"clips/loose", "resources/clips/loose.json: clips[0].duration: expected a number"},
                   Case{"sounds/beep", "resources/sounds/beep.json: parts[0].tone: freq must be above 0"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(ContentFiles::Owns(c.path));
        try {
            ContentFiles::Check(resources, c.path);
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            // With a start position of 0, rfind matches only at the beginning, so the message may
            // go on after the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(c.line, 0), 0u) << e.what();
        }
    }
    EXPECT_FALSE(ContentFiles::Owns("templates/Soldier"));
    auto r = test::RunProgram({"check", "--resources", dir.path().string(), dir.path().string()});
    EXPECT_EQ(r.status, 1);
    // Four files give three lines: the hero rig and its clips share one error, which is printed
    // once.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3) << r.err;
}

TEST(GameSprites, AreInTheEngineLibraryAfterWhite) {
    const auto& names = SpriteLibrary::Names();
    const std::vector<std::string> game = {"circle", "ring", "crosshair", "gun0", "gun1", "gun2", "gun3", "gun4", "gun5",
                                           "coin", "heart", "shield", "hat", "arrow"};
    // Guards the iterator range below, which would run past the end of a shorter list. More
    // sprites may follow the game's own.
    ASSERT_GE(names.size(), game.size() + 1);
    EXPECT_EQ(names[0], "white");
    // In this order, so the interface atlas keeps its layout.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.begin() + 1 + static_cast<std::ptrdiff_t>(game.size())), game);
}
