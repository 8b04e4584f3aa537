// Data loading: structure errors, limits and path confinement, each one line naming the file.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "resources/LoadErrorOf.h"
#include "support/TempDir.h"

using namespace rl;

using rl::test::ErrorOf;

// Each test writes small data files into a temporary folder, opens a Resources on that folder, and
// checks either the text of the refusal or the objects built. ErrorOf turns a LoadError into a
// string, so an empty string means the template loaded. The early tests cover refusals by content,
// size, location and kind of file. The later ones build objects in a Scene and compare
// LoadAndInstantiate with a plain load, including what stays cached after failure and success.
TEST(Loader, RefusesBadFilesWithOneLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* expect;
    };
    std::string deep(10000, '[');
    const Case cases[] = {
        {"truncated", R"({"name": "A", "children": [)", "not valid JSON"},
        {"nesting 10000 deep", deep, "nesting deeper"},
        {"unknown key", R"({"name": "A", "colour": 1})", "unknown key \"colour\""},
        {"unknown component", R"({"name": "A", "components": [{"type": "Teleporter"}]})", "unknown component type \"Teleporter\""},
        {"layer out of range", R"({"name": "A", "layer": 40})", "layer"},
        {"infinite number", R"({"name": "A", "position": [1e999, 0, 0]})", "number overflow"},
        {"NaN", R"({"name": "A", "position": [NaN, 0, 0]})", "not valid JSON"},
        {"child not an object", R"({"name": "A", "children": [3]})", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and a new Resources for each case, so no template cached under templates/A
        // carries over to the next.
        test::TempDir dir;
        dir.Write("templates/A.json", c.text);
        Resources res(dir.path());
        std::string err = ErrorOf(res, "templates/A");
        EXPECT_NE(err.find("resources/templates/A.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        // Parser messages can span lines or quote the input; the refusal must still fit on one
        // line.
        EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    }
}

TEST(Loader, ALargeFileIsRefusedBeforeParsing) {
    test::TempDir dir;
    // One byte over the limit. Spaces alone are not valid JSON either, so getting "file too large"
    // instead of a parse error shows that the size is checked first.
    dir.Write("templates/Big.json", std::string(Resources::kMaxFileBytes + 1, ' '));
    Resources res(dir.path());
    EXPECT_NE(ErrorOf(res, "templates/Big").find("file too large"), std::string::npos);
}

TEST(Loader, PathsStayInsideTheResourcesFolder) {
    test::TempDir outside, dir;
    // The target is a well-formed template, so only its location can be the reason for refusing
    // it.
    outside.Write("secret.json", R"({"name": "S"})");
    std::filesystem::create_directories(dir.path() / "templates");
    // By its text the link's path lies inside the folder; only following the link shows that it
    // leads out.
    std::filesystem::create_symlink(outside.path() / "secret.json", dir.path() / "templates/Link.json");
    Resources res(dir.path());
    EXPECT_NE(ErrorOf(res, "templates/Link").find("outside the resources folder"), std::string::npos);
    EXPECT_NE(ErrorOf(res, "../secret").find("leaves the resources folder"), std::string::npos);
    EXPECT_NE(ErrorOf(res, (outside.path() / "secret").string()).find("absolute"), std::string::npos);
    EXPECT_NE(ErrorOf(res, "templates/Missing").find("no resource"), std::string::npos);
    // A link that stays inside is followed.
    test::TempDir inner;
    inner.Write("templates/A.json", R"({"name": "A"})");
    std::filesystem::create_directory_symlink(inner.path() / "templates", inner.path() / "alias");
    Resources linked(inner.path());
    EXPECT_EQ(ErrorOf(linked, "alias/A"), "");
    // Resolve gives the real file behind the alias. The expected side is made canonical too, since
    // the temporary folder may itself be reached through a link.
    EXPECT_EQ(linked.Resolve("alias/A", ".json", "t"), std::filesystem::canonical(inner.path() / "templates/A.json"));
}

// Whatever stands where a data file should be and is not one is refused at once: a FIFO is not
// waited on, a folder is not read, a dangling link or a path through a file names no resource.
TEST(Loader, WhatIsNotAFileIsRefusedWithoutWaiting) {
    test::TempDir dir;
    dir.Write("templates/A.json", R"({"name": "A"})");
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a loader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((dir.path() / "templates/Pipe.json").c_str(), 0600), 0);
    std::filesystem::create_directories(dir.path() / "templates/Folder.json");
    // Gone.json is never created, so the link exists but its target does not.
    std::filesystem::create_symlink(dir.path() / "templates/Gone.json", dir.path() / "templates/Dangling.json");
    struct Case {
        const char* path;
        const char* expect;
    };
    const Case cases[] = {
        {"templates/Pipe", "resources/templates/Pipe.json: not a readable file"},
        {"templates/Folder", "resources/templates/Folder.json: not a readable file"},
        {"templates/Dangling", "no resource \"templates/Dangling\""},
        {"templates/A.json/B", "no resource \"templates/A.json/B\""},
        {"templates/A", ""},
    };
    Resources res(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string err = ErrorOf(res, c.path);
        // An empty expectation needs its own branch: find("") matches at 0 in any string, so a
        // refusal would pass unnoticed.
        if (*c.expect == '\0') EXPECT_EQ(err, "");
        else EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    }
}

TEST(Loader, InstanceTakesTheTemplatePlacementAndResolvesReferences) {
    test::TempDir dir;
    dir.Write("templates/A.json", R"({"name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "children": [{"name": "B", "tag": "Enemy", "layer": 8, "active": false, "position": [0, 0, 1]}]})");
    Resources res(dir.path());
    Scene scene;
    GameObject* a = res.Instantiate(scene, *res.LoadTemplate("templates/A"));
    EXPECT_EQ(a->name, "A");
    Transform* b = a->transform().Find("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->gameObject().tag, "Enemy");
    EXPECT_EQ(b->gameObject().layer, 8);
    EXPECT_FALSE(b->gameObject().activeSelf());
    // A's quarter turn about y carries B's local (0, 0, 1) to (1, 0, 0); adding A's (1, 2, 3)
    // gives (2, 2, 3). Without the rotation B would be at (1, 2, 4).
    EXPECT_NEAR(b->position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b->position().z, 3.0f, 1e-4f);
}

// Loading and building in one go checks the template by the scene's own build: whatever a load
// refuses is refused alike, and leaves neither objects in the scene nor the template cached.
TEST(Loader, LoadAndInstantiateRefusesAsALoadDoes) {
    struct Case {
        const char* name;
        const char* text;
    };
    // In the second case the distance comes from the hierarchy: C's own offset is 20000, but under
    // A at 90000 it stands at x = 110000.
    const Case cases[] = {
        {"a field of the wrong kind", R"({"name": "A", "components": [{"type": "BoxCollider", "fields": {"size": "big"}}]})"},
        {"placed beyond the world", R"({"name": "A", "position": [90000, 0, 0], "children": [{"name": "C", "position": [20000, 0, 0]}]})"},
        {"not valid JSON", R"({"name": "A", )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.Write("templates/A.json", c.text);
        Resources res(dir.path());
        const std::string expected = ErrorOf(res, "templates/A");
        ASSERT_FALSE(expected.empty());
        // A separate Resources, so the refusal comes from LoadAndInstantiate itself and owes
        // nothing to the load above.
        Resources fresh(dir.path());
        Scene scene;
        for (int attempt = 0; attempt < 2; ++attempt) {  // the second finds nothing cached
            try {
                fresh.LoadAndInstantiate(scene, "templates/A");
                ADD_FAILURE() << "built";
            } catch (const LoadError& e) {
                EXPECT_EQ(e.what(), expected);
            }
            // The scene is stepped before its roots are counted, so objects left over from the
            // failed build would have to outlast a tick to be found.
            scene.Tick(0.0f);
            EXPECT_TRUE(scene.roots().empty());
        }
    }
}

TEST(Loader, LoadAndInstantiateBuildsWokenAndCachesTheTemplate) {
    test::TempDir dir;
    dir.Write("templates/A.json", R"({"name": "A", "position": [1, 2, 3], "children": [{"name": "B", "active": false}]})");
    Resources res(dir.path());
    Scene scene;
    GameObject* first = res.LoadAndInstantiate(scene, "templates/A");
    // The file now holds another name, so a second build that still yields "A" must have come from
    // the cached template.
    dir.Write("templates/A.json", R"({"name": "Changed"})");
    GameObject* second = res.LoadAndInstantiate(scene, "templates/A");
    for (GameObject* o : {first, second}) {
        EXPECT_EQ(o->name, "A");
        EXPECT_TRUE(o->activeInHierarchy());
        EXPECT_NEAR(o->transform().position().y, 2.0f, 1e-6f);
        Transform* b = o->transform().Find("B");
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->gameObject().activeSelf());
    }
    // The template is shared, the objects are not: each call builds its own.
    EXPECT_NE(first, second);
    // LoadTemplate uses the same cache; reading the file again would give "Changed".
    EXPECT_EQ(res.LoadTemplate("templates/A")->root.name, "A");
}
