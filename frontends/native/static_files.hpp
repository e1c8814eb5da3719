// Which file of the web build a request path names, and with what media type: the safety rules of `serve`.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace wordmole {

// The regular file under `root` that the (already percent-decoded) request
// path names, or nothing. "/" names index.html. Refused: a path that does not
// start with "/", an empty, "." or ".." segment, a backslash or NUL byte, a
// directory (no listings), anything missing, and anything whose canonical
// location (symbolic links followed) is not inside the canonical `root`.
std::optional<std::filesystem::path> resolve_static_path(const std::filesystem::path& root,
                                                         std::string_view request_path);

// The media type for a file name, by its extension; application/octet-stream
// for names it does not know.
std::string_view media_type(const std::filesystem::path& file);

}
