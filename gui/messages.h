#pragma once

#include <QString>
#include <memory>
#include <string_view>

class QMessageBox;
class QWidget;

// Message boxes of the window program, titled from the text table. Like the other small windows
// they have a close box only; a message box keeps the size its text gives it.

// "Warning" with a warning icon and an OK button.
void ShowWarning(QWidget* parent, std::string_view text);
// "Do you want to break the conversion?" with Yes and No, not shown yet: its owner asks with
// exec() and may close it (as No) when the question no longer matters.
std::unique_ptr<QMessageBox> BreakConversionQuestion(QWidget* parent);

// The frame of the small windows (message boxes, the progress window): a title with the system
// menu and a close box, neither minimise nor maximise box.
inline constexpr Qt::WindowFlags kSmallWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                                     Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                     Qt::WindowCloseButtonHint;

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
