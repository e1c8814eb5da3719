// Files in the application's persistent data directory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Whole-file access. Every failure throws Failure.
class Storage {
public:
    virtual ~Storage() = default;

    // The persistent data directory's path, as text.
    virtual std::string data_path() const = 0;
    virtual bool exists(const std::string& path) = 0;
    // The whole file; throws Failure when it is missing or unreadable.
    virtual std::string read_text(const std::string& path) = 0;
    // Replaces the whole file, or creates it. Atomic: after a crash at any
    // moment the file holds either its old or its new content, never a mix.
    virtual void write_text(const std::string& path, std::string_view text) = 0;
};

// A real directory on disk. Writes go to a temporary file in the same
// directory (".<name>.XXXXXX"), which is flushed to disk, renamed over the
// target, and the directory is flushed too, so the new content survives a
// power cut.
class DiskStorage : public Storage {
public:
    // The most a file of the game may hold (the save file is under 20 KB):
    // anything larger is refused rather than read into memory.
    static constexpr std::size_t max_file_bytes = 1024 * 1024;

    // Creates the directory when it is missing, and removes the temporary
    // files of writes that a crash cut short (".<name>.json.XXXXXX", also
    // beside the target of a ".json" link in it); throws Failure if the
    // directory cannot be created.
    explicit DiskStorage(std::filesystem::path directory);

    std::string data_path() const override { return m_directory.string(); }
    bool exists(const std::string& path) override;
    // The whole file; throws Failure when it is missing or unreadable, is not
    // a regular file (a FIFO, a device, a directory) or holds more than
    // max_file_bytes. Never waits for a writer and never reads more than that.
    std::string read_text(const std::string& path) override;
    // Durable and atomic: a temporary file beside the file, flushed and renamed
    // over it. Through a symbolic link the link's target is replaced, from
    // beside it, and the link stays; a target that is no regular file throws.
    void write_text(const std::string& path, std::string_view text) override;

protected:
    // The steps of one durable write, apart so a test can fail one of them.
    virtual void write_all(int descriptor, std::string_view text, const std::string& path);

private:
    std::filesystem::path m_directory;
};

// The native persistent data directory: $WORDMOLE_DATA_DIR, else
// $XDG_DATA_HOME/wordmole, else ~/.local/share/wordmole.
std::filesystem::path default_data_directory();

}
