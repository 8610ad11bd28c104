/*
 * Tests the main window: its layout, menus and toolbars, file drops, the folder its file dialogs
 * start in, the recent-folder list and the options window. The fixture prepares settings dated
 * today, the text table, the built-in images and the format catalogue. It then creates the window
 * lazily so each test can change settings first. Controls and toolbars are found by their number
 * properties, and modal windows are handled by WhileModal callbacks armed before the call that
 * opens them. Parameterised suites cover window widths, icon sizes and three ways a start folder
 * is chosen.
 */
#include "gui/main_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/setting_codes.h"
#include "app/text_table.h"
#include "gui/controls.h"
#include "platform/clock.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/dng_writer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_images.h"

namespace {

class MainWindowTest : public testing::Test {
  protected:
    MainWindowTest() {
        TestApplication();
        // Settings made now: the periodic update check is not due.
        ApplyDefaultSettings(process.settings, false, std::nullopt, CurrentDateNumber());
        LoadTextTable();
        LoadBuiltinImages(images);
        catalogue.BuildFormatCatalogue();
    }

    // The window is built, and its settings read, on first use only. Later settings changes take
    // effect only where a test asks the window to apply them.
    MainWindow& Window() {
        if (!window) {
            window = std::make_unique<MainWindow>(process, catalogue, images);
            window->BuildMainWindow();
            window->StartMainWindow();
        }
        return *window;
    }
    template <class T = QWidget>
    T* Control(int number) {
        // Building the window if needed, this returns the control with that number below it, or
        // null when there is none.
        return FindControl<T>(&Window(), number);
    }
    QToolBar* Toolbar(int number) { return FindNumbered<QToolBar>(&Window(), kToolbarNumber, number); }
    // Text, Status, InputText and FolderText expect their control to exist.
    std::string Text(int number) { return Control<QLabel>(number)->text().toStdString(); }
    // The status text is the first QLabel child of the status bar.
    std::string Status() { return Window().statusBar()->findChild<QLabel*>()->text().toStdString(); }
    std::string InputText() { return Control<QLineEdit>(2)->text().toStdString(); }
    std::string FolderText() { return Control<QComboBox>(5)->currentText().toStdString(); }

    // Each drop carries a second, fixed file after path. The input field then shows path, so only
    // the first URL counts.
    void Drop(const std::string& path) {
        Window().Selection().DropFiles(
            {QUrl::fromLocalFile(QString::fromStdString(path)), QUrl::fromLocalFile("/tmp/other.nef")});
    }

