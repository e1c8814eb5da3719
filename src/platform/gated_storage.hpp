// Files that another holder may own for a while: reads pass through, writes are dropped while the gate is shut.
#pragma once

#include "platform/storage.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Wraps the real data directory. While shut, a write changes nothing and is
// no failure: the files belong to someone else (another tab of the same
// browser), and what this holder would write is not the newest state.
class GatedStorage final : public Storage {
public:
    explicit GatedStorage(Storage& files) : m_files(files) {}

    void set_open(bool open) { m_open = open; }
    bool open() const { return m_open; }

    std::string data_path() const override { return m_files.data_path(); }
    std::optional<std::string> folder() const override { return m_files.folder(); }
    bool exists(const std::string& path) override { return m_files.exists(path); }
    std::string read_text(const std::string& path) override { return m_files.read_text(path); }
    void write_text(const std::string& path, std::string_view text) override
    {
        if (m_open)
            m_files.write_text(path, text);
    }

private:
    Storage& m_files;
    bool m_open = true;
};

}
