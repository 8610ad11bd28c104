/*
 * Carries out one conversion of the single file the command line named. ConsoleRun::Run checks the
 * input, then the output folder, then the conversion, and each failure prints one line and ends
 * the chain. Each check rewrites RunState fields that the later steps read, such as inputFullPath,
 * outputFolder and the formats. Convert queues the file as the only job and runs BatchWorker on a
 * separate thread, then joins it; WorkerTrace prints lines for each file in debug mode. The
 * watermark font from the settings check is kept until the run ends.
 */
#include "cli/console_run.h"

#include <memory>
#include <thread>

#include "app/product.h"
#include "app/setting_codes.h"
#include "app/text_table.h"
#include "cli/settings_echo.h"
#include "engine/batch_worker.h"
#include "engine/encoding.h"
#include "engine/run_check.h"
#include "platform/canvas.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

// The worker's lines in a debug run: "Processing: ", "Saving As: " and "OK" or "Not OK" per job.
class WorkerTrace : public BatchObserver {
  public:
    // Whether it prints is fixed when the trace is built; in a normal run both callbacks do
    // nothing.
    explicit WorkerTrace(bool debug) : m_debug(debug) {}

    void FileStarted(int32_t, const std::string& inputPath) override {
        if (m_debug) {
            PrintLine("Processing: " + inputPath);
        }
    }
    void FileFinished(const FileResult& result) override {
        if (m_debug) {
            PrintLine("Saving As: " + result.outputPath);
            PrintLine(result.converted ? "OK" : "Not OK");
        }
    }

  private:
    const bool m_debug;
};

// A run in progress: what the checks and the echo read, and where the failure line goes.
class ConsoleRun {
  public:
    // Holds references into `process`, so it must not outlive it. Debug mode follows the "DEBUG"
    // runMode that -d sets.
    ConsoleRun(ProcessRecords& process, const FormatCatalogue& catalogue, bool quiet)
        : m_catalogue(catalogue),
          m_settings(process.settings),
          m_run(process.run),
          m_quiet(quiet),
          m_debug(process.run.runMode == "DEBUG") {}

    void Run();

  private:
    bool CheckInput();
    bool CheckOutputFolder();
    bool CheckConversion();
    void Convert();

    void Debug(std::string_view line) const;
    void Progress(std::string_view line) const;
    bool Fail(std::string_view line) const;

    const FormatCatalogue& m_catalogue;
    JobList m_jobs;
    Settings& m_settings;
    RunState& m_run;
    const bool m_quiet;
    const bool m_debug;
    std::unique_ptr<CanvasFont> m_watermarkFont;
};

void ConsoleRun::Debug(std::string_view line) const {
    if (m_debug) {
        PrintLine(line);
    }
}

void ConsoleRun::Progress(std::string_view line) const {
    if (!m_quiet) {
        PrintLine(line);
    }
}

// Always returns false, so a check can end with `return Fail(...)` or with `condition ||
// Fail(...)`.
bool ConsoleRun::Fail(std::string_view line) const {
    PrintLine(line);
    return false;
}

bool ConsoleRun::CheckInput() {
    Debug("Input: " + m_run.inputPath);
    // A name without an extension is refused before the file is touched; for example, "photo"
    // fails while "photo.jpg" goes on to the size test.
    if (ExtensionOf(m_run.inputPath).empty()) {
        m_run.inputPath.clear();
        return Fail("Error: Invalid input file");
    }
    // The path moves into inputFullPath and inputPath is cleared, on both the failing and the
    // passing path.
    m_run.inputFullPath = m_run.inputPath;
    m_run.inputPath.clear();
    // A file whose size is not above zero is refused with the same line as a missing extension.
    return FileSize(m_run.inputFullPath) > 0 || Fail("Error: Invalid input file");
}

