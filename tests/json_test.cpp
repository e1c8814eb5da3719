// The game's own JSON against nlohmann's: the same texts accepted, the same
// values read, the same text written; and the checks the game relies on.
#include "support/json_oracle.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::Json;

// Turns the parser's refusal into an empty optional, so the tests can compare acceptance with
// has_value() alone. Only Json::exception counts as a refusal: an exception of another type passes
// through and fails the test that called.
std::optional<Json> ours(std::string_view text)
{
    try {
        return Json::parse(text);
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

TEST(Json, ReadsWhatTheReferenceReadsAndRefusesWhatItRefuses)
{
    // The two groups are for the reader only. The loop never looks at which group a text is in; it
    // asks only that both parsers agree, so a text put under the wrong heading would still pass.
    const std::vector<std::string> texts = {
        // Accepted.
        R"({"format":1,"names":["小明","","a\"b"],"on":true,"off":false,"none":null})",
        " \t\r\n[1, -2, 0, -0, 18446744073709551615, 18446744073709551616, -9223372036854775808,"
        " -9223372036854775809, 1.5, -0.0, 1e2, 1E-2, 2.5e+3, 1e-400] ",
        R"("\u0041\u00e9\u4e2d\ud83d\ude00\/\b\f\n\r\t\\")",
        "\xEF\xBB\xBF{\"a\":1}",
        R"({"b":1,"a":2,"b":3})",
        R"({"":{"":[[],{}]}})",
        "\"\x7F \xC2\x80 \xE0\xA0\x80 \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF\"",
        // Refused.
        "",
        " ",
        "{",
        "[1,]",
        R"({"a":1,})",
        "[1 2]",
        R"({"a" 1})",
        R"({1:2})",
        "01",
        "1.",
        ".5",
        "-",
        "+1",
        "1e",
        "tru",
        "nul",
        "[1]x",
        "\"abc",
        "\"a\nb\"",
        "\"\x1F\"",
        R"("\x")",
        R"("\u12")",
        R"("\ud800")",
        R"("\udc00")",
        R"("\ud800\u0041")",
        "\"\xC0\xAF\"",
        "\"\xED\xA0\x80\"",
        "\"\xF5\x80\x80\x80\"",
        "\"\xE2\x82\"",
        "1e400",
        "-1e400",
        std::string("[1,\0 2]", 7),
        "\xEF\xBB",
        "[]]",
        "[1}",
        R"({"a":1])",
        "{}{}",
        "NaN",
        "'a'",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const auto reference = json_oracle::parse(text);
        const auto read = ours(text);
        // Also guards what follows: once this holds and `read` has a value, `reference` has one
        // too and may be dereferenced.
        ASSERT_EQ(read.has_value(), reference.has_value());
        if (!read)
            continue;
        EXPECT_EQ(*read, json_oracle::convert(*reference));
        // Values are compared for every accepted text, written text only where no float is
        // involved, since the number tests below allow a float's digits to differ from the
        // reference's.
        if (!json_oracle::has_float(*reference))
            EXPECT_EQ(read->dump(), json_oracle::dump(*reference));
    }
}

TEST(Json, WritesABrokenCharacterAsTheReferenceDoes)
{
    // Each broken sequence: one U+FFFD up to the byte that breaks it, then
    // that byte read again on its own; one cut after a second byte at its lead's lowest is one character.
    const std::vector<std::string> strings = {
        "\xFF",
        "a\xC3",
        "\xC3(",
        "\xE2\x82",
        "\xE2\x82(",
        "\xE0\x80\x80",
        "\xED\xA0\x80",
        "\xF0\x8F\xBF\xBF",
        "\xF4\x90\x80\x80",
        "\xF0\x9F\x98",
        "\xF0\x9F\x98\x80\x80",
        "\xC0\xAF",
        "\x80\x80",
        "ok\xE4\xB8\xAD\xE4\xB8",
        "\xE0\xA0",
        "\xE0\xA0(",
        "\xF0\x90\x80",
        "\xF0\x90(",
        "\xE1\x80",
        std::string("\0\x01\x1F\x7F\"\\/", 7),
    };
    // The strings go straight into a value, because the parser refuses such bytes and could never
    // deliver them. By the rule above, E2 82 followed by "(" gives one U+FFFD and then the "("
    // itself.
    for (const std::string& text : strings) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Json(text).dump(), json_oracle::dump(nlohmann::json(text)));
    }
}

