#include "gui/selection.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include "app/product.h"
#include "app/text_table.h"
#include "engine/recent_folders.h"
#include "gui/icons.h"
#include "gui/messages.h"
#include "gui/option_values.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

// "All Files (*.*)" loses its own pattern list; Qt shows the one it is given.
QString WithoutPatternList(QString label) {
    // Only a label ending in ")" with " (" after its first character is cut: "All Files (*.*)"
    // becomes "All Files", but "(x)" stays as it is.
    if (label.endsWith(QLatin1Char(')'))) {
        const qsizetype open = label.lastIndexOf(QStringLiteral(" ("));
        if (open > 0) {
            label.truncate(open);
        }
    }
    return label;
}

// The enabled output format at a position of list 7; none for a position outside the list.
std::optional<std::string_view> OutputFormatAt(int index) {
    // The index is a list item's data, which is a position in EnabledOutputFormats, not the item's
    // row.
    const auto formats = EnabledOutputFormats();
    if (index < 0 || static_cast<size_t>(index) >= formats.size()) {
        return std::nullopt;
    }
    return formats[static_cast<size_t>(index)];
}

// Where a dialog opens: at the file or folder known, and while none is known yet in the user's
// Pictures folder (XDG user dirs), else in the home folder.
QString StartFolder(const std::string& known) {
    // A known path is passed on unchanged, whether it names a file or a folder.
    if (!known.empty()) {
        return ToQString(known);
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to the home folder when the Pictures location is not an existing folder.
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

}  // namespace

std::string LocalInputPath(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.startsWith(QStringLiteral("file://"))) {
        if (const QUrl address(text); address.isLocalFile()) {
            return address.toLocalFile().toStdString();
        }
    }
    if (text.startsWith(QStringLiteral("~/"))) {
        // mid(1) keeps the slash: "~/a.png" becomes the home path followed by "/a.png".
        return (QDir::homePath() + text.mid(1)).toStdString();
    }
    return text.toStdString();
}

