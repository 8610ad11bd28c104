/*
 * Tests the update check against a local HTTP server whose address reaches the program through the
 * KIVOTA_WEB_SITE environment variable. Each test serves one reply body with Serve, arranges how
 * the next message box is answered, then calls CheckForUpdate or PeriodicUpdateCheck with an
 * opener that only records its targets. The tests then compare the box that was seen, the requests
 * the server got and what would have been opened. Serve has to run before the check, so that the
 * environment names the server when the check runs.
 */
#include "gui/update_check.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <cstdlib>

#include "app/setting_codes.h"
#include "app/text_table.h"
#include "platform/clock.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/local_http_server.h"

namespace {

// The maker's web site is a server of the test's own.
class UpdateCheckTest : public testing::Test {
  protected:
    UpdateCheckTest() {
        TestApplication();
        LoadTextTable();
    }
    // Unset so that a later test does not reach for this fixture's server, which is destroyed
    // along with it.
    ~UpdateCheckTest() override { unsetenv("KIVOTA_WEB_SITE"); }

    void Serve(const std::string& body) {
        server = std::make_unique<LocalHttpServer>(LocalHttpServer::Reply{{HttpOk(body)}});
        setenv("KIVOTA_WEB_SITE", server->Site().c_str(), 1);
    }
    DocumentOpener Opener() {
        // Records instead of opening, so a test can assert that nothing, or exactly the home page,
        // was handed on.
        return [this](const std::string& target) { opened.push_back(target); };
    }

    std::unique_ptr<LocalHttpServer> server;
    std::vector<std::string> opened;
};

struct OutcomeCase {
    const char* body;
    const char* title;
    const char* text;
    QMessageBox::Icon icon;
};

class UpdateOutcomeBoxTest : public UpdateCheckTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(UpdateOutcomeBoxTest, SaysWhatTheSiteAnswered) {
    Serve(GetParam().body);
    MessageBoxSeen seen;
    AnswerNextMessageBox(QMessageBox::Ok, &seen);
    CheckForUpdate(nullptr, Opener());
    EXPECT_EQ(seen.title, GetParam().title);
    EXPECT_EQ(seen.text, GetParam().text);
    EXPECT_EQ(seen.icon, GetParam().icon);
    EXPECT_EQ(server->Requests().size(), 1u);
    EXPECT_TRUE(opened.empty());
}

// Per the tests below, replies "280" and "28" give No Update while "281" and "2810" give New
// Update; text that is not a number, and an empty body, count as connection problems. Every case
// makes exactly one request and opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Replies, UpdateOutcomeBoxTest,
    testing::Values(
        OutcomeCase{"280", "No Update",
                    "There is no update of Lumarix RAW to BMP yet. You're using the most recent version.",
                    QMessageBox::Information},
        OutcomeCase{"28", "No Update",
                    "There is no update of Lumarix RAW to BMP yet. You're using the most recent version.",
                    QMessageBox::Information},
        OutcomeCase{"Not found", "Error", "Internet connection problems!", QMessageBox::Critical},
        OutcomeCase{"", "Error", "Internet connection problems!", QMessageBox::Critical}));

TEST_F(UpdateCheckTest, ANewerVersionOffersTheHomePage) {
    Serve("2810");
    MessageBoxSeen seen;
    AnswerNextMessageBox(QMessageBox::Yes, &seen);
    CheckForUpdate(nullptr, Opener());
    EXPECT_EQ(seen.title, "New Update");
    EXPECT_EQ(seen.text,
              "A new version of Lumarix RAW to BMP is available! Are you ready to download it right now?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    // The home page is the served site with "/kivota/" appended, opened only because the box was
    // answered Yes.
    EXPECT_EQ(opened, std::vector<std::string>{server->Site() + "/kivota/"});
}

TEST_F(UpdateCheckTest, DecliningTheNewVersionOpensNothing) {
    Serve("281");
    AnswerNextMessageBox(QMessageBox::No);
    CheckForUpdate(nullptr, Opener());
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpdateCheckTest, AnUnreachableSiteIsAConnectionProblem) {
    // No server is started; the site names a port from RefusedPort, so the request fails and the
    // same connection message is expected.
    setenv("KIVOTA_WEB_SITE", ("http://127.0.0.1:" + std::to_string(RefusedPort())).c_str(), 1);
    MessageBoxSeen seen;
    AnswerNextMessageBox(QMessageBox::Ok, &seen);
    CheckForUpdate(nullptr, Opener());
    EXPECT_EQ(seen.text, "Internet connection problems!");
}

class PeriodicCheckTest : public UpdateCheckTest {
  protected:
    PeriodicCheckTest() { Serve("280"); }

    AppSettings::General general{17, "en", 0, 0, 1};
};

// With kUpdateNever neither the stored date nor the server is touched.
TEST_F(PeriodicCheckTest, RangeFiveNeverAsks) {
    general.updateRange = kUpdateNever;
    PeriodicUpdateCheck(nullptr, general, Opener());
    EXPECT_EQ(general.updateDate, 0);
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(PeriodicCheckTest, DoesNotAskBeforeTheIntervalHasPassed) {
    general.updateRange = kUpdateEveryWeek;
    // Six days of 86,400 back is under the weekly interval; the next test uses eight days to pass
    // it.
    general.updateDate = CurrentDateNumber() - 6 * 86'400;
    const int32_t before = general.updateDate;
    PeriodicUpdateCheck(nullptr, general, Opener());
    EXPECT_EQ(general.updateDate, before);
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(PeriodicCheckTest, DecliningStillMovesTheDate) {
    general.updateRange = kUpdateEveryWeek;
    general.updateDate = CurrentDateNumber() - 8 * 86'400;
    MessageBoxSeen seen;
    AnswerNextMessageBox(QMessageBox::No, &seen);
    // Taken before the call, so the new date can be bounded between start and the time after, even
    // if the clock ticks during the check.
    const int32_t start = CurrentDateNumber();
    PeriodicUpdateCheck(nullptr, general, Opener());
    EXPECT_EQ(seen.title, "Check for Updates");
    EXPECT_EQ(seen.text, "Do you want to check for updates?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_GE(general.updateDate, start);
    EXPECT_LE(general.updateDate, CurrentDateNumber());
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(PeriodicCheckTest, AcceptingChecksAndMovesTheDate) {
    // The date keeps the fixture's starting value, which test RangeFiveNeverAsks shows to be 0, so
    // the daily interval has long passed.
    general.updateRange = kUpdateEveryDay;
    MessageBoxSeen result;
    AnswerNextMessageBox(QMessageBox::Yes);
    WhileModal([&result] {
        // The second box: what the check found.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No box yet, or the first question, which AnswerNextMessageBox answers Yes: return false
        // to leave it and wait for the result box.
        if (!box || box->windowTitle() == QStringLiteral("Check for Updates")) {
            return false;
        }
        result.title = box->windowTitle().toStdString();
        box->button(QMessageBox::Ok)->click();
        return true;
    });
    const int32_t start = CurrentDateNumber();
    PeriodicUpdateCheck(nullptr, general, Opener());
    EXPECT_EQ(server->Requests().size(), 1u);
    // The fixture serves "280", which the outcome cases above show to be No Update.
    EXPECT_EQ(result.title, "No Update");
    EXPECT_GE(general.updateDate, start);
}

}  // namespace
