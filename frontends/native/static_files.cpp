// Requests to answers for the web build: the file's validator, the page's policy, and each answer's bytes and headers.
#include "static_files.hpp"

#include "http_text.hpp"

#include <nettle/base64.h>
#include <nettle/sha2.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace wordmole {

// Turns a request for the web build into a complete answer. StaticSite::answer hands the request
// to file_answer, which checks its form, method and path, picks the file or a compressed copy,
// reads it whole and settles between 304, 416, 206 and 200; the security headers are then appended
// to whatever came back. The entity tag is taken from the chosen bytes and serves both
// If-None-Match and If-Range. The page's policy lists hashes of its inline scripts and styles, and
// is kept between requests until index.html changes.
std::string entity_tag(std::string_view content)
{
    // FNV-1a, 64 bits: a validator, not a defence against anyone.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : content) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed; the
        // multiplication then wraps modulo 2^64, as FNV expects.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Two quotes, 16 hash digits, a dash, up to 16 digits for a 64-bit size and the NUL need 36
    // characters at most.
    char text[40];
    std::snprintf(text, sizeof text, "\"%016llx-%zx\"", static_cast<unsigned long long>(hash), content.size());
    return text;
}

// Cuts the header at its commas and compares item by item. A request without the header passes an
// empty view, so the loop never runs and nothing matches. Tags from entity_tag hold no comma, so
// the cutting cannot split one.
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

namespace {

std::string sha256_base64(std::string_view text)
{
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    // The 32 digest bytes become 44 characters, padding included. No NUL is written, so the string
    // below must be given its length.
    char encoded[BASE64_ENCODE_RAW_LENGTH(SHA256_DIGEST_SIZE)];
    base64_encode_raw(encoded, sizeof digest, digest);
    return std::string(encoded, sizeof encoded);
}

}

namespace {

// The SHA-256 sources of each `<tag>` element of `page` without a src: its text, exactly, is what the
// browser hashes.
std::string inline_hashes(std::string_view page, std::string_view tag_name)
{
    const std::string open = "<" + std::string(tag_name);
    const std::string close_tag = "</" + std::string(tag_name);
    std::string hashes;
    for (std::size_t at = page.find(open); at != std::string_view::npos; at = page.find(open, at)) {
        const auto tag_end = page.find('>', at);
        if (tag_end == std::string_view::npos)
            break;
        const std::string_view tag = page.substr(at, tag_end - at);
        // In "<script>a()</script>" the tag ends at 7 and the closing tag starts at 11, so the
        // text hashed is the 3 characters from 8, "a()". Trimming even a newline would give a hash
        // the browser does not compute.
        const auto close = page.find(close_tag, tag_end);
        if (close == std::string_view::npos)
            break;
        if (tag.find(" src=") == std::string_view::npos)
            hashes += " 'sha256-" + sha256_base64(page.substr(tag_end + 1, close - tag_end - 1)) + "'";
        // Going on from the closing tag skips the element's text, so a "<script" inside a script's
        // own string is not taken for another element.
        at = close;
    }
    return hashes;
}

}

std::string content_security_policy(std::string_view page)
{
    const std::string scripts = "'self' 'wasm-unsafe-eval'" + inline_hashes(page, "script");
    // The first screen's style written into the page; style attributes stay refused.
    const std::string styles = inline_hashes(page, "style");
    // Each hash brings its own leading space, so the lists join directly. Without inline styles no
    // style-src is written, and default-src 'self' governs styles.
    return "default-src 'self'; script-src " + scripts + (styles.empty() ? "" : "; style-src 'self'" + styles)
        + "; object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

// A missing header and one with an empty value both give an empty view; callers cannot tell them
// apart.
std::string_view Request::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (equals_ignoring_case(key, name))
            return value;
    }
    return {};
}

bool well_formed_headers(const std::vector<std::pair<std::string_view, std::string_view>>& headers)
{
    const auto token_character = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    };
    for (const auto& [name, value] : headers) {
        if (name.empty() || !std::all_of(name.begin(), name.end(), token_character))
            return false;
        // The length 3 is needed: built from the bare literal, the view would end at its leading
        // NUL and find nothing.
        if (value.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos)
            return false;
    }
    return true;
}

