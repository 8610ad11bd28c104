#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// A minimal HTTP/1.0 client on a plain TCP connection, enough to read a file of a few bytes from
// the maker's web site.

// Connecting, sending the request and receiving the reply share this one time limit.
inline constexpr std::chrono::milliseconds kReplyTimeout{10'000};
// At most this much of a reply is kept; the data file is a few bytes long.
inline constexpr std::size_t kMaxReplyBytes = 64 * 1024;
// Sent when the caller names no user agent.
inline constexpr std::string_view kFallbackUserAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; en)";

struct UrlParts {
    std::string host;
    int port = 80;
    std::string path;  // begins with "/"
};

// "http://host:8080/files/a.dat" gives host, port 8080 and "/files/a.dat"; without a port, 80.
// The "http://" may be left out. Null when there is no host or the port is not a number from 1 to
// 65535.
std::optional<UrlParts> SplitUrl(std::string_view url);

// The request as sent, byte for byte.
std::string HttpRequest(const UrlParts& url, std::string_view userAgent);

// The reply's body, between the first blank line and the next one, trimmed of blanks and line
// breaks, cut to its first three characters. The reply is read up to its first zero byte; without
// a blank line there is no body.
std::string ShortBody(std::string_view reply);

// Fetches `url` with the user agent `agentName` (the fallback agent when empty) and returns the
// first three characters of the reply's body; empty on any failure. Returns within `timeout`
// (plus the time a closing socket takes), however the server behaves.
std::string GetShortReply(std::string_view url, std::string_view agentName,
                          std::chrono::milliseconds timeout = kReplyTimeout);
