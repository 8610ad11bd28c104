/*
 * Starts a LocalHttpServer that replays canned replies in chunks, then checks GetShortReply and
 * SplitUrl. For GetShortReply it covers the exact HTTP/1.0 request sent, which characters of the
 * body come back, and how time and buffer size are bounded. For SplitUrl it covers how a URL
 * breaks into host, port and path. Refused connections, bad URLs and replies without a body give
 * an empty string.
 */
#include "update/short_reply.h"

#include <gtest/gtest.h>

#include "tests/support/local_http_server.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr char kAgent[] = "Lumarix RAW to BMP 2.8";

// Every request goes to the same path with the same agent, so the tests differ only in the
// server's reply and the timeout.
std::string Fetch(const LocalHttpServer& server, milliseconds timeout = kReplyTimeout) {
    return GetShortReply(server.Url("/files/kivota.dat"), kAgent, timeout);
}

struct BodyCase {
    const char* name;
    std::string reply;
    std::string expected;
};

std::string CaseName(const testing::TestParamInfo<BodyCase>& info) {
    return info.param.name;
}

class ReplyBodyTest : public testing::TestWithParam<BodyCase> {};

TEST_P(ReplyBodyTest, GivesTheFirstThreeCharactersOfTheBody) {
    LocalHttpServer server({{GetParam().reply}});
    EXPECT_EQ(Fetch(server), GetParam().expected);
}

// Leading blanks and blank lines before the text are skipped, and at most three characters are
// kept, so "2810" gives "281". A blank line or a zero byte after the text ends it early. The
// status line is not checked, so a 404 page gives its first three characters, "<ht"; a reply with
// no blank line after its headers has no body and gives "".
INSTANTIATE_TEST_SUITE_P(
    Bodies, ReplyBodyTest,
    testing::Values(
        BodyCase{"Newer", HttpOk("281"), "281"}, BodyCase{"Same", HttpOk("280\r\n"), "280"},
        BodyCase{"TwoDigits", HttpOk("28"), "28"}, BodyCase{"FourDigits", HttpOk("2810"), "281"},
        BodyCase{"LeadingBlanks", HttpOk("   281"), "281"},
        BodyCase{"BlankFirstLine", HttpOk("\r\n281\r\n"), "281"},
        BodyCase{"BlankLineEndsTheBody", HttpOk("2\r\n\r\n81"), "2"},
        BodyCase{"ErrorPage",
                 "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n<html>Not Found</html>", "<ht"},
        BodyCase{"NoBody", "HTTP/1.0 204 No Content\r\n\r\n", ""},
        BodyCase{"NoBlankLine", "HTTP/1.0 200 OK\r\n281", ""},
        BodyCase{"ZeroByteEndsTheText",
                 HttpOk(std::string("28\0"
                                    "1",
                                    4)),
                 "28"}),
    CaseName);

TEST(ShortReplyTest, SendsTheRequestByteForByte) {
    LocalHttpServer server({{HttpOk("280")}});
    Fetch(server);
    // The request carries exactly these headers in this order, and Host holds the host as written
    // in the URL.
    const std::string expected =
        "GET /files/kivota.dat HTTP/1.0\r\n"
        "Host: 127.0.0.1\r\n"
        "Accept: */*\r\n"
        "User-Agent: Lumarix RAW to BMP 2.8\r\n"
        "Connection: close\r\n\r\n";
    EXPECT_EQ(server.Requests(), std::vector<std::string>{expected});
}

TEST(ShortReplyTest, AnEmptyAgentNameSendsTheFallbackAgent) {
    LocalHttpServer server({{HttpOk("280")}});
    // An empty agent name is replaced rather than sent empty.
    GetShortReply(server.Url("/x"), "", kReplyTimeout);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].find(
                  "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; en)\r\n"),
              std::string::npos);
}

TEST(ShortReplyTest, ReadsAReplyThatArrivesInPieces) {
    LocalHttpServer server(
        {{"HTTP/1.0 200 OK\r\n", "Content-Length: 3\r\n\r\n", "2", "81"}, milliseconds(50)});
    EXPECT_EQ(Fetch(server), "281");
}

TEST(ShortReplyTest, KeepsAtMost64KiBOfAnEndlessReply) {
    // Headers longer than the buffer: the body is never reached, and the client stops reading
    // without waiting for the server to close.
    const std::string headers = "HTTP/1.0 200 OK\r\nX-Padding: " + std::string(100 * 1024, 'x');
    // The 100 KiB of headers exceed the 64 KiB the client keeps, so the reply is cut before its
    // blank line and the body reads as empty. The 5-second bound shows the client stopped at the
    // cap rather than waiting for the server.
    LocalHttpServer server({{headers, "\r\n\r\n281"}, milliseconds(0), true});
    const auto start = Clock::now();
    EXPECT_EQ(Fetch(server), "");
    EXPECT_LT(Clock::now() - start, milliseconds(5000));
}

