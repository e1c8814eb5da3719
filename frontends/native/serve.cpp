// `wordmole serve`: serves the web build (build/web/dist) so a browser or a phone can play.
#include "http_server.hpp"
#include "options.hpp"
#include "static_files.hpp"

#include "platform/parse_int.hpp"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wordmole {

namespace {

constexpr std::string_view usage = "usage: wordmole serve [-p N|--port N] [--lan] [--root DIR] [--max-per-address N]\n"
                                   "\n"
                                   "Serves the web game; open the address it prints in a browser.\n"
                                   "\n"
                                   "options:\n"
                                   "  -p, --port N\n"
                                   "              port to listen on (default 8080; 0 picks a free one)\n"
                                   "  --lan       listen on every interface, so a phone on the local network can\n"
                                   "              play (plain http: online only, no install or offline play)\n"
                                   "  --root DIR  the web build to serve (default: $WORDMOLE_WEB_DIR, else the\n"
                                   "              installed one in <program folder>/" WORDMOLE_INSTALLED_WEB ",\n"
                                   "              else the build tree's <program folder>/../web/dist)\n"
                                   "  --max-per-address N\n"
                                   "              connections one address may hold (default 64); raise it\n"
                                   "              behind a reverse proxy, where every player comes from its address\n"
                                   "  -h, --help  show this help\n"
                                   "\n"
                                   "A long option may be cut to any unique start (--max 128); -- ends the options.\n";

// The site beside the program: where `cmake --install` puts it, else where the
// build tree has it (build/native/wordmole serves build/web/dist).
std::filesystem::path default_root()
{
    // A variable that is set but empty counts as unset; otherwise it would name the current
    // folder.
    if (const char* dir = std::getenv("WORDMOLE_WEB_DIR"); dir && *dir)
        return dir;
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without the link there is no program folder to start from, so the fallback is relative to
    // the current folder.
    if (error)
        return "build/web/dist";
    const auto installed = exe.parent_path() / WORDMOLE_INSTALLED_WEB;
    if (std::filesystem::is_regular_file(installed / "index.html", error))
        return installed;
    // Returned unchecked: run_server tests whichever folder comes out of here for an index.html.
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
        // An interface may have no address at all, so the null test has to come before the family
        // is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            found = text;
    }
    // The list is one allocation owned by this function; `found` holds its own copy of the text,
    // so it outlives the list.
    freeifaddrs(list);
    return found;
}

// A listening socket on host:port (port 0: any free one, `port` then says
// which), or -1 with the reason on stderr. No SO_REUSEPORT: a second server
// on a port in use fails instead of sharing its requests.
int listen_on(const std::string& host, int& port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        std::cerr << "wordmole serve: cannot open a socket: " << std::strerror(errno) << "\n";
        return -1;
    }
    // Only lets a restarted server take its port back while old connections linger.
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    // The system's longest queue of connections not yet taken: a proxy opens hundreds at once, and a
    // connection over the total cap waits there for a free place.
    if (bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || listen(socket, SOMAXCONN) != 0) {
        const int error = errno;
        if (error == EADDRINUSE)
            std::cerr << "wordmole serve: port " << port << " is already in use (is another wordmole serve running?); "
                      << "stop it or pick another port with --port N\n";
        else
            std::cerr << "wordmole serve: cannot listen on " << host << ":" << port << ": " << std::strerror(error)
                      << "\n";
        close(socket);
        return -1;
    }
    socklen_t length = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return socket;
}

// Every connection is a descriptor: room for the total cap where the system allows it, else a
// smaller cap, so the library is never refused one it accepted.
void fit_descriptors(ServerLimits& limits)
{
    constexpr rlim_t reserve = 64;  // the listening socket, epoll, the site's open files, stdio
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0)
        return;
    const rlim_t needed = limits.total + reserve;
    if (files.rlim_cur < needed && files.rlim_cur != RLIM_INFINITY) {
        files.rlim_cur = files.rlim_max == RLIM_INFINITY ? needed : std::min(needed, files.rlim_max);
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur < needed)
        limits.total = static_cast<unsigned>(files.rlim_cur > 2 * reserve ? files.rlim_cur - reserve : reserve);
}
}

int run_server(int argc, char** argv)
{
    int port = 8080;
    bool lan = false;
    ServerLimits limits;
    std::filesystem::path root = default_root();
    enum { port_option, lan_option, root_option, max_per_address_option, help_option };
    static constexpr OptionKind kinds[] = {
        {"port", 'p', true}, {"lan", 0, false}, {"root", 0, true}, {"max-per-address", 0, true}, {"help", 'h', false}};
    Options options("serve", argc, argv, kinds);
    for (int option; (option = options.next()) != Options::end;) {
        const std::string& value = options.value();
        switch (option) {
        case help_option:
            std::cout << usage;
            return 0;
        case lan_option:
            lan = true;
            break;
        case port_option: {
            const std::optional<int> number = platform::parse_whole<int>(value);
            if (!number || *number < 0 || *number > 65535)
                return options.fail("bad port \"" + value + "\" (a number from 0 to 65535)");
            port = *number;
            break;
        }
        case max_per_address_option: {
            const std::optional<int> number = platform::parse_whole<int>(value);
            if (!number || *number < 1 || *number > static_cast<int>(limits.total))
                return options.fail("bad --max-per-address \"" + value + "\" (a number from 1 to "
                                    + std::to_string(limits.total) + ")");
            limits.per_address = static_cast<unsigned>(*number);
            break;
        }
        case root_option:
            root = value;
            break;
        default:
            return 2;
        }
    }
    if (const auto operands = options.operands(); !operands.empty())
        return options.fail("unexpected argument \"" + std::string(operands.front()) + "\"");

    std::error_code error;
    if (!std::filesystem::is_regular_file(root / "index.html", error)) {
        std::cerr << "wordmole serve: no web build in " << root.string()
                  << " (build it with: cmake --preset web && cmake --build --preset web, or pass --root DIR)\n";
        return 1;
    }
    root = std::filesystem::canonical(root, error);

    // Ctrl-C and SIGTERM are waited for below; blocked first, so the library's thread never takes them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    const std::string host = lan ? "0.0.0.0" : "127.0.0.1";
    const int socket = listen_on(host, port);
    if (socket < 0)
        return 1;
    fit_descriptors(limits);
    StaticSite site(root);
    std::unique_ptr<HttpServer> server = HttpServer::start(site, socket, Polling::OwnThread, limits);
    if (!server) {
        std::cerr << "wordmole serve: cannot start the HTTP server\n";
        close(socket);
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

    int signal = 0;
    sigwait(&stop_signals, &signal);
    server.reset();
    close(socket);
    return 0;
}

}
