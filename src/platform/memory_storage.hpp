// A data directory held in memory: the build's pre-render of a first visit,
// and tests, fuzzing and benchmarks that need no disk.
#pragma once

#include "platform/failure.hpp"
#include "platform/storage.hpp"

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Whole-file access to a map of paths to texts. A write replaces the whole
// text at once, so it is as atomic as the disk's.
class MemoryStorage final : public Storage {
public:
    explicit MemoryStorage(std::string data_path = "memory") : m_data_path(std::move(data_path)) {}

    std::string data_path() const override { return m_data_path; }
    bool exists(const std::string& path) override { return m_files.count(path) != 0; }
    std::string read_text(const std::string& path) override
    {
        const auto found = m_files.find(path);
        if (found == m_files.end())
            throw Failure("cannot open \"" + path + "\": no such file");
        return found->second;
    }
    void write_text(const std::string& path, std::string_view text) override { m_files[path] = std::string(text); }

    // The text at `path`, or nothing when there is no such file.
    const std::string* file(const std::string& path) const
    {
        const auto found = m_files.find(path);
        return found == m_files.end() ? nullptr : &found->second;
    }

private:
    std::string m_data_path;
    std::map<std::string, std::string, std::less<>> m_files;
};

}
