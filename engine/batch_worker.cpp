/*
 * Converts a batch of jobs on the worker thread, telling the observer before and after each file
 * and copying each result into the shared run state. The stop flag is read before each job, so a
 * stop request takes effect only between files. The converted count is published under the lock at
 * the end, and finished is set last.
 */
#include "engine/batch_worker.h"

#include "engine/timestamp.h"

namespace {

void RecordResult(const FileResult& result, RunState& run) {
    // Copied after every file, converted or not, so run always describes the last file tried.
    run.sourceBitDepth = result.sourceBitDepth;
    run.resultWidth = result.resized.width;
    run.resultHeight = result.resized.height;
    run.outputBitDepth = result.outputBitDepth;
    run.outputPath = result.outputPath;
}

}  // namespace

void ProgressCounters::Reset() {
    const std::lock_guard<ProgressLock> guard(lock);
    currentIndex = 0;
    currentFile.clear();
    convertedCount = 0;
    running = true;
    finished = false;
}

void ProgressCounters::RequestStop() {
    const std::lock_guard<ProgressLock> guard(lock);
    running = false;
}

void BatchWorker(const JobList& jobs, ProgressCounters& progress, RunState& run, const BatchSetup& setup,
                 BatchObserver& observer) {
    const StageContext context{setup.settings, run, setup.catalogue, setup.watermarkFont};
    int32_t index = 0;
    int32_t converted = 0;
    for (const ConversionJob& job : jobs.Jobs()) {
        if (!progress.running) {
            break;
        }
        ++index;
        run.inputFullPath = job.inputPath;
        run.currentSubfolder = job.subfolder;
        observer.FileStarted(index, run.inputFullPath);
        const FileResult result = ConvertFile(run.inputFullPath, context);
        RecordResult(result, run);
        observer.FileFinished(result);
        if (result.converted) {
            ++converted;
            // The random value and the counter change only after a success, so a failed file
            // leaves %rnd% and %n% as they were for the next name.
            run.nameRandom = NewNameRandom();
            ++run.nameCounter;
            // Uses the output path that RecordResult has just stored in run.
            ApplyFileTimestamp(setup.settings, run.inputFullPath, run.outputPath);
        }
    }
    {
        const std::lock_guard<ProgressCounters::ProgressLock> guard(progress.lock);
        progress.convertedCount = converted;
    }
    progress.finished = true;
}
