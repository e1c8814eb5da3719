// Data.json's text: written field by field, read through nlohmann's SAX events straight into the record.
//
// Every save reads and writes the whole file, and the editor saves many times
// in a row, so neither direction builds a JSON tree.
#include "save/data_codec.hpp"

#include "platform/failure.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <limits>

namespace wordmole {

namespace {

using List = std::vector<std::string> Data::*;

// The eight lists in declared order, with their keys.
constexpr std::array<std::pair<const char*, List>, 8> lists = {{
    {"puzzle_default_1", &Data::puzzle_default_1},
    {"puzzle_default_2", &Data::puzzle_default_2},
    {"puzzle_default_3", &Data::puzzle_default_3},
    {"puzzle_default_4", &Data::puzzle_default_4},
    {"puzzle_custom_1", &Data::puzzle_custom_1},
    {"puzzle_custom_2", &Data::puzzle_custom_2},
    {"puzzle_custom_3", &Data::puzzle_custom_3},
    {"puzzle_custom_4", &Data::puzzle_custom_4},
}};

// The length of the well-formed UTF-8 sequence that starts at `p` (a byte of
// 0x80 or more), or 0 when it is not one. The same rules as the reader's, so
// whatever is written can be read back: no overlong forms, no surrogates,
// nothing above U+10FFFF.
std::size_t utf8_length(const unsigned char* p, const unsigned char* end)
{
    const auto continuation = [&](std::size_t at, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return p + at < end && p[at] >= low && p[at] <= high;
    };
    const unsigned char lead = p[0];
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead == 0xE0)
        return continuation(1, 0xA0) && continuation(2) ? 3 : 0;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
        return continuation(1) && continuation(2) ? 3 : 0;
    if (lead == 0xED)
        return continuation(1, 0x80, 0x9F) && continuation(2) ? 3 : 0;
    if (lead == 0xF0)
        return continuation(1, 0x90) && continuation(2) && continuation(3) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3)
        return continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
    if (lead == 0xF4)
        return continuation(1, 0x80, 0x8F) && continuation(2) && continuation(3) ? 4 : 0;
    return 0;
}

// A JSON string: quotes and backslashes escaped, control characters as
// \u00XX, everything else (non-ASCII UTF-8 and the slash of colour markup
// included) as it is.
void append_string(std::string& out, const std::string& value)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    out.push_back('"');
    const auto* p = reinterpret_cast<const unsigned char*>(value.data());
    const auto* const end = p + value.size();
    const auto* run = p;  // start of the bytes not yet copied
    while (p < end) {
        const unsigned char c = *p;
        if (c >= 0x80) {
            const std::size_t length = utf8_length(p, end);
            if (length == 0)
                throw platform::Failure("cannot save a text that is not valid UTF-8");
            p += length;
            continue;
        }
        if (c >= 0x20 && c != '"' && c != '\\') {
            ++p;
            continue;
        }
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else {
            out.append("\\u00");
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
        run = ++p;
    }
    out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(end - run));
    out.push_back('"');
}

// Reader policy, for files of this build and of earlier ones:
// - The text must be one JSON object (a byte-order mark and white space around
//   it are allowed); anything else, or invalid JSON, fails.
// - A key of the ten sets its field; a key the file lacks leaves the field as a
//   new record has it (version 0, language unset, empty list).
// - Any other key is ignored, whatever its value, nested objects and arrays
//   included.
// - A known key whose value has the wrong JSON type fails: `version` must be an
//   integer that fits 32 bits, `language` a string or null (null is unset, as
//   the writer stores it), each list an array of strings only.
// - A key given twice: the last one wins, as with any JSON object read into a
//   map; an earlier list is replaced, not extended.
// - Nesting deeper than `deepest` fails at once, so a hostile file costs
//   neither stack nor unbounded memory (the parser keeps one bit per level).
class DataReader {
public:
    explicit DataReader(Data& data) : m_data(data) {}

    const std::string& problem() const { return m_problem; }

    bool null()
    {
        switch (place()) {
        case Place::Ignored:
            return true;
        case Place::FieldValue:
            if (m_slot == Slot::Language) {
                m_data.language.reset();
                return true;
            }
            return wrong_type();
        default:
            return misplaced();
        }
    }

    bool boolean(bool)
    {
        return place() == Place::Ignored ? true : misplaced();
    }

    bool number_integer(std::int64_t value)
    {
        if (place() == Place::FieldValue && m_slot == Slot::Version)
            return set_version(value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max(), value);
        return place() == Place::Ignored ? true : misplaced();
    }

