/*
 * Drives conversions through the main window and its progress window: refusals before a run, runs
 * ending complete, stopped or failed, the break question, and the name-shortening and path helpers
 * the window uses. The fixture builds settings, text table, images, format catalogue and main
 * window in that order; tests set the input field and output folder, then call StartConversion.
 * Because StartConversion runs modal dialogs, tests register WhileModal callbacks beforehand that
 * inspect the active dialog, answer message boxes and press OK, returning true once done.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <future>

#include "app/setting_codes.h"
#include "app/text_table.h"
#include "engine/recent_folders.h"
#include "gui/controls.h"
#include "gui/main_window.h"
#include "gui/progress_window.h"
#include "gui/selection.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/dng_writer.h"
#include "tests/support/temp_folder.h"

namespace {

class ConversionTest : public testing::Test {
  public:
    ConversionTest() {
        // Settings made now: the periodic update check is not due.
        ApplyDefaultSettings(process.settings, false, std::nullopt, CurrentDateNumber());
        LoadTextTable();
        LoadBuiltinImages(images);
        catalogue.BuildFormatCatalogue();
        window.BuildMainWindow();
        window.StartMainWindow();
    }

    void SetInput(const std::string& path) {
        // The input goes in through field 2, as typed by a user.
        FindControl<QLineEdit>(&window, 2)->setText(QString::fromStdString(path));
    }
    void SetOutputFolder(const std::string& folder) {
        // The folder is set for the run and as the remembered recent folder, then the list is
        // refreshed so the selection shows it.
        process.run.outputFolder = folder;
        process.settings.app.file.recentOutFolders = folder;
        window.Selection().RefreshOutputFolderList();
    }
    // The first label in the status bar carries the status text.
    std::string Status() { return window.statusBar()->findChild<QLabel*>()->text().toStdString(); }

    // A camera file large enough that its conversion outlasts a few polls of the progress window.
    std::string SlowDng() {
        // 2400 by 1600 pixels loaded as 24-bit RGB is what makes the conversion slow; the path
        // written is returned.
        DngOptions options;
        options.width = 2400;
        options.height = 1600;
        WriteDng(temp / "slow.dng", options);
        process.settings.conversion.input.rawLoadAs = kRawLoadRgb24;
        return temp / "slow.dng";
    }

    QApplication& application = TestApplication();
    TempFolder temp;
    ProcessRecords process;
    FormatCatalogue catalogue;
    ImageSets images;
    MainWindow window{process, catalogue, images};
};

// One check made before converting: how a case breaks the setup, the warning text expected, and
// the status left afterwards.
struct Refusal {
    const char* name;
    std::function<void(ConversionTest&)> arrange;
    std::string text;  // "{dir}" is the scratch folder
    // Checks on the watermark leave "Preparing..."; the earlier checks leave "Conversion stopped".
    std::string status;
};

class RefusalTest : public ConversionTest, public testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, WarnsAndStops) {
    const Refusal& r = GetParam();
    // Each case starts from a valid input and folder and breaks one thing, so the warning seen is
    // the one for that thing.
    WriteDng(temp / "photo.dng", DngOptions{});
    SetInput(temp / "photo.dng");
    SetOutputFolder(temp.path());
    r.arrange(*this);
    MessageBoxSeen seen;
    // The answer is queued before the warning appears; seen records its title, icon, text and
    // frame.
    AnswerNextMessageBox(QMessageBox::Ok, &seen);
    window.StartConversion();
    std::string text = r.text;
    // The scratch path ends with a separator, so "{dir}nowhere/" becomes that folder's nowhere/
    // subfolder.
    for (size_t at; (at = text.find("{dir}")) != std::string::npos;) {
        text.replace(at, 5, temp.path());
    }
    EXPECT_EQ(seen.title, "Warning");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_TRUE(seen.fixedSize);
    EXPECT_FALSE(seen.minimiseOrMaximiseBox);
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(Status(), r.status);
    // No case leaves an output file.
    EXPECT_EQ(FileSize(temp / "photo.bmp"), -1);
}

const char kNoInput[] = "No input file(s) found. Please, add valid file(s) and try again!";

INSTANTIATE_TEST_SUITE_P(
    Checks, RefusalTest,
    testing::Values(
        Refusal{"EmptyInput", [](ConversionTest& test) { test.SetInput(""); }, kNoInput,
                "Conversion stopped"},
        Refusal{"UnsupportedInput",
                [](ConversionTest& test) {
                    WriteBytes(test.temp / "notes.txt", "x");
                    test.SetInput(test.temp / "notes.txt");
                },
                kNoInput, "Conversion stopped"},
        Refusal{"EmptyOutputFolder",
                [](ConversionTest& test) {
                    // After NewRun the output folder is empty, as the warning shows; the input is
                    // set again after it.
                    test.window.NewRun();
                    test.SetInput(test.temp / "photo.dng");
                },
                "The output folder's field is empty. Please, select existed output folder and try again!",
                "Conversion stopped"},
        Refusal{
            "MissingOutputFolder", [](ConversionTest& test) { test.SetOutputFolder(test.temp / "nowhere"); },
            "The following output folder is invalid or doesn't exist:\n{dir}nowhere/\n\nPlease, correct the "
            "output path and try again!",
            "Conversion stopped"},
        Refusal{"ZeroWidth",
                [](ConversionTest& test) {
                    // Only the height is given, so the width is the one the warning names.
                    test.process.settings.conversion.transform.doImageResize = 1;
                    test.process.settings.conversion.transform.imageHeight = 10;
                },
                "Invalid resize width value!", "Conversion stopped"},
        Refusal{"ZeroHeight",
                [](ConversionTest& test) {
                    test.process.settings.conversion.transform.doImageResize = 1;
                    test.process.settings.conversion.transform.imageWidth = 10;
                },
                "Invalid resize height value!", "Conversion stopped"},
        Refusal{"UnknownFont",
                [](ConversionTest& test) {
                    // The unknown font name is repeated in the warning.
                    test.process.settings.conversion.watermark.doWatermark = kWatermarkText;
                    test.process.settings.conversion.watermark.font = "NoSuchFont123";
                },
                "Unable to load selected font for a watermark: NoSuchFont123", "Preparing..."},
        Refusal{"EmptyWatermarkImage",
                [](ConversionTest& test) {
                    // A picture watermark with no image chosen.
                    test.process.settings.conversion.watermark.doWatermark = kWatermarkPicture;
                },
                "Selected watermark image is invalid/empty!", "Preparing..."},
        Refusal{"MissingWatermarkImage",
                [](ConversionTest& test) {
                    test.process.settings.conversion.watermark.doWatermark = kWatermarkPicture;
                    test.process.settings.conversion.watermark.image = test.temp / "logo.png";
                },
                "Unable to load selected file as a watermark image: {dir}logo.png", "Preparing..."}),
    [](const testing::TestParamInfo<Refusal>& refusal) { return std::string(refusal.param.name); });

TEST_F(ConversionTest, ResizeOffIgnoresAZeroWidth) {
    WriteDng(temp / "photo.dng", DngOptions{});
    SetInput(temp / "photo.dng");
    SetOutputFolder(temp.path());
    process.settings.conversion.transform.imageWidth = 0;
    // The callback waits until the progress dialog's OK (control 340) is enabled, which marks the
    // end of the run, then presses it.
    WhileModal([] {
        auto* progress = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* ok = progress ? FindControl<QPushButton>(progress, 340) : nullptr;
        if (!ok || !ok->isEnabled()) {
            return false;
        }
        ok->click();
        return true;
    });
    window.StartConversion();
    EXPECT_GT(FileSize(temp / "photo.bmp"), 0);
}

// What the progress window showed while it ran and when it ended.
struct ProgressSeen {
    bool okDisabledWhileRunning = false;
    bool fixedSmallWindow = false;
    std::string endStatus;
    std::string runningTitle;
    std::string runningText;  // the file name the window showed
    std::string endTitle;
    std::string endText;
    // Stays -1 until the end of a run is seen.
    int endBar = -1;
    bool endBarShown = false;
    std::string endReason;  // the second line, when it is shown
};

// Watches the progress window (window number 3): while its OK is disabled the run is going, and
// title, file name and window frame are sampled; once OK is enabled the end state is recorded, OK
// is pressed and true stops the watch. whileRunning is called on the first poll seen during the
// run.
void WatchProgress(ProgressSeen& seen, MainWindow& window, std::function<void(QDialog&)> whileRunning = {}) {
    WhileModal([&seen, &window, whileRunning = std::move(whileRunning)]() mutable {
        auto* progress = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!progress || progress->property(kWindowNumber).toInt() != 3) {
            return false;
        }
        auto* ok = FindControl<QPushButton>(progress, 340);
        if (!ok->isEnabled()) {
            seen.okDisabledWhileRunning = true;
            seen.fixedSmallWindow = IsFixedSmallWindow(*progress);
            // Only a title with a bracketed count is taken, and only the first one seen.
            if (seen.runningTitle.empty() && progress->windowTitle().contains(QLatin1Char('('))) {
                seen.runningTitle = progress->windowTitle().toStdString();
            }
            if (const QString text = FindControl<QLabel>(progress, 338)->text(); !text.isEmpty()) {
                seen.runningText = text.toStdString();
            }
            if (whileRunning) {
                // std::exchange empties whileRunning before calling the old value, so it runs
                // once.
                std::exchange(whileRunning, {})(*progress);
            }
            return false;
        }
        seen.endTitle = progress->windowTitle().toStdString();
        seen.endText = FindControl<QLabel>(progress, 338)->text().toStdString();
        seen.endBar = FindControl<QProgressBar>(progress, 339)->value();
        seen.endBarShown = FindControl<QProgressBar>(progress, 339)->isVisible();
        // Control 341 may be absent or hidden; only a shown reason is recorded, so endReason stays
        // empty otherwise.
        if (auto* reason = FindControl<QLabel>(progress, 341); reason && reason->isVisible()) {
            seen.endReason = reason->text().toStdString();
        }
        seen.endStatus = window.statusBar()->findChild<QLabel*>()->text().toStdString();
        ok->click();
        return true;
    });
}

TEST_F(ConversionTest, RunsThroughTheProgressWindow) {
    SetInput(SlowDng());
    // The input is set again after NewRun.
    window.NewRun();
    SetInput(temp / "slow.dng");
    SetOutputFolder(temp.path().substr(0, temp.path().size() - 1));
    ProgressSeen seen;
    WatchProgress(seen, window);
    window.StartConversion();
    EXPECT_TRUE(seen.okDisabledWhileRunning);
    EXPECT_TRUE(seen.fixedSmallWindow);
    EXPECT_EQ(seen.runningTitle, "Converting (1/1)");
    EXPECT_EQ(seen.endTitle, "Conversion complete (1/1)");
    EXPECT_EQ(seen.endText, "Files converted: 1 of 1");
    EXPECT_EQ(seen.endBar, 2);
    EXPECT_TRUE(seen.endBarShown);
    EXPECT_EQ(seen.endReason, "");
    EXPECT_EQ(seen.endStatus, "Conversion complete");
    EXPECT_EQ(Status(), "Conversion complete");
    EXPECT_GT(FileSize(temp / "slow.bmp"), 0);
    // The folder given without its final separator is kept with one, first in the list.
    EXPECT_EQ(RecentOutputFolder(process.settings, 0), temp.path());
}

// A folder typed without a leading "/" is taken from the working directory, and remembered as
// the folder it named there.
TEST_F(ConversionTest, ARelativeFolderIsTakenFromTheWorkingDirectory) {
    WriteDng(temp / "photo.dng", DngOptions{});
    mkdir((temp / "out").c_str(), 0755);
    // Makes the scratch folder the working directory, so "./out" names its out subfolder.
    const WorkingFolderChange change(temp.path());
    SetInput(temp / "photo.dng");
    SetOutputFolder("./out");
    ProgressSeen seen;
    WatchProgress(seen, window);
    window.StartConversion();
    EXPECT_EQ(seen.endTitle, "Conversion complete (1/1)");
    EXPECT_GT(FileSize(temp / "out/photo.bmp"), 0);
    EXPECT_EQ(RecentOutputFolder(process.settings, 0), temp / "out/");
}

// Closing the progress window mid-run asks whether to break off; Yes ends the run as stopped.
TEST_F(ConversionTest, BreakingOffWithYesEndsAsStopped) {
    SetInput(SlowDng());
    SetOutputFolder(temp.path());
    ProgressSeen seen;
    MessageBoxSeen question;
    WatchProgress(seen, window, [&question](QDialog& progress) {
        // The answer is queued before close, so the question is answered as soon as it appears.
        AnswerNextMessageBox(QMessageBox::Yes, &question);
        progress.close();
    });
    window.StartConversion();
    EXPECT_EQ(question.text, "Do you want to break the conversion?");
    EXPECT_TRUE(question.fixedSize);
    EXPECT_FALSE(question.minimiseOrMaximiseBox);
    EXPECT_EQ(seen.endTitle, "Conversion stopped (1/1)");
    EXPECT_EQ(seen.endText, "Conversion stopped");
    EXPECT_EQ(seen.endStatus, "Conversion stopped");
}

// No keeps the run going to a complete end.
TEST_F(ConversionTest, BreakingOffWithNoLetsTheRunFinish) {
    SetInput(SlowDng());
    SetOutputFolder(temp.path());
    ProgressSeen seen;
    WatchProgress(seen, window, [](QDialog& progress) {
        AnswerNextMessageBox(QMessageBox::No);
        progress.close();
    });
    window.StartConversion();
    EXPECT_EQ(seen.endTitle, "Conversion complete (1/1)");
    EXPECT_EQ(seen.endText, "Files converted: 1 of 1");
}

// The bundled sample with byte 58 set to 0 makes LibRaw corrupt its heap, and the decoder crashes
// or the C library aborts it; the window program shows why and converts the next file.
TEST_F(ConversionTest, AFileThatCrashesTheDecoderFailsAndTheNextConverts) {
    std::string bytes = ReadBytes(std::string(KIVOTA_TEST_DATA) + "/../examples/sample.dng");
    bytes[58] = 0;
    WriteBytes(temp / "crash.dng", bytes);
    SetInput(temp / "crash.dng");
    SetOutputFolder(temp.path());
    ProgressSeen failed;
    WatchProgress(failed, window);
    window.StartConversion();
    EXPECT_EQ(failed.endText, "Files converted: 0 of 1");
    // Only the start is fixed, since the signal name after "SIG" depends on how the decoder died.
    EXPECT_EQ(failed.endReason.rfind("The file could not be decoded: the decoder crashed (SIG", 0), 0u)
        << failed.endReason;
    EXPECT_EQ(FileSize(temp / "crash.bmp"), -1);

    // The second run uses the same window and folder, so it shows conversion still works after a
    // crashed decode.
    WriteDng(temp / "photo.dng", DngOptions{});
    SetInput(temp / "photo.dng");
    ProgressSeen converted;
    WatchProgress(converted, window);
    window.StartConversion();
    EXPECT_EQ(converted.endText, "Files converted: 1 of 1");
    EXPECT_EQ(converted.endReason, "");
    EXPECT_GT(FileSize(temp / "photo.bmp"), 0);
}

// A run whose file gives no output ends as stopped and says why in plain words.
struct FailedRun {
    const char* name;
    std::function<std::string(ConversionTest&)> arrange;  // gives the input
    std::string reason;
};

class FailedRunTest : public ConversionTest, public testing::WithParamInterface<FailedRun> {};

// Each case gives an input whose run makes no output; the bar is hidden and the reason line states
// the cause.
TEST_P(FailedRunTest, EndsAsStoppedWithTheReason) {
    SetInput(GetParam().arrange(*this));
    SetOutputFolder(temp.path());
    ProgressSeen seen;
    WatchProgress(seen, window);
    window.StartConversion();
    EXPECT_EQ(seen.endTitle, "Conversion stopped (1/1)");
    EXPECT_EQ(seen.endText, "Files converted: 0 of 1");
    EXPECT_EQ(seen.endReason, GetParam().reason);
    EXPECT_FALSE(seen.endBarShown);
    EXPECT_EQ(seen.endStatus, "Conversion stopped");
    EXPECT_EQ(Status(), "Conversion stopped");
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, FailedRunTest,
    testing::Values(FailedRun{"MissingInput", [](ConversionTest& test) { return test.temp / "gone.dng"; },
                              "The input file could not be opened: No such file or directory"},
                    FailedRun{"AFolderNamedLikeAPhoto",
                              [](ConversionTest& test) {
                                  // A folder with a camera file's extension gets through as an
                                  // input but cannot be read as an image.
                                  std::filesystem::create_directory(test.temp / "folder.dng");
                                  return test.temp / "folder.dng";
                              },
                              "The input file could not be read as an image."},
                    FailedRun{"OutputNameTakenByAFolder",
                              [](ConversionTest& test) {
                                  WriteDng(test.temp / "photo.dng", DngOptions{});
                                  // A folder under the output name makes the write fail with the
                                  // system's error text.
                                  std::filesystem::create_directory(test.temp / "photo.bmp");
                                  return test.temp / "photo.dng";
                              },
                              "The output file could not be written: Is a directory"},
                    FailedRun{"ImageLostOnTheWay",
                              [](ConversionTest& test) {
                                  WriteDng(test.temp / "photo.dng", DngOptions{});
                                  // Far more pixels than an image may have: the resize stage refuses.
                                  ConversionSettings::Transform& transform =
                                      test.process.settings.conversion.transform;
                                  transform.doImageResize = 1;
                                  transform.imageWidth = transform.imageHeight = 200000;
                                  transform.keepAspectRatio = 0;
                                  return test.temp / "photo.dng";
                              },
                              "The image could not be converted with these settings."},
                    FailedRun{"AMaskLeavingTheOutputFolder",
                              [](ConversionTest& test) {
                                  WriteDng(test.temp / "photo.dng", DngOptions{});
                                  // A leading "../" would place the output outside the output
                                  // folder.
                                  test.process.settings.conversion.advanced.filenameMask = "../%filename%";
                                  return test.temp / "photo.dng";
                              },
                              "The file name pattern leads outside the output folder."},
                    FailedRun{"ANameLongerThanTheFileSystemTakes",
                              [](ConversionTest& test) {
                                  WriteDng(test.temp / "photo.dng", DngOptions{});
                                  // A 300-letter name, over the file system's limit for one name.
                                  test.process.settings.conversion.advanced.filenameMask =
                                      std::string(300, 'n') + ".%ext%";
                                  return test.temp / "photo.dng";
                              },
                              "The output file name is longer than the file system allows."}),
    [](const testing::TestParamInfo<FailedRun>& run) { return std::string(run.param.name); });

// Escape on the progress window asks the break question; nobody answers, so the run ends by itself
// and must close the question.
TEST_F(ConversionTest, TheBreakQuestionClosesItselfWhenTheRunEnds) {
    SetInput(SlowDng());
    SetOutputFolder(temp.path());
    bool asked = false;
    bool questionOutlivedTheRun = false;
    ProgressSeen seen;
    WatchProgress(seen, window, [&asked](QDialog& progress) {
        asked = true;
        // Escape asks; nobody answers.
        progress.reject();
    });
    // A question still on screen once the run has ended is answered, so that the test ends.
    WhileModal([&questionOutlivedTheRun] {
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QWidget* progress = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // The visible progress window is found among top-level widgets, since the question,
            // not it, is the modal one now.
            if (top->property(kWindowNumber).toInt() == 3 && top->isVisible()) {
                progress = top;
            }
        }
        if (!progress) {
            return false;
        }
        // An enabled OK means the run has ended; a question still up then fails the test and is
        // answered No so the modal loop ends.
        if (question && FindControl<QPushButton>(progress, 340)->isEnabled()) {
            questionOutlivedTheRun = true;
            question->button(QMessageBox::No)->click();
            return true;
        }
        return false;
    });
    window.StartConversion();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(questionOutlivedTheRun);
    EXPECT_EQ(seen.endTitle, "Conversion complete (1/1)");
    EXPECT_EQ(seen.endText, "Files converted: 1 of 1");
}

TEST_F(ConversionTest, ALongNameFitsItsLabel) {
    // Wide letters: the average character width makes this name look shorter than it is.
    const std::string name = std::string(40, 'W') + "_" + std::string(40, 'M') + ".dng";
    DngOptions options;
    options.width = 2400;
    options.height = 1600;
    WriteDng(temp / name, options);
    process.settings.conversion.input.rawLoadAs = kRawLoadRgb24;
    SetInput(temp / name);
    SetOutputFolder(temp.path());
    ProgressSeen seen;
    // The label's font is taken during the run, so the width is measured in the font the label
    // drew with.
    QFont labelFont;
    WatchProgress(seen, window, [&labelFont](QDialog& progress) {
        labelFont = FindControl<QLabel>(&progress, 338)->font();
    });
    window.StartConversion();
    ASSERT_FALSE(seen.runningText.empty());
    const QString shown = QString::fromStdString(seen.runningText);
    EXPECT_LE(QFontMetrics(labelFont).horizontalAdvance(shown), 280) << seen.runningText;
    // Head and tail of equal lengths around the dots.
    const qsizetype dots = shown.indexOf(QStringLiteral("..."));
    ASSERT_GT(dots, 0) << seen.runningText;
    EXPECT_TRUE(shown.endsWith(QStringLiteral("MM.dng"))) << seen.runningText;
    // With the dots at index d in a text of length L, the tail has L - d - 3 characters; the two
    // lengths differ by one at most.
    EXPECT_LE(std::abs(dots - (shown.size() - dots - 3)), 1) << seen.runningText;
}

// The worker stands in for a conversion stuck on one file: a 100 ms BreakOff must give up after
// about that long and return false, and once the worker is released a second BreakOff returns true
// within its 5 s limit, all without asking the break question.
TEST_F(ConversionTest, BreakingOffWithoutAskingWaitsForABusyWorkerOnlySoLong) {
    std::promise<void> letGo;
    std::shared_future<void> released = letGo.get_future().share();
    std::string status;
    ProgressWindow progress(
        &window, 1,
        [released](ProgressCounters& counters, BatchObserver& observer) {
            // The worker reports its file, blocks until letGo is set, and only then marks itself
            // finished.
            observer.FileStarted(1, "/photos/busy.dng");
            released.wait();
            counters.finished = true;
        },
        [&status](std::string_view text) { status = text; });
    bool firstBreak = true;
    bool secondBreak = false;
    bool asked = false;
    std::chrono::milliseconds waited{};
    std::string endTitle;
    WhileModal([&] {
        if (QApplication::activeModalWidget() != &progress) {
            // Any message box becoming modal counts as asking.
            asked = asked || qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return false;
        }
        const auto start = std::chrono::steady_clock::now();
        firstBreak = progress.BreakOff(std::chrono::milliseconds(100));
        waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        // Released only after the first BreakOff has timed out, so the second sees a worker able
        // to finish.
        letGo.set_value();
        secondBreak = progress.BreakOff(std::chrono::seconds(5));
        endTitle = progress.windowTitle().toStdString();
        return true;
    });
    progress.Run();
    EXPECT_FALSE(firstBreak);
    EXPECT_GE(waited.count(), 100);
    // The upper bound shows the first break gave up rather than waiting for the worker.
    EXPECT_LT(waited.count(), 1000);
    EXPECT_TRUE(secondBreak);
    EXPECT_FALSE(asked);
    EXPECT_EQ(endTitle, "Conversion stopped (1/1)");
    EXPECT_EQ(status, "Conversion stopped");
}

TEST(ShortenMiddleTest, KeepsHeadAndTailWithinTheBudget) {
    // A text that fits stays whole; otherwise equal head and tail go around "...", three each side
    // for "abcdefghij" in 9. A budget below the dots still gives "...", and a two-byte UTF-8
    // sequence counts as one character, so 7 keeps two each side.
    EXPECT_EQ(ShortenMiddle("abcdefghij", 9), "abc...hij");
    EXPECT_EQ(ShortenMiddle("abcdefghij", 10), "abcdefghij");
    EXPECT_EQ(ShortenMiddle("", 2), "");
    EXPECT_EQ(ShortenMiddle("abcdef", 2), "...");
    EXPECT_EQ(ShortenMiddle("abcdef", 0), "...");
    EXPECT_EQ(ShortenMiddle("\xC3\xA9\xC3\xA9\xC3\xA9xyz\xC3\xA9\xC3\xA9", 7),
              "\xC3\xA9\xC3\xA9...\xC3\xA9\xC3\xA9");
}

TEST(LocalInputPathTest, UnderstandsTheHomeFolderAndFileAddresses) {
    const std::string home = QDir::homePath().toStdString();
    // Surrounding spaces are trimmed.
    EXPECT_EQ(LocalInputPath(" /photos/a.cr2  "), "/photos/a.cr2");
    EXPECT_EQ(LocalInputPath("~/photos/a.cr2"), home + "/photos/a.cr2");
    EXPECT_EQ(LocalInputPath("file:///photos/my%20trip/%C3%A9t%C3%A9.cr2"),
              "/photos/my trip/\xC3\xA9t\xC3\xA9.cr2");
    // Only a leading "~/" is the home folder.
    EXPECT_EQ(LocalInputPath("~photographer/a.cr2"), "~photographer/a.cr2");
    EXPECT_EQ(LocalInputPath("/photos/~/a.cr2"), "/photos/~/a.cr2");
}

TEST_F(ConversionTest, ConvertsAFileAddressAsCopiedFromAFileManager) {
    WriteDng(temp / "my photo.dng", DngOptions{});
    SetInput(QUrl::fromLocalFile(QString::fromStdString(temp / "my photo.dng"))
                 .toString(QUrl::FullyEncoded)
                 .toStdString());
    SetOutputFolder(temp.path());
    ProgressSeen seen;
    WatchProgress(seen, window);
    window.StartConversion();
    EXPECT_EQ(seen.endText, "Files converted: 1 of 1");
    EXPECT_GT(FileSize(temp / "my photo.bmp"), 0);
}

TEST(QtFileFilterTest, ConvertsTheCatalogueFilter) {
    // Each "label|patterns" pair becomes "label (patterns)" joined by ";;", semicolons between
    // patterns become spaces, and "*.*" becomes "*".
    EXPECT_EQ(QtFileFilter("All Supported Files|*.nef;*.cr2|Nikon|*.nef|All Files (*.*)|*.*").toStdString(),
              "All Supported Files (*.nef *.cr2);;Nikon (*.nef);;All Files (*)");
}

}  // namespace
