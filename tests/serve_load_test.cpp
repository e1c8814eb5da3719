// `wordmole serve` under load on loopback: many kept-alive clients from one address (a proxy in front),
// slow senders from eight addresses, pipelined requests.
#include "support/child_process.hpp"
#include "support/http_client.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using wordmole::testing::get_request;
using wordmole::testing::HttpConnection;
using wordmole::testing::seconds_from_now;

// The program serving a small site of its own, on a free port, stopped with the object.
class RunningServe {
public:
    explicit RunningServe(std::vector<std::string> options = {})
    {
        std::ofstream(m_directory.path() / "index.html") << page;
        std::ofstream(m_directory.path() / "app.js") << script;
        int out[2];
        if (::pipe(out) != 0)
            return;
        std::vector<std::string> arguments{WORDMOLE_PROGRAM,           "serve", "--port", "0", "--root",
                                           m_directory.path().string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            std::vector<char*> argv;
            for (auto& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(WORDMOLE_PROGRAM, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // "open http://127.0.0.1:PORT/" once it listens.
        std::string said;
        char buffer[256];
        const std::regex address(R"(127\.0\.0\.1:(\d+)/)");
        std::smatch found;
        // Given 10 s to say it: a program that never listens fails the test rather than holding it.
        const auto deadline = seconds_from_now(10);
        for (ssize_t n; !std::regex_search(said, found, address) && std::chrono::steady_clock::now() < deadline;) {
            pollfd ready{out[0], POLLIN, 0};
            if (::poll(&ready, 1, 100) != 1)
                continue;
            if ((n = ::read(out[0], buffer, sizeof buffer)) <= 0)
                break;
            said.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        if (std::regex_search(said, found, address))
            m_port = std::stoi(found[1]);
    }
    ~RunningServe()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            wordmole::testing::wait_or_kill(m_pid, seconds_from_now(10));
        }
    }
    int port() const { return m_port; }

    static constexpr const char* page = "<p>the page</p>";
    static inline const std::string script = std::string(20000, 's');

private:
    wordmole::testing::TemporaryDirectory m_directory;
    pid_t m_pid = -1;
    int m_port = 0;
};

double milliseconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Behind a proxy every player comes from one address: with the cap raised, 500 connections at once are
// each answered, twice, on the same connection.
TEST(ServeLoad, AnswersFiveHundredKeptAliveClientsFromOneAddress)
{
    RunningServe serve({"--max-per-address", "600"});
    ASSERT_NE(serve.port(), 0);
    const auto deadline = seconds_from_now(20);
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<HttpConnection>> clients;
    for (int i = 0; i < 500; ++i) {
        clients.push_back(std::make_unique<HttpConnection>(serve.port()));
        ASSERT_TRUE(clients.back()->connected()) << i;
    }
    for (const char* path : {"/app.js", "/"}) {
        SCOPED_TRACE(path);
        for (auto& client : clients)
            ASSERT_TRUE(client->send(get_request(path)));
        int answered = 0;
        for (auto& client : clients) {
            const auto answer = client->read_answer(deadline);
            answered += answer && answer->status == 200
                && answer->body == (std::string_view(path) == "/" ? RunningServe::page : RunningServe::script);
        }
        EXPECT_EQ(answered, 500);
    }
    std::cout << "500 kept-alive clients from one address: 1000 answers in " << milliseconds_since(started) << " ms\n";
}

// 512 clients that never finish their request's head, 64 from each of 127.0.0.2 to 127.0.0.9 (the
// default per-address cap), are all held while a normal GET is answered at once.
TEST(ServeLoad, AnswersAGetWhileFiveHundredTwelveSlowSendersHold)
{
    RunningServe serve;
    ASSERT_NE(serve.port(), 0);
    std::vector<std::unique_ptr<HttpConnection>> slow;
    for (int address = 2; address <= 9; ++address) {
        const std::string local = "127.0.0." + std::to_string(address);
        for (int i = 0; i < 64; ++i) {
            slow.push_back(std::make_unique<HttpConnection>(serve.port(), local.c_str()));
            ASSERT_TRUE(slow.back()->connected() && slow.back()->send("GET / HTTP/1.1\r\nHost: a\r\nX-Slow: "));
        }
    }
    // Long enough for the server to have taken all of them in.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto started = std::chrono::steady_clock::now();
    HttpConnection normal(serve.port());
    ASSERT_TRUE(normal.send(get_request("/app.js")));
    const auto answer = normal.read_answer(seconds_from_now(5));
    const double ms = milliseconds_since(started);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, RunningServe::script);
    int held = 0;
    for (const auto& client : slow)
        held += client->open_and_silent();
    EXPECT_EQ(held, 512);
    std::cout << "a GET during 512 slow senders over 8 addresses: answered in " << ms << " ms, " << held
              << " of them held\n";
}

TEST(ServeLoad, AnswersPipelinedRequestsInOrder)
{
    RunningServe serve;
    ASSERT_NE(serve.port(), 0);
    HttpConnection connection(serve.port());
    const std::vector<std::string> paths = {"/app.js", "/", "/missing", "/app.js", "/index.html"};
    std::string requests;
    for (const auto& path : paths)
        requests += get_request(path);
    ASSERT_TRUE(connection.send(requests));
    const auto deadline = seconds_from_now(5);
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        const auto answer = connection.read_answer(deadline);
        ASSERT_TRUE(answer.has_value());
        if (path == "/missing") {
            EXPECT_EQ(answer->status, 404);
            continue;
        }
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body, path == "/app.js" ? RunningServe::script : RunningServe::page);
    }
}

}
