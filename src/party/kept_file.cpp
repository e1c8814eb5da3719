// The table's own small files: one way to read and write them for every part that keeps one.
#include "party/kept_file.hpp"

#include "platform/failure.hpp"
#include "platform/storage.hpp"

namespace wordmole {

std::string KeptFile::path(const platform::Storage& storage) const
{
    return storage.data_path() + "//" + m_name;
}

std::optional<platform::Json> KeptFile::read(platform::Storage& storage)
{
    try {
        const std::string file = path(storage);
        if (!storage.exists(file))
            return std::nullopt;
        m_written = storage.read_text(file);
        return platform::Json::parse(m_written);
    } catch (const platform::Failure&) {
    } catch (const platform::Json::exception&) {
    }
    return std::nullopt;
}

void KeptFile::write(platform::Storage& storage, const platform::Json& kept)
{
    // A name typed with a broken character is kept with a replacement, not lost.
    const std::string text = kept.dump() + "\n";
    if (text == m_written)
        return;
    try {
        storage.write_text(path(storage), text);
        m_written = text;
    } catch (const platform::Failure&) {
    }
}

bool KeptSwitch::read(platform::Storage& storage)
{
    const auto kept = m_file.read(storage);
    const platform::Json* on = kept ? kept->find("on") : nullptr;
    return on && on->is_boolean() ? on->get<bool>() : m_fallback;
}

void KeptSwitch::write(platform::Storage& storage, bool on)
{
    m_file.write(storage, platform::Json{{"on", on}});
}

}
