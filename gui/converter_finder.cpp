/*
 * Provides the Custom Converter dialog. Search reduces each field to lower-case ASCII letters and
 * digits taken from its first 12 characters, stores both in the RunState and opens the address
 * ConverterSearchAddress builds. An empty result in either field shows a warning and keeps the
 * dialog open; otherwise the dialog hides before the address is opened.
 */
#include "gui/converter_finder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/maker.h"
#include "app/text_table.h"
#include "gui/controls.h"
#include "gui/messages.h"

namespace {

constexpr qsizetype kFieldCharacters = 12;

bool IsAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void Label(QWidget* parent, int number, const char* key, const QRect& place) {
    auto* label = new QLabel(ToQString(LocalText("Custom-Converter", key)), parent);
    SetControlNumber(label, number);
    label->setGeometry(place);
}

QLineEdit* Field(QWidget* parent, int number, const QRect& place) {
    auto* field = new QLineEdit(parent);
    SetControlNumber(field, number);
    field->setGeometry(place);
    return field;
}

}  // namespace

// Keeps only ASCII letters and digits, in order; for example ".J-P g" gives "JPg", and text with
// none of them gives an empty string.
std::string CleanExtension(std::string_view text) {
    std::string clean;
    for (char c : text) {
        if (IsAsciiLetterOrDigit(c)) {
            clean += c;
        }
    }
    return clean;
}

std::string SearchExtension(const QString& field) {
    // Lower-cases and cuts to 12 characters before cleaning, so symbols count towards the limit:
    // "A.B.C.D.E.F.GH" gives "abcdef".
    return CleanExtension(field.toLower().left(kFieldCharacters).toStdString());
}

ConverterFinder::ConverterFinder(QWidget* mainWindow, RunState& run, DocumentOpener open)
    : QDialog(mainWindow, kSmallWindowFlags), m_run(run), m_open(std::move(open)) {
    SetWindowNumber(this, 6);
    setWindowTitle(ToQString(LocalText("Custom-Converter", "Title")));
    setFixedSize(370, 60);
    setModal(true);
    Label(this, 347, "From", {10, 23, 40, 20});
    m_from = Field(this, 348, {50, 20, 80, 20});
    Label(this, 349, "To", {150, 23, 30, 20});
    m_to = Field(this, 350, {180, 20, 80, 20});
    auto* search = new QPushButton(ToQString(LocalText("Custom-Converter", "Search")), this);
    SetControlNumber(search, 351);
    search->setGeometry(280, 18, 80, 25);
    search->setDefault(true);
    connect(search, &QPushButton::clicked, this, [this] { Search(); });
    m_from->setFocus();
    CentreOn(this, mainWindow);
}

void ConverterFinder::Search() {
    m_run.converterFrom = SearchExtension(m_from->text());
    m_run.converterTo = SearchExtension(m_to->text());
    // Both values are stored before this check, so a refused search still leaves them in the
    // RunState.
    if (m_run.converterFrom.empty() || m_run.converterTo.empty()) {
        ShowWarning(this, LocalText("Msg", "Empty extensions"));
        return;
    }
    hide();
    m_open(ConverterSearchAddress(m_run.converterFrom, m_run.converterTo));
    accept();
}
