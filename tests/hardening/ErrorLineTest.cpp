// Error lines about bad input: whatever the input holds (escape sequences, newlines, NUL bytes,
// malformed UTF-8, 20 kB of text), the program prints one short printable line with the bad
// bytes shown as escapes, from the log module and through the real program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/resources/SceneLoader.h"
#include "support/ErrorLine.h"
#include "support/RunFixture.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

using rl::test::ErrorLineProblem;
using rl::test::ProgramResult;
using rl::test::RunProgram;
using rl::test::TempDir;

namespace {

using namespace std::string_literals;

// A backslash in the input is not escaped itself, which is why the expected texts can go through
// Printable a second time unchanged.
TEST(ErrorLine, PrintableEscapesWhatATerminalWouldObey) {
    struct Case {
        const char* name;
        // These are std::string, not const char*, so that the NUL case, written with the s suffix,
        // keeps the bytes after its NUL.
        std::string in, out;
    };
    // Newline, carriage return, tab and NUL get their short escapes and other refused bytes two
    // lowercase hex digits; a malformed sequence is escaped byte by byte. Some literals are split,
    // as in "\xc2\x9b" "31m", because a hex escape takes in every hex digit that follows and would
    // swallow the 31.
    const Case cases[] = {
        {"plain text", "GameMenu.SelectWeapon", "GameMenu.SelectWeapon"},
        {"escape sequence", "a\x1b[2Jb", "a\\x1b[2Jb"},
        {"newline and carriage return", "one\ntwo\rthree", "one\\ntwo\\rthree"},
        {"NUL byte", "Play\0Button"s, "Play\\0Button"},
        {"tab, bell, DEL", "\t\a\x7f", "\\t\\x07\\x7f"},
        {"bytes that are never UTF-8", "\xff\xfe", "\\xff\\xfe"},
        {"a cut-off sequence", "x\xe2\x82", "x\\xe2\\x82"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"a C1 control (CSI)", "\xc2\x9b" "31m", "\\xc2\\x9b" "31m"},
        {"well-formed UTF-8 passes", "gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x98\x80", "gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rl::Printable(c.in), c.out);
        EXPECT_EQ(rl::Printable(c.out), c.out) << "cleaning cleaned text changes it";
        // The newline is added because ErrorLineProblem judges a whole line as it stands on
        // stderr; an empty result means it found nothing wrong.
        EXPECT_EQ(ErrorLineProblem(rl::Printable(c.in) + "\n"), "");
    }
}

// The limit of 200 bytes counts the escaped output, not the input, and the dots come on top: a cut
// value is at most 203 bytes long.
TEST(ErrorLine, LongValuesAreCutAtAWholeCharacter) {
    struct Case {
        const char* name;
        std::string in, keptPrefix;
    };
    // In the last case 199 letters leave one byte free, but the escaped newline needs two. It is
    // dropped whole, and none of the B's after it moves up to fill the gap.
    const Case cases[] = {
        {"20 kB of letters", std::string(20000, 'A'), std::string(200, 'A')},
        {"20 kB of escapes: 50 whole escapes", std::string(20000, '\x1b'), [] {
             std::string s;
             for (int i = 0; i < 50; ++i) s += "\\x1b";
             return s;
         }()},
        // 66 euro signs are 198 bytes; the 67th would pass 200 and is not split.
        {"20 kB of three-byte characters", [] {
             // A loop, since the count constructor of std::string repeats only a single char and
             // this character is three bytes; 7000 of them make 21000 bytes.
             std::string s;
             for (int i = 0; i < 7000; ++i) s += "\xe2\x82\xac";
             return s;
         }(), [] {
             std::string s;
             for (int i = 0; i < 66; ++i) s += "\xe2\x82\xac";
             return s;
         }()},
        {"an escape that would pass the limit is left out", std::string(199, 'A') + "\n" + std::string(100, 'B'),
         std::string(199, 'A')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rl::Printable(c.in), c.keptPrefix + "...");
    }
    EXPECT_EQ(rl::Printable(std::string(200, 'A')), std::string(200, 'A')) << "a value of exactly the limit is whole";
    // The quotes and dots lie outside the limit: 1 + 200 + 3 + 1 = 205 bytes.
    EXPECT_EQ(rl::Quoted(std::string(300, 'A')), "\"" + std::string(200, 'A') + "...\"");
}

TEST(ErrorLine, LogErrorPrintsOneCleanCountedLine) {
    // If the newline got through raw, the text after it would look like a second message of the
    // program. The long tail forces the cut.
    const std::string nasty = "bad \x1b[2J\nridgeline: forged line\0\xff"s + std::string(20000, 'x');
    // The count is a running total that earlier tests in the same process may have raised, so only
    // the difference is compared.
    const long long before = rl::ErrorCount();
    testing::internal::CaptureStderr();
    rl::LogError(nasty);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ErrorLineProblem(err), "") << err.substr(0, 300);
    EXPECT_TRUE(err.starts_with("ridgeline: bad \\x1b[2J\\nridgeline: forged line\\0\\xffxxx")) << err.substr(0, 300);
    EXPECT_TRUE(err.ends_with("...\n"));
    EXPECT_EQ(rl::ErrorCount(), before + 1);

    testing::internal::CaptureStderr();
    rl::LogWarning("no browser\n");
    err = testing::internal::GetCapturedStderr();
    // The caller's newline is shown as an escape like any other; the one that ends the line is the
    // logger's own.
    EXPECT_EQ(err, "ridgeline: no browser\\n\n");
    EXPECT_EQ(rl::ErrorCount(), before + 1) << "a warning is not counted as an error";
}

TEST(ErrorLine, ARefusedWebAddressIsShownEscapedAndCounts) {
    rl::test::RunFixture f;
    f.Start();
    // Read after Start, so that only what OpenURL reports is counted.
    const long long before = f.runner->errorsReported();
    testing::internal::CaptureStderr();
    rl::SceneLoader::OpenURL(*f.runner->scene(), "javascript:x\n\x1b[2Jridgeline: forged\0"s + std::string(20000, 'y'));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ErrorLineProblem(err), "") << err.substr(0, 300);
    EXPECT_NE(err.find("\"javascript:x\\n\\x1b[2Jridgeline: forged\\0yyy"), std::string::npos) << err.substr(0, 300);
    // The reason still follows the closing quote, so the address is cut on its own before the
    // message is put together; 20 kB of it cannot push the reason out.
    EXPECT_NE(err.find("...\": only http and https"), std::string::npos) << err.substr(0, 300);
    EXPECT_EQ(f.runner->errorsReported(), before + 1);
}

