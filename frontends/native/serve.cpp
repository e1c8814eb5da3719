// `wordmole serve`: serves the web build (build/web/dist) so a browser or a phone can play.
#include "static_files.hpp"

#include "platform/parse_int.hpp"

#include <httplib.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace wordmole {

namespace {

constexpr std::string_view usage = "usage: wordmole serve [--port N] [--lan] [--root DIR]\n"
                                   "  --port N    port to listen on (default 8080; 0 picks a free one)\n"
                                   "  --lan       listen on every interface, so a phone on the local network can play\n"
                                   "  --root DIR  the web build to serve (default: $WORDMOLE_WEB_DIR, else\n"
                                   "              <folder of this program>/../web/dist)\n";

httplib::Server* running_server = nullptr;

extern "C" void stop_on_signal(int)
{
    // stop() only flips a flag and shuts the listening socket down.
    if (running_server)
        running_server->stop();
}

std::filesystem::path default_root()
{
    if (const char* dir = std::getenv("WORDMOLE_WEB_DIR"); dir && *dir)
        return dir;
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "build/web/dist";
    return exe.parent_path() / ".." / "web" / "dist";
}

// The first IPv4 address of an interface that is up and not loopback: what a
// phone on the same network can reach.
std::optional<std::string> lan_address()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    std::optional<std::string> found;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            found = text;
    }
    freeifaddrs(list);
    return found;
}

std::optional<std::string> read_file(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (!in.good() && !in.eof())
        return std::nullopt;
    return std::move(content).str();
}

}

int run_server(int argc, char** argv)
{
    int port = 8080;
    bool lan = false;
    std::filesystem::path root = default_root();
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--lan") {
            lan = true;
        } else if (arg == "--port" && i + 1 < argc) {
            const std::string value = argv[++i];
            const std::optional<int> number = platform::parse_whole<int>(value);
            if (!number || *number < 0 || *number > 65535) {
                std::cerr << "wordmole serve: bad port \"" << value << "\"\n" << usage;
                return 2;
            }
            port = *number;
        } else if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else {
            std::cerr << usage;
            return 2;
        }
    }

    std::error_code error;
    if (!std::filesystem::is_regular_file(root / "index.html", error)) {
        std::cerr << "wordmole serve: no web build in " << root.string()
                  << " (build it with: cmake --preset web && cmake --build --preset web)\n";
        return 1;
    }
    root = std::filesystem::canonical(root, error);

    httplib::Server server;
    // Small responses on a kept-alive connection must not wait for Nagle's delayed ACK.
    server.set_tcp_nodelay(true);
    server.Get(".*", [&root](const httplib::Request& request, httplib::Response& response) {
        const auto file = resolve_static_path(root, request.path);
        if (!file) {
            response.status = 404;
            response.set_content("not found\n", "text/plain; charset=utf-8");
            return;
        }
        const Representation chosen = choose_representation(*file, request.get_header_value("Accept-Encoding"));
        auto content = read_file(chosen.file);
        if (!content) {
            response.status = 404;
            response.set_content("not found\n", "text/plain; charset=utf-8");
            return;
        }
        // Revalidate every time (the service worker keeps the offline copy);
        // the tag makes that a 304 without the body when nothing changed.
        const std::string tag = entity_tag(*content);
        response.set_header("Cache-Control", "no-cache");
        response.set_header("ETag", tag);
        if (has_compressed_copy(*file))
            response.set_header("Vary", "Accept-Encoding");
        response.set_header("X-Content-Type-Options", "nosniff");
        if (matches_entity_tag(request.get_header_value("If-None-Match"), tag)) {
            response.status = 304;
            return;
        }
        if (!chosen.encoding.empty())
            response.set_header("Content-Encoding", std::string(chosen.encoding));
        // Sent through a provider of known length: the server library then
        // sends the bytes as they are and never compresses them on the fly.
        auto body = std::make_shared<std::string>(std::move(*content));
        response.set_content_provider(body->size(), std::string(media_type(*file)),
                                      [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                          return sink.write(body->data() + offset, length);
                                      });
    });

    const std::string host = lan ? "0.0.0.0" : "127.0.0.1";
    if (port == 0) {
        port = server.bind_to_any_port(host);
        if (port < 0) {
            std::cerr << "wordmole serve: cannot listen on " << host << "\n";
            return 1;
        }
    } else if (!server.bind_to_port(host, port)) {
        std::cerr << "wordmole serve: cannot listen on " << host << ":" << port << "\n";
        return 1;
    }

    std::string shown_host = "127.0.0.1";
    if (lan) {
        if (const auto address = lan_address())
            shown_host = *address;
        else
            std::cerr << "wordmole serve: no local network address found; listening on every interface\n";
    }
    std::cout << "wordmole serve: open http://" << shown_host << ":" << port << "/ (Ctrl-C stops)\n";
    if (lan)
        std::cout << "wordmole serve: on this computer: http://127.0.0.1:" << port << "/\n";
    std::cout.flush();

    running_server = &server;
    std::signal(SIGINT, stop_on_signal);
    std::signal(SIGTERM, stop_on_signal);
    const bool served = server.listen_after_bind();
    running_server = nullptr;
    return served ? 0 : 1;
}

}
