#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "engine/job_list.h"
#include "engine/pipeline.h"

// What the worker shares with the front end while a run lasts. The front end resets the counters
// and sets `running` before it starts the worker; clearing `running` asks the worker to stop
// before its next job. The window program's observer records the job in hand in them.
struct ProgressCounters {
    using ProgressLock = std::mutex;

    ProgressLock lock;           // guards the three fields below
    int32_t currentIndex = 0;    // 1-based number of the job being converted
    std::string currentFile;     // input path of that job
    int32_t convertedCount = 0;  // jobs converted, published when the worker ends
    std::atomic<bool> running{false};
    std::atomic<bool> finished{false};  // set by the worker as its last act

    void Reset();
    void RequestStop();
};

// What a front end hears of each job, on the worker's thread. The engine itself prints and shows
// nothing.
class BatchObserver {
  public:
    virtual ~BatchObserver() = default;
    // Job `index` (from 1) is about to be converted.
    virtual void FileStarted(int32_t index, const std::string& inputPath) = 0;
    // The job has been converted, or has failed.
    virtual void FileFinished(const FileResult& result) = 0;
};

// What the jobs of a run are converted with besides the run state.
struct BatchSetup {
    const ConversionSettings& settings;
    const FormatCatalogue& catalogue;
    // Loaded by the front end before a run with a text watermark; null otherwise.
    const CanvasFont* watermarkFont = nullptr;
};

// The worker thread's procedure: converts every job of the list with ConvertFile and copies each
// file's result into `run`; after a success it draws a new %rnd%, counts %n% on and stamps the
// file's time. It publishes the converted count and its end in `progress`.
void BatchWorker(const JobList& jobs, ProgressCounters& progress, RunState& run, const BatchSetup& setup,
                 BatchObserver& observer);
