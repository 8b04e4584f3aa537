// The quick reader of plain data files: the library's document, number kinds and all, for what
// it accepts; a refusal for anything unusual, valid or not, which the full parser then takes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/resources/PlainJson.h"
#include "platform/resources/Resources.h"

namespace rl {
namespace {

using Json = nlohmann::json;

// Equal as documents and in the kind of every value: nlohmann's == takes 1u and 1 for equal,
// and the codecs do not (an unsigned and a signed integer read differently).
::testing::AssertionResult Same(const Json& a, const Json& b, const std::string& at = "$") {
    if (a.type() != b.type()) return ::testing::AssertionFailure() << at << ": " << a.type_name() << " vs " << b.type_name();
    switch (a.type()) {
        case Json::value_t::object: {
            if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": member count";
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
                if (i.key() != j.key()) return ::testing::AssertionFailure() << at << ": key " << i.key() << " vs " << j.key();
                if (auto r = Same(*i, *j, at + "." + i.key()); !r) return r;
            }
            return ::testing::AssertionSuccess();
        }
        case Json::value_t::array: {
            if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": length";
            for (size_t i = 0; i < a.size(); ++i)
                if (auto r = Same(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
            return ::testing::AssertionSuccess();
        }
        case Json::value_t::number_float: {
            const double x = a.get<double>(), y = b.get<double>();
            if (std::memcmp(&x, &y, sizeof x) != 0) return ::testing::AssertionFailure() << at << ": " << x << " vs " << y;
            return ::testing::AssertionSuccess();
        }
        default:
            if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
            return ::testing::AssertionSuccess();
    }
}

TEST(PlainJson, ReadsPlainTextAsTheLibraryDoes) {
    const char* const texts[] = {
        "{}", "[]", "null", "true", "false", "0", "-0", "7", "-7", "\"\"", " \t\r\n[ ]\n",
        "18446744073709551615", "-9223372036854775808", "9223372036854775808",
        "0.1", "-0.0", "1e300", "1E+2", "2.5e-3", "-1.5E-7", "5e-324", "0.30000000000000004",
        "123456789012345678.5", "1.7976931348623157e308", "2.2250738585072014e-308", "1e-400",
        R"({"a": 1, "b": -2, "c": 0.5, "d": [true, false, null], "e": {"f": "g h/i"}})",
        R"([[], [[]], [1, [2, [3, {"x": [4]}]]], {}])",
        R"({"z": 1, "a": {"z": 2, "a": {"z": 3}}, "m": [{"z": 4}, {"z": 5}]})",
        R"({"position":[0,-0.5,1e-7],"children":[{"name":"A","children":[]},{"name":"B"}]})",
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        auto doc = PlainJson::Read(t, 64);
        ASSERT_TRUE(doc);
        EXPECT_TRUE(Same(*doc, Json::parse(t)));
    }
}

// Numbers of every length and scale, as data files and hand edits write them.
TEST(PlainJson, ReadsEveryNumberAsTheLibraryDoes) {
    uint64_t state = 12345;
    auto next = [&state] { return (state = state * 6364136223846793005ull + 1442695040888963407ull) >> 33; };
    for (int i = 0; i < 4000; ++i) {
        std::string t = next() % 2 ? "-" : "";
        t += std::to_string(next() % 1000000);
        if (next() % 3) t += "." + std::to_string(next() % 100000000 + (next() % 2 ? 100000000ull * (next() % 1000) : 0));
        if (next() % 2) t += (next() % 2 ? "e" : "E") + std::string(next() % 2 ? "-" : "+") + std::to_string(next() % 330);
        SCOPED_TRACE(t);
        auto doc = PlainJson::Read(t, 64);
        if (!doc) {  // declined: only where the library refuses it too (beyond a double's range)
            EXPECT_THROW({ const Json j = Json::parse(t); }, Json::exception);
            continue;
        }
        EXPECT_TRUE(Same(*doc, Json::parse(t)));
    }
}

TEST(PlainJson, DeclinesWhatIsNotPlainAndTheFullParserStillDecides) {
    struct Case {
        const char* text;
        bool valid;  // what the library makes of it
    };
    const std::string deep(300, '[');
    const Case cases[] = {
        // valid, but not plain
        {R"("a\"b")", true}, {R"(["\u00e9"])", true}, {"[\"\xc3\xa9\"]", true}, {"\xEF\xBB\xBF{}", true},
        {"18446744073709551616", true}, {"-9223372036854775809", true},
        // not valid at all
        {"", false}, {" ", false}, {"01", false}, {"1.", false}, {".5", false}, {"-", false}, {"+1", false},
        {"1e", false}, {"1e+", false}, {"tru", false}, {"nul", false}, {"[1 2]", false}, {"[1,]", false},
        {R"({"a": 1,})", false}, {R"({"a" 1})", false}, {"{a: 1}", false}, {"[1] x", false}, {"1 2", false},
        {"\"open", false}, {"[\"tab\there\"]", false}, {"/* note */ 1", false}, {"[", false}, {"{", false},
        {"NaN", false}, {"Infinity", false}, {"1e400", false}, {R"({"a": 1, "a": 2})", false},
        {deep.c_str(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(PlainJson::Read(c.text, 64));
        if (c.valid) EXPECT_TRUE(Same(Resources::ParseJson(c.text, "f.json"), Json::parse(c.text)));
        else EXPECT_THROW(Resources::ParseJson(c.text, "f.json"), LoadError);
    }
}

// It stands in for the depth check before the full parser, so it must draw the line at the same
// place: nesting up to the limit is read, one level more is declined.
TEST(PlainJson, ReadsNestingUpToTheLimitOnly) {
    struct Case {
        const char* text;
        bool read;  // with a limit of 3
    };
    const Case cases[] = {
        {"[[[1]]]", true}, {"[[[[1]]]]", false}, {R"({"a": {"b": {"c": 1}}})", true},
        {R"({"a": {"b": {"c": {}}}})", false}, {R"([{"a": [2]}, [[3]]])", true}, {R"([{"a": [[]]}])", false},
        {R"({"s": "[[[[", "t": ["]]]]"]})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PlainJson::Read(c.text, 3).has_value(), c.read);
    }
}

// The bundled data is what the quick reader is for: every file of it must take that path, and
// come out as the library reads it.
TEST(PlainJson, ReadsEveryBundledDataFile) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(RIDGELINE_SOURCE_RESOURCES)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto doc = PlainJson::Read(text.str(), Resources::kMaxDepth);
        ASSERT_TRUE(doc);
        EXPECT_TRUE(Same(*doc, Json::parse(text.str())));
        ++files;
    }
    EXPECT_GT(files, 50);
}

}  // namespace
}  // namespace rl
