#include "gui/conversion.h"

#include <QWidget>

#include "app/text_table.h"
#include "engine/encoding.h"
#include "engine/recent_folders.h"
#include "gui/messages.h"
#include "gui/progress_window.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

// How the window program tells a refusal of CheckRunSettings: the text of `key` in the text
// table's "Msg" group, filled with the watermark setting it names. It checks no values, so only
// these refusals reach it.
struct RefusalMessage {
    Refusal refusal;
    const char* key;
    bool stopsTheRun;  // the status bar says "Conversion stopped"
    std::string ConversionSettings::Watermark::*subject = nullptr;
};
constexpr RefusalMessage kRefusalMessages[] = {
    {Refusal::Width, "Invalid width", true},
    {Refusal::Height, "Invalid height", true},
    {Refusal::WatermarkFont, "Invalid watermark font", false, &ConversionSettings::Watermark::font},
    {Refusal::EmptyWatermarkImage, "Empty watermark image", false},
    {Refusal::WatermarkImage, "Invalid watermark image", false, &ConversionSettings::Watermark::image},
};

}  // namespace

ConversionRun::ConversionRun(QWidget& window, ProcessRecords& process, const FormatCatalogue& catalogue,
                             JobList& jobs, InputOutputSelection& selection,
                             std::function<void(std::string_view)> showStatus)
    : m_window(window),
      m_process(process),
      m_catalogue(catalogue),
      m_jobs(jobs),
      m_selection(selection),
      m_showStatus(std::move(showStatus)) {}

void ConversionRun::Stop(const char* key, std::string_view value) {
    m_showStatus(LocalText("Msg", "Conversion is not complete"));
    Refuse(key, value);
}

void ConversionRun::Refuse(const char* key, std::string_view value) {
    ShowWarning(&m_window, FillPlaceholders(LocalText("Msg", key), value));
}

void ConversionRun::ShowRefusal(Refusal refusal) {
    const ConversionSettings::Watermark& watermark = m_process.settings.conversion.watermark;
    for (const RefusalMessage& message : kRefusalMessages) {
        if (message.refusal == refusal) {
            const std::string subject = message.subject ? watermark.*message.subject : std::string();
            if (message.stopsTheRun) {
                Stop(message.key, subject);
            } else {
                Refuse(message.key, subject);
            }
            return;
        }
    }
}

void ConversionRun::Start() {
    RunState& run = m_process.run;
    ConversionSettings& settings = m_process.settings.conversion;

    run.inputFullPath = m_selection.InputText();
    m_jobs.Clear();
    // A refused file leaves the list empty; the job's sub-folder stays empty.
    m_jobs.AddJob(run.inputFullPath, RunState{}, m_catalogue);
    run.outputFolder = m_selection.OutputFolderText();
    run.outputFormat = m_selection.OutputFormat();
    m_showStatus(LocalText("General", "Preparing"));

    if (m_jobs.Jobs().empty()) {
        Stop("Empty input files");
        return;
    }
    if (run.outputFolder.empty()) {
        Stop("Empty output folder");
        return;
    }
    if (!run.outputFolder.ends_with('/')) {
        run.outputFolder += '/';
    }
    // A relative folder is taken from the working directory, and remembered as the folder it
    // named there.
    if (std::string absolute = AbsoluteFolder(run.outputFolder); !absolute.empty()) {
        run.outputFolder = std::move(absolute);
    }
    if (!IsFolder(run.outputFolder)) {
        Stop("Invalid output folder", run.outputFolder);
        return;
    }
    RunCheck check = CheckRunSettings(m_process.settings, run.outputFormat, m_catalogue, ValueChecks::Off);
    if (check.refusal) {
        ShowRefusal(*check.refusal);
        return;
    }
    run.outputFormatId = m_catalogue.LookupFormatId(run.outputFormat);
    StartRunEncoding(settings, run);
    if (AddRecentOutputFolder(m_process.settings, run.outputFolder)) {
        m_selection.RefreshOutputFolderList();
    }
    m_showStatus(LocalText("General", "Converting"));

    const BatchSetup setup{settings, m_catalogue, check.watermarkFont.get()};
    const auto work = [this, &run, &setup](ProgressCounters& progress, BatchObserver& observer) {
        BatchWorker(m_jobs, progress, run, setup, observer);
    };
    // The progress window is modal: the main window takes no input while it is open.
    ProgressWindow progress(&m_window, static_cast<int>(m_jobs.Jobs().size()), work, m_showStatus);
    m_progress = &progress;
    progress.Run();
    m_progress = nullptr;
    m_window.activateWindow();
}

bool ConversionRun::BreakOff(std::chrono::milliseconds limit) {
    return !m_progress || m_progress->BreakOff(limit);
}
