// Which copy of a file serve sends: the compressed one the build made, when the client takes it and it is current.
#include "http_text.hpp"
#include "static_files.hpp"
#include "static_paths.hpp"

#include <system_error>
#include <utility>

namespace wordmole {

namespace {

// The encodings the build makes, best first, with the suffix of their copies.
struct Encoding {
    std::string_view name;
    std::string_view suffix;
};
constexpr Encoding encodings[] = {{"br", ".br"}, {"gzip", ".gz"}};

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

// A copy is used only where the file itself could be: a link from the build's
// folder to a file outside it serves nothing.
bool current_copy(const std::filesystem::path& root, const std::filesystem::path& file,
                  const std::filesystem::path& copy)
{
    std::error_code error;
    const auto location = std::filesystem::canonical(copy, error);
    if (error || !is_inside(root, location) || !std::filesystem::is_regular_file(location, error))
        return false;
    const auto copy_time = std::filesystem::last_write_time(copy, error);
    if (error)
        return false;
    const auto file_time = std::filesystem::last_write_time(file, error);
    return !error && copy_time >= file_time;
}

}

Representation choose_representation(const std::filesystem::path& root, const std::filesystem::path& file,
                                     std::string_view accept_encoding)
{
    for (const auto& encoding : encodings) {
        if (!accepts(accept_encoding, encoding.name))
            continue;
        auto copy = with_suffix(file, encoding.suffix);
        if (current_copy(root, file, copy))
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

}
