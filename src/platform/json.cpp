// The JSON reader, value and writer.
#include "platform/json.hpp"

#include "platform/hex_digit.hpp"
#include "platform/json_float.hpp"
#include "platform/utf8.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace platform {

namespace {

// How many bytes of the sequence at `p` are a correct start of one: the lead
// and each continuation that still fits. A broken sequence is replaced as one
// character up to there, and reading goes on at the byte that broke it.
std::size_t utf8_prefix(const unsigned char* p, const unsigned char* end)
{
    // The caller passes a sequence that utf8_length has refused, with at least one byte left, so
    // reading p[0] is in bounds.
    const unsigned char lead = p[0];
    std::size_t length = 0;
    // These limits bind only the second byte; any later one may be anything from 0x80 to 0xBF.
    unsigned char low = 0x80, high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only begin an overlong form of an ASCII
    // character.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a lower second byte would be an overlong form; after 0xED a higher one would
        // encode a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // The same for four bytes: 0xF0 needs at least 0x90 to avoid an overlong form, and 0xF4 at
        // most 0x8F to stay within U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 1;  // no lead byte: it alone is replaced
    std::size_t good = 1;
    // For E2 82 41 the count stops at 2, so the 41 is kept and read next as the letter it is.
    while (good < length && p + good < end) {
        const unsigned char next = p[good];
        if (next < (good == 1 ? low : 0x80) || next > (good == 1 ? high : 0xBF))
            break;
        ++good;
    }
    return good;
}

// Walks the text once with a single cursor, m_p, and reports what it finds to the events as it
// goes. It keeps pointers into the text and a reference to the events, so both must outlive it.
// Nothing is reset between runs, so one Reader serves one text.
class Reader {
public:
    Reader(std::string_view text, JsonEvents& events)
        : m_begin(text.data())
        , m_p(text.data())
        , m_end(text.data() + text.size())
        , m_events(events)
    {}

    // The outer loop stands where a value must come, the inner one where a value has just ended.
    // Keeping these two states apart, with m_open as the stack, replaces recursion.
    JsonRead run()
    {
        // A leading UTF-8 byte order mark is skipped, but m_begin stays before it, so error
        // positions still count its three bytes.
        if (m_end - m_p >= 3 && std::string_view(m_p, 3) == "\xEF\xBB\xBF")
            m_p += 3;
        for (;;) {
            skip_space();
            const Next next = value();
            if (next == Next::End)
                return m_read;
            // A container was opened and is not empty, so its first value comes next, with no
            // separator to look for.
            if (next == Next::Value)
                continue;
            // After a value: the next element or member, a container's end, or the text's end.
            for (;;) {
                skip_space();
                // With no container open the root value is complete, and only white space may
                // follow it.
                if (m_open.empty()) {
                    if (m_p != m_end)
                        return invalid("expected the end of the text");
                    return m_read;
                }
                const bool array = m_open.back();
                if (m_p != m_end && *m_p == ',') {
                    ++m_p;
                    // For an object the next key and colon are consumed here, so the outer loop
                    // finds a value next in both kinds. A trailing comma therefore fails: "[1,]"
                    // with "expected a value", and an object's with "expected a key".
                    if (!array && !member_key())
                        return m_read;
                    break;
                }
                if (m_p != m_end && *m_p == (array ? ']' : '}')) {
                    ++m_p;
                    m_open.pop_back();
                    if (!(array ? m_events.end_array() : m_events.end_object()))
                        return stopped();
                    // The closed container is itself a finished value of the one around it, so the
                    // same checks run again; this is how "]]" closes two levels.
                    continue;
                }
                return invalid(array ? "expected ',' or ']'" : "expected ',' or '}'");
            }
        }
    }

private:
    void skip_space()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }

    JsonRead& invalid(const std::string& why)
    {
        m_read.end = JsonRead::End::Invalid;
        // Positions count from 1, and m_p must stand on the offending byte when this is called: a
        // fault on the very first byte reads "at byte 1".
        const std::string where
            = m_p == m_end ? "at the end of the text" : "at byte " + std::to_string(m_p - m_begin + 1);
        m_read.error = "syntax error " + where + ": " + why;
        return m_read;
    }
    JsonRead& stopped()
    {
        // The events refused to go on. No error text is set, so the caller must know from its own
        // events why.
        m_read.end = JsonRead::End::Stopped;
        return m_read;
    }
    // fail() and stop() record the end in m_read and return false, so a reading method can pass
    // the result straight up to run().
    bool fail(const std::string& why)
    {
        invalid(why);
        return false;
    }
    bool stop()
    {
        stopped();
        return false;
    }

