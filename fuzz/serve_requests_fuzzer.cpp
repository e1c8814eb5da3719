// Fuzzes `serve`: any bytes sent on a connection (read by libmicrohttpd, answered by the site) get only
// answers whose bytes come from inside the file asked for, carry the security headers, and end.
#include "http_server.hpp"
#include "static_files.hpp"

#include <microhttpd.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Aborting makes libFuzzer report the current input as a crash and keep it. As this never returns,
// callers may rely on the checked condition afterwards, such as `file` not being `end()`.
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Outside the served folder; reachable only through links that must not be followed.
constexpr std::string_view secret = "SECRET-BYTES-OUTSIDE-THE-BUILD";

// Every file a body may come from, by its size (all different): a 206 must be a slice of one.
std::map<std::size_t, std::string> served_files;

// Records the content by its size as well as storing it. A second file of the same size would
// replace the first in the map, and correct answers for the first would then be reported as
// failures.
void write(const std::filesystem::path& file, const std::string& content)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    served_files[content.size()] = content;
}

std::unique_ptr<wordmole::HttpServer> server;
// Doubles as the mark that set-up has succeeded: it stays null until then, and later inputs reuse
// the same daemon.
MHD_Daemon* http_daemon = nullptr;
std::unique_ptr<wordmole::StaticSite> site;

void set_up()
{
    char name[] = "/tmp/wordmole-fuzz-serve-XXXXXX";
    if (!mkdtemp(name))
        fail("no temporary folder");
    const std::filesystem::path folder = name;
    const auto dist = folder / "dist";
    write(dist / "index.html", "<script>early()</script><p>page</p>");
    std::string script;
    for (int i = 0; script.size() < 1000; ++i)
        script += "line " + std::to_string(i) + ";\n";
    write(dist / "app.js", script);
    // Written after app.js, so that its time is not the older of the two.
    write(dist / "app.js.gz", "a gzip copy, newer than its file");
    write(dist / "icons" / "icon.svg", "<svg/>");
    // Bypasses `write`, so these bytes never enter `served_files` and no body can match them.
    std::ofstream(folder / "secret") << secret;
    std::filesystem::create_symlink(folder / "secret", dist / "app.js.br");
    std::filesystem::create_symlink(folder / "secret", dist / "link.txt");
    std::filesystem::create_symlink(folder / "secret", dist / "icons" / "icon.svg.gz");
    site = std::make_unique<wordmole::StaticSite>(std::filesystem::canonical(dist));
    server = wordmole::HttpServer::start(*site, -1, wordmole::Polling::Caller);
    http_daemon = server ? server->daemon() : nullptr;
    if (!http_daemon)
        fail("the HTTP daemon did not start");
}

// The value of the header `name`, as a view into `head`, or empty when it is absent. The leading
// line break in the key keeps it from matching the tail of a longer name.
std::string_view header_value(std::string_view head, std::string_view name)
{
    // Names as the site writes them; the library's own answers are told apart by their lack.
    const std::string key = "\r\n" + std::string(name) + ": ";
    const auto at = head.find(key);
    if (at == std::string_view::npos)
        return {};
    const auto start = at + key.size();
    return head.substr(start, head.find("\r\n", start) - start);
}

