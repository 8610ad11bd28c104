#pragma once

#include <QDialog>
#include <string>
#include <string_view>

#include "app/run_state.h"
#include "platform/shell.h"

class QLineEdit;

// Keeps only the characters 0-9, A-Z and a-z, in order: "*.NEF" gives "NEF".
std::string CleanExtension(std::string_view text);

// The extension a finder field asks for: its text lower-cased and cut to 12 characters, then
// cleaned. "Canon RAW (.CR2)" gives "canonraw".
std::string SearchExtension(const QString& field);

// Window 6: From (348) and To (350) extensions and Search (351), the default button. Search opens
// the maker's search page for the two cleaned extensions and closes the window; when either field
// cleans to nothing it warns and stays open. Escape (352) or closing the window cancels.
class ConverterFinder : public QDialog {
  public:
    ConverterFinder(QWidget* mainWindow, RunState& run, DocumentOpener open);

  private:
    void Search();

    RunState& m_run;
    DocumentOpener m_open;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
};