TEST(Json, WritesNumbersThatReadBackAsTheSameValue)
{
    struct Case {
        double value;
        std::string written;
    };
    // A whole number keeps ".0" or gets an exponent, so it reads back as a float and not as an
    // integer. 123456789 is still written out in full, 1e15 is not, and an exponent has a sign and
    // at least two digits when it is 1e-05 or 1e+15.
    const std::vector<Case> cases = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {100.0, "100.0"},
        {123.456, "123.456"},
        {123456789.0, "123456789.0"},
        {1e15, "1e+15"},
        {1e16, "1e+16"},
        {1.5e300, "1.5e+300"},
        {0.001, "0.001"},
        {1e-5, "1e-05"},
        {5e-324, "5e-324"},
        // A colour's channel is a float: written with the float's digits.
        {static_cast<double>(0.2f), "0.2"},
        {static_cast<double>(1.0f / 3.0f), "0.33333334"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string written = Json(c.value).dump();
        EXPECT_EQ(written, c.written);
        // Widened to double, 0.2f is about 0.20000000298, so "0.2" names another double but the
        // same float. That row can pass only if equality as floats counts as reading back.
        EXPECT_TRUE(json_oracle::reads_back(written, c.value));
    }
    // At the very top the last digit may differ from the closest; it still reads back.
    const double largest = std::numeric_limits<double>::max();
    EXPECT_TRUE(json_oracle::reads_back(Json(largest).dump(), largest)) << Json(largest).dump();
    // JSON has no way to write infinity, so null stands in and the number is lost. The random test
    // below skips such values for that reason.
    EXPECT_EQ(Json(std::numeric_limits<double>::infinity()).dump(), "null");
}

TEST(Json, WritesAnyNumberSoThatItReadsBackAndNoLongerThanTheReference)
{
    // The seed is fixed and the standard defines this generator's output, so a failing number
    // comes up again on every run.
    std::mt19937_64 bits(21);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t pattern = bits();
        double value = 0;
        std::memcpy(&value, &pattern, sizeof value);
        // Every other one a float, as a colour's channel is: written with a float's digits.
        const bool single = i % 2 == 1;
        // Most random doubles lie outside a float's range, so many odd turns end as infinity or
        // zero. Infinity is skipped below; zero is still checked.
        if (single)
            value = static_cast<float>(value);
        if (!std::isfinite(value))
            continue;
        const std::string written = Json(value).dump();
        ASSERT_TRUE(json_oracle::reads_back(written, value)) << written;
        if (!single)
            ASSERT_LE(written.size(), json_oracle::dump(nlohmann::json(value)).size()) << written;
    }
}

