// Request paths to files of the web build: nothing outside the build's folder, only regular files.
#include "static_files.hpp"

#include <cstdio>
#include <system_error>

namespace wordmole {

namespace {

// True when `path` is `root` itself or lies below it, compared segment by segment.
bool is_inside(const std::filesystem::path& root, const std::filesystem::path& path)
{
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

}

std::optional<std::filesystem::path> resolve_static_path(const std::filesystem::path& root,
                                                         std::string_view request_path)
{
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
    const std::string extension = file.extension().string();
    for (const auto& entry : types) {
        if (extension == entry.extension)
            return entry.type;
    }
    return "application/octet-stream";
}

namespace {

// The encodings the build makes, best first, with the suffix of their copies.
struct Encoding {
    std::string_view name;
    std::string_view suffix;
};
constexpr Encoding encodings[] = {{"br", ".br"}, {"gzip", ".gz"}};

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Whether a comma-separated header lists `token` with a weight above zero.
bool accepts(std::string_view header, std::string_view token)
{
    while (!header.empty()) {
        const auto comma = header.find(',');
        std::string_view item = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        std::string_view weight;
        if (const auto semicolon = item.find(';'); semicolon != std::string_view::npos) {
            weight = trim(item.substr(semicolon + 1));
            item = item.substr(0, semicolon);
        }
        if (!equals_ignoring_case(trim(item), token))
            continue;
        if (weight.size() >= 2 && (weight[0] == 'q' || weight[0] == 'Q') && weight[1] == '=') {
            const std::string_view value = trim(weight.substr(2));
            // q=0, q=0.0, q=0.000: refused.
            return value.find_first_not_of("0.") != std::string_view::npos;
        }
        return true;
    }
    return false;
}

std::filesystem::path with_suffix(const std::filesystem::path& file, std::string_view suffix)
{
    std::filesystem::path copy = file;
    copy += std::string(suffix);
    return copy;
}

bool current_copy(const std::filesystem::path& file, const std::filesystem::path& copy)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(copy, error))
        return false;
    const auto copy_time = std::filesystem::last_write_time(copy, error);
    if (error)
        return false;
    const auto file_time = std::filesystem::last_write_time(file, error);
    return !error && copy_time >= file_time;
}

}

Representation choose_representation(const std::filesystem::path& file, std::string_view accept_encoding)
{
    for (const auto& encoding : encodings) {
        if (!accepts(accept_encoding, encoding.name))
            continue;
        auto copy = with_suffix(file, encoding.suffix);
        if (current_copy(file, copy))
            return {std::move(copy), encoding.name};
    }
    return {file, ""};
}

bool has_compressed_copy(const std::filesystem::path& file)
{
    for (const auto& encoding : encodings) {
        std::error_code error;
        if (std::filesystem::is_regular_file(with_suffix(file, encoding.suffix), error))
            return true;
    }
    return false;
}

std::string entity_tag(std::string_view content)
{
    // FNV-1a, 64 bits: a validator, not a defence against anyone.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : content) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[40];
    std::snprintf(text, sizeof text, "\"%016llx-%zx\"", static_cast<unsigned long long>(hash), content.size());
    return text;
}

bool matches_entity_tag(std::string_view if_none_match, std::string_view tag)
{
    while (!if_none_match.empty()) {
        const auto comma = if_none_match.find(',');
        std::string_view item = trim(if_none_match.substr(0, comma));
        if_none_match = comma == std::string_view::npos ? std::string_view() : if_none_match.substr(comma + 1);
        if (item == "*")
            return true;
        if (item.substr(0, 2) == "W/")
            item.remove_prefix(2);
        if (item == tag)
            return true;
    }
    return false;
}

}
