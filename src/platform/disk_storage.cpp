// Durable, atomic whole-file writes with POSIX calls.
#include "platform/storage.hpp"

#include "platform/failure.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

std::string describe(const std::string& what, const std::string& path)
{
    return what + " \"" + path + "\": " + std::strerror(errno);
}

// Closes a descriptor on every path out of a scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_descriptor; }
    int release() { return std::exchange(m_descriptor, -1); }

private:
    int m_descriptor;
};

// The name write_text gives the temporary file of a .json file: "." + name +
// "." + the six letters or digits mkstemp puts in place of "XXXXXX".
bool is_temporary_name(const std::string& name)
{
    static const std::regex temporary(R"(\..+\.json\.[A-Za-z0-9]{6})");
    return std::regex_match(name, temporary);
}

// The temporary file name of a write to `file`, before mkstemp fills in its last six letters.
std::filesystem::path temporary_pattern(const std::filesystem::path& file)
{
    std::filesystem::path directory = file.parent_path();
    if (directory.empty())
        directory = ".";
    return directory / ("." + file.filename().string() + ".XXXXXX");
}

// True when `name` is what mkstemp made of temporary_pattern(file).
bool is_temporary_of(const std::string& name, const std::filesystem::path& file)
{
    const std::string prefix = "." + file.filename().string() + ".";
    return name.size() == prefix.size() + 6 && name.starts_with(prefix)
        && std::all_of(name.end() - 6, name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Where a write to `path` lands: the file itself, or, when it is a symbolic
// link, the file its chain of links ends at (which may not exist yet). A save
// kept elsewhere through a link stays a link.
std::filesystem::path write_target(const std::string& path)
{
    std::filesystem::path target(path);
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return target;
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error || links == 40) {
            errno = error ? error.value() : ELOOP;
            throw Failure(describe("cannot follow the link", path));
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}
}

DiskStorage::DiskStorage(std::filesystem::path directory) : m_directory(std::move(directory))
{
    std::error_code error;
    std::filesystem::create_directories(m_directory, error);
    if (error || !std::filesystem::is_directory(m_directory))
        throw Failure("cannot create the data directory \"" + m_directory.string() + "\"");

    // A write killed before its rename leaves its temporary file; the target
    // still holds its old content, so the leftover is only litter. A file that
    // cannot be removed stays: it harms nothing.
    std::vector<std::filesystem::path> link_targets;
    for (std::filesystem::directory_iterator file(m_directory, error), end; !error && file != end;
         file.increment(error)) {
        std::error_code ignored;
        const std::string name = file->path().filename().string();
        if (file->is_symlink(ignored)) {
            // A file of the game kept elsewhere: its writes leave their leftovers beside its target.
            if (name.ends_with(".json")) {
                try {
                    link_targets.push_back(write_target(file->path().string()));
                } catch (const Failure&) {
                }
            }
            continue;
        }
        if (is_temporary_name(name) && file->is_regular_file(ignored))
            std::filesystem::remove(file->path(), ignored);
    }
    for (const auto& target : link_targets) {
        std::error_code ignored;
        const auto folder = temporary_pattern(target).parent_path();
        for (std::filesystem::directory_iterator file(folder, ignored), end; !ignored && file != end;
             file.increment(ignored)) {
            std::error_code kept;
            if (is_temporary_of(file->path().filename().string(), target) && !file->is_symlink(kept)
                && file->is_regular_file(kept))
                std::filesystem::remove(file->path(), kept);
        }
    }
}

bool DiskStorage::exists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

std::string DiskStorage::read_text(const std::string& path)
{
    // Without O_NONBLOCK opening a FIFO would wait for a writer forever; the
    // checks below refuse it, and a regular file reads the same either way.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        throw Failure(describe("cannot open", path));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        throw Failure(describe("cannot examine", path));
    if (!S_ISREG(status.st_mode))
        throw Failure("\"" + path + "\" is not a regular file");
    const auto too_large
        = [&] { return Failure("\"" + path + "\" is larger than " + std::to_string(max_file_bytes) + " bytes"); };
    if (static_cast<std::uintmax_t>(status.st_size) > max_file_bytes)
        throw too_large();
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw Failure(describe("cannot read", path));
        }
        if (count == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(count));
        // It may grow while it is read.
        if (text.size() > max_file_bytes)
            throw too_large();
    }
    return text;
}

void DiskStorage::write_all(int descriptor, std::string_view text, const std::string& path)
{
    while (!text.empty()) {
        const ssize_t count = ::write(descriptor, text.data(), text.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw Failure(describe("cannot write", path));
        }
        text.remove_prefix(static_cast<std::size_t>(count));
    }
}

void DiskStorage::write_text(const std::string& path, std::string_view text)
{
    // Through a link the new text replaces the link's target, renamed over it
    // in its own folder (a rename is atomic only within one file system).
    const std::filesystem::path target = write_target(path);
    if (target != std::filesystem::path(path)) {
        struct stat status {};
        if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
            throw Failure("\"" + path + "\" is not a regular file");
    }
    const std::string target_path = target.string();
    const std::filesystem::path temporary_name = temporary_pattern(target);
    const std::filesystem::path directory = temporary_name.parent_path();
    std::string temporary = temporary_name.string();
    Descriptor file(::mkstemp(temporary.data()));
    if (file.get() < 0)
        throw Failure(describe("cannot create a temporary file for", path));
    try {
        write_all(file.get(), text, path);
        if (::fsync(file.get()) != 0)
            throw Failure(describe("cannot flush", path));
        if (::close(file.release()) != 0)
            throw Failure(describe("cannot close", path));
        if (::rename(temporary.c_str(), target_path.c_str()) != 0)
            throw Failure(describe("cannot replace", path));
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    Descriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0 || ::fsync(folder.get()) != 0)
        throw Failure(describe("cannot flush the directory of", path));
}

std::filesystem::path default_data_directory()
{
    if (const char* dir = std::getenv("WORDMOLE_DATA_DIR"); dir && *dir)
        return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "wordmole";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "wordmole";
}

}