    // What reading one value leaves: the end of reading, a value read whole,
    // or a container opened that a value must follow (an object's first key read).
    enum class Next { End, Read, Value };

    // Nested containers only push a bit here, so no depth can exhaust the stack.
    Next value()
    {
        // By the time this turns false into End, fail() or stop() has already filled m_read, which
        // run() then returns.
        const auto read = [](bool ok) { return ok ? Next::Read : Next::End; };
        if (m_p == m_end)
            return read(fail("expected a value"));
        switch (*m_p) {
        case '{':
            ++m_p;
            if (!m_events.start_object())
                return read(stop());
            skip_space();
            // An empty object is finished here and never enters m_open, since past this point a
            // key is required. It still gets both its start and its end event.
            if (m_p != m_end && *m_p == '}') {
                ++m_p;
                return read(m_events.end_object() || stop());
            }
            m_open.push_back(false);
            return member_key() ? Next::Value : Next::End;
        case '[':
            ++m_p;
            if (!m_events.start_array())
                return read(stop());
            skip_space();
            if (m_p != m_end && *m_p == ']') {
                ++m_p;
                return read(m_events.end_array() || stop());
            }
            m_open.push_back(true);
            return Next::Value;
        case '"':
            // The events receive m_text itself and may move its contents out; string() clears it
            // before the next use.
            return read(string() && (m_events.string(m_text) || stop()));
        case 't':
            return read(literal("true") && (m_events.boolean(true) || stop()));
        case 'f':
            return read(literal("false") && (m_events.boolean(false) || stop()));
        case 'n':
            return read(literal("null") && (m_events.null() || stop()));
        // Anything else is tried as a number, which itself answers "expected a value" when neither
        // a minus nor a digit is there.
        default:
            return read(number());
        }
    }

    // A member's key and its colon.
    bool member_key()
    {
        skip_space();
        if (m_p == m_end || *m_p != '"')
            return fail("expected a key");
        if (!string())
            return false;
        // The key is announced before its colon is checked, so the events can hear a key that no
        // value follows.
        if (!m_events.key(m_text))
            return stop();
        skip_space();
        if (m_p == m_end || *m_p != ':')
            return fail("expected ':'");
        ++m_p;
        return true;
    }

    // m_p moves only on a match, so a misspelt word is reported at its first letter. What follows
    // the word is not looked at here: in "truex" the "x" is refused by run().
    bool literal(std::string_view word)
    {
        if (static_cast<std::size_t>(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word)
            return fail("expected a value");
        m_p += word.size();
        return true;
    }

    // First walks over the number by JSON's grammar, then converts exactly the characters between
    // start and m_p. The conversions thus never see a form that JSON does not allow.
    bool number()
    {
        const char* const start = m_p;
        const auto digits = [this] {
            const char* first = m_p;
            while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
            return m_p != first;
        };
        const bool negative = m_p != m_end && *m_p == '-';
        if (negative)
            ++m_p;
        if (m_p == m_end || *m_p < '0' || *m_p > '9')
            return fail(negative ? "expected a digit" : "expected a value");
        // A leading zero stands alone: from "01" only the 0 is taken, and run() then refuses the
        // 1.
        if (*m_p == '0')
            ++m_p;
        else
            digits();
        // A fraction or an exponent makes the number a float even if its value is whole, as with
        // 1e2 or 3.0.
        bool whole = true;
        if (m_p != m_end && *m_p == '.') {
            ++m_p;
            whole = false;
            if (!digits())
                return fail("expected a digit");
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            whole = false;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (!digits())
                return fail("expected a digit");
        }
        if (whole) {
            // Too large for 64 bits: read as a fraction would be.
            if (negative) {
                // Only a number with a minus sign is reported as signed; 5 goes out as unsigned,
                // and -0 as the signed integer 0.
                std::int64_t value = 0;
                if (std::from_chars(start, m_p, value).ec == std::errc{})
                    return m_events.number_integer(value) || stop();
            } else {
                std::uint64_t value = 0;
                // When the digits do not fit, from_chars reports an error and the code falls
                // through to the float below, as 18446744073709551616 does.
                if (std::from_chars(start, m_p, value).ec == std::errc{})
                    return m_events.number_unsigned(value) || stop();
            }
        }
        const double value = read_float(std::string_view(start, static_cast<std::size_t>(m_p - start)));
        if (!std::isfinite(value)) {
            // The cursor goes back so that the error names the first byte of the number, not the
            // byte after it.
            m_p = start;
            return fail("number out of range");
        }
        return m_events.number_float(value) || stop();
    }

    // Reads four hex digits as a value from 0 to 0xFFFF, "00e9" giving 0xE9. Returns -1 when fewer
    // than four bytes are left or one is no hex digit; in the latter case m_p is already past that
    // byte.
    int hex4()
    {
        if (m_end - m_p < 4)
            return -1;
        int code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hex_digit_value(*m_p++);
            if (digit < 0)
                return -1;
            code = code << 4 | digit;
        }
        return code;
    }

