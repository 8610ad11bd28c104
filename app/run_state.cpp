/*
 * Resets the fields a run starts from, and draws %rnd% values from one shared generator that is
 * seeded once and guarded by a mutex.
 */
#include "app/run_state.h"

#include <mutex>
#include <random>

#include "platform/paths.h"

void ResetRunState(RunState& run) {
    run.programFolder = std::string(FolderOf(ProgramFile()));
    run.commandLineInput = false;
    run.nameRandom = NewNameRandom();
    run.nameCounter = 1;
    // Only the fields listed here are reset. Others, such as outputPath, sourceBitDepth and
    // appearanceChange, keep their values.
    run.inputPath.clear();
    run.inputFullPath.clear();
    run.outputFolder.clear();
    run.inputFormat.clear();
    run.outputFormat.clear();
    run.outputFormatId = 0;
    run.outputBitDepth = 0;
    run.outputSaveFlags = 0;
    run.keepBitDepth = false;
}

int32_t NewNameRandom() {
    // The statics are initialised once, and the lock serialises calls to the generator, which is
    // not safe to use from several threads at once.
    static std::mutex lock;
    static std::mt19937 generator{std::random_device{}()};
    const std::lock_guard<std::mutex> guard(lock);
    return std::uniform_int_distribution<int32_t>(1, 99999)(generator);
}
