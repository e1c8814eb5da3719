// Request paths to files of the web build: nothing outside the build's folder, and each file's media type.
#include "static_paths.hpp"
#include "static_files.hpp"

#include "platform/hex_digit.hpp"

#include <system_error>

namespace wordmole {

// True when `path` is `root` itself or lies below it, compared segment by segment.
bool is_inside(const std::filesystem::path& root, const std::filesystem::path& path)
{
    // Comparing whole segments matters: "/srv/web2/a" starts with the text "/srv/web", but its
    // segment "web2" differs from "web", so it is outside.
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty())
            continue;  // the trailing empty segment of "dir/"
        if (p == path.end() || *r != *p)
            return false;
    }
    return true;
}

std::optional<std::filesystem::path> resolve_static_path(const std::filesystem::path& root,
                                                         std::string_view request_path)
{
    // The path must be decoded before it gets here: the segment checks below would take "%2e%2e"
    // for an ordinary name.
    if (request_path.empty() || request_path.front() != '/')
        return std::nullopt;
    std::string_view rest = request_path.substr(1);
    if (rest.empty())
        rest = "index.html";

    // Build the relative path segment by segment, so no segment can climb out,
    // restart from the filesystem root ("//etc") or name the folder itself.
    std::filesystem::path relative;
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        // A trailing slash leaves an empty last segment, so "/a/" is refused just as "//a" is.
        if (segment.empty() || segment == "." || segment == ".." || segment.find('\\') != std::string_view::npos
            || segment.find('\0') != std::string_view::npos)
            return std::nullopt;
        relative /= std::filesystem::path(std::string(segment));
        if (slash == std::string_view::npos)
            break;
        rest = rest.substr(slash + 1);
    }

    std::error_code error;
    const auto canonical_root = std::filesystem::canonical(root, error);
    if (error)
        return std::nullopt;
    // canonical fails for a missing file and follows links, so is_inside judges where the file
    // really lies. Both sides are canonical, otherwise a link in the root's own path would make
    // every file seem outside.
    const auto file = std::filesystem::canonical(canonical_root / relative, error);
    if (error || !is_inside(canonical_root, file) || !std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    return file;
}

std::string_view media_type(const std::filesystem::path& file)
{
    struct Entry {
        std::string_view extension;
        std::string_view type;
    };
    static constexpr Entry types[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".webmanifest", "application/manifest+json"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
    };
    // Only the last extension counts, and case matters: "a.JS" falls through to the default, as
    // does a file named just ".html", which has no extension.
    const std::string extension = file.extension().string();
    for (const auto& entry : types) {
        if (extension == entry.extension)
            return entry.type;
    }
    return "application/octet-stream";
}

// Decodes in a single pass, so "%2541" becomes "%41" and is not decoded again. An escaped NUL is
// decoded like any other byte; callers have to check for it.
std::optional<std::string> percent_decode(std::string_view path)
{
    std::string decoded;
    decoded.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            decoded += path[i];
            continue;
        }
        // Two characters must follow the percent sign: in "%4" i + 2 equals the size 2 and the
        // path is refused, while "%41" has size 3 and passes.
        if (i + 2 >= path.size())
            return std::nullopt;
        const int high = platform::hex_digit_value(path[i + 1]);
        const int low = platform::hex_digit_value(path[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For "%E5" this is 14 * 16 + 5 = 229, one byte of what may be a longer UTF-8 character.
        decoded += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own increment passes the percent sign.
        i += 2;
    }
    return decoded;
}

}
