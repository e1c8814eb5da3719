// Durable, atomic whole-file writes with POSIX calls.
#include "platform/storage.hpp"

#include "platform/failure.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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
    for (std::filesystem::directory_iterator file(m_directory, error), end; !error && file != end;
         file.increment(error)) {
        std::error_code ignored;
        if (is_temporary_name(file->path().filename().string()) && file->is_regular_file(ignored)
            && !file->is_symlink(ignored))
            std::filesystem::remove(file->path(), ignored);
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
    const std::filesystem::path target(path);
    std::filesystem::path directory = target.parent_path();
    if (directory.empty())
        directory = ".";
    std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
    Descriptor file(::mkstemp(temporary.data()));
    if (file.get() < 0)
        throw Failure(describe("cannot create a temporary file for", path));
    try {
        write_all(file.get(), text, path);
        if (::fsync(file.get()) != 0)
            throw Failure(describe("cannot flush", path));
        if (::close(file.release()) != 0)
            throw Failure(describe("cannot close", path));
        if (::rename(temporary.c_str(), path.c_str()) != 0)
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
