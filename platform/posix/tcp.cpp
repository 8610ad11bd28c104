/*
 * Opens TCP client connections and moves bytes over them, with every blocking step bounded by the
 * caller's deadline. Open resolves the host, handling numeric addresses directly and names on a
 * detached thread it can abandon. It then tries each address in turn with a non-blocking connect
 * awaited through poll. The socket stays non-blocking, so Send and Receive loop over poll and the
 * socket call until done or out of time. Each TcpConnection owns its descriptor alone and closes
 * it on destruction or move-assignment.
 */
#include "platform/tcp.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

using Clock = TcpConnection::Clock;

// Lets AddressList free a getaddrinfo result with freeaddrinfo on every return path.
struct AddressListDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

// Milliseconds left until the deadline, for poll(); 0 once it has passed.
int MillisecondsLeft(Clock::time_point deadline) {
    // Rounded up, so 0.3 ms left gives 1 and poll still waits instead of returning at once; one
    // poll waits at most 60 seconds, which keeps the value in an int.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60'000));
}

// Waits until the socket is ready for `events`; false at the deadline or on an error.
bool WaitFor(int socket, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{socket, events, 0};
        const int ready = poll(&entry, 1, MillisecondsLeft(deadline));
        if (ready > 0) {
            return true;
        }
        // After EINTR the loop polls again with the time then left; a timeout or any other error
        // ends the wait.
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

addrinfo Hints(int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    return hints;
}

// The resolver cannot be given a time limit, so a name is looked up on a thread of its own; when
// the deadline passes first, the thread finishes on its own and frees what it found.
AddressList ResolveByName(const std::string& host, const std::string& service, Clock::time_point deadline) {
    // State shared by the caller and the lookup thread under mutex; the shared_ptr keeps it alive
    // for whichever finishes last.
    struct Lookup {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool abandoned = false;
        addrinfo* result = nullptr;
    };
    auto lookup = std::make_shared<Lookup>();
    // host and service are copied into the thread because it can outlive this call.
    std::thread([lookup, host, service] {
        const addrinfo hints = Hints(AI_ADDRCONFIG);
        addrinfo* result = nullptr;
        if (getaddrinfo(host.c_str(), service.c_str(), &hints, &result) != 0) {
            result = nullptr;
        }
        const std::lock_guard<std::mutex> guard(lookup->mutex);
        // The caller has already given up and returned, so nobody else will free the result; the
        // guard frees it here.
        if (lookup->abandoned) {
            const AddressList unwanted(result);
            return;
        }
        lookup->result = result;
        lookup->finished = true;
        lookup->done.notify_one();
    }).detach();
    std::unique_lock<std::mutex> lock(lookup->mutex);
    // abandoned is set while the lock is still held, so the thread either sees it and frees its
    // own result, or had already set finished and the predicate returned true.
    if (!lookup->done.wait_until(lock, deadline, [&lookup] { return lookup->finished; })) {
        lookup->abandoned = true;
        return nullptr;
    }
    return AddressList{lookup->result};
}

AddressList Resolve(const std::string& host, int port, Clock::time_point deadline) {
    const std::string service = std::to_string(port);
    // A numeric address needs no lookup and starts no thread; anything else is resolved by name.
    const addrinfo hints = Hints(AI_NUMERICHOST | AI_NUMERICSERV);
    addrinfo* numeric = nullptr;
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &numeric) == 0) {
        return AddressList{numeric};
    }
    return ResolveByName(host, service, deadline);
}

// A non-blocking connection to one address; -1 when it fails or the deadline passes.
int ConnectTo(const addrinfo& address, Clock::time_point deadline) {
    const int socket =
        ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (socket < 0) {
        return -1;
    }
    if (connect(socket, address.ai_addr, address.ai_addrlen) == 0) {
        return socket;
    }
    int error = errno;
    // EINPROGRESS means the handshake goes on; once the socket is writable, SO_ERROR holds its
    // outcome, 0 for success.
    if (error == EINPROGRESS && WaitFor(socket, POLLOUT, deadline)) {
        socklen_t length = sizeof error;
        if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
            error = errno;
        }
        if (error == 0) {
            return socket;
        }
    }
    close(socket);
    return -1;
}

}  // namespace

TcpConnection TcpConnection::Open(const std::string& host, int port, Clock::time_point deadline) {
    // An empty host or a port outside 1 to 65535 gives a closed connection without any lookup.
    if (host.empty() || port <= 0 || port > 65535) {
        return {};
    }
    const AddressList addresses = Resolve(host, port, deadline);
    for (const addrinfo* address = addresses.get(); address; address = address->ai_next) {
        // Each address gets only the time left, so one slow address can use up the whole deadline.
        if (Clock::now() >= deadline) {
            break;
        }
        if (const int socket = ConnectTo(*address, deadline); socket >= 0) {
            return TcpConnection(socket);
        }
    }
    return {};
}

TcpConnection::~TcpConnection() {
    if (m_socket >= 0) {
        close(m_socket);
    }
}

TcpConnection::TcpConnection(TcpConnection&& other) noexcept : m_socket(std::exchange(other.m_socket, -1)) {}

TcpConnection& TcpConnection::operator=(TcpConnection&& other) noexcept {
    if (this != &other) {
        if (m_socket >= 0) {
            close(m_socket);
        }
        m_socket = std::exchange(other.m_socket, -1);
    }
    return *this;
}

bool TcpConnection::Send(std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty() && m_socket >= 0) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE, which would end the process.
        const ssize_t sent = send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // send may take fewer bytes than offered; the rest goes on the next pass.
        if (sent > 0) {
            bytes.remove_prefix(static_cast<size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(m_socket, POLLOUT, deadline)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return bytes.empty();
}

std::ptrdiff_t TcpConnection::Receive(char* into, std::size_t capacity, Clock::time_point deadline) {
    if (m_socket < 0 || capacity == 0) {
        return -1;
    }
    for (;;) {
        // The socket is non-blocking, so poll does the waiting and recv reads only what has
        // arrived; an interrupted or empty recv goes back to waiting.
        if (!WaitFor(m_socket, POLLIN, deadline)) {
            return -1;
        }
        const ssize_t received = recv(m_socket, into, capacity, 0);
        if (received >= 0) {
            return received;
        }
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            return -1;
        }
    }
}
