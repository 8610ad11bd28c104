#pragma once

#include <QDialog>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/batch_worker.h"

class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QTimer;

// "abc" + "..." + "xyz": the head and tail of a text longer than `budget` characters, of equal
// lengths, within the budget; other texts unchanged.
std::string ShortenMiddle(std::string_view text, int budget);

// The work of a run, done on the progress window's worker thread: BatchWorker over the run's
// jobs, reporting to the counters and the observer it is given and publishing its end in them.
using BatchWork = std::function<void(ProgressCounters&, BatchObserver&)>;

// Window 3: runs the work on a thread of its own and shows its progress, polling the counters
// every 15 ms; the user may break off; the OK button (340) is enabled when the worker has ended.
// A run that converted nothing ends as stopped, with the reason in a second line (control 341).
class ProgressWindow : public QDialog {
  public:
    // `showStatus` writes the main window's status bar when the run ends.
    ProgressWindow(QWidget* mainWindow, int jobCount, BatchWork work,
                   std::function<void(std::string_view)> showStatus);
    ~ProgressWindow() override;

    // Starts the worker, shows the window and returns when the window is closed.
    void Run();

    // Breaks the run off without asking, as the user's Yes does, and waits at most `limit` for the
    // worker to end; then the window closes. False when the worker is still busy with its file:
    // it still uses this window, which must then not be destroyed before the worker has ended.
    bool BreakOff(std::chrono::milliseconds limit);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    // Records the job the worker starts in the counters the window polls, and why a job failed.
    class ProgressReport : public BatchObserver {
      public:
        explicit ProgressReport(ProgressCounters& progress) : m_progress(progress) {}
        void FileStarted(int32_t index, const std::string& inputPath) override;
        void FileFinished(const FileResult& result) override;

        // Written by the worker, read once it has ended.
        FileFailure failure = FileFailure::None;
        int systemError = 0;
        std::string decoderFailure;

      private:
        ProgressCounters& m_progress;
    };

    void Poll();
    void ShowCurrentFile();
    void ShowEnd();
    void ShowFailure();
    void BreakRun();
    bool WaitForWorker(std::chrono::milliseconds limit) const;
    QString FittedName(const std::string& file) const;
    std::string Title(std::string_view first, int index) const;
    std::string FilesConverted(int converted) const;

    BatchWork m_work;
    std::function<void(std::string_view)> m_showStatus;
    ProgressCounters m_progress;
    ProgressReport m_report{m_progress};
    std::thread m_worker;
    bool m_running = false;
    bool m_brokenOff = false;
    int m_jobCount = 0;
    int m_shownIndex = 0;
    int m_characterWidth = 7;
    int m_budget = 40;
    QLabel* m_file = nullptr;
    QLabel* m_reason = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_ok = nullptr;
    QTimer* m_timer = nullptr;
    QMessageBox* m_question = nullptr;  // the break question while it is on screen
};
