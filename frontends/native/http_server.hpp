// The HTTP side of `serve`: libmicrohttpd reads the requests, a StaticSite answers them.
#pragma once

#include "static_files.hpp"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

struct MHD_Daemon;
struct MHD_Connection;

namespace wordmole {

// What clients may hold. A phone keeps its connection open between requests;
// a proxy in front brings every player from its one address.
struct ServerLimits {
    std::size_t connection_memory = 64 * 1024;  // per connection: its headers must fit, or the library answers 431
    unsigned idle_seconds = 10;                 // a connection that says nothing is closed
    unsigned head_seconds = 10;  // a request's whole head must arrive this soon after the connection opened or
                                 // the previous answer went out, however slowly it trickles in
    unsigned per_address = 64;   // `--max-per-address`
    unsigned total = 1024;       // above what the default per-address cap lets 8 addresses take
};

enum class Polling {
    OwnThread,  // one thread of the library waits on every connection (epoll), none per client
    Caller,     // no thread: the caller adds connections and runs MHD_run (the fuzzer does)
};

// A running libmicrohttpd daemon answering with a StaticSite, and the watch
// that cuts off connections whose request head is late.
class HttpServer final {
public:
    // Starts answering with `site` on `listen_socket` (bound and listening; -1
    // for none). The site must outlive the server. Nothing when the library
    // refuses to start. With Polling::Caller nobody watches the clock: the
    // caller's connections end by themselves.
    static std::unique_ptr<HttpServer> start(StaticSite& site, int listen_socket, Polling polling,
                                             const ServerLimits& limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    MHD_Daemon* daemon() const { return m_daemon; }
    StaticSite& site() const { return m_site; }

    // Library callbacks: a connection opened or closed, a head arrived, an answer went out.
    void opened(MHD_Connection* connection, int socket);
    void closed(MHD_Connection* connection);
    void head_arrived(MHD_Connection* connection);
    void answered(MHD_Connection* connection);

private:
    using Clock = std::chrono::steady_clock;
    HttpServer(StaticSite& site, const ServerLimits& limits);
    void watch();

    struct Waiting {
        int socket = -1;
        Clock::time_point deadline;  // Clock::time_point::max() while a request is being answered
    };

    StaticSite& m_site;
    ServerLimits m_limits;
    MHD_Daemon* m_daemon = nullptr;
    std::mutex m_mutex;  // the library's thread and the watch share the connections
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::unordered_map<MHD_Connection*, Waiting> m_connections;
    std::thread m_watch;
};
}
