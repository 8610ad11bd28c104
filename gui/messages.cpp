/*
 * Builds every message box through one helper. The helper converts the text, swaps CR LF for line
 * feeds, and applies the small-window flags and the object name messageBox. The Show and Ask
 * functions run the box modally and let it be destroyed on return. BreakConversionQuestion hands
 * the unshown box to its caller.
 */
#include "gui/messages.h"

#include <QMessageBox>

#include "app/text_table.h"
#include "gui/controls.h"

namespace {

std::unique_ptr<QMessageBox> MessageBox(QWidget* parent, QMessageBox::Icon icon, const std::string& title,
                                        std::string_view text, QMessageBox::StandardButtons buttons) {
    // The texts end their lines in CR LF; a message box wants plain line feeds.
    QString message = ToQString(text);
    // A text of two lines joined by CR LF becomes the same two lines joined by a single line feed.
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto box =
        std::make_unique<QMessageBox>(icon, ToQString(title), message, buttons, parent, kSmallWindowFlags);
    box->setObjectName(QStringLiteral("messageBox"));
    return box;
}

}  // namespace

void ShowWarning(QWidget* parent, std::string_view text) {
    MessageBox(parent, QMessageBox::Warning, LocalText("Msg", "Warning"), text, QMessageBox::Ok)->exec();
}

void ShowError(QWidget* parent, std::string_view text) {
    MessageBox(parent, QMessageBox::Critical, LocalText("Msg", "Error"), text, QMessageBox::Ok)->exec();
}

void ShowInfo(QWidget* parent, const std::string& title, std::string_view text) {
    MessageBox(parent, QMessageBox::Information, title, text, QMessageBox::Ok)->exec();
}

bool AskQuestion(QWidget* parent, const std::string& title, std::string_view text) {
    // Only the Yes button gives true; No, Escape or the close box give false.
    return MessageBox(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No)
               ->exec() == QMessageBox::Yes;
}

std::unique_ptr<QMessageBox> BreakConversionQuestion(QWidget* parent) {
    // Not executed here: the caller owns the box and may close it while its exec() waits.
    return MessageBox(parent, QMessageBox::Warning, LocalText("Msg", "Warning"),
                      LocalText("Msg", "Ask break conversion"), QMessageBox::Yes | QMessageBox::No);
}

bool ConfirmResetToDefaults(QWidget* parent) {
    return MessageBox(parent, QMessageBox::Question, LocalText("Msg", "Reset to Defaults"),
                      LocalText("Msg", "Ask reset to defaults"), QMessageBox::Yes | QMessageBox::No)
               ->exec() == QMessageBox::Yes;
}
