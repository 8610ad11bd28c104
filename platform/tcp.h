#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

// A TCP client connection whose every step gives up at a deadline: name resolution, connecting,
// sending and each receive. Nothing waits past it, whatever the other end does.
class TcpConnection {
  public:
    using Clock = std::chrono::steady_clock;

    // Resolves `host` and connects to `port`; a closed connection when that fails or the deadline
    // passes first.
    static TcpConnection Open(const std::string& host, int port, Clock::time_point deadline);

    TcpConnection() = default;
    ~TcpConnection();
    TcpConnection(TcpConnection&& other) noexcept;
    TcpConnection& operator=(TcpConnection&& other) noexcept;
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    bool IsOpen() const { return m_socket >= 0; }

    // Sends every byte; false when the connection fails or the deadline passes first.
    bool Send(std::string_view bytes, Clock::time_point deadline);

    // Waits for data until the deadline and receives at most `capacity` bytes: the count, 0 when
    // the other end has closed the connection, -1 on an error or at the deadline.
    std::ptrdiff_t Receive(char* into, std::size_t capacity, Clock::time_point deadline);

  private:
    explicit TcpConnection(int socket) : m_socket(socket) {}

    int m_socket = -1;
};
