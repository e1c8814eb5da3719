// What `serve` answers to a request for the web build: which file, which copy of it, which bytes, which headers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wordmole {

// The regular file under `root` that the (already percent-decoded) request
// path names, or nothing. "/" names index.html. Refused: a path that does not
// start with "/", an empty, "." or ".." segment, a backslash or NUL byte, a
// directory (no listings), anything missing, and anything whose canonical
// location (symbolic links followed) is not inside the canonical `root`.
std::optional<std::filesystem::path> resolve_static_path(const std::filesystem::path& root,
                                                         std::string_view request_path);

// A request path with its %XX escapes decoded; nothing for a broken escape.
std::optional<std::string> percent_decode(std::string_view path);

// The media type for a file name, by its extension; application/octet-stream
// for names it does not know.
std::string_view media_type(const std::filesystem::path& file);

// One way of sending a file: the file itself, or a copy the build compressed
// beside it ("app.js.br", "app.js.gz").
struct Representation {
    std::filesystem::path file;
    std::string_view encoding;  // "br", "gzip", or "" for the file itself
};

// The smallest representation of `file` (a file inside the canonical `root`)
// the client accepts: its Accept-Encoding header names the encoding (without
// ";q=0"), and the compressed copy is a regular file that, links followed, is
// inside `root` too and not older than the file (a file changed after the
// build is sent as it is).
Representation choose_representation(const std::filesystem::path& root, const std::filesystem::path& file,
                                     std::string_view accept_encoding);

// True when `file` has a compressed copy beside it, so its answers vary with
// Accept-Encoding.
bool has_compressed_copy(const std::filesystem::path& file);

// A strong validator of these bytes: a quoted hash of the content.
std::string entity_tag(std::string_view content);

// True when an If-None-Match header matches `tag` ("*" or a listed tag, weak
// or strong): the client's copy is current and a 304 answers it.
bool matches_entity_tag(std::string_view if_none_match, std::string_view tag);

// What a Range header asks of a body of `size` bytes. Only one range of bytes
// is served; several ranges, another unit or a malformed header get the whole
// body, as HTTP allows, so no answer is ever larger than the file.
struct RangeRequest {
    enum class Kind { Whole, Part, Unsatisfiable };
    Kind kind = Kind::Whole;
    std::uint64_t first = 0;   // for Part: the first byte, inside the body
    std::uint64_t length = 0;  // for Part: at least 1, and first + length <= size
};
RangeRequest requested_range(std::string_view range, std::uint64_t size);

// The Content-Security-Policy for a page: scripts only from the site (and the
// module compiled by them), each inline <script> of `page` allowed by its
// SHA-256, each inline <style> likewise, no style attribute, no plug-ins, no framing.
std::string content_security_policy(std::string_view page);

// The bounds on a request's headers; beyond them the answer is 431.
constexpr std::size_t max_header_count = 100;
constexpr std::size_t max_header_bytes = 16 * 1024;  // names, values and their ": " and CRLF

// One request, as the HTTP library read it.
struct Request {
    std::string_view method;
    std::string_view target;  // the path as sent, %XX escapes and all; a query is ignored
    std::vector<std::pair<std::string_view, std::string_view>> headers;
    bool target_whole = true;  // false: the target held a raw NUL, where the library cut it short

    // The first header of this name (names compare without case), or "".
    std::string_view header(std::string_view name) const;
};

struct Answer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;  // Content-Length is the body's
    std::string body;
};

// True when every header is well formed (RFC 9112): its name a token, so no
// space before its colon, and no NUL, CR or LF in its value.
bool well_formed_headers(const std::vector<std::pair<std::string_view, std::string_view>>& headers);

// The web build in a folder, served: every answer carries the security headers,
// a policy that allows the head script of the build's current index.html.
class StaticSite {
public:
    explicit StaticSite(std::filesystem::path root);  // root: canonical, with index.html

    Answer answer(const Request& request);

    const std::filesystem::path& root() const { return m_root; }

private:
    const std::string& policy();

    std::filesystem::path m_root;
    // The policy of the index.html last read, kept while its time and size stay.
    std::filesystem::file_time_type m_page_time{};
    std::uintmax_t m_page_size = 0;
    std::string m_policy;
};

}
