// The text of Data.json: what the writer puts out and what the reader accepts.
#include "platform/failure.hpp"
#include "save/data_codec.hpp"
#include "support/save_fixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace wordmole {
namespace {

using testing::file_of;
using testing::small_record;
using testing::small_record_file;

// Checks the JSON text of a save record by running records through encode_data and decode_data and
// comparing the result with fixed text, with the original record, and with what nlohmann::json
// makes of the same bytes. Later tests feed decode_data other layouts and broken input, where a
// refusal has to arrive as platform::Failure. The last test calls the two readers,
// decode_canonical and decode_general, directly: the first may decline a text by returning an
// empty optional, but a record it does return must equal the general reader's.
TEST(DataCodec, WritesTheTenKeysInOrderOnOneLine)
{
    // The comparison is byte for byte, so a change in key order, spacing, escaping or the final
    // line feed fails here.
    EXPECT_EQ(file_of(small_record()), small_record_file);
}

TEST(DataCodec, WritesAnUnsetLanguageAsNullAndReadsItBackUnset)
{
    Data data = small_record();
    data.language.reset();

    const std::string text = encode_data(data);

    // The fragment spans three keys, which pins both the place of language and its value: a bare
    // null, not the string "null" and not a dropped key.
    EXPECT_NE(text.find(R"("version":18,"language":null,"puzzle_default_1":)"), std::string::npos) << text;
    EXPECT_EQ(decode_data(text), data);
}

TEST(DataCodec, ReadsBackEveryStringExactlyAsWritten)
{
    const std::vector<std::string> tricky = {
        "<color=#BD12EEFF>彩蛋</color>",
        "臥底　白板：全形",
        "  two  spaces  ",
        "\"quoted\"",
        "back\\slash \\\\ \\u0041 \\n",
        "line\nfeed\rtab\tbell\x07 escape\x1b unit\x1f",
        std::string("nul\0inside", 10),
        "delete\x7f",
        "😀 four bytes, \xef\xbf\xbf the last of three",
        "/slash/ and </color>",
        "",
    };
    Data data = small_record();
    data.language = tricky.at(5);
    data.puzzle_default_2 = tricky;
    data.puzzle_custom_3 = tricky;

    const std::string text = encode_data(data);

    // Entry 5 contains a raw line feed, so this holds only if the writer escapes it.
    EXPECT_EQ(text.find('\n'), std::string::npos) << "a line break inside the JSON text";
    EXPECT_EQ(decode_data(text), data);

    // Any JSON reader, not only ours, sees the same keys, in order, and the same strings.
    const auto parsed = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& item : parsed.items())
        keys.push_back(item.key());
    // ordered_json keeps members in text order. Plain json would sort them, putting language first
    // and version last, and so hide the order the writer chose.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"version", "language", "puzzle_default_1", "puzzle_default_2",
                                        "puzzle_default_3", "puzzle_default_4", "puzzle_custom_1", "puzzle_custom_2",
                                        "puzzle_custom_3", "puzzle_custom_4"}));
    EXPECT_EQ(parsed.at("language").get<std::string>(), *data.language);
    EXPECT_EQ(parsed.at("puzzle_default_2").get<std::vector<std::string>>(), tricky);
}

TEST(DataCodec, ReadsTheSameRecordFromAnyLayout)
{
    Data quoted = small_record();
    quoted.language = "say \"hi\"\n";
    quoted.puzzle_custom_2.at(1) = "\\\x01/";
    Data extreme;
    extreme.version = std::numeric_limits<int>::min();
    extreme.puzzle_default_1 = {"😀", "\xef\xbf\xbf"};
    // Data{} covers a record left at its defaults, and extreme joins the lowest int to characters
    // at the edge of the three-byte and four-byte UTF-8 forms.
    const Data records[] = {small_record(), Data{}, quoted, extreme};
    for (const Data& data : records) {
        const std::string written = encode_data(data);
        SCOPED_TRACE(written);
        const auto parsed = nlohmann::ordered_json::parse(written);
        std::vector<std::string> members;
        for (const auto& item : parsed.items())
            members.push_back(nlohmann::json(item.key()).dump() + ":" + item.value().dump());
        // Rebuilds the object with its members in reverse, so version comes last. The reader must
        // go by key, not by position.
        std::string backwards = "{";
        for (auto member = members.rbegin(); member != members.rend(); ++member)
            backwards += (member == members.rbegin() ? "" : ",") + *member;
        backwards += "}";

        EXPECT_EQ(decode_data(written), data);
        EXPECT_EQ(decode_data(written + "\n"), data);
        EXPECT_EQ(decode_data(parsed.dump(2)), data);
        EXPECT_EQ(decode_data(parsed.dump(-1, ' ', true)), data);
        EXPECT_EQ(decode_data(backwards), data);
    }
}

