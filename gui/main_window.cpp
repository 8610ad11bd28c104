/*
 * Builds and runs the program's main window. BuildMainWindow creates the menu bar, toolbar, status
 * bar and fixed-position controls, then the InputOutputSelection and ConversionRun that take over
 * the fields and the Convert command. StartMainWindow restores the stored geometry, starts a fresh
 * run and shows the window, so it must come after BuildMainWindow. Every menu entry, button and
 * shortcut carries a menu id and ends in OnMenu, which passes the ids it does not handle to the
 * HelpMenu. LayoutMainWindow follows the width, while the height stays pinned to the toolbar's
 * icon size.
 */
#include "gui/main_window.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/product.h"
#include "app/setting_codes.h"
#include "app/text_table.h"
#include "gui/controls.h"
#include "gui/icons.h"
#include "gui/messages.h"
#include "gui/options_window.h"

namespace {

// The buttons beside the fields (toolbars 1 to 3), one per field row, this far from the window's
// right edge.
constexpr int kFieldButtonRows[] = {19, 59, 99};
constexpr int kFieldButtonFromRight = 146;
constexpr int kFieldButtonSize = 24;
// The options window's page of the output formats, opened by the button beside the format list.
constexpr int kOutputOptionsPage = 3;

QString Text(const char* group, const char* key) {
    return ToQString(LocalText(group, key));
}

QLabel* Label(QWidget* parent, int number, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    SetControlNumber(label, number);
    label->setGeometry(place);
    // The text sits at the top of its box, clear of the field that follows it.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QComboBox* PickOnlyCombo(QWidget* parent, int number, const QRect& place) {
    auto* combo = new QComboBox(parent);
    SetControlNumber(combo, number);
    combo->setGeometry(place);
    combo->setEditable(false);
    combo->setIconSize(QSize(16, 16));
    return combo;
}

}  // namespace

// Sets only the window's number, title, width floor and height; the controls come from
// BuildMainWindow. With no toolbar yet, FitHeightToToolbar adds nothing and pins the height to
// kMainWindowHeight. Accepting drops here is what lets dragEnterEvent and dropEvent run.
MainWindow::MainWindow(ProcessRecords& process, const FormatCatalogue& catalogue, ImageSets& images)
    : m_process(process), m_catalogue(catalogue), m_images(images), m_help(this, process, images) {
    SetWindowNumber(this, 0);
    setWindowTitle(ToQString(ProductTitle()));
    setMinimumWidth(kMainWindowWidth);
    FitHeightToToolbar();
    setAcceptDrops(true);
}

// The id goes into the action's kMenuId property and, captured by value, into the triggered
// handler. A menu entry, its toolbar button and its shortcut with the same id therefore all reach
// the same OnMenu branch.
void MainWindow::BindMenuId(QAction* action, int id) {
    action->setProperty(kMenuId, id);
    connect(action, &QAction::triggered, this, [this, id] { OnMenu(id); });
}

// The hint, such as a tab and Ctrl+N, only adds the key to the entry's text; the working shortcut
// is a separate window action made in BuildMainWindow.
QAction* MainWindow::MenuAction(int id, const char* key, const char* icon, const QString& hint) {
    auto* action = new QAction(IconOf(m_images.menuIcons, icon), Text("Menu", key) + hint, this);
    BindMenuId(action, id);
    return action;
}

void MainWindow::BuildMainMenu() {
    menuBar()->clear();
    QMenu* file = menuBar()->addMenu(Text("Menu", "File"));
    file->addAction(MenuAction(kMenuNew, "New", "New", QStringLiteral("\tCtrl+N")));
    file->addSeparator();
    file->addAction(MenuAction(kMenuSelectInputFile, "Select Input File", "Add"));
    file->addAction(MenuAction(kMenuSelectOutputFolder, "Select Output Folder", "OutFolder"));
    file->addSeparator();
    file->addAction(MenuAction(kMenuExit, "Exit", "Exit", QStringLiteral("\tAlt+X")));
    QMenu* converter = menuBar()->addMenu(Text("Menu", "Converter"));
    converter->addAction(MenuAction(kMenuConvert, "Convert", "Convert", QStringLiteral("\tF5")));
    converter->addSeparator();
    converter->addAction(MenuAction(kMenuCustomConverter, "Custom Converter", "CustomConverter"));
    converter->addSeparator();
    converter->addAction(MenuAction(kMenuPreferences, "Preferences", "Preferences"));
    QMenu* help = menuBar()->addMenu(Text("Menu", "Help"));
    help->addAction(MenuAction(kMenuManual, "Manual", "Help", QStringLiteral("\tF1")));
    help->addSeparator();
    help->addAction(MenuAction(kMenuSendFeedback, "Send Feedback", "Email"));
    help->addAction(MenuAction(kMenuVisitHomepage, "Visit Homepage", "Web"));
    help->addAction(MenuAction(kMenuCheckForNewVersion, "Check For New Version", "Updates"));
    help->addSeparator();
    help->addAction(MenuAction(kMenuAbout, "About", "About"));
}

