#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <string>
#include <string_view>

#include "app/process.h"
#include "engine/format_catalogue.h"
#include "engine/job_list.h"
#include "themes/image_sets.h"

class QComboBox;
class QLineEdit;
class QUrl;
class QWidget;

// An open-file filter of the catalogue ("label|*.a;*.b|...|All Files (*.*)|*.*") in Qt's form:
// "label (*.a *.b);;...;;All Files (*)", the last entry matching every file, names without a dot
// included.
QString QtFileFilter(std::string_view filter);

// The file a typed or pasted input names, trimmed: "~/" stands for the home folder, and a file://
// address (as file managers copy files) for the local file it names.
std::string LocalInputPath(const QString& typed);

// One item per enabled output format: its label (with the format's description or without),
// `icon`, and its position in EnabledOutputFormats as item data. The item of `current` is
// selected, else the first.
void FillOutputFormatCombo(QComboBox& list, const FormatCatalogue& catalogue, const QIcon& icon,
                           std::string_view current, bool withDescriptions);

// The main window's choice of what to convert and where: the input field (control 2), the list
// of output folders (5) and the list of output formats (7), with the dialogs, the dropped files
// and the recent output folders that fill them. An accepted input becomes the job.
class InputOutputSelection {
  public:
    // `window` parents the dialogs; the fields belong to it.
    InputOutputSelection(QWidget& window, ProcessRecords& process, const FormatCatalogue& catalogue,
                         JobList& jobs, const ImageSets& images, QLineEdit& input, QComboBox& outputFolders,
                         QComboBox& outputFormats);

    // The lists' first content: an empty folder item when there are no recent folders yet, and
    // the output formats.
    void Start();
    // No input and no output folder chosen, as at a fresh run.
    void Clear();

    // Makes `path` the job when it is accepted, shows it and, when no output folder is chosen yet,
    // takes its folder.
    bool AddJob(const std::string& path);
    // Files dropped on the window: the first one goes to AddJob.
    void DropFiles(const QList<QUrl>& files);
    void ChooseInputFile();
    void ChooseOutputFolder();

    void FillOutputFormatCombo();
    // Selects the output format at `position` of EnabledOutputFormats in list 7.
    void SelectOutputFormat(int position);
    void RefreshOutputFolderList();
    // The lists' items take the pictures of the picture sets again.
    void RefreshIcons();

    // The example content of the product's screenshots: an input path and an output folder, and
    // the focus walked through the fields to `last`.
    void ShowExample(const std::string& input, const std::string& outputFolder, QWidget& last);

    std::string InputText() const;         // the file the input field names (LocalInputPath)
    std::string OutputFolderText() const;  // trimmed
    // The entry of EnabledOutputFormats chosen in list 7; the first when the list holds none.
    std::string OutputFormat() const;

  private:
    QIcon FolderIcon() const;

    QWidget& m_window;
    ProcessRecords& m_process;
    const FormatCatalogue& m_catalogue;
    JobList& m_jobs;
    const ImageSets& m_images;
    QLineEdit& m_input;
    QComboBox& m_outputFolders;
    QComboBox& m_outputFormats;
};