TEST(DataCodec, RefusesToWriteTextThatIsNotUtf8)
{
    // Each text breaks UTF-8 in a different way. For example, \xe8 announces three bytes but only
    // two are there; \xc0\xaf and \xe0\x80\xaf are longer spellings of "/", which has to be one
    // byte; \xed\xa0\x80 would be the surrogate U+D800; and \xf4\x90\x80\x80 would be U+110000,
    // one past the last code point.
    const char* broken[] = {
        "\xff",
        "stray \x80 continuation",
        "cut short \xe8\x87",
        "overlong \xc0\xaf",
        "overlong \xe0\x80\xaf",
        "surrogate \xed\xa0\x80",
        "beyond U+10FFFF \xf4\x90\x80\x80",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        Data data = small_record();
        // One bad entry in an otherwise valid record has to stop the whole write.
        data.puzzle_custom_1.at(0) = text;
        EXPECT_THROW(encode_data(data), platform::Failure);
    }
}

// Gives the expected record for texts that set nothing but the version; the other fields stay at
// their defaults.
Data record(int version)
{
    Data data;
    data.version = version;
    return data;
}

// Builds depth openers followed by depth closers: nested(2, "[", "]") gives [[]].
std::string nested(int depth, const std::string& open, const std::string& close)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// small_record_file with its first `from` replaced by `to`.
std::string small_file_with(const std::string& from, const std::string& to)
{
    std::string text = small_record_file;
    // If the fixture no longer contains from, find returns npos and replace throws
    // std::out_of_range, so a stale case fails instead of testing the unchanged file.
    return text.replace(text.find(from), from.size(), to);
}

// Lets a case state its expected record as one difference from small_record().
Data small_record_with(std::function<void(Data&)> change)
{
    Data data = small_record();
    change(data);
    return data;
}

