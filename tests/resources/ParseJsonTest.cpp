// The data files' JSON reader: the same document as nlohmann's own parser for every shape of
// value, and a key refused only when said twice in the same object.
#include <gtest/gtest.h>

#include <string>

#include "platform/resources/Resources.h"

namespace rl {
namespace {

// Covers each kind of value at the top level, then mixed nesting, repeated names at different
// depths, escapes and empty containers.
TEST(ParseJson, BuildsTheSameDocumentAsTheLibrary) {
    const char* const texts[] = {
        "{}",
        "[]",
        "null",
        "-3",
        R"("just a string")",
        R"({"a": 1, "b": -2, "c": 18446744073709551615, "d": 0.5, "e": 1e300, "f": true, "g": false, "h": null})",
        R"([[], [[]], [1, [2, [3, {"x": [4]}]]], {}])",
        R"({"list": [{"k": 1}, {"k": 2, "inner": {"k": [{"k": 3}]}}], "k": "top"})",
        R"({"z": 1, "a": {"z": 2, "a": {"z": 3}}, "m": [{"z": 4}, {"z": 5}]})",
        R"(["\u00e9\ud83d\ude00", "tab\tquote\"", ""])",
        R"({"position": [0, -0.5, 1e-7], "children": [{"name": "A", "children": []}, {"name": "B"}]})",
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        // The library's == treats 1 and 1u as equal, so this compares values and structure but not
        // the kind of each number.
        EXPECT_EQ(Resources::ParseJson(t, "f.json"), nlohmann::json::parse(t));
    }
}

TEST(ParseJson, AKeyIsRefusedOnlyWhenSaidTwiceInOneObject) {
    struct Case {
        const char* text;
        const char* expect;  // empty: accepted
    };
    // The same key may recur in nested or neighbouring objects. In the third case a whole object
    // closes between the two "a" keys, so the outer object's keys must still be remembered
    // afterwards. The last case repeats an equal value and is refused all the same.
    const Case cases[] = {
        {R"({"a": {"a": {"a": 1}}, "b": [{"a": 1}, {"a": 2}]})", ""},
        {R"([{"a": 1}, {"a": 1}])", ""},
        {R"({"a": 1, "b": {"c": 1}, "a": 2})", "f.json: key \"a\" appears twice in one object"},
        {R"([1, [{"x": 1, "y": [{"q": 1, "q": 2}]}]])", "f.json: key \"q\" appears twice in one object"},
        {R"({"a": [1, 2], "a": [1, 2]})", "f.json: key \"a\" appears twice in one object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Stays empty when nothing is thrown, which is what the accepted cases expect.
        std::string error;
        try {
            Resources::ParseJson(c.text, "f.json");
        } catch (const LoadError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.expect);
    }
}

}  // namespace
}  // namespace rl