// Parts come in label and pattern pairs: "Images|*.png;*.jpg|All Files (*.*)|*.*" becomes "Images
// (*.png *.jpg);;All Files (*)".
QString QtFileFilter(std::string_view filter) {
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList entries;
    // A trailing label with no pattern part after it is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt's "*" also matches names without a dot, which "*.*" would miss.
        if (patterns == QStringLiteral("*.*")) {
            patterns = QStringLiteral("*");
        }
        entries << WithoutPatternList(parts[i]) + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

void FillOutputFormatCombo(QComboBox& list, const FormatCatalogue& catalogue, const QIcon& icon,
                           std::string_view current, bool withDescriptions) {
    list.clear();
    const auto formats = EnabledOutputFormats();
    // Defaults to the first item when `current` matches no enabled format.
    int selected = 0;
    for (size_t i = 0; i < formats.size(); ++i) {
        // Empty entries get no item, but `i` still counts them, so each item's data keeps its true
        // position.
        if (formats[i].empty()) {
            continue;
        }
        list.addItem(icon, ToQString(catalogue.OutputFormatLabel(formats[i], withDescriptions)),
                     static_cast<int>(i));
        if (formats[i] == current) {
            // count() - 1 is the row of the item just added.
            selected = list.count() - 1;
        }
    }
    list.setCurrentIndex(selected);
}

// The connections are made with the window as context, so they end with the window. activated
// fires only on a user's choice, not on setCurrentIndex.
InputOutputSelection::InputOutputSelection(QWidget& window, ProcessRecords& process,
                                           const FormatCatalogue& catalogue, JobList& jobs,
                                           const ImageSets& images, QLineEdit& input,
                                           QComboBox& outputFolders, QComboBox& outputFormats)
    : m_window(window),
      m_process(process),
      m_catalogue(catalogue),
      m_jobs(jobs),
      m_images(images),
      m_input(input),
      m_outputFolders(outputFolders),
      m_outputFormats(outputFormats) {
    QObject::connect(&m_outputFolders, &QComboBox::activated, &m_window,
                     [this] { m_process.run.outputFolder = OutputFolderText(); });
    QObject::connect(&m_outputFormats, &QComboBox::activated, &m_window, [this] {
        // Item data that maps to no enabled format leaves the setting unchanged.
        if (const auto format = OutputFormatAt(m_outputFormats.currentData().toInt())) {
            m_process.settings.conversion.output.format = *format;
        }
    });
}

void InputOutputSelection::Start() {
    if (m_process.settings.app.file.recentOutFolders.empty()) {
        // An empty item so the folder list has something to show before any folder is known.
        m_outputFolders.addItem(QString());
    }
    FillOutputFormatCombo();
}

void InputOutputSelection::Clear() {
    m_input.clear();
    // Index -1 leaves no item selected in the folder list.
    m_outputFolders.setCurrentIndex(-1);
}

QIcon InputOutputSelection::FolderIcon() const {
    return IconOf(m_images.menuIcons, "FavFolder");
}

void InputOutputSelection::FillOutputFormatCombo() {
    ::FillOutputFormatCombo(m_outputFormats, m_catalogue, IconOf(m_images.menuIcons, "New"),
                            m_process.settings.conversion.output.format, true);
}

void InputOutputSelection::SelectOutputFormat(int position) {
    SelectItemByData(m_outputFormats, position);
}

void InputOutputSelection::RefreshOutputFolderList() {
    const Settings& settings = m_process.settings;
    const std::string& current = m_process.run.outputFolder;
    // With nothing to show, the list keeps its items, such as the empty one from Start.
    if (settings.app.file.recentOutFolders.empty() && current.empty()) {
        return;
    }
    m_outputFolders.clear();
    int selected = -1;
    // Walks every recent-folder slot the settings allow and skips the empty ones. The folder equal
    // to the run's current one is selected.
    for (int i = 0; i < settings.conversion.advanced.outFoldersNumber; ++i) {
        const std::string folder = RecentOutputFolder(settings, i);
        if (folder.empty()) {
            continue;
        }
        m_outputFolders.addItem(FolderIcon(), ToQString(folder));
        if (folder == current) {
            selected = m_outputFolders.count() - 1;
        }
    }
    // A folder the list cannot hold (its name has a line break or a TAB) is still offered for this run.
    if (selected < 0 && !current.empty()) {
        m_outputFolders.addItem(FolderIcon(), ToQString(current));
        selected = m_outputFolders.count() - 1;
    }
    // When the current folder is empty and was not found, the first item is selected.
    m_outputFolders.setCurrentIndex(std::max(selected, 0));
}

void InputOutputSelection::RefreshIcons() {
    for (int i = 0; i < m_outputFolders.count(); ++i) {
        m_outputFolders.setItemIcon(i, FolderIcon());
    }
    for (int i = 0; i < m_outputFormats.count(); ++i) {
        // Every format item gets the same "New" picture, as in FillOutputFormatCombo.
        m_outputFormats.setItemIcon(i, IconOf(m_images.menuIcons, "New"));
    }
}

std::string InputOutputSelection::InputText() const {
    return LocalInputPath(m_input.text());
}

std::string InputOutputSelection::OutputFolderText() const {
    return m_outputFolders.currentText().trimmed().toStdString();
}

std::string InputOutputSelection::OutputFormat() const {
    const auto format = OutputFormatAt(m_outputFormats.currentData().toInt());
    // Falls back to the first enabled format when the list's item data maps to none.
    return std::string(format ? *format : EnabledOutputFormats().front());
}

bool InputOutputSelection::AddJob(const std::string& path) {
    RunState& run = m_process.run;
    // A rejected path changes nothing: no text in the field and no output folder.
    if (!m_jobs.AddJob(path, run, m_catalogue)) {
        return false;
    }
    m_input.setText(ToQString(path));
    // Only when no output folder is shown does the input's folder become the output folder.
    if (OutputFolderText().empty()) {
        // The run's input path wins when it is set; otherwise the folder part of the accepted path
        // is used.
        const std::string folder = run.inputPath.empty() ? std::string(FolderOf(path)) : run.inputPath;
        // Recorded and set in the run before the rebuild, so the rebuilt list holds the folder and
        // selects it.
        AddRecentOutputFolder(m_process.settings, folder);
        run.outputFolder = folder;
        RefreshOutputFolderList();
    }
    return true;
}

void InputOutputSelection::DropFiles(const QList<QUrl>& files) {
    // Only the first dropped item counts, and only when it is a local file.
    if (!files.isEmpty() && files.front().isLocalFile()) {
        AddJob(files.front().toLocalFile().toStdString());
    }
}

void InputOutputSelection::ChooseInputFile() {
    RunState& run = m_process.run;
    const QString filter = QtFileFilter(m_catalogue.InputFileFilter());
    // The first filter entry is preselected in the dialog.
    QString first = filter.section(QStringLiteral(";;"), 0, 0);
    const QString file =
        QFileDialog::getOpenFileName(&m_window, ToQString(LocalText("Dialog", "Select Input Files")),
                                     StartFolder(run.inputFullPath), filter, &first);
    if (!file.isEmpty()) {
        AddJob(file.toStdString());
    }
    // Cleared whether a file was chosen or not, so the next dialog opens in Pictures or the home
    // folder unless something sets it again.
    run.inputFullPath.clear();
}

void InputOutputSelection::ChooseOutputFolder() {
    RunState& run = m_process.run;
    std::string start = run.outputFolder;
    // When the list shows a folder, its folder part replaces the run's folder as the dialog's
    // starting point.
    if (const std::string shown = OutputFolderText(); !shown.empty()) {
        start = std::string(FolderOf(shown));
    }
    std::string folder =
        QFileDialog::getExistingDirectory(&m_window, ToQString(LocalText("Dialog", "Select Output Folder")),
                                          StartFolder(start))
            .toStdString();
    // A trailing slash is added: "/home/u/out" becomes "/home/u/out/". Cancel gives an empty text,
    // which skips everything below.
    if (!folder.empty() && !folder.ends_with('/')) {
        folder += '/';
    }
    // Only an existing folder is recorded as recent and becomes the run's output folder.
    if (!folder.empty() && IsFolder(folder)) {
        AddRecentOutputFolder(m_process.settings, folder);
        run.outputFolder = folder;
        RefreshOutputFolderList();
    }
}

void InputOutputSelection::ShowExample(const std::string& input, const std::string& outputFolder,
                                       QWidget& last) {
    m_input.setText(ToQString(input));
    // The example folder is added as an item only; it is not recorded among the recent folders or
    // in the run.
    m_outputFolders.addItem(FolderIcon(), ToQString(outputFolder));
    m_outputFolders.setCurrentIndex(m_outputFolders.count() - 1);
    // Focus moves through the format list and the folder list before it ends on `last`.
    m_outputFormats.setFocus();
    m_outputFolders.setFocus();
    last.setFocus();
}
