// Which file of the web build a request path names, and with what media type: the safety rules of `serve`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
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

// One way of sending a file: the file itself, or a copy the build compressed
// beside it ("app.js.br", "app.js.gz").
struct Representation {
    std::filesystem::path file;
    std::string_view encoding;  // "br", "gzip", or "" for the file itself
};

// The smallest representation of `file` the client accepts: its
// Accept-Encoding header names the encoding (without ";q=0"), and the
// compressed copy exists and is not older than the file (a file changed
// after the build is sent as it is).
Representation choose_representation(const std::filesystem::path& file, std::string_view accept_encoding);

// True when `file` has a compressed copy beside it, so its answers vary with
// Accept-Encoding.
bool has_compressed_copy(const std::filesystem::path& file);

// A strong validator of these bytes: a quoted hash of the content.
std::string entity_tag(std::string_view content);

// True when an If-None-Match header matches `tag` ("*" or a listed tag, weak
// or strong): the client's copy is current and a 304 answers it.
bool matches_entity_tag(std::string_view if_none_match, std::string_view tag);

}
