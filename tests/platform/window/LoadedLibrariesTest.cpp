// The window, GL and sound libraries stay out of every command that does not open a window, an
// off-screen context or a sound device, and one that cannot be loaded is an error naming it.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace rl::test {
namespace {

// Libraries only a window, an off-screen GL context or a sound device needs, and what they pull in.
const char* const kLoadedOnNeed[] = {"libglfw.so", "libEGL.so", "libGLESv2.so", "libGLdispatch.so", "libopenal.so",
                                     "libX11.so", "libasound.so"};

bool NamesAny(const std::string& text, std::string& found) {
    for (const char* lib : kLoadedOnNeed)
        if (text.find(lib) != std::string::npos) {
            found = lib;
            return true;
        }
    return false;
}

// The DT_NEEDED entries of a 64-bit ELF file: the libraries the loader maps before main.
std::vector<std::string> NeededLibraries(const std::filesystem::path& file) {
    const std::string bytes = ReadAll(file);
    auto within = [&](uint64_t offset, uint64_t size) { return offset <= bytes.size() && size <= bytes.size() - offset; };
    std::vector<std::string> needed;
    Elf64_Ehdr header;
    if (!within(0, sizeof header)) return needed;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return needed;
    auto section = [&](uint64_t index) -> std::optional<Elf64_Shdr> {
        Elf64_Shdr s;
        uint64_t at = header.e_shoff + index * header.e_shentsize;
        if (index >= header.e_shnum || header.e_shentsize < sizeof s || !within(at, sizeof s)) return std::nullopt;
        std::memcpy(&s, bytes.data() + at, sizeof s);
        return s;
    };
    for (uint64_t i = 0; i < header.e_shnum; ++i) {
        auto dynamic = section(i);
        if (!dynamic || dynamic->sh_type != SHT_DYNAMIC) continue;
        auto strings = section(dynamic->sh_link);
        if (!strings || !within(dynamic->sh_offset, dynamic->sh_size) || !within(strings->sh_offset, strings->sh_size))
            return needed;
        for (uint64_t at = 0; at + sizeof(Elf64_Dyn) <= dynamic->sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, bytes.data() + dynamic->sh_offset + at, sizeof entry);
            if (entry.d_tag == DT_NULL) break;
            if (entry.d_tag == DT_NEEDED && entry.d_un.d_val < strings->sh_size)
                needed.emplace_back(bytes.c_str() + strings->sh_offset + entry.d_un.d_val);
        }
    }
    return needed;
}

// Sets environment variables for the programs a test starts, and puts the old values back.
class ScopedEnvironment {
public:
    void Set(const char* name, const std::string& value) {
        Keep(name);
        setenv(name, value.c_str(), 1);
    }
    void Unset(const char* name) {
        Keep(name);
        unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1) : unsetenv(it->first.c_str());
    }

private:
    void Keep(const char* name) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(LoadedLibraries, NeitherTheProgramNorATestProgramNeedsThemAtStart) {
    for (const char* program : {RIDGELINE_BINARY, "/proc/self/exe"}) {
        SCOPED_TRACE(program);
        std::vector<std::string> needed = NeededLibraries(program);
        std::string all;
        for (const auto& lib : needed) all += lib + " ";
        // The reading itself works: the C library is always there.
        ASSERT_NE(all.find("libc.so.6"), std::string::npos) << all;
        std::string found;
        EXPECT_FALSE(NamesAny(all, found)) << found << " is needed at start: " << all;
    }
}

TEST(LoadedLibraries, CommandsWithoutAWindowNeverOpenThem) {
    TempDir store;
    const std::string resources = RIDGELINE_SOURCE_RESOURCES;
    const std::vector<std::vector<std::string>> commands = {
        {"--help"},
        {"--resources", resources, "play", "--headless", "--autoplay", "--level", "1", "--data-dir", store.path().string()},
        {"--resources", resources, "check", resources + "/levels/Level1.json"},
    };
    ScopedEnvironment env;
    env.Set("LD_DEBUG", "files");  // the loader reports every library it maps, at start or later
    for (const auto& args : commands) {
        SCOPED_TRACE(args.size() > 2 ? args[2] : args[0]);
        ProgramResult r = RunProgram(args);
        EXPECT_EQ(r.status, 0) << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
        ASSERT_NE(r.err.find("libstdc++.so.6"), std::string::npos) << "the loader's report is missing";
        std::string found;
        EXPECT_FALSE(NamesAny(r.err, found)) << found << " was mapped";
    }
}

// Where the C maths library was mapped from: a real library that has none of the functions asked for.
std::string MathLibraryPath() {
    void* handle = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
    link_map* map = nullptr;
    if (!handle || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return "";
    std::string path = map->l_name;
    dlclose(handle);
    return path;
}

TEST(LoadedLibraries, OneThatCannotBeLoadedIsAnErrorNamingIt) {
    const std::string libm = MathLibraryPath();
    ASSERT_FALSE(libm.empty());
    TempDir dir;
    const std::string resources = RIDGELINE_SOURCE_RESOURCES;
    const std::string shot = (dir.path() / "shot.png").string(), store = (dir.path() / "store").string();
    const std::vector<std::string> windowed = {"--resources", resources, "--data-dir", store, "--frames", "1"};
    const std::vector<std::string> screenshot = {"screenshot", "--resources", resources, "--data-dir", store, "--out", shot};
    struct Case {
        const char* soname;  // stands for a library that has none of its functions
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {"libglfw.so.3", windowed, "ridgeline: libglfw.so.3 has no glfw"},
        {"libGLESv2.so.2", windowed, "ridgeline: libGLESv2.so.2 has no gl"},
        {"libEGL.so.1", screenshot, "ridgeline: no off-screen GL: libEGL.so.1 has no egl"},
        {"libGLESv2.so.2", screenshot, "ridgeline: no off-screen GL: libGLESv2.so.2 has no gl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TempDir libs;
        std::filesystem::create_symlink(libm, libs.path() / c.soname);
        ScopedEnvironment env;
        env.Set("LD_LIBRARY_PATH", libs.path().string());
        env.Set("DISPLAY", ":99");  // a windowed start is tried; the library fails before any display is used
        env.Unset("WAYLAND_DISPLAY");
        ProgramResult r = RunProgram(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("undefined symbol"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(shot));
    }
}

}  // namespace
}  // namespace rl::test
