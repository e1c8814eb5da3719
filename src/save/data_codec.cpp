// Data.json's text: written field by field, read straight into the record without a JSON tree.
//
// Every save reads and writes the whole file, and the editor saves many times
// in a row. A file in the writer's own layout is read in one pass; any other
// text goes through the JSON reader's events, and the rules of what is accepted
// live there (DataReader).
#include "save/data_codec.hpp"

#include "platform/failure.hpp"
#include "platform/json.hpp"
#include "platform/utf8.hpp"
#include "save/word_lists.hpp"

#include <cstdint>
#include <cstring>
#include <limits>

namespace wordmole {

namespace {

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
            const std::size_t length = platform::utf8_length(p, end);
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
// - A key of the record sets its field; a key the file lacks leaves the field as a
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
class DataReader final : public platform::JsonEvents {
public:
    explicit DataReader(Data& data) : m_data(data) {}

    const std::string& problem() const { return m_problem; }

    bool null() override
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

    bool boolean(bool) override { return place() == Place::Ignored ? true : misplaced(); }

    bool number_integer(std::int64_t value) override
    {
        if (place() == Place::FieldValue && m_slot == Slot::Version)
            return set_version(value >= std::numeric_limits<std::int32_t>::min()
                                   && value <= std::numeric_limits<std::int32_t>::max(),
                               value);
        return place() == Place::Ignored ? true : misplaced();
    }

    bool number_unsigned(std::uint64_t value) override
    {
        if (place() == Place::FieldValue && m_slot == Slot::Version)
            return set_version(value <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()),
                               static_cast<std::int64_t>(value));
        return place() == Place::Ignored ? true : misplaced();
    }

    bool number_float(double) override { return place() == Place::Ignored ? true : misplaced(); }

    bool string(std::string& value) override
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

    bool start_object() override
    {
        if (m_depth == 0) {
            m_depth = 1;
            return true;
        }
        return open_container(false);
    }

    bool start_array() override { return open_container(true); }

    bool end_object() override { return close_container(); }
    bool end_array() override { return close_container(); }

    bool key(std::string& name) override
    {
        if (m_depth != 1)
            return true;  // a key inside an ignored value
        m_slot = Slot::Unknown;
        if (name == "version") {
            m_slot = Slot::Version;
        } else if (name == "language") {
            m_slot = Slot::Language;
        } else {
            if (const WordList* list = find_word_list(&WordList::save_key, name)) {
                m_slot = Slot::List;
                m_list = &(m_data.*list->member);
            }
        }
        if (m_slot != Slot::Unknown)
            m_key = name;
        return true;
    }

private:
    static constexpr int deepest = 256;

    enum class Slot { Version, Language, List, Unknown };
    // Where the next value stands.
    enum class Place {
        TopLevel,    // the whole text
        FieldValue,  // the value of one of the record's keys
        ListEntry,   // an entry of one of the lists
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
    std::string m_key;                           // the current key, when it is one of the record's
    std::string m_problem;
};

// The file exactly as encode_data writes it, read in one pass without the
// general parser: that is every file of this build, and it keeps a save close
// to the cost of the write itself. Anything it does not recognise (white
// space, another key order, an escape the writer does not make, an unknown
// key, a byte-order mark)
// returns false and goes to DataReader, which alone decides what is accepted;
// so this accepts nothing DataReader would refuse and reads nothing
// differently.
class CanonicalReader {
public:
    explicit CanonicalReader(std::string_view text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    bool read(Data& data)
    {
        if (!literal("{\"version\":") || !integer(data.version) || !literal(",\"language\":"))
            return false;
        if (literal("null")) {
            data.language.reset();
        } else {
            std::string_view language;
            bool escaped = false;
            if (!string(language, escaped))
                return false;
            data.language = escaped ? unescape(language) : std::string(language);
        }
        for (const WordList& list : word_lists) {
            if (!literal(",\"") || !literal(list.save_key) || !literal("\":[") || !entries(data.*list.member))
                return false;
        }
        if (!literal("}"))
            return false;
        literal("\n");
        return m_p == m_end;
    }

private:
    bool literal(std::string_view text)
    {
        if (static_cast<std::size_t>(m_end - m_p) < text.size() || std::memcmp(m_p, text.data(), text.size()) != 0)
            return false;
        m_p += text.size();
        return true;
    }

    // An optional minus and 1 to 10 digits without a leading zero, within 32 bits.
    bool integer(int& value)
    {
        const bool negative = m_p < m_end && *m_p == '-';
        const char* const digits = m_p + (negative ? 1 : 0);
        const char* q = digits;
        std::int64_t magnitude = 0;
        while (q < m_end && *q >= '0' && *q <= '9' && q - digits < 11)
            magnitude = magnitude * 10 + (*q++ - '0');
        const std::size_t count = static_cast<std::size_t>(q - digits);
        if (count == 0 || count > 10 || (*digits == '0' && (count > 1 || negative)))
            return false;
        const std::int64_t signed_value = negative ? -magnitude : magnitude;
        if (signed_value < std::numeric_limits<std::int32_t>::min()
            || signed_value > std::numeric_limits<std::int32_t>::max())
            return false;
        value = static_cast<int>(signed_value);
        m_p = q;
        return true;
    }

    // A string as the writer writes it: valid UTF-8, no raw control character,
    // and only the writer's escapes. `raw` is what stands between the quotes;
    // `escaped` says whether it needs unescape(). A player's quote or
    // backslash in a custom word must not send every later save down the
    // general parser.
    bool string(std::string_view& raw, bool& escaped)
    {
        if (!literal("\""))
            return false;
        const char* const start = m_p;
        escaped = false;
        while (m_p < m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                raw = std::string_view(start, static_cast<std::size_t>(m_p - start));
                ++m_p;
                return true;
            }
            if (c == '\\') {
                const std::size_t length = escape_length();
                if (length == 0)
                    return false;
                escaped = true;
                m_p += length;
                continue;
            }
            if (c < 0x20)
                return false;
            if (c < 0x80) {
                ++m_p;
                continue;
            }
            const std::size_t length = platform::utf8_length(reinterpret_cast<const unsigned char*>(m_p),
                                                             reinterpret_cast<const unsigned char*>(m_end));
            if (length == 0)
                return false;
            m_p += length;
        }
        return false;
    }

