// The save file's path and whole-file reads and writes.
#include "save/save_file.hpp"

#include "platform/storage.hpp"
#include "save/data_codec.hpp"

namespace wordmole {

std::string save_file_path(const platform::Storage& storage)
{
    return storage.data_path() + "//Data.json";
}

Data read_save_file(platform::Storage& storage)
{
    return decode_data(storage.read_text(save_file_path(storage)));
}

void write_save_file(platform::Storage& storage, const Data& data)
{
    // Encoded in full before the write, so a text that is not valid UTF-8 throws while the old
    // file still stands.
    std::string text = encode_data(data);
    // CanonicalReader accepts one line feed here; a second would send every read to the slower
    // general parser.
    text.push_back('\n');
    storage.write_text(save_file_path(storage), text);
}

}