    bool number_unsigned(std::uint64_t value)
    {
        if (place() == Place::FieldValue && m_slot == Slot::Version)
            return set_version(value <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()), static_cast<std::int64_t>(value));
        return place() == Place::Ignored ? true : misplaced();
    }

    bool number_float(double, const std::string&)
    {
        return place() == Place::Ignored ? true : misplaced();
    }

    bool string(std::string& value)
    {
        switch (place()) {
        case Place::Ignored:
            return true;
        case Place::ListEntry:
            m_list->push_back(std::move(value));
            return true;
        case Place::FieldValue:
            if (m_slot == Slot::Language) {
                m_data.language = std::move(value);
                return true;
            }
            return wrong_type();
        default:
            return misplaced();
        }
    }

    bool binary(nlohmann::json::binary_t&) { return fail("binary values are not JSON"); }

    bool start_object(std::size_t)
    {
        if (m_depth == 0) {
            m_depth = 1;
            return true;
        }
        return open_container(false);
    }

    bool start_array(std::size_t) { return open_container(true); }

    bool end_object() { return close_container(); }
    bool end_array() { return close_container(); }

    bool key(std::string& name)
    {
        if (m_depth != 1)
            return true;  // a key inside an ignored value
        m_slot = Slot::Unknown;
        if (name == "version") {
            m_slot = Slot::Version;
        } else if (name == "language") {
            m_slot = Slot::Language;
        } else {
            for (const auto& [list_name, list] : lists) {
                if (name == list_name) {
                    m_slot = Slot::List;
                    m_list = &(m_data.*list);
                    break;
                }
            }
        }
        if (m_slot != Slot::Unknown)
            m_key = name;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error)
    {
        return fail(std::string("the save file is not valid JSON: ") + error.what());
    }

private:
    static constexpr int deepest = 256;

    enum class Slot { Version, Language, List, Unknown };
    // Where the next value stands.
    enum class Place {
        TopLevel,    // the whole text
        FieldValue,  // the value of one of the ten keys
        ListEntry,   // an entry of one of the eight lists
        Ignored,     // the value of another key, or anything inside it
    };

    Place place() const
    {
        if (m_depth == 0)
            return Place::TopLevel;
        if (m_skipping)
            return Place::Ignored;
        if (m_depth == 1)
            return m_slot == Slot::Unknown ? Place::Ignored : Place::FieldValue;
        return Place::ListEntry;
    }

    bool open_container(bool array)
    {
        switch (place()) {
        case Place::Ignored:
            if (m_depth >= deepest)
                return fail("the save file is nested too deeply");
            m_skipping = true;
            ++m_depth;
            return true;
        case Place::FieldValue:
            if (!array || m_slot != Slot::List)
                return wrong_type();
            m_list->clear();
            ++m_depth;
            return true;
        default:
            return misplaced();
        }
    }

    bool close_container()
    {
        if (--m_depth == 1)
            m_skipping = false;
        return true;
    }

    bool set_version(bool fits, std::int64_t value)
    {
        if (!fits)
            return fail("\"version\" in the save file does not fit 32 bits");
        m_data.version = static_cast<int>(value);
        return true;
    }

    // A value that is neither ignored nor where the record wants it.
    bool misplaced()
    {
        if (place() == Place::TopLevel)
            return fail("the save file does not hold a JSON object");
        return wrong_type();
    }

    bool wrong_type() { return fail("\"" + m_key + "\" in the save file has the wrong type"); }

    bool fail(std::string problem)
    {
        m_problem = std::move(problem);
        return false;
    }

    Data& m_data;
    int m_depth = 0;          // containers open around the next value
    bool m_skipping = false;  // inside the object or array of an ignored key
    Slot m_slot = Slot::Unknown;
    std::vector<std::string>* m_list = nullptr;  // the list of the current key, when it names one
    std::string m_key;        // the current key, when it is one of the ten
    std::string m_problem;
};

}

std::string encode_data(const Data& data)
{
    std::size_t size = 256;
    for (const auto& [name, list] : lists) {
        for (const std::string& entry : data.*list)
            size += entry.size() + 3;
    }
    std::string out;
    out.reserve(size);

    out.append("{\"version\":");
    out.append(std::to_string(data.version));
    out.append(",\"language\":");
    if (data.language)
        append_string(out, *data.language);
    else
        out.append("null");
    for (const auto& [name, list] : lists) {
        out.append(",\"");
        out.append(name);
        out.append("\":[");
        bool first = true;
        for (const std::string& entry : data.*list) {
            if (!first)
                out.push_back(',');
            first = false;
            append_string(out, entry);
        }
        out.push_back(']');
    }
    out.push_back('}');
    return out;
}

Data decode_data(std::string_view text)
{
    // The parser takes a NUL byte for the end of the text; in JSON it can only be an error.
    if (text.find('\0') != std::string_view::npos)
        throw platform::Failure("the save file is not valid JSON: it holds a NUL byte");
    Data data;
    DataReader reader(data);
    if (!nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &reader))
        throw platform::Failure(reader.problem());
    return data;
}

}