    // A string from its opening quote into m_text.
    bool string()
    {
        m_text.clear();
        ++m_p;
        for (;;) {
            const char* run = m_p;
            // Plain ASCII is passed over in one run and copied with a single append. The run ends
            // at a quote, a backslash, a control character or a byte of 0x80 and above, each
            // handled below.
            while (m_p != m_end && *m_p != '"' && *m_p != '\\' && static_cast<unsigned char>(*m_p) >= 0x20
                   && static_cast<unsigned char>(*m_p) < 0x80)
                ++m_p;
            m_text.append(run, m_p);
            if (m_p == m_end)
                return fail("a string is not closed");
            const auto byte = static_cast<unsigned char>(*m_p);
            if (byte == '"') {
                ++m_p;
                return true;
            }
            if (byte < 0x20)
                return fail("a control character in a string must be escaped");
            if (byte >= 0x80) {
                const auto* p = reinterpret_cast<const unsigned char*>(m_p);
                // A length of 0 means a broken or cut-off sequence. Reading refuses such text,
                // whereas append_string() replaces it when writing.
                const std::size_t length = utf8_length(p, reinterpret_cast<const unsigned char*>(m_end));
                if (length == 0)
                    return fail("a string is not valid UTF-8");
                m_text.append(m_p, length);
                m_p += length;
                continue;
            }
            // An escape.
            ++m_p;
            if (m_p == m_end)
                return fail("a string is not closed");
            const char kind = *m_p++;
            switch (kind) {
            case '"':
            case '\\':
            case '/':
                m_text += kind;
                break;
            case 'b':
                m_text += '\b';
                break;
            case 'f':
                m_text += '\f';
                break;
            case 'n':
                m_text += '\n';
                break;
            case 'r':
                m_text += '\r';
                break;
            case 't':
                m_text += '\t';
                break;
            case 'u': {
                const int code = hex4();
                if (code < 0)
                    return fail("\\u must be followed by four hex digits");
                // Surrogates are only valid as a high and low pair, so a low one met first can
                // have no partner.
                if (code >= 0xDC00 && code <= 0xDFFF)
                    return fail("a low surrogate must follow a high one");
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                        return fail("a high surrogate must be followed by a low one");
                    m_p += 2;
                    const int low = hex4();
                    // This also catches the -1 that hex4() returns for bad digits, since it is
                    // below 0xDC00.
                    if (low < 0xDC00 || low > 0xDFFF)
                        return fail("a high surrogate must be followed by a low one");
                    // Each half carries ten bits. For D83D DE00 that is 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600.
                    utf8_append(m_text,
                                0x10000 + ((static_cast<std::uint32_t>(code) - 0xD800) << 10)
                                    + (static_cast<std::uint32_t>(low) - 0xDC00));
                } else {
                    utf8_append(m_text, static_cast<std::uint32_t>(code));
                }
                break;
            }
            default:
                // Steps back onto the character after the backslash, so that the error points at
                // it.
                --m_p;
                return fail("not an escape");
            }
        }
    }

    // Never moves; it serves only to work out the byte position in an error.
    const char* m_begin;
    const char* m_p;
    const char* m_end;
    JsonEvents& m_events;
    std::vector<bool> m_open;  // the containers around the next value: true for an array
    std::string m_text;        // the last string or key read
    JsonRead m_read;
};

