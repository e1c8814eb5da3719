// Fuzzes the game's own JSON against nlohmann's: any bytes are accepted or
// refused alike and read as the same value; what is read is written as
// nlohmann writes it (a number with a fraction: so that it reads back as the
// same number); and any bytes, as a string, are written with the same
// replacements for broken characters.
#include "support/json_oracle.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using platform::Json;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The same value, a number with a fraction read back from our text as the same number.
bool alike(const Json& read, const Json& original)
{
    if (original.type() == Json::Type::Float && read.is_number()) {
        const double value = original.get<double>();
        return json_oracle::reads_back(read.dump(), value) || read.get<double>() == value;
    }
    if (read.type() != original.type())
        return false;
    if (read.is_array()) {
        if (read.size() != original.size())
            return false;
        for (std::size_t i = 0; i < read.size(); ++i)
            if (!alike(read.at(i), original.at(i)))
                return false;
        return true;
    }
    if (read.is_object()) {
        if (read.size() != original.size())
            return false;
        for (const auto& [key, value] : original.members()) {
            const Json* member = read.find(key);
            if (!member || !alike(*member, value))
                return false;
        }
        return true;
    }
    return read == original;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    if (Json(text).dump() != json_oracle::dump(nlohmann::json(text)))
        fail("a string is written differently");

    std::optional<Json> read;
    try {
        read = Json::parse(text);
    } catch (const Json::exception&) {
        // Refused cleanly; any other exception escapes and counts as a finding.
    }
    // The reference takes a NUL byte for the end of the text; in JSON it can only be an error.
    if (text.find('\0') != std::string::npos) {
        if (read)
            fail("a text with a NUL byte is accepted");
        return 0;
    }
    const std::optional<nlohmann::json> reference = json_oracle::parse(text);
    if (!json_oracle::nests_at_most(text, Json::deepest)) {
        if (read)
            fail("a text nested deeper than the limit is accepted");
        return 0;
    }
    if (read.has_value() != reference.has_value())
        fail(read ? "our reader accepts a text the reference refuses"
                  : "our reader refuses a text the reference accepts");
    if (!read)
        return 0;
    if (!(*read == json_oracle::convert(*reference)))
        fail("the two readers read different values");

    const std::string written = read->dump();
    if (!json_oracle::has_float(*reference)) {
        if (written != json_oracle::dump(*reference))
            fail("the value is written differently");
        return 0;
    }
    if (!alike(Json::parse(written), *read))
        fail("what is written does not read back as the same value");
    return 0;
}
