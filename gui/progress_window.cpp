/*
 * Runs a batch on a worker thread behind a small modal window and shows its progress. Run starts
 * the worker with the shared counters and the ProgressReport observer, starts a 15 ms timer and
 * enters the dialog loop. On each tick, Poll copies the current index and file name out of the
 * counters under their lock, or, once the counters mark the run finished, joins the worker and
 * shows the end. A close request or Escape during a run asks whether to break off. A Yes requests
 * a stop, which the worker honours after the file in hand. The end text is chosen among broken
 * off, nothing converted with a reason, and complete.
 */
#include "gui/progress_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <system_error>

#include "app/text_table.h"
#include "gui/controls.h"
#include "gui/messages.h"

namespace {

constexpr int kPollMilliseconds = 15;
// The width shared by the file label, the bar and the reason label, and the measure that the name
// fitting works against.
constexpr int kTextWidth = 280;

// How the second line tells why a file was not converted: the text of `key`, or with the system's
// reason the text of `keyWithReason`, both in the text table's "Msg" group.
struct FailureText {
    FileFailure failure;
    const char* key;
    const char* keyWithReason;
};
// DecoderFailed is absent because FailureReason handles it first. A null keyWithReason means the
// system error is never shown for that failure.
constexpr FailureText kFailureTexts[] = {
    {FileFailure::UnreadableInput, "Input not an image", "Input not opened"},
    {FileFailure::ImageLost, "Image not converted", nullptr},
    {FileFailure::OutputIsInput, "Output is input", nullptr},
    {FileFailure::OutputOutsideFolder, "Output outside folder", nullptr},
    {FileFailure::NameTooLong, "Name too long", nullptr},
    {FileFailure::OutputNotWritten, "Output not written", "Output not written because"},
    {FileFailure::OutOfMemory, "Not enough memory", nullptr},
    {FileFailure::InternalError, "Internal error", nullptr},
};

// A decoder that ended without an image gives its own account of why, which goes into its line.
std::string FailureReason(FileFailure failure, int systemError, const std::string& decoderFailure) {
    if (failure == FileFailure::DecoderFailed) {
        return FillPlaceholders(LocalText("Msg", "Decoder failed"), decoderFailure);
    }
    for (const FailureText& text : kFailureTexts) {
        if (text.failure == failure) {
            // The system's reason is used only when there is one (nonzero) and the failure has a
            // text with a placeholder for it.
            if (systemError != 0 && text.keyWithReason) {
                return FillPlaceholders(LocalText("Msg", text.keyWithReason),
                                        std::generic_category().message(systemError));
            }
            return LocalText("Msg", text.key);
        }
    }
    // A failure missing from the table, such as None, gives an empty text, so the reason label
    // stays blank.
    return {};
}

// Bytes that start a character, so that a cut never splits one.
size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (char c : text) {
        // UTF-8 continuation bytes have the top bits 10. Only the other bytes start a character,
        // so the two-byte "é" counts once.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

// The byte offset of character `n`.
size_t OffsetOfCharacter(std::string_view text, size_t n) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The comparison uses seen before the increment, so n is zero-based. In "aéb", characters
        // start at bytes 0, 1 and 3, and n = 2 gives 3.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == n) {
            return i;
        }
    }
    // An n past the last character gives the end of the text.
    return text.size();
}

}  // namespace

// With a 20-character text and a budget of 11, half is (11 - 3) / 2 = 4, so the result is 4
// characters, "...", and the last 4 characters: 11 in all. An odd budget leaves one character
// unused.
std::string ShortenMiddle(std::string_view text, int budget) {
    const size_t length = CharacterCount(text);
    // A negative budget, like an empty text or one that already fits, returns the text unchanged.
    if (text.empty() || budget < 0 || length <= static_cast<size_t>(budget)) {
        return std::string(text);
    }
    // Never a negative cut: a budget below 3 keeps only the dots.
    const size_t half = static_cast<size_t>(std::max(0, (budget - 3) / 2));
    return std::string(text.substr(0, OffsetOfCharacter(text, half))) + "..." +
           std::string(text.substr(OffsetOfCharacter(text, length - half)));
}

// Runs on the worker thread. Both fields are written under the lock because ShowCurrentFile reads
// them as a pair on the UI thread.
void ProgressWindow::ProgressReport::FileStarted(int32_t index, const std::string& inputPath) {
    const std::lock_guard<ProgressCounters::ProgressLock> guard(m_progress.lock);
    m_progress.currentIndex = index;
    m_progress.currentFile = inputPath;
}