// The C library's strtod rounds exactly; the reader must land on the same double for every number,
// the hard ones included, and refuse the same ones (past the largest double).
TEST(Json, ReadsEveryNumberAsTheCLibraryDoes)
{
    // Long enough to push the deciding digit, or the decimal point, far out. "1" with 800 zeros
    // and e-790 is 1e10, and "0." with 800 zeros and 1e800 is 0.1, so digits and exponent have to
    // be weighed together.
    const std::string many_zeros(800, '0');
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one, ...992;
    // ...995 goes up to ...996. Likewise the number ending in 3125 is 1 + 2^-53 and reads as 1,
    // but a single 1 after 800 more zeros lifts it to the next double.
    const std::vector<std::string> hard = {
        // Halfway between two doubles: ties to even, and a digit far out tips it.
        "9007199254740993.0",
        "9007199254740995.0",
        "1.00000000000000011102230246251565404236316680908203125",
        "1.00000000000000011102230246251565404236316680908203124",
        "1.00000000000000011102230246251565404236316680908203126",
        "1.00000000000000011102230246251565404236316680908203125" + many_zeros + "1",
        "1.00000000000000011102230246251565404236316680908203124" + std::string(800, '9'),
        // Subnormals and the edge of the normal range.
        "4.9406564584124654e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "2.2250738585072009e-308",
        "2.2250738585072011e-308",
        "2.2250738585072012e-308",
        "1e-320",
        "-1.5e-323",
        // Seventeen digits.
        "0.30000000000000004",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "8.9884656743115795e307",
        "7.0064923216240854e-46",
        // Exponents at the bounds and past them, a long run of digits before them.
        "1e308",
        "1.7976931348623159e308",
        "1e309",
        "1e-324",
        "1e-400",
        "0e999999999",
        "0.0e-99999999999999999999",
        "1e-99999999999999999999",
        "1" + many_zeros + "e-790",
        "0." + many_zeros + "1e800",
        "123456789012345678901234567890e-330",
        // Just past the powers of ten a double holds exactly.
        "29e23",
        "7e-23",
        "9007199254740993e5",
        "-0.0",
    };
    std::vector<std::string> texts = hard;
    // And numbers of any length and exponent.
    std::mt19937_64 bits(7);
    for (int i = 0; i < 20000; ++i) {
        // The first digit is 1 to 9 because JSON refuses a leading zero; up to 23 more follow.
        std::string digits = std::to_string(bits() % 9 + 1);
        for (std::uint64_t n = bits() % 24; n > 0; --n)
            digits += static_cast<char>('0' + bits() % 10);
        // The point falls after at least one digit. With digits 407, a point of 1 gives "4.07"; a
        // point of 3 leaves nothing behind it, so a "0" is added to give "407.0", as JSON refuses
        // "407.".
        const std::size_t point = bits() % digits.size() + 1;
        const std::string mantissa
            = digits.substr(0, point) + "." + (point < digits.size() ? digits.substr(point) : "0");
        // Exponents run from -345 to 334, past both ends of a double's range, so overflow and
        // underflow both occur.
        texts.push_back(mantissa + "e" + std::to_string(static_cast<int>(bits() % 680) - 345));
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        // strtod returns infinity on overflow, so 1e309 must be refused, while an underflow such
        // as 1e-400 gives a finite zero and must be accepted.
        const double expected = std::strtod(text.c_str(), nullptr);
        const auto read = ours(text);
        ASSERT_EQ(read.has_value(), std::isfinite(expected));
        if (!read)
            continue;
        const double value = read->get<double>();
        // Checked apart because -0.0 == 0.0, so the comparison below would miss a lost sign.
        ASSERT_EQ(std::signbit(value), std::signbit(expected));
        ASSERT_EQ(value, expected);
    }
}

TEST(Json, BuildsObjectsFromPairsAndArraysFromAnythingElse)
{
    // A braced list becomes an object only if every element is a pair that starts with a string.
    // Below, the 2 in {2, 3} turns the whole list into an array, "a" pair included.
    const Json kept = {{"format", 1}, {"names", std::vector<std::string>{"小明", "阿華"}}, {"seat", nullptr}};
    EXPECT_EQ(kept.dump(), R"({"format":1,"names":["小明","阿華"],"seat":null})");
    EXPECT_EQ(Json({1, 2}).dump(), "[1,2]");
    EXPECT_EQ(Json({{"a", 1}, {2, 3}}).dump(), R"([["a",1],[2,3]])");
    const Json cue = {{"vibrate", {15}}};
    EXPECT_EQ(cue.dump(), R"({"vibrate":[15]})");
    // Typed pairs follow another path than braces: each becomes an array of two.
    const std::vector<std::pair<int, int>> outs = {{1, 2}};
    EXPECT_EQ(Json(outs).dump(), "[[1,2]]");
}

