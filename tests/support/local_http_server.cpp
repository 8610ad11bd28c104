/*
 * Runs a one-thread loopback HTTP server for tests. The constructor binds a free port, starts
 * listening and runs Serve on its own thread. Serve accepts one connection at a time, records the
 * request under the mutex, sends the reply parts and closes the connection. A pipe made alongside
 * the listener is the stop signal: every wait polls its read end next to the socket, and the
 * destructor writes a byte to it before joining, so a blocked accept, read or stall returns.
 * Requests() hands the test thread a copy taken under the same lock.
 */
#include "tests/support/local_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// A TCP socket bound to a free port of 127.0.0.1; its port number in `port`.
int BoundSocket(int& port) {
    // The value-initialised address leaves the port at zero, so bind lets the kernel pick a free
    // port, and getsockname then reads back which one it chose.
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot bind a test socket on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return socket;
}

void SendAll(int socket, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL keeps a client that hung up from raising SIGPIPE; an error or a zero-byte
        // send silently drops the rest of the reply.
        const ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer(Reply reply) : m_reply(std::move(reply)) {
    m_listener = BoundSocket(m_port);
    // A backlog of 8 lets a few clients queue while Serve handles one connection at a time.
    if (listen(m_listener, 8) != 0 || pipe2(m_stop, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_thread = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    const char stop = 1;
    // Nothing ever reads the pipe, so this one byte keeps its read end readable for good, and
    // every later WaitReadable and the stall poll return at once.
    if (write(m_stop[1], &stop, 1) != 1) {
        // The pipe is ours and empty; a failed write would leave the thread running.
        std::terminate();
    }
    m_thread.join();
    close(m_listener);
    close(m_stop[0]);
    close(m_stop[1]);
}

std::string LocalHttpServer::Site() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::vector<std::string> LocalHttpServer::Requests() const {
    const std::lock_guard<std::mutex> guard(m_mutex);
    return m_requests;
}

bool LocalHttpServer::WaitReadable(int socket) const {
    pollfd waiting[2] = {{socket, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
    // Blocks with no timeout; any event on the stop pipe returns false even when the socket is
    // ready too.
    return poll(waiting, 2, -1) > 0 && waiting[1].revents == 0;
}

std::string LocalHttpServer::ReadRequest(int socket) const {
    std::string request;
    char block[512];
    // Stops at the first blank line, so a request body is never read; at end of stream, on error
    // or on stop, the partial request is returned as it stands.
    while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(socket)) {
        const ssize_t n = recv(socket, block, sizeof block, 0);
        if (n <= 0) {
            break;
        }
        request.append(block, static_cast<size_t>(n));
    }
    return request;
}

void LocalHttpServer::Serve() {
    while (WaitReadable(m_listener)) {
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        const std::string request = ReadRequest(connection);
        {
            const std::lock_guard<std::mutex> guard(m_mutex);
            m_requests.push_back(request);
        }
        for (size_t i = 0; i < m_reply.parts.size(); ++i) {
            if (i > 0) {
                // The pause falls only between parts, so a one-part reply is sent without waiting.
                std::this_thread::sleep_for(m_reply.pause);
            }
            SendAll(connection, m_reply.parts[i]);
        }
        if (m_reply.stall) {
            // Holds the connection open until the server stops.
            pollfd stop{m_stop[0], POLLIN, 0};
            poll(&stop, 1, -1);
        }
        close(connection);
    }
}

std::string HttpOk(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

int RefusedPort() {
    int port = 0;
    close(BoundSocket(port));
    return port;
}