// Written without the lock and read only after the worker has ended. Each finished file overwrites
// the fields, so a run that converted nothing reports the failure of its last file.
void ProgressWindow::ProgressReport::FileFinished(const FileResult& result) {
    failure = result.failure;
    systemError = result.systemError;
    decoderFailure = result.loadFailure;
}

ProgressWindow::ProgressWindow(QWidget* mainWindow, int jobCount, BatchWork work,
                               std::function<void(std::string_view)> showStatus)
    : QDialog(mainWindow, kSmallWindowFlags),
      m_work(std::move(work)),
      m_showStatus(std::move(showStatus)),
      m_jobCount(jobCount) {
    SetWindowNumber(this, 3);
    setWindowTitle(ToQString(LocalText("Dialog", "Convert Progress")));
    setFixedSize(300, 110);
    setModal(true);
    m_file = new QLabel(this);
    SetControlNumber(m_file, 338);
    m_file->setGeometry(10, 13, kTextWidth, 20);
    m_bar = new QProgressBar(this);
    SetControlNumber(m_bar, 339);
    m_bar->setGeometry(10, 40, kTextWidth, 20);
    // One step more than the job count keeps the bar short of full until a completed run sets it
    // to m_jobCount + 1.
    m_bar->setRange(0, m_jobCount + 1);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    // In the bar's place once a run has converted nothing: up to two lines of why.
    m_reason = new QLabel(this);
    SetControlNumber(m_reason, 341);
    // Covers the bar's place and some space below it (y 33 to 71), so it can hold two wrapped
    // lines.
    m_reason->setGeometry(10, 33, kTextWidth, 38);
    m_reason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_reason->setWordWrap(true);
    m_reason->hide();
    m_ok = new QPushButton(ToQString(LocalText("Dialog", "OK")), this);
    SetControlNumber(m_ok, 340);
    m_ok->setGeometry(110, 75, 80, 25);
    // Stays disabled until ShowEnd, so OK cannot close the window while the worker runs.
    m_ok->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // The width of an average character of the window's font decides how much of a long name fits.
    const int measured = QFontMetrics(font()).horizontalAdvance(QStringLiteral("abc123:\\-")) / 9;
    m_characterWidth = measured > 0 ? measured : 7;
    // With the fallback of 7 pixels, 280 / 7 gives a budget of 40 characters.
    m_budget = kTextWidth / m_characterWidth;
    m_timer = new QTimer(this);
    m_timer->setInterval(kPollMilliseconds);
    connect(m_timer, &QTimer::timeout, this, [this] { Poll(); });
}

// The worker holds references to m_progress and m_report, so it must be stopped and joined before
// these members are destroyed.
ProgressWindow::~ProgressWindow() {
    if (m_worker.joinable()) {
        m_progress.RequestStop();
        m_worker.join();
    }
}

// The counters are reset and m_running is set before the thread and the timer start, so the first
// Poll sees a fresh run. exec() blocks until the window closes.
void ProgressWindow::Run() {
    CentreOn(this, parentWidget());
    m_progress.Reset();
    m_running = true;
    // m_work is copied into the thread. The counters and the observer are passed by reference,
    // which ties the worker's lifetime to this window.
    m_worker = std::thread(m_work, std::ref(m_progress), std::ref(m_report));
    m_timer->start();
    exec();
}

// If the wait runs out, it returns before closing. m_running stays true and the worker is not
// joined, so a later Poll or the destructor can still finish it.
bool ProgressWindow::BreakOff(std::chrono::milliseconds limit) {
    if (m_running) {
        BreakRun();
        if (!WaitForWorker(limit)) {
            return false;
        }
        ShowEnd();
    }
    // Closes the dialog even when no run was going, ending the exec() loop that Run entered.
    done(QDialog::Accepted);
    return true;
}

// Sleeps 5 ms between checks of the finished flag and gives up once the deadline has passed.
bool ProgressWindow::WaitForWorker(std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!m_progress.finished) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string ProgressWindow::Title(std::string_view first, int index) const {
    return std::string(first) + " " +
           FillPlaceholders(LocalText("Msg", "Progress"), std::to_string(index), std::to_string(m_jobCount));
}

std::string ProgressWindow::FilesConverted(int converted) const {
    return FillPlaceholders(LocalText("Msg", "Files converted"), std::to_string(converted),
                            std::to_string(m_jobCount));
}

