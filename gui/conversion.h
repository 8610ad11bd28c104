#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "app/process.h"
#include "engine/format_catalogue.h"
#include "engine/job_list.h"
#include "engine/run_check.h"
#include "gui/selection.h"

class ProgressWindow;
class QWidget;

// The Convert command (button 8, menu and toolbar entry 14, F5): takes the job, the output folder
// and the output format the selection holds, checks them, prepares the run and converts behind
// the modal progress window. Every refusal is a warning over the main window.
class ConversionRun {
  public:
    // `showStatus` writes the main window's status bar.
    ConversionRun(QWidget& window, ProcessRecords& process, const FormatCatalogue& catalogue, JobList& jobs,
                  InputOutputSelection& selection, std::function<void(std::string_view)> showStatus);

    void Start();

    // A run in progress is broken off without asking and waited for at most `limit`; false when
    // its worker is still busy then (see ProgressWindow::BreakOff). True when no run is in progress.
    bool BreakOff(std::chrono::milliseconds limit);

  private:
    // Refusals that end with "Conversion stopped" in the status bar.
    void Stop(const char* key, std::string_view value = {});
    // Refusals that leave the status bar at "Preparing...".
    void Refuse(const char* key, std::string_view value = {});
    void ShowRefusal(Refusal refusal);

    QWidget& m_window;
    ProcessRecords& m_process;
    const FormatCatalogue& m_catalogue;
    JobList& m_jobs;
    InputOutputSelection& m_selection;
    std::function<void(std::string_view)> m_showStatus;
    ProgressWindow* m_progress = nullptr;  // while a run is in progress
};
