#pragma once

#include <QString>
#include <memory>
#include <string>
#include <string_view>

class QMessageBox;
class QWidget;

// Message boxes of the window program, titled from the text table. Like the other small windows
// they have a close box only; a message box keeps the size its text gives it.

// "Warning" with a warning icon and an OK button.
void ShowWarning(QWidget* parent, std::string_view text);
// "Error" with an error icon and an OK button.
void ShowError(QWidget* parent, std::string_view text);
// A message box with an information icon and an OK button.
void ShowInfo(QWidget* parent, const std::string& title, std::string_view text);
// A Yes/No question with a question icon; true for Yes.
bool AskQuestion(QWidget* parent, const std::string& title, std::string_view text);
// "Do you want to break the conversion?" with Yes and No, not shown yet: its owner asks with
// exec() and may close it (as No) when the question no longer matters.
std::unique_ptr<QMessageBox> BreakConversionQuestion(QWidget* parent);
// "Are you sure you want to reset all your settings to the default values?" titled "Reset to
// Defaults", with a question icon, Yes and No; true for Yes.
bool ConfirmResetToDefaults(QWidget* parent);

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
