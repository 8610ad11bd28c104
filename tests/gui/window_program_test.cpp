#include "gui/window_program.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/settings_file.h"
#include "gui/controls.h"
#include "gui/main_window.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/dng_writer.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

// The settings folder of a test whose config home is `temp`.
std::string ConfigFile(const TempFolder& temp) {
    return temp / "config/Lumarix/kivota/config.ini";
}

std::string Value(const std::string& config, const std::string& key) {
    const size_t at = config.find("\r\n" + key + " = ");
    if (at == std::string::npos) {
        return "(missing)";
    }
    const size_t start = at + 2 + key.size() + 3;
    return config.substr(start, config.find("\r\n", start) - start);
}

// The window program in this process, closed by `close` once its main window is up.
class WindowProgramTest : public testing::Test {
  protected:
    WindowProgramTest() {
        TestApplication();
        setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
    }
    ~WindowProgramTest() override { unsetenv("XDG_CONFIG_HOME"); }

    void Run(std::function<void(QMainWindow&)> close) {
        WhileModal([close = std::move(close)] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<QMainWindow*>(top);
                if (window && window->isVisible() && window->property(kWindowNumber).toInt() == 0) {
                    close(*window);
                    return true;
                }
            }
            return false;
        });
        RunWindowProgram(process);
    }

    TempFolder temp;
    ProcessRecords process;
};

// A SIGTERM while a conversion runs: nothing is asked, the window closes and the settings are
// kept. The file in hand is either finished whole or, its decode broken off (or the worker
// outlasting the program's wait on a busy machine), left with no part of it written. With `escapeFirst` the
// user has just pressed Escape, and the break question on screen closes without an answer.
//
// The run happens in a child process, which judges it where it ended and exits 0 when it went
// as it must.
class TerminationDuringARunTest : public WindowProgramTest, public testing::WithParamInterface<bool> {
  protected:
    void RunAndSignal();
    // Exits with 0 when the run ended as it must, else with 1 and the reasons on standard error.
    [[noreturn]] void EndWithVerdict();

    static inline TerminationDuringARunTest* current = nullptr;
    bool questionShown = false;
    bool questionAnswered = false;
    bool progressLeftOpen = false;
};

void TerminationDuringARunTest::RunAndSignal() {
    const bool escapeFirst = GetParam();
    current = this;
    std::at_quick_exit([] { current->EndWithVerdict(); });
    // Slow enough to be caught converting.
    DngOptions slow;
    slow.width = 2400;
    slow.height = 1600;
    WriteDng(temp / "slow.dng", slow);
    std::filesystem::create_directories(temp / "config/Lumarix/kivota");
    WriteBytes(ConfigFile(temp),
               "[Input]\r\nRAW Load As = 3\r\n[File]\r\nRecent Out Folders = " + temp.path() + "\r\n");
    // Once the worker has started its file (the title counts it): Escape when asked to, then the
    // signal. Whatever is still open well after the signal is answered, so that a failing run ends.
    std::optional<std::chrono::steady_clock::time_point> signalled;
    const auto signal = [&signalled] {
        signalled = std::chrono::steady_clock::now();
        std::raise(SIGTERM);
    };
    const auto longAfterTheSignal = [&signalled] {
        return signalled && std::chrono::steady_clock::now() - *signalled > std::chrono::seconds(6);
    };
    bool escaped = false;
    WhileModal([&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* question = qobject_cast<QMessageBox*>(modal)) {
            questionShown = true;
            if (!signalled) {
                signal();
            } else if (longAfterTheSignal()) {
                questionAnswered = true;
                question->button(QMessageBox::No)->click();
            }
            return false;
        }
        if (!modal || modal->property(kWindowNumber).toInt() != 3 ||
            !modal->windowTitle().contains("(1/1)")) {
            return false;
        }
        if (escapeFirst && !escaped) {
            // Escape, later, outside this check: the question it opens runs a loop of its own.
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            escaped = true;
        } else if (!escapeFirst && !signalled) {
            signal();
        } else if (auto* ok = FindControl<QPushButton>(modal, 340); ok->isEnabled() && longAfterTheSignal()) {
            progressLeftOpen = true;
            ok->click();
            return true;
        }
        return false;
    });
    Run([this](QMainWindow& window) {
        FindControl<QLineEdit>(&window, 2)->setText(QString::fromStdString(temp / "slow.dng"));
        FindControl<QComboBox>(&window, 5)->setCurrentIndex(0);
        static_cast<MainWindow&>(window).StartConversion();
    });
    EndWithVerdict();
}

