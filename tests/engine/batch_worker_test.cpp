/*
 * Runs BatchWorker on a real job list and checks what it converts, reports and counts. The fixture
 * applies the default settings, builds the format catalogue, prepares a run that writes into a
 * temporary folder, starts the run's encoding and writes a small DNG there. RunWorker starts the
 * worker on a thread with the job list, progress counters, run state, setup and observer, and
 * waits for it to end. The observer keeps every start and finish the worker reports, and the tests
 * compare these with the counters and run state the worker leaves behind.
 */
#include "engine/batch_worker.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/setting_codes.h"
#include "engine/encoding.h"
#include "engine/format_catalogue.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tests/support/conversion_run.h"
#include "tests/support/dng_writer.h"
#include "tests/support/temp_folder.h"

namespace {

// Keeps what the worker reports.
class RecordingObserver : public BatchObserver {
  public:
    void FileStarted(int32_t index, const std::string& inputPath) override {
        started.emplace_back(index, inputPath);
    }
    void FileFinished(const FileResult& result) override { finished.push_back(result); }

    std::vector<std::pair<int32_t, std::string>> started;
    std::vector<FileResult> finished;
};

class BatchWorkerTest : public testing::Test {
  protected:
    // The catalogue must be built before jobs are added, since AddJob checks a file against it;
    // the run and encoding are set up once for every test.
    BatchWorkerTest() {
        ApplyDefaultSettings(all, true, std::nullopt, 0);
        catalogue.BuildFormatCatalogue();
        run = RunWritingTo(temp.path());
        StartRunEncoding(all.conversion, run);
        WriteDng(temp / "photo.dng", DngOptions{});
    }

    // Runs the worker on its own thread, as the front ends do, and waits for it.
    void RunWorker() {
        // The setup is built at each run from the current settings, so a test can change them
        // after the fixture is made.
        const BatchSetup setup{all.conversion, catalogue};
        std::thread worker(BatchWorker, std::cref(jobs), std::ref(progress), std::ref(run), std::cref(setup),
                           std::ref(observer));
        worker.join();
    }

    TempFolder temp;
    Settings all;
    RunState run;
    FormatCatalogue catalogue;
    JobList jobs;
    ProgressCounters progress;
    RecordingObserver observer;
};

TEST_F(BatchWorkerTest, ConvertsTheJobAndCountsOn) {
    ASSERT_TRUE(jobs.AddJob(temp / "photo.dng", run, catalogue));
    // With this mask the first file is named "00001-photo": the counter, starting at 1, is written
    // with five digits, and the run's counter then moves on to 2.
    all.conversion.advanced.filenameMask = "%n%-%filename%";
    progress.Reset();
    RunWorker();
    EXPECT_EQ(progress.convertedCount, 1);
    EXPECT_TRUE(progress.finished);
    ASSERT_EQ(observer.started.size(), 1u);
    EXPECT_EQ(observer.started[0], std::pair(1, std::string(temp / "photo.dng")));
    ASSERT_EQ(observer.finished.size(), 1u);
    EXPECT_TRUE(observer.finished[0].converted);
    EXPECT_EQ(observer.finished[0].outputPath, temp / "00001-photo");
    // The file's result is the run's latest.
    EXPECT_EQ(run.inputFullPath, temp / "photo.dng");
    EXPECT_EQ(run.outputPath, temp / "00001-photo");
    EXPECT_EQ(run.sourceBitDepth, observer.finished[0].sourceBitDepth);
    EXPECT_EQ(run.resultWidth, observer.finished[0].resized.width);
    EXPECT_EQ(run.outputBitDepth, observer.finished[0].outputBitDepth);
    EXPECT_GT(FileSize(temp / "00001-photo"), 0);
    EXPECT_EQ(run.nameCounter, 2);
    EXPECT_GE(run.nameRandom, 1);
    EXPECT_LE(run.nameRandom, 99999);
}

// A job whose input does not exist is reported as not converted with no output path, and the name
// counter and random number keep their starting values.
TEST_F(BatchWorkerTest, AFailedJobChangesNoCounter) {
    ASSERT_TRUE(jobs.AddJob(temp / "missing.nef", run, catalogue));
    progress.Reset();
    RunWorker();
    EXPECT_EQ(progress.convertedCount, 0);
    ASSERT_EQ(observer.finished.size(), 1u);
    EXPECT_FALSE(observer.finished[0].converted);
    EXPECT_EQ(observer.finished[0].outputPath, "");
    EXPECT_EQ(run.nameCounter, 1);
    EXPECT_EQ(run.nameRandom, 42);
}

TEST_F(BatchWorkerTest, StoppedBeforeItsFirstJobItConvertsNothing) {
    ASSERT_TRUE(jobs.AddJob(temp / "photo.dng", run, catalogue));
    progress.Reset();
    // A stop requested before the worker starts means no file is started and no output is written.
    progress.RequestStop();
    RunWorker();
    EXPECT_EQ(progress.convertedCount, 0);
    EXPECT_TRUE(observer.started.empty());
    EXPECT_EQ(FileSize(temp / "photo.bmp"), -1);
}

TEST_F(BatchWorkerTest, StampsTheOutputWithTheChosenTime) {
    ASSERT_TRUE(jobs.AddJob(temp / "photo.dng", run, catalogue));
    all.conversion.advanced.fileTimestamp = kTimestampCustom;
    // The custom time is stored as a date number made from a Unix time, and the written file must
    // carry that time as its modification time.
    all.conversion.advanced.customTimestamp = DateNumberFromTime(1'000'000'000);
    progress.Reset();
    RunWorker();
    EXPECT_EQ(ModificationTime(temp / "photo.bmp"), 1'000'000'000);
}

}  // namespace
