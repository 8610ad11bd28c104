#include <QComboBox>
#include <QLineEdit>

#include "app/product.h"
#include "app/setting_codes.h"
#include "app/text_table.h"
#include "engine/encoding.h"
#include "engine/format_catalogue.h"
#include "engine/recent_folders.h"
#include "engine/run_check.h"
#include "gui/main_window.h"
#include "gui/messages.h"
#include "gui/progress_window.h"
#include "platform/files.h"

namespace {

// The run's checks, in order; each refusal has been shown to the user when it returns false.
class ConversionChecks {
  public:
    explicit ConversionChecks(MainWindow& window) : m_window(window) {}

    bool Stop(const char* key, std::string_view value = {}) {
        m_window.ShowStatus(LocalText("Msg", "Conversion is not complete"));
        ShowWarning(&m_window, FillPlaceholders(LocalText("Msg", key), value));
        return false;
    }
    // The watermark checks leave the status at "Preparing...".
    bool Refuse(const char* key, std::string_view value = {}) {
        ShowWarning(&m_window, FillPlaceholders(LocalText("Msg", key), value));
        return false;
    }

  private:
    MainWindow& m_window;
};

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

void ShowRefusal(ConversionChecks& checks, Refusal refusal, const ConversionSettings& settings) {
    for (const RefusalMessage& message : kRefusalMessages) {
        if (message.refusal == refusal) {
            const std::string subject = message.subject ? settings.watermark.*message.subject : std::string();
            if (message.stopsTheRun) {
                checks.Stop(message.key, subject);
            } else {
                checks.Refuse(message.key, subject);
            }
            return;
        }
    }
}

}  // namespace

void MainWindow::StartConversion() {
    RunState& run = m_process.run;
    ConversionSettings& settings = m_process.settings.conversion;
    ConversionChecks checks(*this);

    run.inputFullPath = m_input->text().trimmed().toStdString();
    m_jobs.Clear();
    // A refused file leaves the list empty; the job's sub-folder stays empty.
    m_jobs.AddJob(run.inputFullPath, RunState{}, m_catalogue);
    run.outputFolder = OutputFolderText();
    const int format = m_outputFormats->currentData().toInt();
    const auto formats = EnabledOutputFormats();
    run.outputFormat = format >= 0 && static_cast<size_t>(format) < formats.size()
                           ? std::string(formats[static_cast<size_t>(format)])
                           : std::string(formats.front());
    ShowStatus(LocalText("General", "Preparing"));

    if (m_jobs.Jobs().empty()) {
        checks.Stop("Empty input files");
        return;
    }
    if (run.outputFolder.empty()) {
        checks.Stop("Empty output folder");
        return;
    }
    if (!run.outputFolder.ends_with('/')) {
        run.outputFolder += '/';
    }
    if (!IsFolder(run.outputFolder)) {
        checks.Stop("Invalid output folder", run.outputFolder);
        return;
    }
    RunCheck check = CheckRunSettings(m_process.settings, run.outputFormat, m_catalogue, ValueChecks::Off);
    if (check.refusal) {
        ShowRefusal(checks, *check.refusal, settings);
        return;
    }
    run.outputFormatId = m_catalogue.LookupFormatId(run.outputFormat);
    StartRunEncoding(settings, run);
    if (AddRecentOutputFolder(m_process.settings, run.outputFolder)) {
        RefreshOutputFolderList();
    }
    ShowStatus(LocalText("General", "Converting"));

    const BatchSetup setup{settings, m_catalogue, check.watermarkFont.get()};
    // The progress window is modal: the main window takes no input while it is open.
    ProgressWindow progress(this, m_jobs, run, setup, [this](std::string_view text) { ShowStatus(text); });
    progress.Run();
    activateWindow();
}
