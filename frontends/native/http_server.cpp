// Hands each request libmicrohttpd has read to the StaticSite, and its answer back, headers and all.
#include "http_server.hpp"

#include <microhttpd.h>

#include <cstring>

namespace wordmole {

namespace {

MHD_Result collect_header(void* headers, MHD_ValueKind, const char* name, const char* value)
{
    static_cast<std::vector<std::pair<std::string_view, std::string_view>>*>(headers)->emplace_back(name,
                                                                                                    value ? value : "");
    return MHD_YES;
}

MHD_Result answer_request(void* site, MHD_Connection* connection, const char* url, const char* method, const char*,
                          const char*, std::size_t*, void**)
{
    Request request{method, url, {}};
    MHD_get_connection_values(connection, MHD_HEADER_KIND, collect_header, &request.headers);
    const Answer answer = static_cast<StaticSite*>(site)->answer(request);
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

// The path reaches the site as sent: it decodes the escapes itself, and refuses broken ones.
std::size_t keep_escapes(void*, MHD_Connection*, char* text)
{
    return std::strlen(text);
}

}

MHD_Daemon* start_http_daemon(StaticSite& site, int listen_socket, Polling polling)
{
    unsigned flags = polling == Polling::OwnThread ? MHD_USE_EPOLL_INTERNAL_THREAD : 0;
    if (listen_socket < 0)
        flags |= MHD_USE_NO_LISTEN_SOCKET;
    // The socket is an option only when there is one: an array that ends at once otherwise.
    MHD_OptionItem listening[] = {
        {listen_socket >= 0 ? MHD_OPTION_LISTEN_SOCKET : MHD_OPTION_END, listen_socket, nullptr},
        {MHD_OPTION_END, 0, nullptr},
    };
    return MHD_start_daemon(flags, 0, nullptr, nullptr, answer_request, &site, MHD_OPTION_ARRAY, listening,
                            MHD_OPTION_CONNECTION_MEMORY_LIMIT, connection_memory_limit, MHD_OPTION_CONNECTION_TIMEOUT,
                            connection_idle_seconds, MHD_OPTION_PER_IP_CONNECTION_LIMIT, connections_per_address,
                            MHD_OPTION_CONNECTION_LIMIT, connection_limit, MHD_OPTION_UNESCAPE_CALLBACK, keep_escapes,
                            nullptr, MHD_OPTION_END);
}

}
