// The table's own small files: one way to read and write them for every part that keeps one.
#include "party/kept_file.hpp"

#include "platform/failure.hpp"
#include "platform/storage.hpp"

namespace wordmole {

std::string kept_path(const platform::Storage& storage, const char* name)
{
    return storage.data_path() + "//" + name;
}

std::optional<platform::Json> read_kept(platform::Storage& storage, const std::string& path, std::string& written)
{
    try {
        if (!storage.exists(path))
            return std::nullopt;
        written = storage.read_text(path);
        return platform::Json::parse(written);
    } catch (const platform::Failure&) {
    } catch (const platform::Json::exception&) {
    }
    return std::nullopt;
}

void write_kept(platform::Storage& storage, const std::string& path, const platform::Json& kept, std::string& written)
{
    // A name typed with a broken character is kept with a replacement, not lost.
    const std::string text = kept.dump() + "\n";
    if (text == written)
        return;
    try {
        storage.write_text(path, text);
        written = text;
    } catch (const platform::Failure&) {
    }
}

}
