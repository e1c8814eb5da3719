// The HTTP side of `serve`: libmicrohttpd reads the requests, a StaticSite answers them.
#pragma once

#include "static_files.hpp"

#include <cstddef>

struct MHD_Daemon;

namespace wordmole {

// What one client may hold: memory per connection (its headers must fit, or
// the library answers 431 itself), seconds a connection may sit idle,
// connections per address and in all.
constexpr std::size_t connection_memory_limit = 64 * 1024;
constexpr unsigned connection_idle_seconds = 10;
constexpr unsigned connections_per_address = 64;
constexpr unsigned connection_limit = 512;

enum class Polling {
    OwnThread,  // one thread of the library waits on every connection (epoll), none per client
    Caller,     // no thread: the caller adds connections and runs MHD_run (the fuzzer does)
};

// Starts answering with `site` on `listen_socket` (bound and listening; -1
// for none). The site must outlive the daemon; MHD_stop_daemon stops it.
// Nothing when the library refuses to start.
MHD_Daemon* start_http_daemon(StaticSite& site, int listen_socket, Polling polling);

}
