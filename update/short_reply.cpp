/*
 * Fetches a tiny file over HTTP/1.0 and keeps the first three characters of its body.
 * GetShortReply sets one deadline and then runs SplitUrl, opens the connection, sends the
 * HttpRequest text, gathers the reply with ReceiveReply and cuts it with ShortBody. Every network
 * step takes that same deadline, so together they stay within the timeout. A failure at any step
 * returns an empty string.
 */
#include "update/short_reply.h"

#include <array>
#include <charconv>

#include "platform/tcp.h"

namespace {

constexpr std::string_view kBlankLine = "\r\n\r\n";

std::string_view TrimBlanksAndBreaks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // A non-blank character exists here, so the last search finds one too; " 12\r\n" gives first
    // 1, last 2, length 2, "12".
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string ReceiveReply(TcpConnection& connection, TcpConnection::Clock::time_point deadline) {
    std::string reply;
    std::array<char, 2048> block;
    // Each read asks for at most the room left, so the reply never grows past kMaxReplyBytes. A
    // result of zero or less ends reading and keeps what has arrived.
    while (reply.size() < kMaxReplyBytes) {
        const std::ptrdiff_t received =
            connection.Receive(block.data(), std::min(block.size(), kMaxReplyBytes - reply.size()), deadline);
        if (received <= 0) {
            break;
        }
        reply.append(block.data(), static_cast<size_t>(received));
    }
    return reply;
}

}  // namespace

std::optional<UrlParts> SplitUrl(std::string_view url) {
    if (url.starts_with("http://")) {
        url.remove_prefix(7);
    }
    const size_t slash = url.find('/');
    std::string_view site = url.substr(0, slash);
    UrlParts parts;
    // "a.org" gives path "/", "a.org/f/g" gives "/f/g".
    parts.path =
        "/" + std::string(slash == std::string_view::npos ? std::string_view() : url.substr(slash + 1));
    if (const size_t colon = site.rfind(':'); colon != std::string_view::npos) {
        const std::string_view port = site.substr(colon + 1);
        // The end check rejects trailing characters such as "80x".
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), parts.port);
        if (port.empty() || error != std::errc() || end != port.data() + port.size() || parts.port < 1 ||
            parts.port > 65535) {
            return std::nullopt;
        }
        site = site.substr(0, colon);
    }
    if (site.empty()) {
        return std::nullopt;
    }
    parts.host = site;
    return parts;
}

std::string HttpRequest(const UrlParts& url, std::string_view userAgent) {
    return "GET " + url.path + " HTTP/1.0\r\n" + "Host: " + url.host + "\r\n" + "Accept: */*\r\n" +
           "User-Agent: " + std::string(userAgent) + "\r\n" + "Connection: close\r\n\r\n";
}

std::string ShortBody(std::string_view reply) {
    // Anything after a zero byte is ignored, even a later body.
    reply = reply.substr(0, reply.find('\0'));
    const size_t start = reply.find(kBlankLine);
    if (start == std::string_view::npos) {
        return {};
    }
    std::string_view body = reply.substr(start + kBlankLine.size());
    // With no second blank line, the body runs to the end of the reply.
    body = body.substr(0, body.find(kBlankLine));
    // A body of "\r\n 215\r\n" becomes "215".
    return std::string(TrimBlanksAndBreaks(body).substr(0, 3));
}

std::string GetShortReply(std::string_view url, std::string_view agentName,
                          std::chrono::milliseconds timeout) {
    // The deadline is fixed before any work, so connecting, sending and receiving all share it.
    const auto deadline = TcpConnection::Clock::now() + timeout;
    const std::optional<UrlParts> parts = SplitUrl(url);
    if (url.empty() || !parts) {
        return {};
    }
    TcpConnection connection = TcpConnection::Open(parts->host, parts->port, deadline);
    // An empty agent name sends kFallbackUserAgent instead.
    const std::string_view agent = agentName.empty() ? kFallbackUserAgent : agentName;
    if (!connection.IsOpen() || !connection.Send(HttpRequest(*parts, agent), deadline)) {
        return {};
    }
    return ShortBody(ReceiveReply(connection, deadline));
}