// Walks the answers in `output` and checks each.
void check_answers(std::string_view output)
{
    // Searched over the whole output before any parsing, so headers and error pages are covered
    // too.
    if (output.find(secret) != std::string_view::npos)
        fail("a byte from outside the build was sent");
    while (!output.empty()) {
        if (!output.starts_with("HTTP/1."))
            fail("bytes between answers");
        const auto end = output.find("\r\n\r\n");
        if (end == std::string_view::npos)
            fail("an answer without the end of its headers");
        // Keeps the last header's line break, which `header_value` needs to find where that value
        // ends.
        const std::string_view head = output.substr(0, end + 2);
        output.remove_prefix(end + 4);
        // "HTTP/1.1 " takes 9 characters, so the three digits start at index 9.
        const int status = std::atoi(std::string(head.substr(9, 3)).c_str());
        const std::string_view length_text = header_value(head, "Content-Length");
        // A missing Content-Length reads as 0: the body is then taken as empty, and whatever
        // follows must start a new answer.
        const std::size_t length = std::strtoull(std::string(length_text).c_str(), nullptr, 10);
        // An answer to HEAD has the length but no body: the next answer (or the end) comes at once.
        const bool bodiless = output.empty() || output.starts_with("HTTP/1.") || status == 304;
        if (!bodiless && length > output.size())
            fail("a body shorter than its Content-Length");
        const std::string_view body = bodiless ? std::string_view() : output.substr(0, length);
        output.remove_prefix(body.size());

        const bool from_the_site
            = status == 200 || status == 206 || status == 304 || status == 404 || status == 405 || status == 416;
        if (from_the_site
            && (header_value(head, "X-Content-Type-Options") != "nosniff"
                || header_value(head, "Referrer-Policy") != "no-referrer"
                || header_value(head, "Content-Security-Policy").find("frame-ancestors 'none'")
                    == std::string_view::npos))
            fail("an answer without the security headers");
        // Only a 200 with an ETag is compared with the files; one without it passes here.
        if (status == 200 && !bodiless && !header_value(head, "ETag").empty()) {
            const auto file = served_files.find(body.size());
            if (file == served_files.end() || file->second != body)
                fail("a whole answer that is not a whole file");
        }
        if (status == 206) {
            unsigned long long first = 0, last = 0, size = 0;
            const std::string range(header_value(head, "Content-Range"));
            if (std::sscanf(range.c_str(), "bytes %llu-%llu/%llu", &first, &last, &size) != 3)
                fail("a 206 without a Content-Range");
            const auto file = served_files.find(size);
            // For example, "bytes 0-99/1000" needs app.js's size and a Content-Length of 100.
            // These checks also keep `first` inside the file for the `substr` below.
            if (file == served_files.end() || first > last || last >= size || length != last - first + 1)
                fail("a range outside its file");
            if (!bodiless && body != std::string_view(file->second).substr(first, length))
                fail("a range that is not the file's bytes");
        }
        if (status == 416 && !body.empty())
            fail("a 416 with a body");
    }
}

}

// Plays the client on one connection per input: sends everything, runs the daemon by hand until it
// closes its end, then checks the collected answers together.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!http_daemon)
        set_up();
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        fail("no socket pair");
    // The input fits the socket's buffer (the fuzzer's -max_len keeps it small): sent, then the end.
    if (size > 0 && send(ends[0], data, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size))
        fail("the request did not fit the socket");
    // Closes only the sending direction: the daemon sees the end of the requests, while its
    // answers can still be read.
    shutdown(ends[0], SHUT_WR);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A socket pair has no IP address, so a loopback one is supplied. The daemon owns `ends[1]`
    // from here and closes it, which is why only `ends[0]` is closed below.
    if (MHD_add_connection(http_daemon, ends[1], reinterpret_cast<const sockaddr*>(&address), sizeof address)
        != MHD_YES)
        fail("the connection was not taken");

    std::string output;
    bool closed = false;
    // The bound turns a connection that never ends into a failure instead of a hang.
    for (int round = 0; round < 10000 && !closed; ++round) {
        MHD_run(http_daemon);
        char buffer[65536];
        // Emptied after every step, so that a full socket buffer cannot stall the daemon's next
        // send.
        while (true) {
            const ssize_t got = recv(ends[0], buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                output.append(buffer, static_cast<std::size_t>(got));
                // Checked while reading, so endless output is stopped before it exhausts memory.
                if (output.size() > 4 * 1024 * 1024)
                    fail("answers far larger than the files");
                continue;
            }
            // 0 means the daemon closed its end, and "would block" only that nothing is waiting
            // yet, so another round follows. Other errors, such as a reset, also count as the end.
            closed = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
    }
    if (!closed)
        fail("the connection did not end after the client's end");
    close(ends[0]);
    check_answers(output);
    return 0;
}