// The first cut estimates from the byte count. A 60-byte name at 7 pixels is 420 > 280, so it is
// shortened to m_budget.
QString ProgressWindow::FittedName(const std::string& file) const {
    std::string shown = file;
    if (static_cast<int64_t>(file.size()) * m_characterWidth > kTextWidth) {
        shown = ShortenMiddle(file, m_budget);
    }
    // The average character width undercounts names of wide letters: shorten those further until
    // the label's own font shows them within the label.
    const QFontMetrics metrics(m_file->font());
    // Each pass shortens the full name again, with one character less, until the real font width
    // fits or the budget would drop below 3.
    for (int budget = static_cast<int>(CharacterCount(shown)) - 1;
         budget >= 3 && metrics.horizontalAdvance(ToQString(shown)) > kTextWidth; --budget) {
        shown = ShortenMiddle(file, budget);
    }
    return ToQString(shown);
}

void ProgressWindow::Poll() {
    // After ShowEnd has run, m_running is false and ticks that were already queued do nothing.
    if (!m_running) {
        return;
    }
    if (m_progress.finished) {
        ShowEnd();
    } else {
        ShowCurrentFile();
    }
}

void ProgressWindow::ShowCurrentFile() {
    int index = 0;
    std::string file;
    {
        const std::lock_guard<ProgressCounters::ProgressLock> guard(m_progress.lock);
        index = m_progress.currentIndex;
        file = m_progress.currentFile;
    }
    // Only an index that has moved forward redraws. Since m_shownIndex starts at 0, an index of 0
    // never shows a file.
    if (index > m_shownIndex) {
        m_shownIndex = index;
        setWindowTitle(ToQString(Title(LocalText("Dialog", "Convert Progress"), index)));
        m_file->setText(FittedName(file));
        m_bar->setValue(index);
    }
}

void ProgressWindow::ShowEnd() {
    // Catches a file that started after the last tick, before the end text replaces it.
    ShowCurrentFile();
    // The finished flag is set, so this join returns once the worker function has returned.
    m_worker.join();
    m_running = false;
    m_timer->stop();
    // A break question asked while the worker ran has no run left to break.
    if (m_question) {
        // The nested exec() in closeEvent then returns No. That code sees m_running as false and
        // does not break an already ended run.
        m_question->done(QMessageBox::No);
    }
    const int converted = m_progress.convertedCount;
    // A break-off takes precedence: a broken run reports as incomplete even when it converted
    // nothing.
    if (m_brokenOff) {
        const std::string stopped = LocalText("Msg", "Conversion is not complete");
        m_showStatus(stopped);
        setWindowTitle(ToQString(Title(stopped, m_shownIndex)));
        m_file->setText(ToQString(stopped));
    } else if (converted == 0) {
        ShowFailure();
    } else {
        const std::string complete = LocalText("Msg", "Conversion complete");
        m_showStatus(complete);
        setWindowTitle(ToQString(Title(complete, m_shownIndex)));
        m_file->setText(ToQString(FilesConverted(converted)));
        m_bar->setValue(m_jobCount + 1);
    }
    m_ok->setEnabled(true);
    m_ok->setFocus();
}

void ProgressWindow::ShowFailure() {
    const std::string stopped = LocalText("Msg", "Conversion is not complete");
    m_showStatus(stopped);
    setWindowTitle(ToQString(Title(stopped, m_shownIndex)));
    m_file->setText(ToQString(FilesConverted(0)));
    // The reason label takes the bar's place.
    m_bar->hide();
    m_reason->setText(
        ToQString(FailureReason(m_report.failure, m_report.systemError, m_report.decoderFailure)));
    m_reason->show();
}

void ProgressWindow::BreakRun() {
    // Recorded so that ShowEnd reports the run as broken off, whatever was converted.
    m_brokenOff = true;
    // The worker stops after the file in hand.
    m_progress.RequestStop();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // Once the run has ended, the window closes normally.
    if (!m_running) {
        event->accept();
        return;
    }
    // Ignoring the event keeps the window open while the run goes on.
    event->ignore();
    // A second close request while the question is on screen does nothing more.
    if (m_question) {
        return;
    }
    // The worker goes on while the question is shown; the question closes itself when it ends.
    const std::unique_ptr<QMessageBox> question = BreakConversionQuestion(this);
    m_question = question.get();
    // A nested event loop: the timer keeps polling, and ShowEnd may close this question with No.
    const bool yes = question->exec() == QMessageBox::Yes;
    m_question = nullptr;
    // Checked again, because the run may have ended while the question was shown.
    if (yes && m_running) {
        BreakRun();
    }
}

void ProgressWindow::reject() {
    // Escape acts as a close request.
    close();
}