void MainWindow::BuildMainToolbar() {
    // On a rebuild after an icon-size or theme change, the old toolbar is taken out of the window
    // and deleted before its replacement is made, so only one stays.
    if (m_toolbar) {
        removeToolBar(m_toolbar);
        delete m_toolbar;
    }
    m_toolbar = new QToolBar(this);
    SetToolbarNumber(m_toolbar, 0);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    const int pixels = IconPixels(m_process.settings.app.interface.uiSize);
    m_toolbar->setIconSize(QSize(pixels, pixels));
    const auto button = [this](int id, const char* icon, const char* tip) {
        QAction* action = m_toolbar->addAction(IconOf(m_images.toolbarIcons, icon), Text("Menu", tip));
        action->setToolTip(Text("Menu", tip));
        BindMenuId(action, id);
    };
    button(kMenuNew, "New", "New");
    button(kMenuSelectInputFile, "Add", "Select Input File");
    button(kMenuSelectOutputFolder, "OutFolder", "Select Output Folder");
    m_toolbar->addSeparator();
    button(kMenuPreferences, "Preferences", "Preferences");
    m_toolbar->addSeparator();
    button(kMenuConvert, "Convert", "Convert");
    m_toolbar->addSeparator();
    button(kMenuManual, "Help", "Manual");
    button(kMenuSendFeedback, "Email", "Send Feedback");
    button(kMenuVisitHomepage, "Web", "Visit Homepage");
    button(kMenuCheckForNewVersion, "Updates", "Check For New Version");
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    FitHeightToToolbar();
}

int MainWindow::ToolbarExtraHeight() const {
    // The toolbar's buttons are their icons and a fixed frame, so it grows as its icons do; the
    // window's 260 pixels hold a toolbar of 32-pixel icons.
    return m_toolbar ? std::max(0, m_toolbar->iconSize().height() - IconPixels(kUiSize32)) : 0;
}

void MainWindow::FitHeightToToolbar() {
    // Minimum and maximum are set equal, so the height cannot be dragged. With the 260-pixel base
    // and 16 extra pixels, both become 276.
    const int height = kMainWindowHeight + ToolbarExtraHeight();
    setMinimumHeight(height);
    setMaximumHeight(height);
}

// Each field button is a borderless one-button toolbar of its own, parented to the field
// container, so it can sit at any pixel beside its field. show() is needed because children added
// to an already visible parent, as on a theme rebuild, otherwise stay hidden.
QToolBar* MainWindow::FieldButton(int number, int menuId, const char* icon, const char* tip) {
    auto* bar = new QToolBar(m_container);
    SetToolbarNumber(bar, number);
    bar->setIconSize(QSize(16, 16));
    bar->setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px; }"));
    QAction* action = bar->addAction(IconOf(m_images.menuIcons, icon), Text("Menu", tip));
    action->setToolTip(Text("Menu", tip));
    BindMenuId(action, menuId);
    bar->widgetForAction(action)->setFixedSize(kFieldButtonSize, kFieldButtonSize);
    bar->show();
    return bar;
}

void MainWindow::BuildFieldButtons() {
    // Deleting the old toolbars before the map is refilled keeps a rebuild from leaving the former
    // buttons behind. The keys 1 to 3 serve both as toolbar numbers and as the rows
    // PlaceFieldButtons uses.
    for (auto& [number, bar] : m_fieldButtons) {
        delete bar;
    }
    m_fieldButtons = {{1, FieldButton(1, kMenuSelectInputFile, "Add", "Select Input File")},
                      {2, FieldButton(2, kMenuSelectOutputFolder, "OutFolder", "Select Output Folder")},
                      {3, FieldButton(3, kMenuOutputFormatOptions, "OutFormat", "Output Format Options")}};
    PlaceFieldButtons(kMainWindowWidth);
}

