// A raw HTTP/1.1 client for the serve tests.
#include "support/http_client.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace wordmole::testing {

std::string HttpAnswer::header(std::string_view name) const
{
    // The leading line break ties the match to a whole name, so "Length" doesn't find
    // "Content-Length". Case counts, and a missing header gives an empty string.
    const std::string key = "\r\n" + std::string(name) + ": ";
    const auto at = head.find(key);
    if (at == std::string::npos)
        return {};
    const auto start = at + key.size();
    return head.substr(start, head.find("\r\n", start) - start);
}

// Nothing is thrown on failure: m_socket is left at -1, and a later send returns false.
HttpConnection::HttpConnection(int port, const char* local_address)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is still 0 here, so the system picks a free one for the chosen local address. The
    // same structure is then refilled with the server's address.
    if (local_address) {
        inet_pton(AF_INET, local_address, &address.sin_addr);
        if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(std::exchange(m_socket, -1));
            return;
        }
    }
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        ::close(std::exchange(m_socket, -1));
}

HttpConnection::~HttpConnection()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool HttpConnection::send(std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test program. A partial send is continued with the rest.
        const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Waits until the peer sends or closes, or the deadline passes: the bytes read (0 when closed), or
// nothing at the deadline.
std::optional<std::size_t> HttpConnection::read_some(Deadline deadline, char* into, std::size_t room)
{
    const auto left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Once the deadline has passed, even bytes already waiting are not read.
    if (left.count() <= 0)
        return std::nullopt;
    pollfd wait{m_socket, POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
        return std::nullopt;
    const ssize_t got = ::recv(m_socket, into, room, 0);
    // A receive error, such as a reset, counts as closed.
    return got <= 0 ? 0 : static_cast<std::size_t>(got);
}

bool HttpConnection::receive(Deadline deadline)
{
    char chunk[65536];
    const auto got = read_some(deadline, chunk, sizeof chunk);
    // Deadline and close look the same from here on; closed_by calls read_some itself because it
    // must tell them apart.
    if (!got || *got == 0)
        return false;
    m_buffer.append(chunk, *got);
    return true;
}

std::optional<HttpAnswer> HttpConnection::read_answer(Deadline deadline)
{
    std::size_t end;
    while ((end = m_buffer.find("\r\n\r\n")) == std::string::npos) {
        if (!receive(deadline))
            return std::nullopt;
    }
    HttpAnswer answer;
    // Keeps the last header's line break, which header() needs to find the end of that value.
    answer.head = m_buffer.substr(0, end + 2);
    // In "HTTP/1.1 200 OK" the code starts at index 9, after the version and a space.
    answer.status = std::atoi(answer.head.substr(9, 3).c_str());
    // Without the header this is 0 and the body stays empty.
    const std::size_t length = std::strtoull(answer.header("Content-Length").c_str(), nullptr, 10);
    while (m_buffer.size() < end + 4 + length) {
        if (!receive(deadline))
            return std::nullopt;
    }
    answer.body = m_buffer.substr(end + 4, length);
    // Bytes beyond this answer stay in the buffer and begin the next one on the same connection.
    m_buffer.erase(0, end + 4 + length);
    return answer;
}

bool HttpConnection::closed_by(Deadline deadline)
{
    char chunk[4096];
    // Data arriving before the close is thrown away, and the loop goes on until the close or the
    // deadline.
    while (const auto got = read_some(deadline, chunk, sizeof chunk)) {
        if (*got == 0)
            return true;
    }
    return false;
}

bool HttpConnection::open_and_silent()
{
    char byte;
    // Returns at once, and peeking leaves a waiting byte for a later read. A result of 0 means
    // closed and 1 means the server spoke; only "would block" is open and silent.
    const ssize_t got = ::recv(m_socket, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

std::string get_request(std::string_view path)
{
    // HTTP/1.1 keeps the connection open unless told otherwise, and no Connection header is sent.
    return "GET " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

}