    static int hex_digit(char digit)
    {
        return digit >= '0' && digit <= '9' ? digit - '0' : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10 : -1;
    }

    // The length of the escape at m_p when it is one append_string makes: \"
    // and \\, and \u00XX with upper-case digits for a control character; else 0.
    std::size_t escape_length() const
    {
        const auto left = m_end - m_p;
        if (left >= 2 && (m_p[1] == '"' || m_p[1] == '\\'))
            return 2;
        if (left >= 6 && m_p[1] == 'u' && m_p[2] == '0' && m_p[3] == '0' && (m_p[4] == '0' || m_p[4] == '1')
            && hex_digit(m_p[5]) >= 0)
            return 6;
        return 0;
    }

    // The text of a string that string() has checked.
    static std::string unescape(std::string_view raw)
    {
        std::string value;
        value.reserve(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                value.push_back(raw[i]);
            } else if (raw[i + 1] == 'u') {
                value.push_back(static_cast<char>((raw[i + 4] - '0') * 16 + hex_digit(raw[i + 5])));
                i += 5;
            } else {
                value.push_back(raw[++i]);
            }
        }
        return value;
    }

    // The strings of a list up to its closing bracket.
    bool entries(std::vector<std::string>& list)
    {
        list.clear();
        if (literal("]"))
            return true;
        do {
            std::string_view entry;
            bool escaped = false;
            if (!string(entry, escaped))
                return false;
            if (escaped)
                list.push_back(unescape(entry));
            else
                list.emplace_back(entry);
        } while (literal(","));
        return literal("]");
    }

    const char* m_p;
    const char* const m_end;
};

}

std::string encode_data(const Data& data)
{
    std::size_t size = 256;
    for (const WordList& list : word_lists) {
        for (const std::string& entry : data.*list.member)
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
    for (const WordList& list : word_lists) {
        out.append(",\"");
        out.append(list.save_key);
        out.append("\":[");
        bool first = true;
        for (const std::string& entry : data.*list.member) {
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

std::optional<Data> decode_canonical(std::string_view text)
{
    Data data;
    if (text.find('\0') == std::string_view::npos && CanonicalReader(text).read(data))
        return data;
    return std::nullopt;
}

Data decode_general(std::string_view text)
{
    // In JSON a NUL byte can only be an error; saying so is clearer than where it stands.
    if (text.find('\0') != std::string_view::npos)
        throw platform::Failure("the save file is not valid JSON: it holds a NUL byte");
    Data data;
    DataReader reader(data);
    const platform::JsonRead read = platform::read_json(text, reader);
    if (read.end == platform::JsonRead::End::Invalid)
        throw platform::Failure("the save file is not valid JSON: " + read.error);
    if (read.end == platform::JsonRead::End::Stopped)
        throw platform::Failure(reader.problem());
    return data;
}

Data decode_data(std::string_view text)
{
    if (std::optional<Data> data = decode_canonical(text))
        return std::move(*data);
    return decode_general(text);
}

}