TEST(Json, RefusesAValueOfAnotherTypeOrOutOfRange)
{
    const Json kept = Json::parse(R"({"n":1,"big":4294967296,"neg":-1,"f":2.75,"huge":1e300,"s":"x","b":true})");
    EXPECT_EQ(kept.at("n").get<int>(), 1);
    // A fraction is cut off, not refused; only a result that does not fit the type throws. "big"
    // is 2^32, too large for a 32-bit int.
    EXPECT_EQ(kept.at("f").get<int>(), 2);
    EXPECT_EQ(kept.at("neg").get<std::int64_t>(), -1);
    EXPECT_EQ(kept.value("missing", 7), 7);
    for (const char* key : {"big", "huge", "s", "b"})
        EXPECT_THROW(kept.at(key).get<int>(), Json::exception) << key;
    EXPECT_THROW(kept.at("neg").get<unsigned>(), Json::exception);
    EXPECT_THROW(kept.at("n").get<bool>(), Json::exception);
    EXPECT_THROW(kept.at("n").get<std::string>(), Json::exception);
    EXPECT_THROW(kept.at("absent"), Json::exception);
    EXPECT_THROW(kept.at("s").at(0), Json::exception);
    EXPECT_THROW((kept.at("n").get<std::vector<int>>()), Json::exception);
    // A fixed-size array must match in length. The extra parentheses keep the macro from splitting
    // at the comma in the template arguments.
    EXPECT_THROW((Json::parse("[1,2,3]").get<std::array<int, 4>>()), Json::exception);
    // Unlike at(), find() answers an absent key with a null pointer, and does the same on a value
    // that is no object.
    EXPECT_EQ(kept.find("absent"), nullptr);
    EXPECT_EQ(Json(5).find("n"), nullptr);
}

// Counts what the reader reports, to see that depth costs it nothing.
class Counter final : public platform::JsonEvents {
public:
    // Objects and arrays together; closing one does not lower it, so it is a total and not the
    // current depth.
    int opened = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(std::int64_t) override { return true; }
    bool number_unsigned(std::uint64_t) override { return true; }
    bool number_float(double) override { return true; }
    bool string(std::string&) override { return true; }
    bool start_object() override { return ++opened > 0; }
    bool key(std::string&) override { return true; }
    bool end_object() override { return true; }
    bool start_array() override { return ++opened > 0; }
    bool end_array() override { return true; }
};

TEST(Json, ReadsAnyDepthWithoutStackButBuildsNoValueDeeperThanItsLimit)
{
    // Far more levels than a reader calling itself once per level could be expected to survive on
    // an ordinary stack.
    const int levels = 200000;
    const std::string deep = std::string(levels, '[') + std::string(levels, ']');
    Counter counter;
    EXPECT_EQ(platform::read_json(deep, counter).end, platform::JsonRead::End::Done);
    EXPECT_EQ(counter.opened, levels);

    const auto nested = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
    // Pins the limit from both sides: exactly `deepest` levels build, one more throws. The 200000
    // levels the bare reader got through must then end in an exception too, not in a crash.
    EXPECT_NO_THROW(Json::parse(nested(Json::deepest)));
    EXPECT_THROW(Json::parse(nested(Json::deepest + 1)), Json::exception);
    EXPECT_THROW(Json::parse(deep), Json::exception);
}

TEST(Json, SaysWhereATextBreaks)
{
    const auto error = [](std::string_view text) {
        Counter counter;
        return platform::read_json(text, counter).error;
    };
    // Bytes count from 1: the brace, the three bytes of "a" in quotes and the space come first, so
    // the 1 found in place of the colon is byte 6. A number out of range is reported at its first
    // byte.
    EXPECT_EQ(error(R"({"a" 1})"), "syntax error at byte 6: expected ':'");
    EXPECT_EQ(error("[1,"), "syntax error at the end of the text: expected a value");
    EXPECT_EQ(error("1e999"), "syntax error at byte 1: number out of range");
}

}
