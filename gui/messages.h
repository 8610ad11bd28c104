#pragma once

#include <QString>
#include <string>
#include <string_view>

class QWidget;

// Message boxes of the window program, titled from the text table.

// "Warning" with a warning icon and an OK button.
void ShowWarning(QWidget* parent, std::string_view text);
// "Error" with an error icon and an OK button.
void ShowError(QWidget* parent, std::string_view text);
// A message box with an information icon and an OK button.
void ShowInfo(QWidget* parent, const std::string& title, std::string_view text);
// A Yes/No question with a question icon; true for Yes.
bool AskQuestion(QWidget* parent, const std::string& title, std::string_view text);
// "Do you want to break the conversion?" with Yes and No; true for Yes.
bool AskBreakConversion(QWidget* parent);
// "Are you sure you want to reset all your settings to the default values?" titled "Reset to
// Defaults", with a question icon, Yes and No; true for Yes.
bool ConfirmResetToDefaults(QWidget* parent);

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
