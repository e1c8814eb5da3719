// A raw HTTP/1.1 client for the serve tests: bytes sent exactly as written, answers read one by one, a deadline on all.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace wordmole::testing {

using Deadline = std::chrono::steady_clock::time_point;

inline Deadline seconds_from_now(int seconds)
{
    return std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
}

// One answer as it came: the status, the head (status line and headers) and the body.
struct HttpAnswer {
    int status = 0;
    std::string head;
    std::string body;

    // The value of the first header of this name (as the answer spells it), or "".
    std::string header(std::string_view name) const;
};

// A TCP connection to 127.0.0.1:port, from `local_address` when given (another loopback address).
class HttpConnection {
public:
    explicit HttpConnection(int port, const char* local_address = nullptr);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    bool connected() const { return m_socket >= 0; }
    bool send(std::string_view bytes);
    // The next answer, or nothing when the connection ended or the deadline passed first.
    std::optional<HttpAnswer> read_answer(Deadline deadline);
    // True when the server has closed the connection (an end read) before the deadline.
    bool closed_by(Deadline deadline);
    // True while the server holds the connection open and has sent nothing.
    bool open_and_silent();

private:
    // Reads what is available into the buffer, waiting until the deadline; false at the end or the deadline.
    bool receive(Deadline deadline);
    std::optional<std::size_t> read_some(Deadline deadline, char* into, std::size_t room);

    int m_socket = -1;
    std::string m_buffer;
};

// "GET <path> HTTP/1.1" with Host, kept alive.
std::string get_request(std::string_view path);

}