// Writes the text as a quoted JSON string. Valid UTF-8 is copied unescaped, and broken bytes are
// replaced, so the output is valid even if the text was not.
void append_string(std::string& out, const std::string& text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p != end) {
        const unsigned char byte = *p;
        if (byte >= 0x80) {
            if (const std::size_t length = utf8_length(p, end)) {
                out.append(reinterpret_cast<const char*>(p), length);
                p += length;
            } else {
                // These three bytes are U+FFFD, the replacement character. utf8_prefix() returns
                // at least 1, so the loop always moves on.
                out += "\xEF\xBF\xBD";
                p += utf8_prefix(p, end);
            }
            continue;
        }
        ++p;
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0xF];
            } else {
                out += static_cast<char>(byte);
            }
        }
    }
    out += '"';
}

}

// Events go out while reading, before the rest of the text is known to be valid, so a handler may
// have received part of a document when the result says Invalid.
JsonRead read_json(std::string_view text, JsonEvents& events)
{
    return Reader(text, events).run();
}

// Builds the value a text holds, container by container.
class JsonBuilder final : public JsonEvents {
public:
    // The finished value, or whatever part was built when reading ended early.
    Json root;
    bool too_deep = false;

    bool null() override { return put(Json()) != nullptr; }
    bool boolean(bool value) override { return put(Json(value)) != nullptr; }
    bool number_integer(std::int64_t value) override { return put(Json(value)) != nullptr; }
    bool number_unsigned(std::uint64_t value) override { return put(Json(value)) != nullptr; }
    bool number_float(double value) override { return put(Json(value)) != nullptr; }
    bool string(std::string& value) override { return put(Json(std::move(value))) != nullptr; }
    bool start_object() override { return open(Json::object()); }
    bool key(std::string& name) override
    {
        // Held until put() places the member's value. A nested object is placed before its own
        // keys arrive, so one name is enough for every level.
        m_key = std::move(name);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array() override { return open(Json::array()); }
    bool end_array() override { return close(); }

private:
    // Stores the value as the root, as the next array element or under m_key, and returns where it
    // now lives. The address is never null, which is why the scalar events never stop the reading.
    Json* put(Json value)
    {
        if (m_open.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& container = *m_open.back();
        if (container.is_array()) {
            // Growing the vector may move its elements, yet the pointers in m_open stay good: a
            // container only receives a value while it is the innermost open one, so none of its
            // own elements is open.
            container.m_array.push_back(std::move(value));
            return &container.m_array.back();
        }
        // A repeated key finds the existing member, and the later value replaces the earlier.
        Json& member = container[m_key];
        member = std::move(value);
        return &member;
    }
    bool open(Json container)
    {
        // Checked before the container is added, so exactly Json::deepest levels are accepted and
        // one more is refused.
        if (static_cast<int>(m_open.size()) >= Json::deepest) {
            too_deep = true;
            return false;
        }
        m_open.push_back(put(std::move(container)));
        return true;
    }
    bool close()
    {
        m_open.pop_back();
        return true;
    }

    // The path from the root to the innermost open container. The pointers do not own anything;
    // the values belong to root.
    std::vector<Json*> m_open;
    std::string m_key;
};

Json::Json(const char* text) : Json(std::string(text))
{}
Json::Json(std::string_view text) : Json(std::string(text))
{}
Json::Json(std::string text) : m_type(Type::String), m_string(std::move(text))
{}

// Guesses the kind from the shape: if each element is a two-element array that starts with a
// string, the list is an object, otherwise an array. So {{"a", 1}, {"b", 2}} is an object and
// {"a", 1} an array. An empty list passes the test too and gives an object.
Json::Json(std::initializer_list<Json> values)
{
    const bool object = std::all_of(values.begin(), values.end(), [](const Json& value) {
        return value.is_array() && value.m_array.size() == 2 && value.m_array[0].is_string();
    });
    if (object) {
        m_type = Type::Object;
        for (const Json& pair : values)
            (*this)[pair.m_array[0].m_string] = pair.m_array[1];
    } else {
        m_type = Type::Array;
        m_array.assign(values.begin(), values.end());
    }
}

// Always an array, even for elements that look like key and value pairs, which the constructor
// from a list would turn into an object.
Json Json::array(std::initializer_list<Json> values)
{
    Json json;
    json.m_type = Type::Array;
    json.m_array.assign(values.begin(), values.end());
    return json;
}

Json Json::object()
{
    Json json;
    json.m_type = Type::Object;
    return json;
}

Json Json::parse(std::string_view text)
{
    JsonBuilder builder;
    const JsonRead read = read_json(text, builder);
    // Tested first because a refusal for depth ends as Stopped, which carries no error text of its
    // own.
    if (builder.too_deep)
        throw exception("nested deeper than " + std::to_string(deepest) + " levels");
    if (read.end != JsonRead::End::Done)
        throw exception(read.error);
    return std::move(builder.root);
}

// The default covers the three number kinds, so messages do not tell them apart.
std::string Json::type_name() const
{
    switch (m_type) {
    case Type::Null:
        return "null";
    case Type::Boolean:
        return "boolean";
    case Type::String:
        return "string";
    case Type::Array:
        return "array";
    case Type::Object:
        return "object";
    default:
        return "number";
    }
}

// Finds or creates the member. A null turns into an object, and a missing key is added with a null
// value, so merely looking up a key can change the value; find() and at() do not. A later
// insertion may move the members and invalidate the returned reference.
Json& Json::operator[](std::string_view key)
{
    if (is_null())
        m_type = Type::Object;
    if (!is_object())
        throw exception("cannot use a key with a " + type_name());
    // Files are written in key order, so a member read usually goes last.
    if (m_object.empty() || m_object.back().first < key) {
        m_object.emplace_back(std::string(key), Json());
        return m_object.back().second;
    }
    // Finds the first member not below the key. Inserting there keeps m_object sorted and free of
    // duplicates, which the binary search in find() depends on.
    const auto at = std::lower_bound(m_object.begin(), m_object.end(), key,
                                     [](const Member& member, std::string_view name) { return member.first < name; });
    if (at != m_object.end() && at->first == key)
        return at->second;
    return m_object.emplace(at, std::string(key), Json())->second;
}

// Returns nullptr both for a missing key and for a value that is not an object, so it can be asked
// of any kind without throwing.
const Json* Json::find(std::string_view key) const
{
    if (!is_object())
        return nullptr;
    const auto at = std::lower_bound(m_object.begin(), m_object.end(), key,
                                     [](const Member& member, std::string_view name) { return member.first < name; });
    return at != m_object.end() && at->first == key ? &at->second : nullptr;
}

const Json& Json::at(std::string_view key) const
{
    if (!is_object())
        throw exception("cannot use a key with a " + type_name());
    if (const Json* member = find(key))
        return *member;
    throw exception("key \"" + std::string(key) + "\" not found");
}

const Json& Json::at(std::size_t index) const
{
    if (!is_array())
        throw exception("cannot use an index with a " + type_name());
    if (index >= m_array.size())
        throw exception("index " + std::to_string(index) + " is out of range");
    return m_array[index];
}

// Null counts as empty, and any other value that is no container as one element; for a string this
// is 1, not its length.
std::size_t Json::size() const
{
    switch (m_type) {
    case Type::Null:
        return 0;
    case Type::Array:
        return m_array.size();
    case Type::Object:
        return m_object.size();
    default:
        return 1;
    }
}

// A null becomes an array on the first append. Taking the value by copy lets an element of this
// same array be appended, even if the vector moves while it grows.
void Json::push_back(Json value)
{
    if (is_null())
        m_type = Type::Array;
    if (!is_array())
        throw exception("cannot append to a " + type_name());
    m_array.push_back(std::move(value));
}

// A null is walked as an empty array, since its m_array holds nothing; other kinds throw, and
// end() throws likewise by calling this.
const Json* Json::begin() const
{
    if (!is_array() && !is_null())
        throw exception("expected an array, not a " + type_name());
    return m_array.data();
}

const Json* Json::end() const
{
    return begin() + m_array.size();
}

// The members come in key order, not in the order they were added.
const std::vector<Json::Member>& Json::members() const
{
    if (!is_object())
        throw exception("expected an object, not a " + type_name());
    return m_object;
}

// Each read() throws on a wrong kind before it assigns, so out keeps its old value. Nothing is
// converted to a boolean: 0 and 1 are refused.
void Json::read(const Json& json, bool& out)
{
    if (!json.is_boolean())
        throw exception("expected a boolean, not a " + json.type_name());
    out = json.m_boolean;
}

void Json::read(const Json& json, std::string& out)
{
    if (!json.is_string())
        throw exception("expected a string, not a " + json.type_name());
    out = json.m_string;
}

void Json::read(const Json& json, double& out)
{
    switch (json.m_type) {
    case Type::Integer:
        // Integers beyond 2^53 may be rounded here: 9007199254740993 becomes 9007199254740992.
        out = static_cast<double>(json.m_integer);
        return;
    case Type::Unsigned:
        out = static_cast<double>(json.m_unsigned);
        return;
    case Type::Float:
        out = json.m_float;
        return;
    default:
        throw exception("expected a number, not a " + json.type_name());
    }
}

void Json::read(const Json& json, float& out)
{
    double value = 0;
    read(json, value);
    out = static_cast<float>(value);
}

std::int64_t Json::whole(const Json& json, std::int64_t lowest, std::uint64_t highest)
{
    const auto out_of_range = [&] { return exception("number " + json.dump() + " is out of range"); };
    switch (json.m_type) {
    case Type::Integer:
        if (json.m_integer < lowest)
            throw out_of_range();
        return json.m_integer;
    case Type::Unsigned:
        // The second test is needed because highest can exceed what the signed result holds;
        // without it the cast could turn a large number negative.
        if (json.m_unsigned > highest || json.m_unsigned > static_cast<std::uint64_t>(INT64_MAX))
            throw out_of_range();
        return static_cast<std::int64_t>(json.m_unsigned);
    case Type::Float: {
        // A whole part that fits, as a reader of a number with a fraction would take it.
        const double whole = std::trunc(json.m_float);
        // The fraction is dropped before the test, so 2.9 gives 2, and -0.5 passes a lowest of 0.
        // The negated form also refuses NaN. The separate test against 2^63 is needed because
        // INT64_MAX as a double rounds up to exactly that, which would pass as a highest yet not
        // fit the result.
        if (!(whole >= static_cast<double>(lowest) && whole <= static_cast<double>(highest))
            || whole >= 9223372036854775808.0)
            throw out_of_range();
        return static_cast<std::int64_t>(whole);
    }
    default:
        throw exception("expected a number, not a " + json.type_name());
    }
}

std::string Json::dump() const
{
    std::string out;
    dump(out);
    return out;
}

// Appends to one shared string through all levels, without any white space. Members are written in
// key order, so the text does not depend on the order in which they were added.
void Json::dump(std::string& out) const
{
    switch (m_type) {
    case Type::Null:
        out += "null";
        return;
    case Type::Boolean:
        out += m_boolean ? "true" : "false";
        return;
    case Type::Integer:
        out += std::to_string(m_integer);
        return;
    case Type::Unsigned:
        out += std::to_string(m_unsigned);
        return;
    case Type::Float:
        append_float(out, m_float);
        return;
    case Type::String:
        append_string(out, m_string);
        return;
    case Type::Array: {
        out += '[';
        bool first = true;
        for (const Json& element : m_array) {
            if (!first)
                out += ',';
            first = false;
            element.dump(out);
        }
        out += ']';
        return;
    }
    case Type::Object: {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : m_object) {
            if (!first)
                out += ',';
            first = false;
            // Keys go through the same escaping as string values.
            append_string(out, key);
            out += ':';
            value.dump(out);
        }
        out += '}';
        return;
    }
    }
}

// Compares the stored kind before the value, so a signed 1, an unsigned 1 and a float 1.0 are all
// different. Arrays and objects compare element by element, coming back here for each nested
// value.
bool operator==(const Json& a, const Json& b)
{
    if (a.m_type != b.m_type)
        return false;
    switch (a.m_type) {
    case Json::Type::Null:
        return true;
    case Json::Type::Boolean:
        return a.m_boolean == b.m_boolean;
    case Json::Type::Integer:
        return a.m_integer == b.m_integer;
    case Json::Type::Unsigned:
        return a.m_unsigned == b.m_unsigned;
    case Json::Type::Float:
        return a.m_float == b.m_float;
    case Json::Type::String:
        return a.m_string == b.m_string;
    case Json::Type::Array:
        return a.m_array == b.m_array;
    case Json::Type::Object:
        // Both lists are sorted by key, so objects filled in a different order still compare
        // equal.
        return a.m_object == b.m_object;
    }
    return false;
}

}
