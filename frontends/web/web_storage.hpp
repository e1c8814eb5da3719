// The persistent data directory of the web build: one localStorage key per file path.
#pragma once

#include "platform/storage.hpp"

#include <string>
#include <string_view>

namespace wordmole::web {

// A file's key is its whole path ("/wordmole//Data.json" for the save file),
// its value the file's text. localStorage writes are synchronous and replace a
// key's value whole, so a write is atomic and done when write_text returns.
class WebStorage final : public platform::Storage {
public:
    explicit WebStorage(std::string directory) : m_directory(std::move(directory)) {}

    std::string data_path() const override { return m_directory; }
    bool exists(const std::string& path) override;
    std::string read_text(const std::string& path) override;
    // Throws Failure when the browser refuses (storage full or switched off).
    void write_text(const std::string& path, std::string_view text) override;

private:
    std::string m_directory;
};

}