// Bad input given to the real program: one clean line on stderr that shows the bad bytes escaped.
TEST(ErrorLine, TheProgramEchoesBadInputOnOneCleanLine) {
    TempDir dir;
    const std::string trace = (dir.path() / "t.jsonl").string(), data = (dir.path() / "data").string();
    // The counter gives each call its own file. All the cases are built before the first program
    // runs, so with one shared name every case would play the script written last.
    auto sim = [&](const std::string& scriptText) {
        static int n = 0;
        auto script = dir.Write("s" + std::to_string(n++) + ".txt", scriptText);
        // The script path must stay at index 2: cases that need only an empty script take it from
        // there with sim("")[2].
        return std::vector<std::string>{"sim", "--script", script.string(), "--trace", trace, "--data-dir", data, "--frames", "20"};
    };
    // Both the file's name and its content are bad: the JSON stops inside a string that holds a
    // malformed byte and an escape sequence.
    auto badLevel = dir.Write("level\nwith \x1b[2J name.json", "{\"name\": \"\xff\x1b[2J");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // 1 when a script, level or path is at fault, 2 when the command line itself is, such as
        // an unknown option or a malformed --size.
        int status;
        std::string expect;  // as it must appear in the line
    };
    // The NUL case goes through a script file because a program argument ends at its first NUL.
    const Case cases[] = {
        {"click name with ESC and 20 kB", sim("10 click \x1b[31mPlay" + std::string(20000, 'A') + "\n"), 1,
         "no active button named \"\\x1b[31mPlayAAA"},
        {"click name with a NUL byte", sim("10 click Play\0Button\n"s), 1, "\"Play\\0Button\""},
        {"unknown action in malformed UTF-8", sim("10 \xff\xfe\xc0\xaf\n"), 1, "unknown action \"\\xff\\xfe\\xc0\\xaf\""},
        {"frame with an escape sequence", sim("\x1b]0;owned\x07 up\n"), 1, "got \"\\x1b]0;owned\\x07\""},
        {"call of a component that is not there", sim("10 call \x0bNone.Op\n"), 1, "no component \"\\x0bNone\""},
        {"script path with ESC and a newline", {"sim", "--script", (dir.path() / "no\x1b[2J\nsuch").string(), "--trace", trace},
         1, "no\\x1b[2J\\nsuch"},
        {"script path of 20 kB", {"sim", "--script", std::string(20000, 'p'), "--trace", trace}, 1, "ppp..."},
        {"level file named with ESC and a newline, holding malformed text",
         {"sim", "--script", sim("")[2], "--trace", trace, "--data-dir", data, "--level-file", badLevel.string()}, 1, "level"},
        {"check of a path that is not there", {"check", "no\nsuch\x1b[2J"}, 1, "no\\nsuch\\x1b[2J: no such file or folder"},
        {"check of malformed text", {"check", badLevel.string()}, 1, "level"},
        {"bad --screen", {"sim", "--script", sim("")[2], "--trace", trace, "--screen", "\x1b]2;t\x07"}, 2, "\"\\x1b]2;t\\x07\""},
        {"unknown option", {"--\x1b[5mblink"}, 2, "\\x1b[5mblink"},
        {"bad --size", {"screenshot", "--out", (dir.path() / "o.png").string(), "--size", "1\n2"}, 2, "\"1\\n2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramResult r = RunProgram(c.args);
        EXPECT_EQ(r.status, c.status) << r.err.substr(0, 300);
        // All of stderr is judged, so a second message after the expected one fails the case too.
        EXPECT_EQ(ErrorLineProblem(r.err), "") << r.err.substr(0, 300);
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << "expected " << c.expect << " in " << r.err.substr(0, 300);
    }
}

}  // namespace