void TerminationDuringARunTest::EndWithVerdict() {
    std::string faults;
    if (questionShown != GetParam()) {
        faults += questionShown ? "the break question was shown\n" : "the break question never came\n";
    }
    if (questionAnswered) {
        faults += "the break question stayed open after the signal\n";
    }
    if (progressLeftOpen) {
        faults += "the progress window stayed open after the signal\n";
    }
    if (FileSize(ConfigFile(temp)) <= 0) {
        faults += "config.ini was not written\n";
    }
    // config, slow.dng and the output if it was finished: no temporary file, no part of one.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    const bool converted = names == std::vector<std::string>{"config", "slow.bmp", "slow.dng"};
    if (!converted && names != std::vector<std::string>{"config", "slow.dng"}) {
        faults += "the output folder holds other files\n";
    }
    if (converted && QImage(QString::fromStdString(temp / "slow.bmp")).size() != QSize(2400, 1600)) {
        faults += "slow.bmp is not the whole picture\n";
    }
    std::fputs(faults.c_str(), stderr);
    std::fflush(stderr);
    std::filesystem::remove_all(temp.path());
    std::_Exit(faults.empty() ? 0 : 1);
}

TEST_P(TerminationDuringARunTest, BreaksOffWithoutAskingAndKeepsTheSettings) {
    // The window program's threads are running: the child starts afresh rather than forked.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndSignal(), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Moments, TerminationDuringARunTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& moment) {
                             return std::string(moment.param ? "WhileTheBreakQuestionIsOpen"
                                                             : "WhileConverting");
                         });

TEST_F(WindowProgramTest, WritesTheSettingsAtExit) {
    Run([](QMainWindow& window) {
        window.resize(640, 260);
        window.move(20, 30);
        window.close();
    });
    const std::string config = ReadBytes(ConfigFile(temp));
    ASSERT_FALSE(config.empty());
    EXPECT_EQ(Value(config, "IsMaximized"), "0");
    EXPECT_EQ(Value(config, "Width"), "640");
    EXPECT_EQ(Value(config, "Height"), "260");
    EXPECT_EQ(Value(config, "X"), "20");
    EXPECT_EQ(Value(config, "Y"), "30");
}

TEST_F(WindowProgramTest, AMaximizedWindowKeepsItsNormalGeometry) {
    std::filesystem::create_directories(temp / "config/Lumarix/kivota");
    WriteBytes(ConfigFile(temp), "[Window]\r\nWidth = 600\r\nHeight = 260\r\nX = 11\r\nY = 12\r\n");
    Run([](QMainWindow& window) {
        window.showMaximized();
        window.close();
    });
    const std::string config = ReadBytes(ConfigFile(temp));
    EXPECT_EQ(Value(config, "IsMaximized"), "1");
    EXPECT_EQ(Value(config, "Width"), "600");
    EXPECT_EQ(Value(config, "X"), "11");
}

TEST_F(WindowProgramTest, HistoryOffEmptiesTheRecentFoldersAndNoWindowGroupWithoutPosition) {
    std::filesystem::create_directories(temp / "config/Lumarix/kivota");
    WriteBytes(ConfigFile(temp),
               "[General]\r\nSave Window Position = 0\r\n[Advanced]\r\nOut Folders History = 0\r\n"
               "[File]\r\nRecent Out Folders = /a/\t/b/\r\n");
    Run([](QMainWindow& window) { window.close(); });
    const std::string config = ReadBytes(ConfigFile(temp));
    EXPECT_EQ(Value(config, "Recent Out Folders"), "");
    EXPECT_NE(config.find("[Window]\r\n; \r\n"), std::string::npos);
}

TEST_F(WindowProgramTest, ALargeToolbarLeavesTheSavedHeightAlone) {
    std::filesystem::create_directories(temp / "config/Lumarix/kivota");
    WriteBytes(ConfigFile(temp), "[Window]\r\nHeight = 260\r\n[Interface]\r\nUI Size = 4\r\n");
    int shownHeight = 0;
    Run([&shownHeight](QMainWindow& window) {
        shownHeight = window.height();
        window.close();
    });
    EXPECT_EQ(shownHeight, 292);
    EXPECT_EQ(Value(ReadBytes(ConfigFile(temp)), "Height"), "260");
}

TEST_F(WindowProgramTest, WindowsShowTheProgramsIconAtEverySize) {
    std::vector<int> sizes;
    Run([&sizes](QMainWindow& window) {
        for (const QSize size : window.windowIcon().availableSizes()) {
            sizes.push_back(size.width());
        }
        window.close();
    });
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
}

