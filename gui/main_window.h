#pragma once

#include <QMainWindow>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "app/process.h"
#include "engine/format_catalogue.h"
#include "engine/job_list.h"
#include "gui/conversion.h"
#include "gui/help_menu.h"
#include "gui/selection.h"
#include "themes/image_sets.h"

class QLabel;
class QLineEdit;
class QComboBox;
class QToolBar;
class QToolButton;
class QWidget;

// The menu, toolbar and shortcut ids, one space shared by all three.
enum MenuId {
    kMenuNew = 0,
    kMenuExit = 3,
    kMenuSelectInputFile = 5,
    kMenuSelectOutputFolder = 7,
    kMenuOutputFormatOptions = 8,
    kMenuConvert = 14,
    kMenuCustomConverter = 16,
    kMenuPreferences = 17,
    kMenuManual = 18,
    kMenuSendFeedback = 21,
    kMenuVisitHomepage = 22,
    kMenuCheckForNewVersion = 23,
    kMenuAbout = 24,
};

// Window 0: one input file, one output folder, one output format and a large Convert button,
// under a menu bar and a toolbar, above a status bar. Its controls carry their numbers: 2 the
// input field, 5 the output-folder list, 7 the output-format list, 8 the Convert button. The
// window is the shell: the fields are the selection's, the Convert command the conversion run's.
class MainWindow : public QMainWindow {
  public:
    MainWindow(ProcessRecords& process, const FormatCatalogue& catalogue, ImageSets& images);

    // Creates the menus, toolbars, status bar and controls; the window stays hidden.
    void BuildMainWindow();
    void BuildMainMenu();
    void BuildMainToolbar();
    void BuildFieldButtons();
    // Fills the window, shows it and lays it out once.
    void StartMainWindow();

    // The window's fixed height: 260 pixels and as much more as the main toolbar grows beyond its
    // height with 32-pixel icons (UI Size 3 and 4), so that every control keeps its place below
    // the toolbar. Runs whenever the main toolbar is built.
    void FitHeightToToolbar();
    // What FitHeightToToolbar adds to the height; [Window] Height is kept without it.
    int ToolbarExtraHeight() const;

    // Menu 0: a fresh run with empty fields.
    void NewRun();
    void StartConversion();
    // A conversion in progress is broken off without asking, and its worker waited for at most
    // `limit`; false when the worker is still busy then. True when no conversion is in progress.
    bool BreakOffConversion(std::chrono::milliseconds limit);
    void RefreshGadgetImages();
    // Menus 8 and 17: the options window, modal, on the run's OptionsStartPage.
    void OpenOptionsWindow();
    // After the options window stored or reset the settings: the pictures, menus and toolbars
    // the run's AppearanceChange asks for, the output format chosen in the options window (its
    // position in EnabledOutputFormats; -1 for none), and the recent folders when their number
    // changed.
    void ApplyAppearanceChange(int outputFormat);
    void ShowStatus(std::string_view text);
    void OnMenu(int id);
    // Where the Help menu's documents and addresses go (tests put their own opener).
    void SetDocumentOpener(DocumentOpener open) { m_help.SetDocumentOpener(std::move(open)); }

    // What is chosen for the next conversion; there once the window is built.
    InputOutputSelection& Selection() { return *m_selection; }
    const JobList& Jobs() const { return m_jobs; }

    // The example content of the product's screenshots: an input path and an output folder, and
    // the focus walked through the fields to the Convert button.
    void ShowExample(const std::string& input, const std::string& outputFolder);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Makes `action` carry menu id `id` and run it when triggered.
    void BindMenuId(QAction* action, int id);
    QAction* MenuAction(int id, const char* key, const char* icon, const QString& hint = {});
    QToolBar* FieldButton(int number, int menuId, const char* icon, const char* tip);
    void PlaceFieldButtons(int windowWidth);
    void LayoutMainWindow();

    ProcessRecords& m_process;
    const FormatCatalogue& m_catalogue;
    JobList m_jobs;
    ImageSets& m_images;
    QWidget* m_container = nullptr;
    QLineEdit* m_input = nullptr;
    QComboBox* m_outputFolders = nullptr;
    QComboBox* m_outputFormats = nullptr;
    QToolButton* m_convert = nullptr;
    QLabel* m_notice = nullptr;
    QLabel* m_status = nullptr;
    QToolBar* m_toolbar = nullptr;
    std::map<int, QToolBar*> m_fieldButtons;
    std::unique_ptr<InputOutputSelection> m_selection;
    std::unique_ptr<ConversionRun> m_conversion;
    HelpMenu m_help;
};