    TempFolder temp;
    ProcessRecords process;
    FormatCatalogue catalogue;
    ImageSets images;
    std::unique_ptr<MainWindow> window;
};

// The focus check tolerates a platform that never made the window active.
TEST_F(MainWindowTest, BuildsEveryControlWithItsText) {
    EXPECT_EQ(Window().windowTitle().toStdString(), "Lumarix RAW to BMP 2.8");
    EXPECT_EQ(Window().property(kWindowNumber).toInt(), 0);
    for (int number : {0, 1, 2, 4, 5, 6, 7, 8, 11}) {
        EXPECT_TRUE(Control(number)) << "control " << number;
    }
    EXPECT_EQ(Text(1), "Input File:");
    EXPECT_EQ(Text(4), "Output Folder:");
    EXPECT_EQ(Text(6), "Output Format:");
    auto* formats = Control<QComboBox>(7);
    // Only one output format is offered, and neither combo box accepts typed text.
    ASSERT_EQ(formats->count(), 1);
    EXPECT_EQ(formats->currentText().toStdString(), "BMP (Windows or OS/2 Bitmap)");
    EXPECT_FALSE(formats->isEditable());
    EXPECT_FALSE(Control<QComboBox>(5)->isEditable());
    EXPECT_FALSE(Control<QToolButton>(8)->icon().isNull());
    EXPECT_EQ(Status(), "Ready");
    EXPECT_TRUE(Control<QLineEdit>(2)->hasFocus() || !Window().isActiveWindow());
}

// Every non-separator entry of every menu is collected by its menu id, and each must have an icon.
// Comparing whole maps catches missing, extra or renamed entries, including the shortcut text
// after the tab.
TEST_F(MainWindowTest, MenusCarryTheirIdsHintsAndPictures) {
    std::map<int, std::string> items;
    for (QAction* title : Window().menuBar()->actions()) {
        for (QAction* item : title->menu()->actions()) {
            if (!item->isSeparator()) {
                items[item->property(kMenuId).toInt()] = item->text().toStdString();
                EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
            }
        }
    }
    const std::map<int, std::string> expected = {{0, "New\tCtrl+N"},
                                                 {3, "Exit\tAlt+X"},
                                                 {5, "Add Input File..."},
                                                 {7, "Select Output Folder..."},
                                                 {14, "Convert\tF5"},
                                                 {16, "Find a File Converter..."},
                                                 {17, "Preferences..."},
                                                 {18, "User Manual...\tF1"},
                                                 {21, "Send Feedback"},
                                                 {22, "Visit the Program's Homepage"},
                                                 {23, "Check For a New Version"},
                                                 {24, "About..."}};
    EXPECT_EQ(items, expected);
}

// uiSize is set before Window() builds the window, so toolbar 0 starts at 64 pixels. Tool tips
// leave out the shortcut text, and "|" marks a separator; toolbars 1 to 3 stay 24 by 24 pixels.
TEST_F(MainWindowTest, ToolbarsFollowTheIconSize) {
    process.settings.app.interface.uiSize = kUiSize64;
    auto* toolbar = Toolbar(0);
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->iconSize(), QSize(64, 64));
    std::vector<std::string> tips;
    for (QAction* action : toolbar->actions()) {
        tips.push_back(action->isSeparator() ? "|" : action->toolTip().toStdString());
    }
    const std::vector<std::string> expected = {"New",
                                               "Add Input File...",
                                               "Select Output Folder...",
                                               "|",
                                               "Preferences...",
                                               "|",
                                               "Convert",
                                               "|",
                                               "User Manual...",
                                               "Send Feedback",
                                               "Visit the Program's Homepage",
                                               "Check For a New Version"};
    EXPECT_EQ(tips, expected);
    for (int number : {1, 2, 3}) {
        auto* bar = Toolbar(number);
        ASSERT_TRUE(bar) << number;
        EXPECT_EQ(bar->size(), QSize(24, 24));
    }
    EXPECT_EQ(Toolbar(3)->actions().front()->toolTip().toStdString(), "Options...");
}

class ResizeRuleTest : public MainWindowTest, public testing::WithParamInterface<int> {};

// Asking for height 400 still leaves 260. Fields 2, 5 and 7 end 160 pixels before the right edge,
// the small toolbars start 146 before it and control 8 starts 110 before it. At width 510 that
// gives fields 350 wide, toolbars at x 364 and control 8 at x 400.
TEST_P(ResizeRuleTest, MovesTheRightEdgesTogether) {
    const int width = GetParam();
    Window().resize(width, 400);
    QApplication::processEvents();
    EXPECT_EQ(Window().width(), width);
    EXPECT_EQ(Window().height(), 260);
    for (int field : {2, 5, 7}) {
        EXPECT_EQ(Control(field)->width(), width - 160) << field;
    }
    // Toolbars 1 to 3 sit 40 pixels apart, at y 19, 59 and 99.
    const int rows[] = {19, 59, 99};
    for (int bar : {1, 2, 3}) {
        EXPECT_EQ(Toolbar(bar)->geometry(), QRect(width - 146, rows[bar - 1], 24, 24)) << bar;
    }
    EXPECT_EQ(Control(8)->x(), width - 110);
}

// 510 is the narrowest width the window allows; 800 checks a wider one.
INSTANTIATE_TEST_SUITE_P(Widths, ResizeRuleTest, testing::Values(510, 800));

// Every control keeps its place below the toolbar at every icon size: the window grows by what a
// toolbar of large icons adds, and only then.
class IconSizeTest : public MainWindowTest, public testing::WithParamInterface<int> {};

