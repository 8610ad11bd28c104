/*
 * Helpers shared by the GUI tests. They provide one application object, a timer that acts on modal
 * windows from inside their own event loops, an automatic answer to the next message box, a
 * fixed-size check and a bounded event-pumping wait. A modal window blocks the test thread until
 * it closes, so WhileModal and AnswerNextMessageBox must be called before the code that opens the
 * window.
 */
#include "tests/gui/gui_test_support.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QThread>

// The static argc and argv outlive the application, which Qt requires. The application is created
// on the first call and never deleted, so every test in the run shares it.
QApplication& TestApplication() {
    static int argc = 1;
    static char program[] = "kivota_gui_tests";
    static char* argv[] = {program, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// Polls every 5 ms. The timer is parented to the application, so it keeps firing inside any nested
// modal loop, and it is deleted only once step returns true; a step that never succeeds leaves it
// running.
void WhileModal(std::function<bool()> step) {
    auto* timer = new QTimer(&TestApplication());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
        if (step()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(5);
}

// Waits until the active modal widget is a QMessageBox, copies what seen asks for, then clicks
// button. The button must be one the box actually shows, because button() gives null otherwise.
void AnswerNextMessageBox(QMessageBox::StandardButton button, MessageBoxSeen* seen) {
    WhileModal([button, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            return false;
        }
        if (seen) {
            seen->title = box->windowTitle().toStdString();
            seen->text = box->text().toStdString();
            seen->icon = box->icon();
            // Equal minimum and maximum sizes mean the box cannot be resized.
            seen->fixedSize = box->minimumSize() == box->maximumSize();
            seen->minimiseOrMaximiseBox =
                box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
        }
        box->button(button)->click();
        return true;
    });
}

bool IsFixedSmallWindow(const QWidget& window) {
    return window.minimumSize() == window.maximumSize() &&
           !(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// Each round handles events for up to 10 ms, then sleeps 2 ms so the loop does not spin. The
// function gives up with false once more than 2000 ms have passed.
bool WaitUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 2000) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}