TEST_F(WindowProgramTest, TheFileDialogsLeaveNothingBesideConfigIni) {
    Run([](QMainWindow& window) {
        WhileModal([] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog) {
                dialog->reject();
            }
            return dialog != nullptr;
        });
        static_cast<MainWindow&>(window).OnMenu(kMenuSelectInputFile);
        window.close();
    });
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp / "config")) {
        if (!entry.is_directory()) {
            written.push_back(entry.path().lexically_relative(temp / "config").string());
        }
    }
    EXPECT_EQ(written, std::vector<std::string>{"Lumarix/kivota/config.ini"});
}

// A settings file the program cannot read may hold settings it never saw: it is kept, and one
// line on standard error says why this run's settings were not saved.
TEST_F(WindowProgramTest, LeavesAnUnreadableSettingsFileAsItIs) {
    std::filesystem::create_directories(temp / "config/Lumarix/kivota");
    const std::string huge = "[Window]\r\nWidth = 600\r\n" + std::string(16 << 20, ' ');
    WriteBytes(ConfigFile(temp), huge);
    testing::internal::CaptureStderr();
    Run([](QMainWindow& window) { window.close(); });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes(ConfigFile(temp)), huge);
    EXPECT_EQ(err,
              "kivota: " + ConfigFile(temp) +
                  " cannot be read (larger than 16777216 bytes); the settings of this run were not saved\n");
}

// The program as users start it.
class WindowProgramProcessTest : public testing::Test {
  protected:
    ProgramOptions Options() const {
        return {{"XDG_CONFIG_HOME=" + temp / "config", "XDG_RUNTIME_DIR=" + temp.path(),
                 "QT_QPA_PLATFORM=offscreen"}};
    }
    TempFolder temp;
};

TEST_F(WindowProgramProcessTest, ATerminationSignalClosesTheWindowAndKeepsTheSettings) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        std::filesystem::remove_all(temp / "config");
        StartedProgram program(KIVOTA_BINARY, {}, Options());
        // The settings folder appears as the window program starts; give the window a moment.
        ASSERT_TRUE(WaitUntil([&] { return IsFolder(temp / "config/Lumarix/kivota"); })) << signal;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        program.Signal(signal);
        EXPECT_EQ(program.Finish(""), 0) << signal;
        EXPECT_GT(FileSize(ConfigFile(temp)), 0) << signal;
    }
}

// No display, and a display no X server answers on (where Qt would abort), give the same line.
TEST_F(WindowProgramProcessTest, WithoutADisplayItSaysSoAndEnds) {
    ProgramOptions options = Options();
    options.environment.pop_back();
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    ProgramOptions unreachable = options;
    unreachable.environment.push_back("DISPLAY=:187");
    unreachable.unset.erase(unreachable.unset.begin());
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"-U"},
          std::vector<std::string>{"-T", temp.path()}}) {
        const ProgramResult result = RunProgram(KIVOTA_BINARY, arguments, options);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(SplitLines(result.err).size(), 1u) << result.err;
        const ProgramResult unanswered = RunProgram(KIVOTA_BINARY, arguments, unreachable);
        EXPECT_EQ(unanswered.exitCode, 0);
        EXPECT_EQ(unanswered.out, "");
        EXPECT_EQ(unanswered.err, result.err);
    }
    EXPECT_FALSE(PathExists(temp / "config"));
}

TEST_F(WindowProgramProcessTest, CaptureWritesBothPictures) {
    const ProgramResult result = RunProgram(KIVOTA_BINARY, {"-T", temp.path()}, Options());
    EXPECT_EQ(result.exitCode, 0);
    const QImage full(QString::fromStdString(temp / "kivota1.jpg"));
    const QImage small(QString::fromStdString(temp / "kivota1x.jpg"));
    ASSERT_FALSE(full.isNull());
    ASSERT_FALSE(small.isNull());
    EXPECT_GE(full.width(), 510);
    EXPECT_EQ(small.width(), 180);
    EXPECT_EQ(small.height(), static_cast<int>(std::lround(180.0 * full.height() / full.width())));
    // A missing folder gives nothing and no window.
    EXPECT_EQ(RunProgram(KIVOTA_BINARY, {"-T", temp / "nowhere"}, Options()).exitCode, 0);
    EXPECT_FALSE(PathExists(temp / "nowhere"));
}

TEST_F(WindowProgramProcessTest, CaptureWithoutAFolderWritesIntoTheWorkingDirectory) {
    std::filesystem::create_directory(temp / "work");
    ProgramOptions options = Options();
    options.workingFolder = temp / "work";
    EXPECT_EQ(RunProgram(KIVOTA_BINARY, {"-T"}, options).exitCode, 0);
    EXPECT_GT(FileSize(temp / "work/kivota1.jpg"), 0);
    EXPECT_GT(FileSize(temp / "work/kivota1x.jpg"), 0);
}

}  // namespace
