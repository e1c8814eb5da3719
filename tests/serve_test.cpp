// The rules of `wordmole serve`: which request paths reach which files, which bytes and headers answer them.
#include "http_server.hpp"
#include "static_files.hpp"
#include "support/http_client.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using wordmole::testing::TemporaryDirectory;
using namespace std::string_literals;

// Creates the parent folders first, so a nested name such as dist/icons/icon.svg needs no setup,
// and replaces what the file held before. The stream is a temporary that closes at the end of its
// statement, so the next line can already read the new bytes or change the file's time.
void write(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A served folder "dist" with a secret beside it, and a link from inside to it.
struct ServedFolder {
    // Must stay declared before dist, whose initializer reads it: members are initialized in the
    // order of their declaration.
    TemporaryDirectory directory;
    std::filesystem::path dist = directory.path() / "dist";

    ServedFolder()
    {
        write(dist / "index.html", "page");
        write(dist / "app.js", "script");
        write(dist / "icons" / "icon.svg", "icon");
        write(directory.path() / "secret.txt", "secret");
        // The name starts with "dist" as well, so a check that only compares path prefixes as text
        // would take this folder for the served one.
        write(directory.path() / "dist-other" / "x.txt", "beside");
        // By its name the link lies inside dist; only following it shows that its target does not.
        std::filesystem::create_symlink(directory.path() / "secret.txt", dist / "link.txt");
    }
};

TEST(ResolveStaticPath, ServesOnlyRegularFilesInsideTheBuild)
{
    ServedFolder folder;
    struct Case {
        const char* request;
        const char* file;  // relative to dist; nullptr: refused
    };
    // A dot segment is refused wherever it leads: "/icons/../index.html" would end at a served
    // file and still gets nothing. The empty path and one without a leading slash are refused too,
    // while "/" alone stands for index.html.
    const Case cases[] = {
        {"/", "index.html"},
        {"/index.html", "index.html"},
        {"/app.js", "app.js"},
        {"/icons/icon.svg", "icons/icon.svg"},
        {"", nullptr},
        {"index.html", nullptr},
        {"/missing.js", nullptr},
        {"/icons", nullptr},
        {"/icons/", nullptr},
        {"/../secret.txt", nullptr},
        {"/icons/../../secret.txt", nullptr},
        {"/icons/../index.html", nullptr},
        {"/./index.html", nullptr},
        {"//etc/passwd", nullptr},
        {"/..\\secret.txt", nullptr},
        {"/%2e%2e/secret.txt", nullptr},
        {"/../dist-other/x.txt", nullptr},
        {"/link.txt", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const auto resolved = wordmole::resolve_static_path(folder.dist, c.request);
        if (c.file) {
            // Stops the test before an empty result is dereferenced below.
            ASSERT_TRUE(resolved.has_value());
            // The answer is a canonical path, so the expected one is made canonical too; the two
            // would differ if the temporary directory were itself reached through a link.
            EXPECT_EQ(*resolved, std::filesystem::canonical(folder.dist / c.file));
        } else {
            EXPECT_FALSE(resolved.has_value());
        }
    }
}

TEST(ResolveStaticPath, RefusesAPathWithANulByte)
{
    ServedFolder folder;
    // The explicit length keeps what follows the NUL: 11 characters of "/index.html", the NUL and
    // 4 of ".png" make 16. Without it the string would end at the NUL and name a file that exists.
    const std::string request("/index.html\0.png", 16);
    EXPECT_FALSE(wordmole::resolve_static_path(folder.dist, request).has_value());
}

TEST(MediaType, NamesTheTypesTheBrowserChecks)
{
    struct Case {
        const char* file;
        const char* type;
    };
    // Browsers compile WebAssembly from a stream only under application/wasm, and under nosniff,
    // which the site sends, they refuse scripts and styles of a wrong type. A name without an
    // extension falls back to plain bytes.
    const Case cases[] = {
        {"wordmole.wasm", "application/wasm"},
        {"app.js", "text/javascript; charset=utf-8"},
        {"index.html", "text/html; charset=utf-8"},
        {"style.css", "text/css; charset=utf-8"},
        {"manifest.webmanifest", "application/manifest+json"},
        {"icon-192.png", "image/png"},
        {"icon.svg", "image/svg+xml"},
        {"README", "application/octet-stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(wordmole::media_type(c.file), c.type);
    }
}

// The copies the build compresses beside a file, and one made before a later
// change of the file, which must not be sent for it.
TEST(ChooseRepresentation, TakesTheBestAcceptedCurrentCopy)
{
    ServedFolder folder;
    const auto app = folder.dist / "app.js";
    const auto page = folder.dist / "index.html";
    // Written after the folder's constructor wrote app.js, so this copy is not older than its
    // file. Its content is no real compressed data: the test looks only at which name is chosen.
    write(folder.dist / "app.js.br", "b");
    write(folder.dist / "app.js.gz", "g");
    write(folder.dist / "index.html.gz", "old");
    // A copy that is a link out of the build: never sent, whatever it holds.
    std::filesystem::create_symlink(folder.directory.path() / "secret.txt", folder.dist / "icons" / "icon.svg.br");
    // Sets the page five seconds newer than its copy instead of relying on two writes in a row
    // getting different times.
    std::filesystem::last_write_time(
        page, std::filesystem::last_write_time(folder.dist / "index.html.gz") + std::chrono::seconds(5));
    // A copy exactly as new as its file, as `cp -a` leaves them, is current.
    const auto worker = folder.dist / "sw.js";
    write(worker, "worker");
    write(folder.dist / "sw.js.br", "b");
    // With both times equal, the copy counts as current only if the rule is "not older than the
    // file" and not "newer than it".
    std::filesystem::last_write_time(folder.dist / "sw.js.br", std::filesystem::last_write_time(worker));
    struct Case {
        std::filesystem::path file;
        const char* accept;
        const char* encoding;
    };
    // The server's preference decides, not the client's order: br wins although gzip is listed
    // first. Names are compared whole and without regard to case, so " GZIP ;q=0.5" accepts gzip
    // while "brotli, xgzip" accepts neither copy. A weight of zero, also written 0.000, refuses an
    // encoding, and an empty result means the file itself is sent.
    const Case cases[] = {
        {app, "gzip, deflate, br, zstd", "br"},
        {app, "gzip", "gzip"},
        {app, " GZIP ;q=0.5", "gzip"},
        {app, "br;q=0, gzip", "gzip"},
        {app, "br;q=0.000, gzip;q=0", ""},
        {app, "", ""},
        {app, "identity", ""},
        {app, "brotli, xgzip", ""},
        {page, "gzip, br", ""},
        {worker, "br", "br"},
        {folder.dist / "icons" / "icon.svg", "br", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string() + " with \"" + c.accept + "\"");
        const auto chosen = wordmole::choose_representation(std::filesystem::canonical(folder.dist), c.file, c.accept);
        EXPECT_EQ(chosen.encoding, c.encoding);
        const std::string suffix = chosen.encoding == "br" ? ".br" : chosen.encoding == "gzip" ? ".gz" : "";
        // The path comes back as it was given, with at most a suffix added: app.js with "gzip"
        // gives app.js.gz.
        EXPECT_EQ(chosen.file, c.file.string() + suffix);
    }
    EXPECT_TRUE(wordmole::has_compressed_copy(app));
    EXPECT_FALSE(wordmole::has_compressed_copy(folder.dist / "icons" / "missing.svg"));
}

TEST(EntityTag, ChangesWithTheContentAndMatchesWhatTheClientSends)
{
    const std::string tag = wordmole::entity_tag("page");
    EXPECT_EQ(tag.front(), '"');
    EXPECT_EQ(tag.back(), '"');
    // Same length, one byte changed: a tag built from the size alone would fail here.
    EXPECT_NE(tag, wordmole::entity_tag("pagf"));
    // An empty body and a body of one NUL byte must differ too, so the tag may not treat its input
    // as text that ends at a NUL.
    EXPECT_NE(wordmole::entity_tag(""), wordmole::entity_tag(std::string(1, '\0')));
    struct Case {
        std::string header;
        bool matches;
    };
    // The comparison is weak, so a W/ prefix is ignored, and the tag may stand anywhere in a list.
    // The quotes belong to the tag: the last case strips them with substr and no longer matches.
    const Case cases[] = {
        {tag, true},
        {"W/" + tag, true},
        {"\"other\", " + tag, true},
        {"*", true},
        {"", false},
        {"\"other\"", false},
        {tag.substr(1, tag.size() - 2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(wordmole::matches_entity_tag(c.header, tag), c.matches);
    }
}

TEST(PercentDecode, DecodesEscapesAndRefusesBrokenOnes)
{
    struct Case {
        std::string path;
        std::optional<std::string> decoded;
    };
    // Decoding does not judge the path: "/../x" and a NUL come out as they are, and refusing them
    // is left to what uses the result. A plus sign stays a plus, since it means a space only in
    // form data. In "/%%41" the first percent sign has no two hex digits after it, so the whole
    // path is refused, not just that part.
    const Case cases[] = {
        {"/app.js", "/app.js"}, {"/%2e%2E/x", "/../x"}, {"/a%20b+c", "/a b+c"}, {"/%00", std::string("/\0", 2)},
        {"/%", std::nullopt},   {"/%2", std::nullopt},  {"/%zz", std::nullopt}, {"/%%41", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(wordmole::percent_decode(c.path), c.decoded);
    }
}

// Every range answered lies inside the body; whatever cannot be answered
// exactly gets the whole body (never more) or 416.
TEST(RequestedRange, AnswersOnlyBytesInsideTheBody)
{
    using Kind = wordmole::RangeRequest::Kind;
    // first and length keep their zeros for the kinds other than Part, where the loop below does
    // not compare them.
    struct Case {
        const char* header;
        std::uint64_t size;
        Kind kind;
        std::uint64_t first = 0;
        std::uint64_t length = 0;
    };
    // Both ends of a range count, so 0-9 is 10 bytes. An end past the body is clamped: 0-30000 of
    // 19714 bytes gives 19714. A suffix counts from the end: -10 of 100 starts at 90, and -1000
    // gives all 100. The start 18446744073709551615 is the largest 64-bit value, where adding one
    // wraps to zero. A longer number does not fit at all: as a start it is unsatisfiable, as an
    // end it is clamped. An empty body has no byte to give, so even 0-0 fails.
    const Case cases[] = {
        {"bytes=0-9", 100, Kind::Part, 0, 10},
        {"bytes=10-", 100, Kind::Part, 10, 90},
        {"bytes=99-99", 100, Kind::Part, 99, 1},
        {"bytes=0-30000", 19714, Kind::Part, 0, 19714},
        {"bytes=-10", 100, Kind::Part, 90, 10},
        {"bytes=-1000", 100, Kind::Part, 0, 100},
        {"BYTES = 5 - 6", 100, Kind::Part, 5, 2},
        {"bytes=100-", 100, Kind::Unsatisfiable},
        {"bytes=999999-", 19714, Kind::Unsatisfiable},
        {"bytes=-0", 100, Kind::Unsatisfiable},
        {"bytes=0-0", 0, Kind::Unsatisfiable},
        {"bytes=18446744073709551615-", 100, Kind::Unsatisfiable},
        {"bytes=99999999999999999999999-", 100, Kind::Unsatisfiable},
        {"bytes=0-99999999999999999999999", 100, Kind::Part, 0, 100},
        {"bytes=0-0,1-1,2-2", 100, Kind::Whole},
        {"bytes=5-4", 100, Kind::Whole},
        {"bytes=a-b", 100, Kind::Whole},
        {"bytes=-", 100, Kind::Whole},
        {"bytes=+1-2", 100, Kind::Whole},
        {"items=0-1", 100, Kind::Whole},
        {"bytes 0-1", 100, Kind::Whole},
        {"", 100, Kind::Whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const auto range = wordmole::requested_range(c.header, c.size);
        EXPECT_EQ(range.kind, c.kind);
        if (range.kind == Kind::Part) {
            EXPECT_EQ(range.first, c.first);
            EXPECT_EQ(range.length, c.length);
        }
    }
}

TEST(ContentSecurityPolicy, AllowsEachInlineScriptAndStyleByItsHashAndNoOther)
{
    // The script with a src gets no hash, because 'self' already covers it. The other inline one
    // is hashed over the exact text between its tags, line breaks and indentation included, as a
    // browser does; trimming it would block the script.
    const std::string policy = wordmole::content_security_policy(
        "<head><script>x()</script><script src=\"app.js\" defer></script>\n<script type=\"module\">\n  a = 1;\n"
        "</script></head>");
    EXPECT_EQ(policy,
              "default-src 'self'; script-src 'self' 'wasm-unsafe-eval' "
              "'sha256-D6IGS8VMvCoyaR/l0h9tERrBTATY01CoPS7l6xDv0kI=' "
              "'sha256-Ma5l7tGA7KWqW+3K7fn/HaAiYph6iEusXJDrkrrKioE='; "
              "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
    // The same hash as for the script x() above, since only the content is hashed and not the tag.
    // style-src appears only when the page has an inline style, and the unclosed style at the end
    // adds nothing.
    EXPECT_EQ(wordmole::content_security_policy("<style>x()</style><link rel=\"stylesheet\" href=\"a.css\"><style>"),
              "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
              "style-src 'self' 'sha256-D6IGS8VMvCoyaR/l0h9tERrBTATY01CoPS7l6xDv0kI='; "
              "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
    // An unclosed script adds no hash. With no style-src, styles fall under default-src.
    EXPECT_EQ(wordmole::content_security_policy("<p>no scripts</p><script>unclosed"),
              "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
              "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
}

// Requests as the HTTP library hands them over, and what answers them.
TEST(StaticSite, AnswersWithExactlyTheFilesBytesAndTheSecurityHeaders)
{
    ServedFolder folder;
    // Replaces the page before the site is asked anything. Its inline script shows up in the
    // policy of each answer below, also in those for app.js and in the errors.
    write(folder.dist / "index.html", "<script>x()</script>page");
    const std::string script = "0123456789";
    write(folder.dist / "app.js", script);
    wordmole::StaticSite site(std::filesystem::canonical(folder.dist));
    // The site has to compute the same tag from the file's bytes, or the If-Range and
    // If-None-Match cases below would get 200.
    const std::string tag = wordmole::entity_tag(script);
    using Headers = std::vector<std::pair<std::string_view, std::string_view>>;
    // The header lists hold views, so tag, many's literals and long_value must outlive the cases.
    // This list tests the number of fields, long_value their size.
    Headers many;
    for (std::size_t i = 0; i < 101; ++i)
        many.emplace_back("X-Field", "1");
    // The value alone fills the limit exactly, and the name "Cookie" takes the field past it.
    const std::string long_value(wordmole::max_header_bytes, 'c');
    struct Case {
        const char* what;
        const char* method;
        const char* target;
        Headers headers;
        int status;
        std::string body;
        const char* content_range = "";
        bool target_whole = true;
    };
    // A Range is honoured only for GET and only if If-Range, when sent, names the current tag;
    // otherwise the whole file answers. If-None-Match is decided before Range, so a client with
    // the current copy gets 304 and no bytes. For HEAD the answer still carries the body, so
    // answer() itself does not drop it. The raw NUL case has a harmless-looking target, and only
    // target_whole set to false turns it into 400.
    const Case cases[] = {
        {"whole file", "GET", "/app.js", {}, 200, script},
        {"query ignored", "GET", "/app.js?v=1", {}, 200, script},
        {"escaped path", "GET", "/app%2ejs", {}, 200, script},
        {"range", "GET", "/app.js", {{"Range", "bytes=2-4"}}, 206, "234", "bytes 2-4/10"},
        {"range past the end clamped", "GET", "/app.js", {{"range", "bytes=5-30000"}}, 206, "56789", "bytes 5-9/10"},
        {"range starting past the end", "GET", "/app.js", {{"Range", "bytes=999999-"}}, 416, "", "bytes */10"},
        {"many ranges", "GET", "/app.js", {{"Range", "bytes=0-0,0-0,0-0,0-0"}}, 200, script},
        {"range of a changed file", "GET", "/app.js", {{"Range", "bytes=2-4"}, {"If-Range", "\"old\""}}, 200, script},
        {"range of the current file",
         "GET",
         "/app.js",
         {{"Range", "bytes=2-4"}, {"If-Range", tag}},
         206,
         "234",
         "bytes 2-4/10"},
        {"current copy", "GET", "/app.js", {{"If-None-Match", tag}, {"Range", "bytes=0-1"}}, 304, ""},
        {"head", "HEAD", "/app.js", {{"Range", "bytes=2-4"}}, 200, script},
        {"post", "POST", "/app.js", {}, 405, "only GET and HEAD\n"},
        {"missing", "GET", "/missing.js", {}, 404, "not found\n"},
        {"outside", "GET", "/link.txt", {}, 404, "not found\n"},
        {"broken escape", "GET", "/app%zz", {}, 400, "bad request\n"},
        {"escaped NUL", "GET", "/index.html%00.png", {}, 400, "bad request\n"},
        {"raw NUL, where the library cut the target", "GET", "/index.html", {}, 400, "bad request\n", "", false},
        {"space before a colon", "GET", "/app.js", {{"Host ", "127.0.0.1"}}, 400, "bad request\n"},
        {"tab before a colon", "GET", "/app.js", {{"X-Field\t", "1"}}, 400, "bad request\n"},
        {"NUL in a value", "GET", "/app.js", {{"X-Field", std::string_view("a\0b", 3)}}, 400, "bad request\n"},
        {"too many headers", "GET", "/app.js", many, 431, "request header fields too large\n"},
        {"too large headers", "GET", "/app.js", {{"Cookie", long_value}}, 431, "request header fields too large\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = site.answer({c.method, c.target, c.headers, c.target_whole});
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, c.body);
        // Gives an empty string for an absent header, so the cases without a content_range also
        // check that none was sent.
        const auto header = [&](std::string_view name) {
            for (const auto& [key, value] : answer.headers) {
                if (key == name)
                    return value;
            }
            return std::string();
        };
        EXPECT_EQ(header("Content-Range"), c.content_range);
        EXPECT_EQ(header("X-Content-Type-Options"), "nosniff");
        EXPECT_EQ(header("Referrer-Policy"), "no-referrer");
        // The page has text after its script, yet the policy equals that of the script alone: only
        // inline scripts and styles shape it.
        EXPECT_EQ(header("Content-Security-Policy"), wordmole::content_security_policy("<script>x()</script>"));
    }
}

// The build rewrites index.html with a new head script: the policy follows it.
TEST(StaticSite, PolicyFollowsTheCurrentPage)
{
    ServedFolder folder;
    // Built once and never told of the change below, so the site has to notice the new page by
    // itself.
    wordmole::StaticSite site(std::filesystem::canonical(folder.dist));
    const auto policy = [&] {
        for (const auto& [name, value] : site.answer({"GET", "/", {}}).headers) {
            if (name == "Content-Security-Policy")
                return value;
        }
        return std::string();
    };
    // The page is plain text at first, so its policy is that of an empty page.
    EXPECT_EQ(policy(), wordmole::content_security_policy(""));
    write(folder.dist / "index.html", "<script>x()</script>");
    EXPECT_EQ(policy(), wordmole::content_security_policy("<script>x()</script>"));
}

// The site served over loopback by the HTTP library, as `serve` runs it.
class LoopbackServer {
public:
    // Returns early when the socket cannot be set up, which leaves m_server null and running()
    // false; tests check that before they connect.
    explicit LoopbackServer(const wordmole::ServerLimits& limits = {})
    {
        write(m_folder.dist / "index.html", "page");
        write(m_folder.dist / "app.js", "script");
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed, so the port is 0 and bind picks a free one; getsockname then writes the real
        // port back into the same struct.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_socket, 128) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_site = std::make_unique<wordmole::StaticSite>(std::filesystem::canonical(m_folder.dist));
        // Nothing in this class drives the server afterwards, and the tests go on to block as its
        // clients, so it has to run on a thread of its own.
        m_server = wordmole::HttpServer::start(*m_site, m_socket, wordmole::Polling::OwnThread, limits);
    }
    // The server goes first: closing the socket while it still runs would leave it with a
    // descriptor number that the system may hand to something else.
    ~LoopbackServer()
    {
        m_server.reset();
        ::close(m_socket);
    }
    bool running() const { return m_server != nullptr; }
    const std::filesystem::path& dist() const { return m_folder.dist; }
    int port() const { return m_port; }

private:
    ServedFolder m_folder;
    int m_socket = -1;
    int m_port = 0;
    // Declared before m_server, which is started with a reference to the site, and after the
    // folder it serves, so destruction runs server, site, folder.
    std::unique_ptr<wordmole::StaticSite> m_site;
    std::unique_ptr<wordmole::HttpServer> m_server;
};

using wordmole::testing::HttpConnection;
using wordmole::testing::seconds_from_now;

// What the library does with a message before the site sees it: a target it would cut short at a raw NUL,
// a space before a header's colon, a missing Host all answer 400 and close; a good request stays open.
TEST(HttpServer, RefusesMalformedMessagesAndKeepsGoodOnesOpen)
{
    LoopbackServer server;
    ASSERT_TRUE(server.running());
    struct Case {
        const char* what;
        std::string request;
        int status;
        bool kept_open;
    };
    // The s suffix keeps the bytes after a raw NUL, where a plain literal would end. An escaped
    // NUL comes in a well-formed message, so its 400 leaves the connection open. The POST closes
    // because its four body bytes are not read and would otherwise be taken for the start of the
    // next request.
    const Case cases[] = {
        {"good", "GET /app.js HTTP/1.1\r\nHost: a\r\n\r\n", 200, true},
        {"escaped NUL", "GET /index.html%00.png HTTP/1.1\r\nHost: a\r\n\r\n", 400, true},
        {"raw NUL", "GET /index.html\0.png HTTP/1.1\r\nHost: a\r\n\r\n"s, 400, false},
        {"raw NUL in the query", "GET /app.js?v=\0 HTTP/1.1\r\nHost: a\r\n\r\n"s, 400, false},
        {"space before a colon", "GET /app.js HTTP/1.1\r\nHost: a\r\nX-Field : 1\r\n\r\n", 400, false},
        {"tab before a colon", "GET /app.js HTTP/1.1\r\nHost: a\r\nX-Field\t: 1\r\n\r\n", 400, false},
        {"space before Host's colon", "GET /app.js HTTP/1.1\r\nHost : a\r\n\r\n", 400, false},
        {"no Host", "GET /app.js HTTP/1.1\r\n\r\n", 400, false},
        {"a body not read", "POST /app.js HTTP/1.1\r\nHost: a\r\nContent-Length: 4\r\n\r\nbody", 405, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new connection for each case, since most of them end with the server closing it.
        HttpConnection connection(server.port());
        ASSERT_TRUE(connection.send(c.request));
        const auto answer = connection.read_answer(seconds_from_now(5));
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->status, c.status);
        // Open is proved by a second request that gets its file on the same connection, not just
        // by the absence of a close.
        if (c.kept_open) {
            ASSERT_TRUE(connection.send(wordmole::testing::get_request("/app.js")));
            const auto again = connection.read_answer(seconds_from_now(5));
            ASSERT_TRUE(again.has_value());
            EXPECT_EQ(again->body, "script");
        } else {
            EXPECT_TRUE(connection.closed_by(seconds_from_now(5)));
        }
    }
}

// A head that trickles in is cut off at its deadline, as is a kept connection that asks nothing more;
// a head that arrives in pieces before it is answered, and an answer that takes longer than that to read
// is not cut.
TEST(HttpServer, CutsOffARequestHeadThatTakesTooLong)
{
    wordmole::ServerLimits limits;
    limits.head_seconds = 1;
    LoopbackServer server(limits);
    ASSERT_TRUE(server.running());

    HttpConnection pieces(server.port());
    // The pieces split words and a header in the middle. The last one leaves about 400 ms after
    // the first, well inside the one-second limit.
    for (const char* piece : {"GET /app.js HT", "TP/1.1\r\nHost", ": a\r\n\r\n"}) {
        ASSERT_TRUE(pieces.send(piece));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const auto answer = pieces.read_answer(seconds_from_now(5));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, 200);

    // Taken before connecting, so the measured wait cannot come out shorter than the time the
    // server gave the connection.
    const auto started = std::chrono::steady_clock::now();
    HttpConnection trickle(server.port());
    ASSERT_TRUE(trickle.send("GET /app.js HTTP/1.1\r\nHost: a\r\nX-Slow: "));
    bool cut = false;
    while (!cut && std::chrono::steady_clock::now() - started < std::chrono::seconds(5)) {
        // One byte every 100 ms: never idle, never done.
        trickle.send("a");
        // Also paces the loop, by waiting up to 100 ms for the close. The send above may fail once
        // the server has cut the connection, so its result is not used.
        cut = trickle.closed_by(std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
    }
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(cut);
    // Proves that the deadline made the cut and not an instant refusal, with 100 ms of slack below
    // the limit of one second.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    // This connection has asked nothing since its answer, and the loop above has already used up
    // about a second of its wait.
    EXPECT_TRUE(pieces.closed_by(seconds_from_now(5)));

    // More than the socket buffers hold, so the answer waits for its reader.
    const std::string large(16 * 1024 * 1024, 'x');
    write(server.dist() / "large.bin", large);
    HttpConnection late_reader(server.port());
    ASSERT_TRUE(late_reader.send(wordmole::testing::get_request("/large.bin")));
    // Longer than the head limit of one second, so a deadline that kept running after the request
    // was complete would cut this answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto read_late = late_reader.read_answer(seconds_from_now(5));
    ASSERT_TRUE(read_late.has_value());
    // An answer cut short would have fewer bytes; comparing sizes keeps a failure from printing 16
    // MiB.
    EXPECT_EQ(read_late->body.size(), large.size());
}

// Over the cap of one address a connection is refused at once; over the total it waits, unanswered, until
// another leaves.
TEST(HttpServer, CapsConnectionsPerAddressAndInAll)
{
    wordmole::ServerLimits limits;
    limits.per_address = 2;
    limits.total = 3;
    LoopbackServer server(limits);
    ASSERT_TRUE(server.running());
    const auto asks
        = [&](HttpConnection& connection) { return connection.send(wordmole::testing::get_request("/app.js")); };
    // False for a closed connection, for a timeout and for any status but 200 alike.
    const auto answered = [&](HttpConnection& connection, std::chrono::milliseconds within) {
        const auto answer = connection.read_answer(std::chrono::steady_clock::now() + within);
        return answer && answer->status == 200;
    };
    const std::chrono::seconds plenty(5);
    // Held by pointer so that it can be closed in the middle of the test while the others stay
    // open.
    auto first = std::make_unique<HttpConnection>(server.port());
    HttpConnection second(server.port());
    // Each connection is answered before the test goes on, so the server has surely counted both
    // when the third one arrives.
    ASSERT_TRUE(asks(*first) && answered(*first, plenty));
    ASSERT_TRUE(asks(second) && answered(second, plenty));
    HttpConnection third_from_one_address(server.port());
    // The result is not checked, since the server may already have closed the connection.
    asks(third_from_one_address);
    EXPECT_FALSE(answered(third_from_one_address, plenty));
    // Another loopback address counts separately. It is the third of three allowed in all, so it
    // is answered only if the refused connection above no longer takes a place.
    HttpConnection other_address(server.port(), "127.0.0.2");
    ASSERT_TRUE(asks(other_address));
    EXPECT_TRUE(answered(other_address, plenty));
    HttpConnection over_the_total(server.port(), "127.0.0.3");
    // The send succeeds although the server is full, because the system takes in the bytes before
    // the server reads them.
    ASSERT_TRUE(asks(over_the_total));
    // Here the test waits for nothing to happen, so half a second replaces the five that an
    // expected answer gets.
    EXPECT_FALSE(answered(over_the_total, std::chrono::milliseconds(500)));
    first.reset();
    // Nothing is sent again: the request from before is answered once the first connection frees
    // its place.
    EXPECT_TRUE(answered(over_the_total, plenty));
}
}
