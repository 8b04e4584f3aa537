// Parsing of settings file text: what is accepted, what is refused, and robustness on hostile input.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"

namespace rl {
namespace {

using Values = SettingsStore::Values;

// Tables of text go through the static SettingsStore::Parse, with no file or store object
// involved, and each row fixes one outcome. Accepted text gives the exact values and no error;
// refused text gives no values and a message free of newlines. Further tests feed it very large
// input under limits on time and message size, and pass the output of Serialize back through it.
struct AcceptedCase {
    const char* name;
    std::string text;
    Values expected;
};

TEST(SettingsParse, AcceptsFlatObjectsOfInt32) {
    const std::vector<AcceptedCase> cases = {
        {"empty object", "{}", {}},
        {"as written by the store", "{\n  \"Coin\": 1000150,\n  \"CurrentLevel\": 2\n}\n",
         {{"Coin", 1000150}, {"CurrentLevel", 2}}},
        {"hand edited spacing, unsorted", " \t\r\n{ \"b\" :-0 ,\"a\":1 }  \n", {{"a", 1}, {"b", 0}}},
        {"32-bit limits", "{\"lo\": -2147483648, \"hi\": 2147483647}", {{"lo", INT32_MIN}, {"hi", INT32_MAX}}},
        {"escaped key", R"({"\u00fc\"\\\n": 3, "": 4})", {{"\xc3\xbc\"\\\n", 3}, {"", 4}}},
        {"byte order mark from an editor", "\xEF\xBB\xBF{\"a\": 7}", {{"a", 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = SettingsStore::Parse(c.text);
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_TRUE(result.error.empty());
        EXPECT_EQ(result.values, c.expected);
    }
}

struct RefusedCase {
    const char* name;
    std::string text;
    std::string mention;  // the message must point at the culprit when there is one
};

TEST(SettingsParse, RefusesAnythingElseWithOneLineMessage) {
    // Whole values written as 1.0 or 1e3 are refused too, so the notation counts and not just the
    // value. The range rows sit one step outside int32, while 18446744073709551616 is 2^64 and
    // does not fit an unsigned 64-bit integer either.
    const std::vector<RefusedCase> cases = {
        {"empty text", "", ""},
        {"not JSON", "Coin=10", ""},
        {"truncated", "{\"Coin\": 10, \"Lev", ""},
        {"missing value", "{\"Coin\": }", ""},
        {"trailing comma", "{\"Coin\": 1,}", ""},
        {"comment", "// saved\n{}", ""},
        {"trailing data", "{\"Coin\": 1} {}", ""},
        {"array root", "[1, 2]", "array"},
        {"number root", "5", "top level"},
        {"string root", "\"x\"", "top level"},
        {"null root", "null", "top level"},
        {"string value", "{\"Coin\": \"10\"}", "Coin"},
        {"boolean value", "{\"Sound\": true}", "Sound"},
        {"null value", "{\"Sound\": null}", "Sound"},
        {"fraction", "{\"Coin\": 1.5}", "Coin"},
        {"integral float", "{\"Coin\": 1.0}", "Coin"},
        {"exponent", "{\"Coin\": 1e3}", "Coin"},
        {"just above int32", "{\"Coin\": 2147483648}", "2147483648"},
        {"just below int32", "{\"Coin\": -2147483649}", "-2147483649"},
        {"above int64", "{\"Coin\": 18446744073709551616}", "Coin"},
        {"nested object", "{\"a\": {\"b\": 1}}", "a"},
        {"nested array", "{\"a\": [1]}", "a"},
        {"duplicate key", "{\"Coin\": 1, \"Coin\": 2}", "Coin"},
        {"invalid UTF-8 in key", "{\"\xff\": 1}", ""},
        {"newline inside a quoted key", "{\"a\\nb\": \"x\"}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = SettingsStore::Parse(c.text);
        EXPECT_FALSE(result.ok);
        // Nothing may leak from a partly read text: the duplicate key row has a good Coin before
        // the fault.
        EXPECT_TRUE(result.values.empty());
        EXPECT_FALSE(result.error.empty());
        // The \n escape in the last row decodes to a real newline, so a message quoting that key
        // raw would break in two.
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
        // Searching for an empty text succeeds at position 0, so rows that name no culprit pass
        // here with any message.
        EXPECT_NE(result.error.find(c.mention), std::string::npos) << result.error;
    }
}

TEST(SettingsParse, SurvivesDeepNestingAndHugeInput) {
    // A parser that calls itself once per level would exhaust the stack at this depth.
    constexpr size_t kDepth = 2'000'000;
    std::string objects;
    // Each round adds five characters and opens one more object, giving ten million bytes with no
    // closing brace.
    for (size_t i = 0; i < kDepth; ++i) objects += "{\"a\":";
    const std::string longRun(8'000'000, '1');
    const std::vector<std::pair<const char*, std::string>> hostile = {
        {"deep arrays", std::string(kDepth, '[') + std::string(kDepth, ']')},
        {"deep objects, unterminated", objects},
        {"deep arrays inside a value", "{\"a\":" + std::string(kDepth, '[')},
        {"unterminated huge key", "{\"" + longRun},
        {"huge number", "{\"a\": " + longRun + "}"},
        {"huge invalid literal", "{\"a\": t" + longRun + "}"},
    };
    for (const auto& [name, text] : hostile) {
        SCOPED_TRACE(name);
        // Timing starts after the inputs are built, so the limit below covers parsing and the
        // checks on its result, not the string building.
        const auto start = std::chrono::steady_clock::now();
        const auto result = SettingsStore::Parse(text);
        EXPECT_FALSE(result.ok);
        EXPECT_LT(result.error.size(), 400u) << "message must not echo the input";
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }

    // A large but valid store is still read completely.
    std::string big = "{";
    // The first entry takes no comma, so the text runs {"k0":0,"k1":-1,"k2":-2 and so on.
    for (int i = 0; i < 200'000; ++i) big += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(-i);
    big += "}";
    const auto result = SettingsStore::Parse(big);
    // These two checks stop the test on failure, since at() below throws when the key is absent.
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.values.size(), 200'000u);
    EXPECT_EQ(result.values.at("k199999"), -199999);
}

TEST(SettingsParse, ReadsBackWhatSerializeWrites) {
    // The explicit length 8 keeps the zero byte inside the last key; built from the bare literal,
    // the key would end after "nul".
    const Values values = {{"", 1}, {"Coin", INT32_MAX}, {"Neg", INT32_MIN}, {"quote\"back\\slash\ttab", 0},
                           {"\xe2\x82\xac", 42}, {std::string("nul\0byte", 8), 5}};
    const std::string text = SettingsStore::Serialize(values);
    const auto result = SettingsStore::Parse(text);
    ASSERT_TRUE(result.ok) << result.error << "\n" << text;
    EXPECT_EQ(result.values, values);
}

}  // namespace
}  // namespace rl
