// Fuzzes the save file's reader: any bytes give a record or a clean Failure, and what it accepts survives a save.
#include "platform/failure.hpp"
#include "save/data_codec.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    wordmole::Data record;
    try {
        record = wordmole::decode_data(text);
    } catch (const platform::Failure&) {
        return 0;  // refused cleanly; any other exception escapes and counts as a finding
    }
    // A record the reader accepted is what a save writes back: the writer must
    // either refuse it before writing or write text that reads back the same.
    std::string written;
    try {
        written = wordmole::encode_data(record);
    } catch (const platform::Failure&) {
        return 0;
    }
    if (written.find('\n') != std::string::npos)
        fail("the written record holds a line break");
    const wordmole::Data again = wordmole::decode_data(written);
    if (!(again == record))
        fail("the written record does not read back as the same record");
    if (wordmole::encode_data(again) != written)
        fail("writing the record twice gives two different texts");
    return 0;
}