TEST(DataCodec, ReadsWhatItMustAndRefusesTheRest)
{
    struct Case {
        const char* name;
        // A std::string rather than a char pointer, because one case carries a NUL byte with text
        // after it.
        std::string text;
        std::optional<Data> expected;  // nothing: the read fails
    };
    // Shared by the "lists only" and "duplicate keys" cases. In the latter puzzle_default_1 comes
    // first as ["a"] and then as ["b","c"], so the second list must replace the first, not extend
    // it.
    Data two_lists;
    two_lists.language = "English";
    two_lists.puzzle_default_1 = {"b", "c"};
    two_lists.puzzle_custom_4 = {"", "x"};
    // The version cases sit on the edges of a 32-bit int: 2147483647 is read and 2147483648
    // refused. Eleven digits must not wrap either, as 10000000018 modulo 2^32 would pass for
    // 1410065426. 18.0 and 1e2 are refused although their values are whole. In "unclosed written
    // list" the next key is swallowed as a list entry, and the colon after it is what breaks the
    // text.
    const Case cases[] = {
        // Missing keys keep the values of a new record.
        {"empty object", "{}", Data{}},
        {"only version", R"({"version":18})", record(18)},
        {"lists only", R"({"puzzle_default_1":["b","c"],"puzzle_custom_4":["","x"],"language":"English"})", two_lists},
        {"null language", R"({"version":7,"language":null})", record(7)},
        {"byte-order mark and white space", "\xef\xbb\xbf \n{ \"version\" : 2 }\n\n", record(2)},
        {"smallest version", R"({"version":-2147483648})", record(std::numeric_limits<int>::min())},
        {"largest version", R"({"version":2147483647})", record(std::numeric_limits<int>::max())},
        // Unknown keys are ignored, whatever they hold.
        {"unknown keys",
         R"({"extra":{"a":[1,{"b":null}],"c":true},"version":3,"more":[[],{}],"x":false,"y":1.5,"z":"s","n":null,"u":18446744073709551615})",
         record(3)},
        {"known names inside an unknown value", R"({"extra":{"version":"x","puzzle_default_1":5,"language":[]}})",
         Data{}},
        {"deep but bounded unknown value", R"({"extra":)" + nested(200, "[", "]") + R"(,"version":5})", record(5)},
        // 256 levels, the record's own object included, are read; one more is not.
        {"nested to the bound", R"({"extra":)" + nested(255, "[", "]") + R"(,"version":5})", record(5)},
        {"nested one past the bound", R"({"extra":)" + nested(256, "[", "]") + R"(,"version":5})", std::nullopt},
        // A key given twice: the last wins.
        {"duplicate keys",
         R"({"puzzle_default_1":["a"],"language":"Chinese","puzzle_default_1":["b","c"],"language":"English","puzzle_custom_4":["","x"]})",
         two_lists},
        // The writer's own layout, and small departures from it.
        {"as written", small_record_file, small_record()},
        {"without the line feed", small_file_with("}\n", "}"), small_record()},
        {"two line feeds", small_file_with("}\n", "}\n\n"), small_record()},
        {"negative version", small_file_with(":18,", ":-7,"), small_record_with([](Data& d) { d.version = -7; })},
        {"minus zero", small_file_with(":18,", ":-0,"), small_record_with([](Data& d) { d.version = 0; })},
        {"an escape", small_file_with("掃把", "\\u00e9\\\\"),
         small_record_with([](Data& d) { d.puzzle_custom_1.at(0) = "é\\"; })},
        {"leading zero", small_file_with(":18,", ":018,"), std::nullopt},
        {"eleven digits", small_file_with(":18,", ":10000000018,"), std::nullopt},
        {"invalid UTF-8 in an entry", small_file_with("掃把", "\xe6\x8e"), std::nullopt},
        {"raw tab in an entry", small_file_with("掃把", "\t"), std::nullopt},
        {"number in a written list", small_file_with("\"掃把\"", "7"), std::nullopt},
        {"unclosed written list", small_file_with("\"\"],\"puzzle_custom_2", "\"\",\"puzzle_custom_2"), std::nullopt},
        {"text after the line feed", small_file_with("}\n", "}\nx"), std::nullopt},
        // A known key of the wrong type.
        {"version as text", R"({"version":"18"})", std::nullopt},
        {"version as fraction", R"({"version":18.0})", std::nullopt},
        {"version with exponent", R"({"version":1e2})", std::nullopt},
        {"version as boolean", R"({"version":true})", std::nullopt},
        {"version null", R"({"version":null})", std::nullopt},
        {"version as array", R"({"version":[18]})", std::nullopt},
        {"version beyond 32 bits", R"({"version":2147483648})", std::nullopt},
        {"version below 32 bits", R"({"version":-2147483649})", std::nullopt},
        {"version beyond 64 bits", R"({"version":99999999999999999999})", std::nullopt},
        {"language as number", R"({"language":5})", std::nullopt},
        {"language as array", R"({"language":["Chinese"]})", std::nullopt},
        {"list as text", R"({"puzzle_default_1":"蓮花"})", std::nullopt},
        {"list null", R"({"puzzle_custom_2":null})", std::nullopt},
        {"list as object", R"({"puzzle_custom_2":{}})", std::nullopt},
        {"number in a list", R"({"puzzle_default_3":["a",1]})", std::nullopt},
        {"null in a list", R"({"puzzle_default_3":[null]})", std::nullopt},
        {"list in a list", R"({"puzzle_default_3":[["a"]]})", std::nullopt},
        {"object in a list", R"({"puzzle_default_3":[{}]})", std::nullopt},
        // Not JSON at all, or not an object.
        {"empty text", "", std::nullopt},
        {"words", "not json", std::nullopt},
        {"cut short", R"({"version":18,"language":"Chi)", std::nullopt},
        {"unclosed", R"({"version":18)", std::nullopt},
        {"trailing comma", R"({"version":18,})", std::nullopt},
        {"two objects", "{}{}", std::nullopt},
        {"trailing text", R"({"version":18} x)", std::nullopt},
        {"trailing text after a NUL byte", std::string("{\"version\":18}\0x", 16), std::nullopt},
        {"invalid UTF-8 in a string", "{\"language\":\"\xff\"}", std::nullopt},
        {"raw control character in a string", "{\"language\":\"a\tb\"}", std::nullopt},
        {"array", R"([{"version":18}])", std::nullopt},
        {"number", "18", std::nullopt},
        {"string", R"("Data")", std::nullopt},
        {"null", "null", std::nullopt},
        // Hostile nesting fails without exhausting the stack or the memory.
        {"deep arrays in an unknown key", R"({"extra":)" + nested(100000, "[", "]") + "}", std::nullopt},
        {"deep objects in an unknown key", R"({"extra":)" + nested(100000, R"({"a":)", "}") + "}", std::nullopt},
        {"deep unclosed arrays", R"({"extra":)" + std::string(1000000, '['), std::nullopt},
        {"deep arrays at the top", nested(100000, "[", "]"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            EXPECT_EQ(decode_data(c.text), *c.expected);
        } else {
            // EXPECT_THROW accepts platform::Failure or a type derived from it, so an exception of
            // the JSON library that escapes unconverted fails the case.
            EXPECT_THROW(decode_data(c.text), platform::Failure);
        }
    }
}

}
}