TEST(ShortReplyTest, AStalledServerCannotHoldTheClientPastTheDeadline) {
    LocalHttpServer server({{"HTTP/1.0 200 OK\r\n"}, milliseconds(0), true});
    const auto start = Clock::now();
    EXPECT_EQ(Fetch(server, milliseconds(300)), "");
    const auto waited = Clock::now() - start;
    // Only a status line arrives, so the read runs to the 300 ms deadline. It must last at least
    // that long and end well inside 3 seconds.
    EXPECT_GE(waited, milliseconds(300));
    EXPECT_LT(waited, milliseconds(3000));
}

TEST(ShortReplyTest, WhatArrivedBeforeTheDeadlineCounts) {
    LocalHttpServer server({{HttpOk("281")}, milliseconds(0), true});
    // Even when the read ends at the deadline, the body already received is returned.
    EXPECT_EQ(Fetch(server, milliseconds(300)), "281");
}

TEST(ShortReplyTest, ARefusedConnectionGivesNothing) {
    // RefusedPort gives a port on which the connection is refused.
    EXPECT_EQ(
        GetShortReply("http://127.0.0.1:" + std::to_string(RefusedPort()) + "/files/kivota.dat", kAgent), "");
}

TEST(ShortReplyTest, AnEmptyOrBrokenUrlGivesNothing) {
    EXPECT_EQ(GetShortReply("", kAgent), "");
    EXPECT_EQ(GetShortReply("http://127.0.0.1:notaport/files/kivota.dat", kAgent), "");
    // These are a non-numeric port and an empty host.
    EXPECT_EQ(GetShortReply("http:///files/kivota.dat", kAgent), "");
}

struct UrlCase {
    const char* url;
    std::string host;
    int port;
    std::string path;
};

class SplitUrlTest : public testing::TestWithParam<UrlCase> {};

TEST_P(SplitUrlTest, FindsHostPortAndPath) {
    // A missing scheme, port or path defaults to http, 80 and "/" respectively.
    const std::optional<UrlParts> parts = SplitUrl(GetParam().url);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->host, GetParam().host);
    EXPECT_EQ(parts->port, GetParam().port);
    EXPECT_EQ(parts->path, GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Urls, SplitUrlTest,
                         testing::Values(UrlCase{"http://www.lumarix.example/files/kivota.dat",
                                                 "www.lumarix.example", 80, "/files/kivota.dat"},
                                         UrlCase{"http://www.lumarix.example:8080/files/kivota.dat",
                                                 "www.lumarix.example", 8080, "/files/kivota.dat"},
                                         UrlCase{"www.lumarix.example", "www.lumarix.example", 80, "/"},
                                         UrlCase{"http://127.0.0.1:65535/", "127.0.0.1", 65535, "/"}));

TEST(SplitUrlTest, RefusesAMissingHostOrAPortOutOfRange) {
    for (const char* url : {"http://", "http://:80/x", "http://host:0/", "http://host:65536/",
                            "http://host:/", "http://host:80x/"}) {
        EXPECT_FALSE(SplitUrl(url)) << url;
    }
}

TEST(ShortReplyTest, ResolvesAHostNameAndTriesItsAddressesInTurn) {
    // localhost may name ::1 first, where the server does not listen.
    LocalHttpServer server({{HttpOk("281")}});
    EXPECT_EQ(
        GetShortReply("http://localhost:" + std::to_string(server.Port()) + "/files/kivota.dat", kAgent),
        "281");
    ASSERT_EQ(server.Requests().size(), 1u);
    // The Host header carries the name as written, not the address that was connected to.
    EXPECT_TRUE(server.Requests()[0].starts_with("GET /files/kivota.dat HTTP/1.0\r\nHost: localhost\r\n"));
}

TEST(ShortReplyTest, ConnectsToTheExplicitPort) {
    LocalHttpServer server({{HttpOk("281")}});
    // Asserting that the port is not 80 means success shows the explicit port was used rather than
    // the default.
    ASSERT_NE(server.Port(), 80);
    EXPECT_EQ(
        GetShortReply("http://127.0.0.1:" + std::to_string(server.Port()) + "/files/kivota.dat", kAgent),
        "281");
}

}  // namespace