namespace {

std::optional<std::string> read_file(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    // An empty file sets the fail bit on content, not on in, so it comes back as an empty string
    // rather than as nothing.
    content << in.rdbuf();
    if (!in.good() && !in.eof())
        return std::nullopt;
    return std::move(content).str();
}

Answer plain(int status, std::string_view text)
{
    Answer answer;
    answer.status = status;
    answer.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    answer.body = text;
    return answer;
}

// The checks run from the request's form to the file system, so a malformed, oversized or
// wrong-method request is answered before any path is looked up.
Answer file_answer(const std::filesystem::path& root, const Request& request)
{
    if (!request.target_whole || !well_formed_headers(request.headers))
        return plain(400, "bad request\n");
    std::size_t header_bytes = 0;
    for (const auto& [name, value] : request.headers)
        header_bytes += name.size() + value.size() + 4;
    if (request.headers.size() > max_header_count || header_bytes > max_header_bytes)
        return plain(431, "request header fields too large\n");
    const bool head = request.method == "HEAD";
    if (request.method != "GET" && !head) {
        Answer answer = plain(405, "only GET and HEAD\n");
        answer.headers.emplace_back("Allow", "GET, HEAD");
        return answer;
    }
    // The query is cut off before decoding, so an escaped question mark (%3F) stays part of the
    // file's name.
    const auto path = percent_decode(request.target.substr(0, request.target.find('?')));
    // A NUL, raw or escaped, would name another file to the system than the one asked for.
    if (!path || path->find('\0') != std::string::npos)
        return plain(400, "bad request\n");
    const auto file = resolve_static_path(root, *path);
    if (!file)
        return plain(404, "not found\n");
    const Representation chosen = choose_representation(root, *file, request.header("Accept-Encoding"));
    auto content = read_file(chosen.file);
    if (!content)
        return plain(404, "not found\n");

    Answer answer;
    // Revalidate every time (the service worker keeps the offline copy);
    // the tag makes that a 304 without the body when nothing changed.
    const std::string tag = entity_tag(*content);
    answer.headers.emplace_back("Cache-Control", "no-cache");
    answer.headers.emplace_back("ETag", tag);
    if (has_compressed_copy(*file))
        answer.headers.emplace_back("Vary", "Accept-Encoding");
    // This comes before the range is looked at: a client whose copy is current gets a 304 even
    // when it also sent Range.
    if (matches_entity_tag(request.header("If-None-Match"), tag)) {
        answer.status = 304;
        return answer;
    }
    answer.headers.emplace_back("Accept-Ranges", "bytes");

    // A range counts in the bytes sent (the compressed copy's), and only of
    // the copy the client has, when it names one with If-Range.
    RangeRequest range;
    // The comparison is exact, so a weak tag or a date in If-Range leaves the range at Whole and
    // the full body is sent. HEAD also stays at Whole, so it never gets a 206 or 416.
    const std::string_view if_range = request.header("If-Range");
    if (!head && (if_range.empty() || trim(if_range) == tag))
        range = requested_range(request.header("Range"), content->size());
    const std::string size = std::to_string(content->size());
    if (range.kind == RangeRequest::Kind::Unsatisfiable) {
        answer.status = 416;
        answer.headers.emplace_back("Content-Range", "bytes */" + size);
        return answer;
    }
    // The type comes from the file asked for, not from the chosen copy: the name "app.js.br" would
    // give application/octet-stream.
    answer.headers.emplace_back("Content-Type", std::string(media_type(*file)));
    if (!chosen.encoding.empty())
        answer.headers.emplace_back("Content-Encoding", std::string(chosen.encoding));
    if (range.kind == RangeRequest::Kind::Part) {
        answer.status = 206;
        // Content-Range names the last byte inclusively: "bytes=900-" on 1000 bytes gives first
        // 900 and length 100, so "bytes 900-999/1000".
        answer.headers.emplace_back("Content-Range",
                                    "bytes " + std::to_string(range.first) + "-"
                                        + std::to_string(range.first + range.length - 1) + "/" + size);
        answer.body = content->substr(range.first, range.length);
    } else {
        answer.body = std::move(*content);
    }
    return answer;
}

}

StaticSite::StaticSite(std::filesystem::path root) : m_root(std::move(root))
{}

// The reference is to the member, which a later call may rewrite, so the caller copies it into its
// headers at once.
const std::string& StaticSite::policy()
{
    // Read again whenever the build rewrites the page, so its new head script keeps running.
    const auto page = m_root / "index.html";
    std::error_code error;
    const auto time = std::filesystem::last_write_time(page, error);
    const auto size = error ? 0 : std::filesystem::file_size(page, error);
    // An empty m_policy marks the first call. While the page's time or size cannot be read, each
    // call builds the policy anew. Both are taken before the page is read, so a rewrite in between
    // differs from the stored values next time.
    if (m_policy.empty() || error || time != m_page_time || size != m_page_size) {
        m_policy = content_security_policy(read_file(page).value_or(""));
        m_page_time = error ? std::filesystem::file_time_type{} : time;
        m_page_size = error ? 0 : size;
    }
    return m_policy;
}

Answer StaticSite::answer(const Request& request)
{
    Answer answer = file_answer(m_root, request);
    // On every answer, errors and 304s too.
    answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
    answer.headers.emplace_back("Content-Security-Policy", policy());
    answer.headers.emplace_back("Referrer-Policy", "no-referrer");
    return answer;
}

}
