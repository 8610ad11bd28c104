/*
 * Tests the About window: where each numbered control sits, its texts and link colour, that
 * clicking the two links passes their targets to the open callback, and that Return, Escape and OK
 * close the window. The fixture builds the window on first use, records each target the callback
 * receives, and finds controls by their numbers.
 */
#include "gui/about_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/maker.h"
#include "app/text_table.h"
#include "gui/controls.h"
#include "tests/gui/gui_test_support.h"
#include "themes/image_sets.h"

namespace {

class AboutWindowTest : public testing::Test {
  protected:
    // The application, text table and built-in images must exist before the window is built, since
    // its labels and banner come from them.
    AboutWindowTest() {
        TestApplication();
        LoadTextTable();
        LoadBuiltinImages(images);
    }

    AboutWindow& Window() {
        if (!about) {
            // The callback records targets instead of opening them, so a test can compare what
            // each click would have opened.
            about = std::make_unique<AboutWindow>(
                nullptr, images.banner, [this](const std::string& target) { opened.push_back(target); });
            about->show();
        }
        return *about;
    }
    template <class T = QWidget>
    T* Control(int number) {
        return FindControl<T>(&Window(), number);
    }
    std::string Text(int number) { return Control<QLabel>(number)->text().toStdString(); }

    ImageSets images;
    std::vector<std::string> opened;
    std::unique_ptr<AboutWindow> about;
};

TEST_F(AboutWindowTest, ShowsTheBannerTitleNoticeAndLinks) {
    EXPECT_EQ(Window().windowTitle().toStdString(), "About...");
    EXPECT_EQ(Window().property(kWindowNumber).toInt(), 8);
    EXPECT_EQ(Window().size(), QSize(360, 240));
    // Control number to geometry in window coordinates; 358 is the banner over the top 40 pixels,
    // matching its pixmap size checked below.
    const std::map<int, QRect> places = {
        {358, {0, 0, 360, 40}},     {362, {0, 40, 360, 150}},   {360, {20, 50, 320, 20}},
        {361, {20, 70, 320, 20}},   {363, {80, 100, 60, 20}},   {364, {80, 120, 50, 20}},
        {365, {140, 100, 215, 20}}, {366, {140, 120, 215, 20}}, {370, {140, 200, 80, 25}}};
    for (const auto& [number, place] : places) {
        ASSERT_TRUE(Control(number)) << number;
        EXPECT_EQ(Control(number)->geometry(), place) << number;
    }
    EXPECT_EQ(Control<QLabel>(358)->pixmap().size(), QSize(360, 40));
    EXPECT_EQ(Text(360), "Lumarix RAW to BMP 2.8");
    EXPECT_FALSE(Text(361).empty());
    EXPECT_EQ(Text(363), "Web:");
    EXPECT_EQ(Text(364), "E-mail:");
    EXPECT_EQ(Text(365), MakerWebSite());
    EXPECT_EQ(Text(366), SupportAddress());
    for (int link : {365, 366}) {
        EXPECT_EQ(Control(link)->palette().color(QPalette::WindowText), QColor(0, 0, 255)) << link;
    }
    EXPECT_EQ(Control<QPushButton>(370)->text().toStdString(), "OK");
}

TEST_F(AboutWindowTest, LinksOpenTheWebSiteAndANewMailAndLeaveTheWindowOpen) {
    QTest::mouseClick(Control(365), Qt::LeftButton);
    QTest::mouseClick(Control(366), Qt::LeftButton);
    // The mail link gets "mailto:" ahead of the address; the web link is passed as it is.
    EXPECT_EQ(opened, (std::vector<std::string>{MakerWebSite(), "mailto:" + SupportAddress()}));
    EXPECT_TRUE(Window().isVisible());
}

class AboutWindowKeyTest : public AboutWindowTest, public testing::WithParamInterface<Qt::Key> {};

// Neither key opens anything on its way to closing the window.
TEST_P(AboutWindowKeyTest, ClosesTheWindowAsOkDoes) {
    QTest::keyClick(&Window(), GetParam());
    EXPECT_FALSE(Window().isVisible());
    EXPECT_TRUE(opened.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutWindowKeyTest, testing::Values(Qt::Key_Return, Qt::Key_Escape));

TEST_F(AboutWindowTest, OkClosesTheWindow) {
    Control<QPushButton>(370)->click();
    EXPECT_FALSE(Window().isVisible());
}

}  // namespace