namespace wordmole {
namespace {

// The one-pass reader on its own: it takes every file the writer makes, and
// whatever it reads, the general reader reads the same.
TEST(DataCodec, TheFastReaderTakesTheWritersFilesAndReadsAsTheGeneralOne)
{
    const std::vector<std::string> entries = {
        "",
        "a",
        "é",             // two bytes
        "臥底",          // three bytes each
        "😀",             // four bytes
        "\x01\x1f\t\n",  // control characters, written as \u00XX
        "\"quoted\" and \\",
        "<color=#BD12EEFF>彩蛋</color>",
    };
    for (const std::string& entry : entries) {
        SCOPED_TRACE(entry);
        Data data = testing::small_record();
        data.puzzle_custom_1 = {entry, entry + "x"};
        data.language = entry;
        // encode_data leaves out the final line feed, so it is added here to match the file on
        // disk.
        const std::string file = encode_data(data) + "\n";
        const std::optional<Data> fast = decode_canonical(file);
        // ASSERT rather than EXPECT, because the next lines dereference the optional.
        ASSERT_TRUE(fast.has_value()) << "the writer's own file went to the general reader";
        EXPECT_EQ(*fast, data);
        EXPECT_EQ(*fast, decode_general(file));
    }

    // Texts of another layout: the fast reader leaves them, or reads them as the general one does.
    const std::string written = encode_data(testing::small_record());
    const std::string others[] = {
        written,                                  // without the line feed
        written + "\n\n",                         // two line feeds
        " " + written,                            // leading white space
        "\xEF\xBB\xBF" + written,                 // a byte-order mark
        R"({"version":18,"language":"\u0041"})",  // an escape the writer does not make
        R"({"version":18,"language":"\/"})",
    };
    for (const std::string& text : others) {
        SCOPED_TRACE(text.substr(0, 40));
        const std::optional<Data> fast = decode_canonical(text);
        // An empty result is acceptable here; a wrong record is not.
        if (fast)
            EXPECT_EQ(*fast, decode_general(text));
    }
    EXPECT_TRUE(decode_canonical(written).has_value());
    // Declining is not an error: the case table above shows that decode_data still reads a file
    // with two line feeds.
    EXPECT_FALSE(decode_canonical(written + "\n\n").has_value());
}

}
}