void MainWindow::PlaceFieldButtons(int windowWidth) {
    for (auto& [number, bar] : m_fieldButtons) {
        // Key n takes row kFieldButtonRows[n - 1], so only keys 1 to 3 may be used. In a window
        // 500 pixels wide, button 2 goes to x 354, y 59.
        bar->setGeometry(windowWidth - kFieldButtonFromRight, kFieldButtonRows[number - 1], kFieldButtonSize,
                         kFieldButtonSize);
    }
}

void MainWindow::BuildMainWindow() {
    BuildMainMenu();
    BuildMainToolbar();
    m_status = new QLabel(statusBar());
    statusBar()->addWidget(m_status, 1);
    statusBar()->setSizeGripEnabled(false);
    // One plain field across the bar, without the frame styles draw around items.
    statusBar()->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));

    auto* body = new QWidget(this);
    setCentralWidget(body);
    m_container = new QWidget(body);
    SetControlNumber(m_container, 0);
    Label(m_container, 1, Text("General", "Input File"), {10, 5, 350, 20});
    m_input = new QLineEdit(m_container);
    SetControlNumber(m_input, 2);
    m_input->setGeometry(10, 20, 350, 20);
    BuildFieldButtons();
    Label(m_container, 4, Text("General", "Output Folder"), {10, 45, 350, 20});
    m_outputFolders = PickOnlyCombo(m_container, 5, {10, 60, 350, 21});
    Label(m_container, 6, Text("General", "Output Format"), {10, 85, 350, 20});
    m_outputFormats = PickOnlyCombo(m_container, 7, {10, 100, 350, 21});
    m_convert = new QToolButton(m_container);
    SetControlNumber(m_convert, 8);
    m_convert->setGeometry(400, 20, 100, 100);
    m_convert->setIconSize(QSize(64, 64));
    m_convert->setToolTip(Text("General", "Convert"));
    m_convert->setAutoRaise(true);
    m_notice = new QLabel(Text("General", "Notice"), body);
    SetControlNumber(m_notice, 11);
    m_notice->setEnabled(false);

    // The selection takes references to the three fields and the job list, so it is made only
    // after the controls exist. The conversion run after it needs the selection and sends its
    // status texts through ShowStatus.
    m_selection = std::make_unique<InputOutputSelection>(*this, m_process, m_catalogue, m_jobs, m_images,
                                                         *m_input, *m_outputFolders, *m_outputFormats);
    m_conversion = std::make_unique<ConversionRun>(*this, m_process, m_catalogue, m_jobs, *m_selection,
                                                   [this](std::string_view text) { ShowStatus(text); });
    RefreshGadgetImages();
    connect(m_convert, &QToolButton::clicked, this, [this] { StartConversion(); });
    // The shortcuts are plain actions of the window, active wherever the focus is inside it, and
    // they share the menu ids; the menu entries only show their keys as text.
    const std::pair<const char*, int> shortcuts[] = {
        {"Ctrl+N", kMenuNew}, {"Alt+X", kMenuExit}, {"F5", kMenuConvert}, {"F1", kMenuManual}};
    for (const auto& [keys, id] : shortcuts) {
        auto* shortcut = new QAction(this);
        shortcut->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        addAction(shortcut);
        BindMenuId(shortcut, id);
    }
}

void MainWindow::StartMainWindow() {
    const AppSettings::Window& window = m_process.settings.app.window;
    move(window.x, window.y);
    resize(window.width, window.height);
    m_selection->Start();
    NewRun();
    if (window.isMaximized) {
        showMaximized();
    } else {
        show();
    }
    LayoutMainWindow();
    // The screenshot mode (-T) never asks; otherwise the question comes once the window shows.
    if (m_process.run.runMode != "T") {
        // A zero-time single shot runs once the event loop takes over, after the window has
        // appeared.
        QTimer::singleShot(0, this, [this] { m_help.PeriodicUpdateCheck(); });
    }
}

void MainWindow::NewRun() {
    m_selection->RefreshOutputFolderList();
    ResetRunState(m_process.run);
    m_jobs.Clear();
    m_selection->Clear();
    ShowStatus(LocalText("General", "Ready"));
    m_input->setFocus();
}

void MainWindow::StartConversion() {
    m_conversion->Start();
}

bool MainWindow::BreakOffConversion(std::chrono::milliseconds limit) {
    // A window never built has no conversion run and answers true at once, as when no conversion
    // is in progress.
    return !m_conversion || m_conversion->BreakOff(limit);
}

