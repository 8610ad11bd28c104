#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "app/process.h"
#include "engine/format_catalogue.h"
#include "gui/option_rows.h"
#include "themes/image_sets.h"

class OptionsPage;
class OutputPage;
class QLabel;
class QListWidget;

// Window 1, Preferences: a list of nine pages (control 13), a white header band (14) with the
// page's title (15), the page, and Defaults (332), OK (333) and Cancel (334). Modal over the main
// window. It opens on the page RunState's OptionsStartPage names, which goes back to 0. Edits stay
// in the controls: OK stores every page and writes config.ini; Defaults, after a question, resets
// every setting and writes the file; Cancel, Escape and the close box leave the settings as they
// were, except the font and colour lists the choosers extended. After OK and Defaults the run's
// AppearanceChange tells the main window what to redo.
class OptionsWindow : public QDialog {
  public:
    OptionsWindow(QWidget* mainWindow, ProcessRecords& process, const FormatCatalogue& catalogue,
                  const ImageSets& images);
    ~OptionsWindow() override;

    // Page 0 to 8; another index changes nothing.
    void ShowOptionsPage(int index);
    void ApplyOptions();
    void ResetOptionsToDefaults();

    // The output format chosen on the Output page, as its position in EnabledOutputFormats; -1
    // without one.
    int SelectedOutputFormat() const;

  private:
    void BuildPages(int pageHeight);
    void FillOptionsWindow();

    ProcessRecords& m_process;
    OptionsContext m_context;
    QListWidget* m_pageList = nullptr;
    QLabel* m_title = nullptr;
    std::vector<std::unique_ptr<OptionsPage>> m_pages;
    OutputPage* m_output = nullptr;
};