TEST_P(IconSizeTest, ControlsStayClearOfEachOther) {
    const int uiSize = GetParam();
    process.settings.app.interface.uiSize = uiSize;
    Window().resize(600, 260);
    QApplication::processEvents();
    // Only kUiSize48 and kUiSize64 add height, 16 and 32 pixels, so at kUiSize64 the window is 292
    // tall.
    const int extra = uiSize == kUiSize48 ? 16 : uiSize == kUiSize64 ? 32 : 0;
    EXPECT_EQ(Window().height(), 260 + extra);
    EXPECT_EQ(Window().ToolbarExtraHeight(), extra);
    // Maps a widget's rectangle into window coordinates, so widgets with different parents can be
    // compared.
    const auto inWindow = [this](QWidget* widget) {
        return QRect(widget->mapTo(&Window(), QPoint(0, 0)), widget->size());
    };
    const QRect toolbar = inWindow(Toolbar(0));
    const QRect formats = inWindow(Control(7));
    const QRect notice = inWindow(Control(11));
    const QRect status = inWindow(Window().statusBar());
    // The toolbar may touch the first label, but the later pairs must leave at least a pixel
    // between them.
    EXPECT_LE(toolbar.bottom(), inWindow(Control(1)).top());
    EXPECT_LT(formats.bottom(), notice.top());
    EXPECT_LT(notice.bottom(), status.top());
    // The container below the toolbar holds its controls whole.
    EXPECT_GE(Control(0)->height(), Control(7)->geometry().bottom() + 1);
}

INSTANTIATE_TEST_SUITE_P(UiSizes, IconSizeTest, testing::Values(0, 1, 2, 3, 4));

// A narrower request is raised to 510.
TEST_F(MainWindowTest, NeverNarrowerThan510) {
    Window().resize(300, 260);
    EXPECT_EQ(Window().width(), 510);
}

// AddJob fills the input field and makes the file's folder the output folder. New must clear both
// fields, reset the status to Ready and empty the job list.
TEST_F(MainWindowTest, NewClearsTheFields) {
    const std::string dng = temp / "photo.dng";
    WriteDng(dng, DngOptions{});
    ASSERT_TRUE(Window().Selection().AddJob(dng));
    EXPECT_EQ(InputText(), dng);
    EXPECT_EQ(FolderText(), temp.path());
    Window().ShowStatus("Converting...");
    Window().OnMenu(kMenuNew);
    EXPECT_EQ(InputText(), "");
    EXPECT_EQ(FolderText(), "");
    EXPECT_EQ(Status(), "Ready");
    EXPECT_TRUE(Window().Jobs().Jobs().empty());
}

TEST_F(MainWindowTest, DroppingASupportedFileMakesItTheJobAndItsFolderTheOutput) {
    WriteDng(temp / "a.nef", DngOptions{});
    WriteDng(temp / "b.nef", DngOptions{});
    Drop(temp / "a.nef");
    EXPECT_EQ(InputText(), temp / "a.nef");
    EXPECT_EQ(FolderText(), temp.path());
    // With a single folder, the recent-folder setting is exactly that path.
    EXPECT_EQ(process.settings.app.file.recentOutFolders, temp.path());
    // A second file replaces the first and leaves the chosen folder alone.
    Drop(temp / "b.nef");
    EXPECT_EQ(InputText(), temp / "b.nef");
    ASSERT_EQ(Window().Jobs().Jobs().size(), 1u);
    EXPECT_EQ(Window().Jobs().Jobs()[0].inputPath, temp / "b.nef");
}

// This test goes through real drag-enter and drop events, since the drop follows only if the enter
// is accepted. The window settles on Copy even though Move is offered too.
TEST_F(MainWindowTest, AFileDroppedOnTheWindowBecomesTheJob) {
    WriteDng(temp / "dropped.nef", DngOptions{});
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(temp / "dropped.nef"))});
    const QPoint spot(200, 100);
    QDragEnterEvent enter(spot, Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(spot), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(InputText(), temp / "dropped.nef");
    EXPECT_EQ(FolderText(), temp.path());
    ASSERT_EQ(Window().Jobs().Jobs().size(), 1u);
}

// A JPEG and an empty file with a raw extension are both refused, so neither field nor the job
// list changes.
TEST_F(MainWindowTest, DroppingAnUnsupportedFileChangesNothing) {
    WriteBytes(temp / "photo.jpg", EncodeJpeg(MakeSolidBitmap(4, 4, 24, {})));
    WriteBytes(temp / "empty.nef", "");
    Drop(temp / "photo.jpg");
    Drop(temp / "empty.nef");
    EXPECT_EQ(InputText(), "");
    EXPECT_EQ(FolderText(), "");
    EXPECT_TRUE(Window().Jobs().Jobs().empty());
}

