// Hands each request libmicrohttpd has read to the StaticSite, and its answer back, headers and all.
#include "http_server.hpp"

#include <microhttpd.h>

#include <sys/socket.h>

#include <cstring>

namespace wordmole {

namespace {

MHD_Result collect_header(void* headers, MHD_ValueKind, const char* name, std::size_t name_size, const char* value,
                          std::size_t value_size)
{
    static_cast<std::vector<std::pair<std::string_view, std::string_view>>*>(headers)->emplace_back(
        std::string_view(name, name_size), value ? std::string_view(value, value_size) : std::string_view());
    return MHD_YES;
}

MHD_Result send_answer(HttpServer& server, MHD_Connection* connection, const Request& request)
{
    const Answer answer = server.site().answer(request);
    MHD_Response* response = MHD_create_response_from_buffer(answer.body.size(), const_cast<char*>(answer.body.data()),
                                                             MHD_RESPMEM_MUST_COPY);
    if (!response)
        return MHD_NO;
    for (const auto& [name, value] : answer.headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    MHD_destroy_response(response);
    return queued;
}

Request read_request(MHD_Connection* connection, const char* url, const char* method)
{
    Request request{method, url, {}};
    MHD_get_connection_values_n(connection, MHD_HEADER_KIND, collect_header, &request.headers);
    return request;
}

// A request's context once its head has been read and its answer waits for the request's end: an answer
// queued before then makes the library close the connection after it.
char answer_at_the_end;

// The library hands the target over as a C string, so a raw NUL in it would cut it short ("/index.html\0.png"
// read as "/index.html"). This callback sees the target before the query is split off, its end marked: the
// context it returns is where the target's text stops, and the version must follow right there.
void* note_target_end(void*, const char* uri, MHD_Connection*)
{
    return uri ? const_cast<char*>(uri + std::strlen(uri)) : nullptr;
}

MHD_Result answer_request(void* server, MHD_Connection* connection, const char* url, const char* method,
                          const char* version, const char*, std::size_t* upload_size, void** context)
{
    auto& http = *static_cast<HttpServer*>(server);
    if (*context == &answer_at_the_end) {
        // A body nobody announced is dropped unread.
        if (*upload_size != 0) {
            *upload_size = 0;
            return MHD_YES;
        }
        return send_answer(http, connection, read_request(connection, url, method));
    }
    http.head_arrived(connection);
    Request request = read_request(connection, url, method);
    const char* target_end = static_cast<const char*>(*context);
    request.target_whole = target_end && version == target_end + 1;
    const std::string_view name = method;
    const std::string_view length = request.header("Content-Length");
    const bool announces_body = !request.header("Transfer-Encoding").empty() || (!length.empty() && length != "0");
    // Kept alive only for a well-formed request that can be served; anything else is answered at once,
    // before its body, and the connection closed.
    if (request.target_whole && well_formed_headers(request.headers) && (name == "GET" || name == "HEAD")
        && !announces_body) {
        *context = &answer_at_the_end;
        return MHD_YES;
    }
    return send_answer(http, connection, request);
}

// The path reaches the site as sent: it decodes the escapes itself, and refuses broken ones.
std::size_t keep_escapes(void*, MHD_Connection*, char* text)
{
    return std::strlen(text);
}

void connection_notice(void* server, MHD_Connection* connection, void**, MHD_ConnectionNotificationCode code)
{
    auto& http = *static_cast<HttpServer*>(server);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        http.opened(connection, info ? info->connect_fd : -1);
    } else {
        http.closed(connection);
    }
}

void request_done(void* server, MHD_Connection* connection, void**, MHD_RequestTerminationCode)
{
    static_cast<HttpServer*>(server)->answered(connection);
}
}

HttpServer::HttpServer(StaticSite& site, const ServerLimits& limits) : m_site(site), m_limits(limits)
{}

std::unique_ptr<HttpServer> HttpServer::start(StaticSite& site, int listen_socket, Polling polling,
                                              const ServerLimits& limits)
{
    std::unique_ptr<HttpServer> server(new HttpServer(site, limits));
    unsigned flags = polling == Polling::OwnThread ? MHD_USE_EPOLL_INTERNAL_THREAD : 0;
    if (listen_socket < 0)
        flags |= MHD_USE_NO_LISTEN_SOCKET;
    // The socket is an option only when there is one: an array that ends at once otherwise.
    MHD_OptionItem listening[] = {
        {listen_socket >= 0 ? MHD_OPTION_LISTEN_SOCKET : MHD_OPTION_END, listen_socket, nullptr},
        {MHD_OPTION_END, 0, nullptr},
    };
    // Strict: an HTTP/1.1 request without Host, or with a space in its target, answers 400.
    server->m_daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, answer_request, server.get(), MHD_OPTION_ARRAY, listening,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, limits.connection_memory, MHD_OPTION_CONNECTION_TIMEOUT,
        limits.idle_seconds, MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits.per_address, MHD_OPTION_CONNECTION_LIMIT,
        limits.total, MHD_OPTION_UNESCAPE_CALLBACK, keep_escapes, nullptr, MHD_OPTION_URI_LOG_CALLBACK, note_target_end,
        nullptr, MHD_OPTION_NOTIFY_CONNECTION, connection_notice, server.get(), MHD_OPTION_NOTIFY_COMPLETED,
        request_done, server.get(), MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_END);
    if (!server->m_daemon)
        return nullptr;
    if (polling == Polling::OwnThread)
        server->m_watch = std::thread([raw = server.get()] { raw->watch(); });
    return server;
}

HttpServer::~HttpServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_watch.joinable())
        m_watch.join();
    if (m_daemon)
        MHD_stop_daemon(m_daemon);
}

void HttpServer::opened(MHD_Connection* connection, int socket)
{
    std::lock_guard lock(m_mutex);
    m_connections[connection] = {socket, Clock::now() + std::chrono::seconds(m_limits.head_seconds)};
}

void HttpServer::closed(MHD_Connection* connection)
{
    std::lock_guard lock(m_mutex);
    m_connections.erase(connection);
}

void HttpServer::head_arrived(MHD_Connection* connection)
{
    std::lock_guard lock(m_mutex);
    if (const auto found = m_connections.find(connection); found != m_connections.end())
        found->second.deadline = Clock::time_point::max();
}

void HttpServer::answered(MHD_Connection* connection)
{
    std::lock_guard lock(m_mutex);
    if (const auto found = m_connections.find(connection); found != m_connections.end())
        found->second.deadline = Clock::now() + std::chrono::seconds(m_limits.head_seconds);
}

void HttpServer::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        m_wake.wait_for(lock, std::chrono::milliseconds(200));
        const auto now = Clock::now();
        for (auto& [connection, waiting] : m_connections) {
            if (waiting.deadline > now || waiting.socket < 0)
                continue;
            // The library closes a socket only after its closing notice, which waits for this lock: the
            // descriptor is still this connection's. Cut, the library sees the end and closes it.
            ::shutdown(waiting.socket, SHUT_RDWR);
            waiting.deadline = Clock::time_point::max();
        }
    }
}
}