bool ConsoleRun::CheckOutputFolder() {
    std::string& folder = m_run.outputFolder;
    if (folder.empty()) {
        // Without -o, the output goes next to the input file.
        folder = std::string(FolderOf(m_run.inputFullPath));
    }
    Debug("Output: " + folder);
    // A folder that starts with ".." is refused before it is resolved.
    if (folder.starts_with("..")) {
        return Fail("Error: Incorrect output folder");
    }
    // Relative folders, and the empty folder of an input named without one, are taken from the
    // working directory, as every command does.
    folder = AbsoluteFolder(folder);
    if (folder.empty()) {
        return Fail("Error: Invalid output folder");
    }
    // A trailing slash is added here so that the rest of the run can append file names directly.
    if (!folder.ends_with('/')) {
        folder += '/';
    }
    return IsFolder(folder) || Fail("Error: Invalid output folder");
}

bool ConsoleRun::CheckConversion() {
    // Empty formats fall back to the first enabled input group and the first enabled output
    // format.
    if (m_run.inputFormat.empty()) {
        m_run.inputFormat = EnabledInputGroups().front();
    }
    if (m_run.outputFormat.empty()) {
        m_run.outputFormat = EnabledOutputFormats().front();
    }
    Debug("Conversion: " + m_run.outputFormat);
    if (!IsOutputFormat(m_run.outputFormat)) {
        return Fail("Error: Invalid conversion type");
    }
    // The refusal found by the check is not printed here; EchoSettings prints it in its place
    // within the echo and returns false. The font is kept for the worker's watermark.
    RunCheck check = CheckRunSettings(m_settings, m_run.outputFormat, m_catalogue, ValueChecks::On);
    m_watermarkFont = std::move(check.watermarkFont);
    return EchoSettings(m_settings, m_run, check.refusal, m_debug);
}

void ConsoleRun::Convert() {
    m_run.outputFormatId = m_catalogue.LookupFormatId(m_run.outputFormat);
    StartRunEncoding(m_settings.conversion, m_run);
    Progress(LocalText("General", "Importing"));
    // Only one file is queued, so the total is 0 or 1.
    const int total = m_jobs.AddJob(m_run.inputFullPath, m_run, m_catalogue) ? 1 : 0;
    Progress(FillPlaceholders(LocalText("Msg", "Import complete"), std::to_string(total)));
    if (total == 0) {
        PrintLine(LocalText("Msg", "Conversion is not complete"));
        PrintLine(LocalText("Msg", "Empty input files"));
        return;
    }
    Progress(LocalText("General", "Converting"));
    const ConversionSettings& c = m_settings.conversion;
    // The drawing platform is prepared only when a frame or a watermark will be drawn.
    if (c.frame.doFrame != kFrameNone || c.watermark.doWatermark != kWatermarkNone) {
        EnsureDrawingPlatform();
    }
    ProgressCounters progress;
    progress.Reset();
    const BatchSetup setup{c, m_catalogue, m_watermarkFont.get()};
    WorkerTrace trace(m_debug);
    // The worker reads and writes these objects through reference wrappers. The join must come
    // before convertedCount is read, and all of them must outlive the thread.
    std::thread worker(BatchWorker, std::cref(m_jobs), std::ref(progress), std::ref(m_run), std::cref(setup),
                       std::ref(trace));
    worker.join();
    const int converted = progress.convertedCount;
    if (converted > 0) {
        Progress(LocalText("Msg", "Conversion complete"));
        Progress(FillPlaceholders(LocalText("Msg", "Files converted"), std::to_string(converted),
                                  std::to_string(total)));
    } else {
        PrintLine(LocalText("Msg", "Conversion is not complete"));
    }
}

void ConsoleRun::Run() {
    Progress(LocalText("General", "Preparing"));
    if (CheckInput() && CheckOutputFolder() && CheckConversion()) {
        Convert();
    }
    // The font is released whichever step stopped the run.
    m_watermarkFont.reset();
}

}  // namespace

void RunConsoleBatch(ProcessRecords& process, const FormatCatalogue& catalogue, bool quiet) {
    ConsoleRun(process, catalogue, quiet).Run();
}