// With nothing chosen yet, the dialogs open in the user's Pictures folder, else at home.
struct StartFolderCase {
    const char* name;
    const char* userDirs;  // the XDG user-dirs file; null for none
    const char* folder;    // made in the home folder; null for none
    const char* expected;  // within the home folder
};

class DialogStartTest : public MainWindowTest, public testing::WithParamInterface<StartFolderCase> {
  protected:
    // HOME and XDG_CONFIG_HOME point into the temp folder, so the Pictures lookup reads only files
    // this test writes. The destructor restores HOME.
    DialogStartTest() {
        // An unset HOME is saved as empty and put back as empty, not unset.
        home = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", (temp / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (temp / "home/.config").c_str(), 1);
        std::filesystem::create_directories(temp / "home/.config");
    }
    ~DialogStartTest() override {
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }

    // The folder the next file dialog shows; it is cancelled.
    static void SeeDialogFolder(std::string& shown) {
        // Reads the folder of the next QFileDialog and rejects it, so the menu call that opened it
        // can return.
        WhileModal([&shown] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                return false;
            }
            shown = dialog->directory().absolutePath().toStdString();
            dialog->reject();
            return true;
        });
    }

    std::string home;
};

// The input-file dialog and the output-folder dialog must both start in the same folder.
TEST_P(DialogStartTest, OpensInThePicturesFolderElseAtHome) {
    const StartFolderCase& c = GetParam();
    if (c.userDirs) {
        WriteBytes(temp / "home/.config/user-dirs.dirs", c.userDirs);
    }
    if (c.folder) {
        std::filesystem::create_directories(temp / "home" + "/" + c.folder);
    }
    std::string expected = temp / "home";
    // An empty expected value means the home folder itself.
    if (*c.expected) {
        expected += "/" + std::string(c.expected);
    }
    std::string inputStart;
    SeeDialogFolder(inputStart);
    Window().OnMenu(kMenuSelectInputFile);
    EXPECT_EQ(inputStart, expected);
    std::string folderStart;
    SeeDialogFolder(folderStart);
    Window().OnMenu(kMenuSelectOutputFolder);
    EXPECT_EQ(folderStart, expected);
}

// UserDirs names Fotos in the XDG file and creates it. PicturesByDefault has no file but a
// Pictures folder, and NoPicturesFolder has neither, so the dialogs fall back to home. The lambda
// names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Folders, DialogStartTest,
    testing::Values(StartFolderCase{"UserDirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "Fotos", "Fotos"},
                    StartFolderCase{"PicturesByDefault", nullptr, "Pictures", "Pictures"},
                    StartFolderCase{"NoPicturesFolder", nullptr, nullptr, ""}),
    [](const testing::TestParamInfo<StartFolderCase>& c) { return std::string(c.param.name); });

// Even with no recent folders, the list keeps one empty entry.
TEST_F(MainWindowTest, TheRecentListStartsWithOneEmptyItem) {
    EXPECT_EQ(Control<QComboBox>(5)->count(), 1);
    EXPECT_EQ(FolderText(), "");
}

// Two tab-separated folders give two entries. After outputFolder changes, a refresh selects the
// matching entry.
TEST_F(MainWindowTest, RecentFoldersFillTheList) {
    process.settings.app.file.recentOutFolders = "/a/\t/b/";
    EXPECT_EQ(Control<QComboBox>(5)->count(), 2);
    process.run.outputFolder = "/b/";
    Window().Selection().RefreshOutputFolderList();
    EXPECT_EQ(FolderText(), "/b/");
}

// The options window as it opens over the main window: the page it shows, then closed by `close`.
struct OptionsSeen {
    // The text of label 15, which names the page shown.
    std::string page;
    bool modal = false;
};

