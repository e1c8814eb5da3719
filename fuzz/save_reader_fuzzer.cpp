// Fuzzes the save file's reader: any bytes give a record or a clean Failure,
// the reader agrees with a plain reading of the JSON tree, and what it accepts
// survives a save.
#include "platform/failure.hpp"
#include "save/data_codec.hpp"
#include "save/word_lists.hpp"
#include "support/json_oracle.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace {

using Json = nlohmann::json;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// How deep arrays and objects nest in `value`, counting `value` itself.
int depth(const Json& value)
{
    int deepest = 0;
    if (value.is_structured()) {
        for (const auto& inner : value)
            deepest = std::max(deepest, depth(inner));
        return deepest + 1;
    }
    return 0;
}

bool read_list(const Json& value, std::vector<std::string>& list)
{
    if (!value.is_array())
        return false;
    list.clear();
    for (const auto& entry : value) {
        if (!entry.is_string())
            return false;
        list.push_back(entry.get<std::string>());
    }
    return true;
}

// The reader's rules applied to the whole tree: one object; each of the record's
// keys with the right type sets its field (`version` a 32-bit integer,
// `language` a string or null, each list an array of strings); other keys are
// ignored.
std::optional<wordmole::Data> reference_read(const Json& tree)
{
    if (!tree.is_object())
        return std::nullopt;
    wordmole::Data data;
    for (const auto& [key, value] : tree.items()) {
        bool ok = true;
        if (key == "version") {
            ok = value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min()
                && (value.is_number_unsigned() ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                                               : value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
            if (ok)
                data.version = static_cast<int>(value.get<std::int64_t>());
        } else if (key == "language") {
            ok = value.is_string() || value.is_null();
            if (value.is_string())
                data.language = value.get<std::string>();
        } else if (const wordmole::WordList* list = wordmole::find_word_list(&wordmole::WordList::save_key, key)) {
            ok = read_list(value, data.*list->member);
        }
        if (!ok)
            return std::nullopt;
    }
    return data;
}

// Parses into a tree only what cannot exhaust the stack of the recursive
// walks above: the reader refuses deeper text anyway.
constexpr int deepest_compared = 200;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::optional<wordmole::Data> record;
    try {
        record = wordmole::decode_data(text);
    } catch (const platform::Failure&) {
        // Refused cleanly; any other exception escapes and counts as a finding.
    }

    // The same verdict and the same record as a plain reading of the tree,
    // for every text that is shallow enough to compare and has no NUL byte
    // (which the tree parser would take for the end of the text).
    if (json_oracle::nests_at_most(text, deepest_compared) && text.find('\0') == std::string_view::npos) {
        // A repeated key: the tree keeps only its last value, while the reader
        // also checks the type of the earlier ones, so there is nothing to compare.
        std::set<std::string> keys;
        bool repeated = false;
        const Json::parser_callback_t note_keys = [&](int level, Json::parse_event_t event, Json& parsed) {
            if (level == 1 && event == Json::parse_event_t::key && !keys.insert(parsed.get<std::string>()).second)
                repeated = true;
            return true;
        };
        const Json tree = Json::parse(text.begin(), text.end(), note_keys, false);
        const std::optional<wordmole::Data> expected = tree.is_discarded() ? std::nullopt : reference_read(tree);
        if (!repeated && (tree.is_discarded() || depth(tree) <= deepest_compared)) {
            if (record.has_value() != expected.has_value())
                fail(record ? "the reader accepts a text the tree refuses"
                            : "the reader refuses a text the tree accepts");
            if (record && !(*record == *expected))
                fail("the reader and the tree read different records");
        }
    }
    if (!record)
        return 0;

    // A record the reader accepted is what a save writes back: the writer must
    // either refuse it before writing or write text that reads back the same.
    std::string written;
    try {
        written = wordmole::encode_data(*record);
    } catch (const platform::Failure&) {
        return 0;
    }
    if (written.find('\n') != std::string::npos)
        fail("the written record holds a line break");
    const wordmole::Data again = wordmole::decode_data(written);
    if (!(again == *record))
        fail("the written record does not read back as the same record");
    if (wordmole::encode_data(again) != written)
        fail("writing the record twice gives two different texts");
    return 0;
}
