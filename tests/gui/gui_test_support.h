#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <string>

#include "gui/controls.h"

// The application object every window test needs, created once on the offscreen platform.
QApplication& TestApplication();

// Answers the next message box that opens with `button` and keeps its title and text.
struct MessageBoxSeen {
    std::string title;
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool fixedSize = false;  // neither the window manager nor the user can resize it
    bool minimiseOrMaximiseBox = true;
};

// True when `window` keeps its size and has neither a minimise nor a maximise box.
bool IsFixedSmallWindow(const QWidget& window);
void AnswerNextMessageBox(QMessageBox::StandardButton button, MessageBoxSeen* seen = nullptr);

// Runs `step` every few milliseconds while a modal loop runs, until it returns true.
void WhileModal(std::function<bool()> step);

// Processes events until `condition` holds or about two seconds have passed.
bool WaitUntil(const std::function<bool()>& condition);

// The child below `root` whose `property` is `number`; null when there is none.
template <class T = QWidget>
T* FindNumbered(const QObject* root, const char* property, int number) {
    for (T* child : root->findChildren<T*>()) {
        const QVariant value = child->property(property);
        if (value.isValid() && value.toInt() == number) {
            return child;
        }
    }
    return nullptr;
}

template <class T = QWidget>
T* FindControl(const QObject* root, int number) {
    return FindNumbered<T>(root, kControlNumber, number);
}