void MainWindow::RefreshGadgetImages() {
    m_convert->setIcon(IconOf(m_images.buttons, "Convert"));
    m_selection->RefreshIcons();
}

void MainWindow::OpenOptionsWindow() {
    OptionsWindow options(this, m_process, m_catalogue, m_images);
    if (options.exec() == QDialog::Accepted) {
        ApplyAppearanceChange(options.SelectedOutputFormat());
    }
    activateWindow();
}

void MainWindow::ApplyAppearanceChange(int outputFormat) {
    AppSettings& settings = m_process.settings.app;
    int32_t& change = m_process.run.appearanceChange;
    // An icon-size change reloads the theme with its own flags and rebuilds only the toolbar. A
    // theme change rebuilds the menu, toolbar, field buttons and pictures. Both end with a layout,
    // since the toolbar height may have changed.
    if (change == kAppearanceIconSize) {
        LoadTheme(m_images, settings, m_images.themes, m_images.themeFolder, {false, false, true});
        BuildMainToolbar();
        LayoutMainWindow();
    } else if (change == kAppearanceTheme) {
        LoadTheme(m_images, settings, m_images.themes, m_images.themeFolder, {});
        BuildMainMenu();
        BuildMainToolbar();
        BuildFieldButtons();
        RefreshGadgetImages();
        LayoutMainWindow();
    }
    // Reset here so that the next accepted window does not repeat this rebuild; any value other
    // than the two above is only reset.
    change = kAppearanceUnchanged;
    if (outputFormat >= 0) {
        m_selection->SelectOutputFormat(outputFormat);
    }
    // A list whose length differs from the stored number of recent folders is refilled: with 5
    // entries and the number raised to 10, the list is built anew.
    if (m_outputFolders->count() != m_process.settings.conversion.advanced.outFoldersNumber) {
        m_selection->RefreshOutputFolderList();
    }
}

void MainWindow::ShowExample(const std::string& input, const std::string& outputFolder) {
    m_selection->ShowExample(input, outputFolder, *m_convert);
}

void MainWindow::ShowStatus(std::string_view text) {
    m_status->setText(ToQString(text));
}

void MainWindow::OnMenu(int id) {
    switch (id) {
        case kMenuNew:
            NewRun();
            break;
        case kMenuExit:
            close();
            break;
        case kMenuSelectInputFile:
            m_selection->ChooseInputFile();
            LayoutMainWindow();
            break;
        case kMenuSelectOutputFolder:
            m_selection->ChooseOutputFolder();
            LayoutMainWindow();
            break;
        case kMenuConvert:
            StartConversion();
            break;
        case kMenuOutputFormatOptions:
            // Setting the run's start page first opens the options window on its output-format
            // page; menu 17 opens it on whatever page the run already names.
            m_process.run.optionsStartPage = kOutputOptionsPage;
            OpenOptionsWindow();
            break;
        case kMenuPreferences:
            OpenOptionsWindow();
            break;
        default:
            // Every other id goes to the help menu. Its false answer for an unknown id is ignored,
            // so such ids do nothing.
            m_help.OnMenu(id);
            break;
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayoutMainWindow();
}

void MainWindow::LayoutMainWindow() {
    // Resize events can arrive before BuildMainWindow has made the controls; until then there is
    // nothing to lay out.
    if (!m_container) {
        return;
    }
    const int width = this->width();
    const int height = this->height();
    const int menuHeight = menuBar()->height();
    const int toolbarHeight = m_toolbar->height();
    const int statusHeight = statusBar()->height();
    m_container->setGeometry(0, 0, width, height - menuHeight - toolbarHeight - statusHeight - 40);
    for (QWidget* field : {static_cast<QWidget*>(m_input), static_cast<QWidget*>(m_outputFolders),
                           static_cast<QWidget*>(m_outputFormats)}) {
        // Fields keep their height and stretch to end 160 pixels before the right edge. At width
        // 600 they are 440 wide from x 10, the field buttons sit at x 454 and the Convert button
        // at x 490.
        field->resize(width - 160, field->height());
    }
    PlaceFieldButtons(width);
    m_convert->move(width - 110, m_convert->y());
    m_notice->setGeometry(10, height - 70 - menuHeight - toolbarHeight, 350, 20);
    update();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    m_selection->DropFiles(event->mimeData()->urls());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
