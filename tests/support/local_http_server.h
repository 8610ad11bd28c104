#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An HTTP server on 127.0.0.1 for the update check's tests, on a port of its own. For each
// connection it reads the request up to its blank line, sends the reply parts in order with a
// pause between them, and then closes the connection, or with `stall` holds it open without a word
// until the server is destroyed.
class LocalHttpServer {
  public:
    struct Reply {
        std::vector<std::string> parts;
        std::chrono::milliseconds pause{0};
        bool stall = false;
    };

    explicit LocalHttpServer(Reply reply);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>", and with `path` appended.
    std::string Site() const;
    std::string Url(const std::string& path) const { return Site() + path; }
    // The requests received so far, byte for byte.
    std::vector<std::string> Requests() const;

  private:
    void Serve();
    // Waits for the socket to be readable; false when the server is stopping.
    bool WaitReadable(int socket) const;
    std::string ReadRequest(int socket) const;

    Reply m_reply;
    int m_listener = -1;
    int m_stop[2] = {-1, -1};
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// A reply with status 200 and `body`.
std::string HttpOk(const std::string& body);

// A port on 127.0.0.1 where nothing listens, so connecting to it is refused.
int RefusedPort();
