// A JSON value and reader of our own: the table's small files, the kept round and the page's frames,
// without a general JSON library in the browser's download.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// What a reader is told, value by value, in the order of the text. Each
// returns false to stop reading there.
class JsonEvents {
public:
    virtual ~JsonEvents() = default;
    virtual bool null() = 0;
    virtual bool boolean(bool value) = 0;
    virtual bool number_integer(std::int64_t value) = 0;    // a negative whole number
    virtual bool number_unsigned(std::uint64_t value) = 0;  // a whole number of 0 or more
    virtual bool number_float(double value) = 0;            // a fraction, an exponent, or too large a whole
    virtual bool string(std::string& value) = 0;
    virtual bool start_object() = 0;
    virtual bool key(std::string& name) = 0;
    virtual bool end_object() = 0;
    virtual bool start_array() = 0;
    virtual bool end_array() = 0;
};

// How a read ended.
struct JsonRead {
    enum class End { Done, Stopped, Invalid };
    End end = End::Done;
    std::string error;  // when Invalid: where and why, e.g. "syntax error at byte 7: expected ':'"
};

// Reads `text` as one JSON value (RFC 8259; a UTF-8 byte-order mark before it
// is skipped, white space around it allowed, strings must be valid UTF-8).
// Nesting costs one bit per level, never stack.
JsonRead read_json(std::string_view text, JsonEvents& events);

class Json {
public:
    enum class Type : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
    using Member = std::pair<std::string, Json>;

    // Thrown by parse(), at(), get() and the other checked accesses.
    class exception : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Nesting deeper than this is refused by parse(), so no value is ever
    // deeper than the stack can take apart.
    static constexpr int deepest = 256;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool value) : m_type(Type::Boolean), m_boolean(value) {}
    template<std::integral T>
    requires(!std::same_as<T, bool>) Json(T value)
    {
        // Negative whole numbers are Integer, all others Unsigned, as the reader makes them.
        if constexpr (std::is_signed_v<T>) {
            if (value < 0) {
                m_type = Type::Integer;
                m_integer = value;
                return;
            }
        }
        m_type = Type::Unsigned;
        m_unsigned = static_cast<std::uint64_t>(value);
    }
    Json(double value) : m_type(Type::Float), m_float(value) {}
    Json(float value) : Json(static_cast<double>(value)) {}
    // Out of line: a part builds its kept values from many short texts.
    Json(const char* text);
    Json(std::string_view text);
    Json(std::string text);
    template<class T>
    Json(const std::vector<T>& values) : m_type(Type::Array)
    {
        m_array.reserve(values.size());
        for (const T& value : values)
            m_array.emplace_back(value);
    }
    template<class T, std::size_t N>
    Json(const std::array<T, N>& values) : m_type(Type::Array)
                                         , m_array(values.begin(), values.end())
    {}
    template<class A, class B>
    Json(const std::pair<A, B>& pair) : m_type(Type::Array)
                                      , m_array{Json(pair.first), Json(pair.second)}
    {}
    // A list of [key, value] pairs with string keys is an object, anything
    // else an array: {{"a", 1}, {"b", 2}} is {"a":1,"b":2}, {1, 2} is [1,2].
    Json(std::initializer_list<Json> values);

    static Json array(std::initializer_list<Json> values = {});
    static Json object();
    // The value `text` holds; throws exception when it is not one JSON value.
    static Json parse(std::string_view text);

    Type type() const { return m_type; }
    bool is_null() const { return m_type == Type::Null; }
    bool is_boolean() const { return m_type == Type::Boolean; }
    bool is_number() const { return m_type == Type::Integer || m_type == Type::Unsigned || m_type == Type::Float; }
    bool is_number_integer() const { return m_type == Type::Integer || m_type == Type::Unsigned; }
    bool is_string() const { return m_type == Type::String; }
    bool is_array() const { return m_type == Type::Array; }
    bool is_object() const { return m_type == Type::Object; }

    // An object's member, added as null when missing; a null value becomes an object first.
    Json& operator[](std::string_view key);
    // An object's member, an array's element: throws exception when there is none.
    const Json& at(std::string_view key) const;
    const Json& at(std::size_t index) const;
    // An object's member, or nullptr (also when this is no object).
    const Json* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // The member as T, or `fallback` when this object has no such key.
    template<class T>
    T value(std::string_view key, T fallback) const
    {
        if (!is_object())
            throw exception("cannot look up \"" + std::string(key) + "\" in a " + type_name());
        const Json* member = find(key);
        return member ? member->get<T>() : fallback;
    }

    // The value as T: bool, an integer type, float or double, std::string, or
    // a vector, array or pair of those. Throws exception when it is of
    // another type, or a number T cannot hold.
    template<class T>
    T get() const
    {
        T out{};
        read(*this, out);
        return out;
    }

    // Elements of an array, members of an object (in key order); 0 for null, 1 for anything else.
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    // Appends to an array; a null value becomes an array first.
    void push_back(Json value);
    // An array's elements; throws exception for anything but an array or null.
    const Json* begin() const;
    const Json* end() const;
    // An object's members, in key order.
    const std::vector<Member>& members() const;

    // Compact JSON: keys in byte order, no white space, non-ASCII as it is,
    // and each broken UTF-8 sequence in a string as U+FFFD.
    std::string dump() const;
    void dump(std::string& out) const;

    friend bool operator==(const Json& a, const Json& b);

    std::string type_name() const;

private:
    static void read(const Json& json, bool& out);
    static void read(const Json& json, std::string& out);
    static void read(const Json& json, double& out);
    static void read(const Json& json, float& out);
    static std::int64_t whole(const Json& json, std::int64_t lowest, std::uint64_t highest);
    template<std::integral T>
    requires(!std::same_as<T, bool>) static void read(const Json& json, T& out)
    {
        out = static_cast<T>(whole(json, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                                   static_cast<std::uint64_t>(std::numeric_limits<T>::max())));
    }
    template<class T>
    static void read(const Json& json, std::vector<T>& out)
    {
        out.clear();
        for (const Json& element : json)
            out.push_back(element.get<T>());
    }
    template<class T, std::size_t N>
    static void read(const Json& json, std::array<T, N>& out)
    {
        if (!json.is_array() || json.size() != N)
            throw exception("expected an array of " + std::to_string(N) + ", not a " + json.type_name());
        for (std::size_t i = 0; i < N; ++i)
            out[i] = json.m_array[i].get<T>();
    }
    template<class A, class B>
    static void read(const Json& json, std::pair<A, B>& out)
    {
        if (!json.is_array() || json.size() != 2)
            throw exception("expected a pair, not a " + json.type_name());
        out = {json.m_array[0].get<A>(), json.m_array[1].get<B>()};
    }

    friend class JsonBuilder;

    Type m_type = Type::Null;
    union {
        bool m_boolean;
        std::int64_t m_integer;
        std::uint64_t m_unsigned;
        double m_float = 0;
    };
    std::string m_string;
    std::vector<Json> m_array;
    std::vector<Member> m_object;  // sorted by key, each key once
};

}
