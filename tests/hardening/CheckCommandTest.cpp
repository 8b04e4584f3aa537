// `ridgeline check` over folders it cannot fully read, and over files that refer to each other:
// every fault is one line and exit status 1, never an abort, and nothing checked against a
// broken file passes.
#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hardening/HardeningSupport.h"

namespace fs = std::filesystem;
using rl::test::ProgramResult;
using rl::test::RunProgram;
using rl::test::TempDir;

namespace {

int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// A sound template, for a folder's files to be more than faults.
const char* kSound = R"({"name": "Crate", "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})";

TEST(CheckCommand, ASymbolicLinkLoopInAFolderIsOneLine) {
    TempDir dir;
    dir.Write("data/sub/Crate.json", kSound);
    fs::create_symlink("self.json", dir.path() / "data" / "self.json");  // points at itself
    fs::create_symlink("..", dir.path() / "data" / "sub" / "up");        // a folder loop, not followed
    ProgramResult r = RunProgram({"check", (dir.path() / "data").string(), "--resources", RIDGELINE_SOURCE_RESOURCES});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find((dir.path() / "data" / "self.json").string() + ": cannot be read"), std::string::npos) << r.err;
}

// Run without the right to read a subfolder (as nobody when the tests run as root, who may read anything).
TEST(CheckCommand, AnUnreadableSubfolderIsOneLineAndTheRestIsChecked) {
    TempDir dir;
    dir.Write("data/Crate.json", kSound);
    dir.Write("data/locked/Inside.json", kSound);
    dir.Write("data/later/Broken.json", R"({"name": "B", "layer": 99})");
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir.path() / "data" / "locked", fs::perms::none);
    const std::string out = (dir.path() / "out").string();
    const std::string bin = RIDGELINE_BINARY, data = (dir.path() / "data").string();
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen(out.c_str(), "w", stderr)) _exit(127);
        if (geteuid() == 0) {
            const gid_t nobody = 65534;
            if (setgroups(1, &nobody) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
        }
        execl(bin.c_str(), bin.c_str(), "check", data.c_str(), "--resources", RIDGELINE_SOURCE_RESOURCES, nullptr);
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    fs::permissions(dir.path() / "data" / "locked", fs::perms::owner_all);
    const std::string err = rl::test::ReadAll(out);
    ASSERT_TRUE(WIFEXITED(st)) << "killed by signal " << WTERMSIG(st) << ": " << err;
    EXPECT_EQ(WEXITSTATUS(st), 1) << err;
    EXPECT_EQ(Lines(err), 2) << err;
    EXPECT_NE(err.find(data + "/locked: cannot be read (Permission denied)"), std::string::npos) << err;
    EXPECT_NE(err.find(data + "/later/Broken.json: "), std::string::npos) << "the rest of the folder is checked: " << err;
}

// A refers to B and B to A; A is broken. Checked together, both are refused: B was checked
// against the broken A.
TEST(CheckCommand, FilesReferringToABrokenOneAreRefusedToo) {
    TempDir dir;
    fs::copy(RIDGELINE_SOURCE_RESOURCES, dir.path() / "resources", fs::copy_options::recursive);
    dir.Write("resources/templates/A.json",
              R"({"name": "A", "components": [{"type": "ProjectileEnemy", "fields": {"speed": 0, "bulleHole": {"template": "templates/B"}}}]})");
    dir.Write("resources/templates/B.json",
              R"({"name": "B", "components": [{"type": "ProjectileEnemy", "fields": {"speed": 1, "bulleHole": {"template": "templates/A"}}}]})");
    const std::string res = (dir.path() / "resources").string();
    for (const auto& order : std::vector<std::vector<std::string>>{{"A", "B"}, {"B", "A"}}) {
        SCOPED_TRACE(order[0] + " first");
        ProgramResult r = RunProgram({"check", res + "/templates/" + order[0] + ".json", res + "/templates/" + order[1] + ".json",
                                      "--resources", res});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(Lines(r.err), 2) << r.err;
        EXPECT_NE(r.err.find("resources/templates/A.json: object \"A\", ProjectileEnemy.speed: must be above 0"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("resources/templates/B.json: object \"B\", ProjectileEnemy.bulleHole: template \"templates/A\" cannot be loaded"),
                  std::string::npos)
            << r.err;
    }
}

}  // namespace