// Only a modal window whose window number is 1 is handled, and any other is left alone. close must
// end the window so the call that opened it can return.
void CloseNextOptionsWindow(OptionsSeen& seen, std::function<void(QWidget&)> close) {
    WhileModal([&seen, close = std::move(close)] {
        QWidget* options = QApplication::activeModalWidget();
        if (!options || options->property(kWindowNumber).toInt() != 1) {
            return false;
        }
        seen.page = FindControl<QLabel>(options, 15)->text().toStdString();
        seen.modal = options->isModal();
        close(*options);
        return true;
    });
}

void Cancel(QWidget& options) {
    FindControl<QPushButton>(&options, 334)->click();
}

// Each opening needs its own armed callback, because the last one stopped its timer. The button on
// toolbar 3 opens the Output page, and that choice does not carry over to the next opening.
TEST_F(MainWindowTest, PreferencesOpenOnGeneralAndTheFormatButtonOnOutput) {
    OptionsSeen seen;
    CloseNextOptionsWindow(seen, Cancel);
    Window().OnMenu(kMenuPreferences);
    EXPECT_EQ(seen.page, "General");
    EXPECT_TRUE(seen.modal);

    CloseNextOptionsWindow(seen, Cancel);
    Toolbar(3)->actions().front()->trigger();
    EXPECT_EQ(seen.page, "Output");

    // The next opening starts at General again.
    CloseNextOptionsWindow(seen, Cancel);
    Window().OnMenu(kMenuPreferences);
    EXPECT_EQ(seen.page, "General");
}

// Ok, button 333, with a new icon size saves the settings to configPath and resets
// appearanceChange. It also replaces toolbar 0 with a new object whose icons are 16 pixels.
TEST_F(MainWindowTest, OkInTheOptionsWindowRebuildsTheToolbarForANewIconSize) {
    process.configPath = temp / "config.ini";
    EXPECT_EQ(Toolbar(0)->iconSize(), QSize(32, 32));
    QToolBar* before = Toolbar(0);
    OptionsSeen seen;
    CloseNextOptionsWindow(seen, [](QWidget& options) {
        FindControl<QComboBox>(&options, 27)->setCurrentIndex(kUiSize16);
        FindControl<QPushButton>(&options, 333)->click();
    });
    Window().OnMenu(kMenuPreferences);
    EXPECT_EQ(process.settings.app.interface.uiSize, kUiSize16);
    EXPECT_EQ(process.run.appearanceChange, kAppearanceUnchanged);
    EXPECT_EQ(Toolbar(0)->iconSize(), QSize(16, 16));
    EXPECT_NE(Toolbar(0), before);
    EXPECT_FALSE(ReadBytes(temp / "config.ini").empty());
}

// A theme change replaces toolbars 0 and 3 with new objects. Toolbar 3 must return to its
// resize-rule place, 146 pixels before the right edge at row 99, and control 8 must keep an icon.
TEST_F(MainWindowTest, AThemeChangeRebuildsMenusToolbarsAndFieldButtons) {
    Window();
    QToolBar* toolbar = Toolbar(0);
    QToolBar* fieldButton = Toolbar(3);
    process.run.appearanceChange = kAppearanceTheme;
    Window().ApplyAppearanceChange(0);
    EXPECT_EQ(process.run.appearanceChange, kAppearanceUnchanged);
    EXPECT_NE(Toolbar(0), toolbar);
    EXPECT_NE(Toolbar(3), fieldButton);
    EXPECT_EQ(Toolbar(3)->geometry(), QRect(Window().width() - 146, 99, 24, 24));
    EXPECT_FALSE(Control<QToolButton>(8)->icon().isNull());
}

// outFoldersNumber caps the list: three saved folders show two at a limit of 2, and three once the
// limit is raised and applied. The format choice stays at index 0.
TEST_F(MainWindowTest, AnotherNumberOfRecentFoldersRefreshesTheList) {
    process.settings.app.file.recentOutFolders = "/a/\t/b/\t/c/";
    process.settings.conversion.advanced.outFoldersNumber = 2;
    EXPECT_EQ(Control<QComboBox>(5)->count(), 2);
    process.settings.conversion.advanced.outFoldersNumber = 3;
    Window().ApplyAppearanceChange(0);
    EXPECT_EQ(Control<QComboBox>(5)->count(), 3);
    EXPECT_EQ(Control<QComboBox>(7)->currentIndex(), 0);
}

}  // namespace
