/*
 * Tests the Converter and Help menu entries of the main window. An opener records each link or
 * file instead of launching it. Window() builds the window lazily, so a test can change settings
 * or the run state first. Modal windows are inspected by WhileModal callbacks armed before the
 * menu call that opens them. The update check is pointed at a local HTTP server through an
 * environment variable, which the fixture unsets afterwards.
 */
#include "gui/help_menu.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include "app/maker.h"
#include "app/setting_codes.h"
#include "app/text_table.h"
#include "gui/controls.h"
#include "gui/main_window.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/local_http_server.h"
#include "tests/support/temp_folder.h"

namespace {

// The Converter and Help menus of a main window whose documents go to a list.
class HelpMenuTest : public testing::Test {
  protected:
    HelpMenuTest() {
        TestApplication();
        // Settings made now: the periodic update check is not due.
        ApplyDefaultSettings(process.settings, false, std::nullopt, CurrentDateNumber());
        LoadTextTable();
        LoadBuiltinImages(images);
        catalogue.BuildFormatCatalogue();
    }
    // The variable is unset after every test, so the server address set by the update test never
    // leaks into later tests.
    ~HelpMenuTest() override { unsetenv("KIVOTA_WEB_SITE"); }

    // The opener is installed before the window is built and started, so every document the window
    // opens lands in opened.
    MainWindow& Window() {
        if (!window) {
            window = std::make_unique<MainWindow>(process, catalogue, images);
            window->SetDocumentOpener([this](const std::string& target) { opened.push_back(target); });
            window->BuildMainWindow();
            window->StartMainWindow();
        }
        return *window;
    }

    // Runs menu `id`, which opens a modal window; `inside` sees it, then it is closed with Escape.
    void OpenModal(int id, const std::function<void(QWidget&)>& inside) {
        bool seen = false;
        // seen and inside are captured by reference. This is valid because OnMenu returns only
        // after the modal window has closed, while both are still alive.
        WhileModal([&seen, &inside] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                return false;
            }
            inside(*modal);
            seen = true;
            // Escape closes the modal window so OnMenu can return. Returning true then stops the
            // timer.
            QTest::keyClick(modal, Qt::Key_Escape);
            return true;
        });
        Window().OnMenu(id);
        // This fails if the menu returned without ever showing a modal window.
        EXPECT_TRUE(seen);
    }

    TempFolder temp;
    ProcessRecords process;
    FormatCatalogue catalogue;
    ImageSets images;
    std::vector<std::string> opened;
    std::unique_ptr<MainWindow> window;
};

// The mail link's subject is the program title followed by Feedback.
TEST_F(HelpMenuTest, SendFeedbackWritesToSupportWithTheProductInTheSubject) {
    Window().OnMenu(kMenuSendFeedback);
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:" + SupportAddress() +
                                               "?subject=Lumarix RAW to BMP 2.8 Feedback"});
}

TEST_F(HelpMenuTest, VisitHomepageOpensTheProgramsPage) {
    Window().OnMenu(kMenuVisitHomepage);
    EXPECT_EQ(opened, std::vector<std::string>{MakerWebSite() + "/kivota/"});
}

// The window is built before programFolder changes, so the manual is looked up when F1 is pressed,
// not at build time. The window must also be active for the F1 key to reach it.
TEST_F(HelpMenuTest, F1OpensTheUserManualBesideTheProgram) {
    Window();
    process.run.programFolder = temp.path();
    CreateFolder(temp / "doc");
    WriteBytes(temp / "doc/kivota.html", "<html></html>");
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    QTest::keyClick(&Window(), Qt::Key_F1);
    EXPECT_EQ(opened, std::vector<std::string>{temp / "doc/kivota.html"});
}

// With no doc folder under programFolder, UserManualFile gives an empty string and the menu opens
// nothing.
TEST_F(HelpMenuTest, WithoutItsManualTheProgramOpensNothing) {
    Window();
    process.run.programFolder = temp.path();
    Window().OnMenu(kMenuManual);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(UserManualFile(temp.path()), "");
}

// Only the feedback and homepage actions are triggered, in toolbar order. They must open the same
// targets that FeedbackAddress() and HomePageAddress() give.
TEST_F(HelpMenuTest, ToolbarButtonsActAsTheirMenuEntries) {
    for (QAction* action : FindNumbered<QToolBar>(&Window(), kToolbarNumber, 0)->actions()) {
        const int id = action->property(kMenuId).toInt();
        if (id == kMenuSendFeedback || id == kMenuVisitHomepage) {
            action->trigger();
        }
    }
    EXPECT_EQ(opened, (std::vector<std::string>{FeedbackAddress(), HomePageAddress()}));
}

// The centres are compared as QRectF so that rounding in QRect::center cannot hide a half-pixel
// offset.
TEST_F(HelpMenuTest, AboutOpensWindow8OverTheMainWindow) {
    OpenModal(kMenuAbout, [this](QWidget& modal) {
        EXPECT_EQ(modal.property(kWindowNumber).toInt(), 8);
        EXPECT_EQ(modal.parentWidget(), &Window());
        EXPECT_EQ(modal.geometry().toRectF().center(), Window().geometry().toRectF().center());
    });
}

// Focus must start on field 348, and closing with Escape must open no page.
TEST_F(HelpMenuTest, FindAFileConverterOpensWindow6WithTheCursorInFrom) {
    OpenModal(kMenuCustomConverter, [](QWidget& modal) {
        EXPECT_EQ(modal.property(kWindowNumber).toInt(), 6);
        EXPECT_EQ(modal.focusWidget(), FindControl(&modal, 348));
    });
    EXPECT_TRUE(opened.empty());
}

// The server answers its single request with the body "280". The check must send one HTTP/1.0 GET
// for the data file and then show the box titled No Update.
TEST_F(HelpMenuTest, CheckForANewVersionAsksTheMakersSite) {
    LocalHttpServer server({{HttpOk("280")}});
    setenv("KIVOTA_WEB_SITE", server.Site().c_str(), 1);
    MessageBoxSeen seen;
    AnswerNextMessageBox(QMessageBox::Ok, &seen);
    Window().OnMenu(kMenuCheckForNewVersion);
    EXPECT_EQ(seen.title, "No Update");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(server.Requests()[0].starts_with("GET /files/kivota.dat HTTP/1.0\r\n"));
}

// An every-day range with date 0 makes a check due. The question comes only after the window is
// shown, so WaitUntil pumps events until the answered box has recorded its title; answering No
// still moves updateDate past 0.
TEST_F(HelpMenuTest, TheWindowAsksAboutUpdatesOnceShownWhenACheckIsDue) {
    process.settings.app.general.updateRange = kUpdateEveryDay;
    process.settings.app.general.updateDate = 0;
    MessageBoxSeen seen;
    AnswerNextMessageBox(QMessageBox::No, &seen);
    Window();
    EXPECT_TRUE(WaitUntil([&seen] { return !seen.title.empty(); }));
    EXPECT_EQ(seen.title, "Check for Updates");
    EXPECT_GT(process.settings.app.general.updateDate, 0);
}

// With run mode "T", twenty event rounds give any queued check a chance to run. Even so, no modal
// window opens and the date stays 0.
TEST_F(HelpMenuTest, TheScreenshotModeNeverAsksAboutUpdates) {
    process.settings.app.general.updateRange = kUpdateEveryDay;
    process.settings.app.general.updateDate = 0;
    process.run.runMode = "T";
    Window();
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(process.settings.app.general.updateDate, 0);
}

}  // namespace
