#include "gui/window_program.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/maker.h"
#include "app/product.h"
#include "app/setting_codes.h"
#include "app/settings_file.h"
#include "app/text.h"
#include "app/text_table.h"
#include "engine/format_catalogue.h"
#include "gui/main_window.h"
#include "gui/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/signals.h"

namespace {

// The program's icon at every size it is drawn at (":/icons/kivota_16.png" ...).
QIcon ApplicationIcon() {
    QIcon icon;
    const QDir folder(QStringLiteral(":/icons"));
    for (const QString& name : folder.entryList({QStringLiteral("kivota_*.png")})) {
        icon.addFile(folder.filePath(name));
    }
    return icon;
}

// The application object lives for the rest of the process; Qt reads its arguments for as long.
// Every window shows the program's icon, and Qt's file dialogs, which keep a history of their own
// in a QtProject.conf among the user's settings, write nothing there: the program's settings are
// its config.ini alone.
QApplication& Application() {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application) {
        static int argc = 1;
        static char program[] = "kivota";
        static char* argv[] = {program, nullptr};
        application = new QApplication(argc, argv);
    }
    QGuiApplication::setDesktopFileName(QStringLiteral("kivota"));
    QApplication::setWindowIcon(ApplicationIcon());
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
    return *application;
}

// The height is kept without what a large toolbar adds to it, as the window has at UI Size 2.
void RecordWindowState(const MainWindow& window, AppSettings::Window& state) {
    if (window.isMaximized()) {
        state.isMaximized = 1;
    } else if (!window.isMinimized()) {
        state.isMaximized = 0;
        state.width = window.width();
        state.height = window.height() - window.ToolbarExtraHeight();
        state.x = window.x();
        state.y = window.y();
    }
}

// What the program keeps when it ends: the window's geometry and the settings.
void KeepSettings(const MainWindow& window, ProcessRecords& process) {
    RecordWindowState(window, process.settings.app.window);
    if (process.settings.conversion.advanced.outFoldersHistory == kCleanOnExit) {
        process.settings.app.file.recentOutFolders.clear();
    }
    if (const std::string notSaved = SaveSettings(process.settings, process.configPath); !notSaved.empty()) {
        std::fprintf(stderr, "kivota: %s\n", notSaved.c_str());
    }
}

// How long a termination signal waits for a conversion's worker to finish its file.
constexpr std::chrono::seconds kTerminationWait{3};

// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C) end the program without asking: a
// conversion in progress is broken off as the user's Yes does and the main window closes, so that
// the settings are kept as after a normal close. A worker still busy with its file after
// kTerminationWait is not waited for: the settings are kept, the file it may be writing is
// removed, and the process ends at once.
void EndOnSignals(MainWindow& window, ProcessRecords& process) {
    const int descriptor = WatchTerminationSignals();
    if (descriptor < 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, &process, descriptor] {
        AcknowledgeTerminationSignal(descriptor);
        if (!window.BreakOffConversion(kTerminationWait)) {
            KeepSettings(window, process);
            RemoveRecordedFiles();
            std::quick_exit(0);
        }
        window.close();
    });
}

// Quality 9 on a scale of 0 to 10.
constexpr int kJpegQuality = 90;

// The window with its frame where the windowing system lets the program read the screen (X11),
// its inside elsewhere.
QImage WindowPicture(QMainWindow& window) {
    const QRect frame = window.frameGeometry();
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        if (QScreen* screen = window.screen()) {
            const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
            if (!shot.isNull()) {
                return shot.toImage();
            }
        }
    }
    return window.grab().toImage();
}

// The maker's web address in black, small, near the bottom right corner.
void StampWebAddress(QImage& image) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString address = ToQString(MakerWebSite());
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(address);
    painter.drawText(QRect(image.width() - width - 35, image.height() - 26, width, metrics.height()),
                     address);
}

// The built-in pictures with the chosen theme over them, from the program's "gfx" folder.
void LoadPictures(ProcessRecords& process, ImageSets& images) {
    LoadBuiltinImages(images);
    images.themeFolder = FindDataFile(std::string(FolderOf(ProgramFile())), "gfx/");
    images.themes = ListThemes(images.themeFolder);
    LoadTheme(images, process.settings.app, images.themes, images.themeFolder, ThemeParts{});
}

}  // namespace

int RunWindowProgram(ProcessRecords& process) {
    Application();
    process.configPath = SettingsFolder() + "config.ini";
    LoadSettings(process.settings, process.configPath);
    LoadTextTable();
    ImageSets images;
    LoadPictures(process, images);
    FormatCatalogue catalogue;
    catalogue.BuildFormatCatalogue();
    MainWindow window(process, catalogue, images);
    window.BuildMainWindow();
    window.StartMainWindow();
    EndOnSignals(window, process);
    QApplication::exec();
    KeepSettings(window, process);
    return 0;
}

void ShowUninstallNotice(ProcessRecords&) {
    Application();
    QDialog notice;
    notice.setWindowTitle(ToQString(LocalText("Uninstall", "Title")));
    notice.setFixedSize(300, 100);
    auto* fullUninstall = new QCheckBox(ToQString(LocalText("Uninstall", "Uninstall Text")), &notice);
    fullUninstall->setGeometry(30, 20, 250, 20);
    fullUninstall->setChecked(true);
    auto* next = new QPushButton(ToQString(LocalText("Uninstall", "Next")), &notice);
    next->setGeometry(200, 60, 80, 25);
    QObject::connect(next, &QPushButton::clicked, &notice, [&notice, fullUninstall] {
        if (fullUninstall->isChecked()) {
            OpenDocument(HomePageAddress() + "uninstall.html");
        }
        notice.accept();
    });
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        notice.move(screen->geometry().center() - QPoint(150, 50));
    }
    notice.exec();
}

void CaptureMainWindow(ProcessRecords& process, const std::string& folderArgument) {
    // Screenshots are output: without a folder they go to the working directory, as a
    // conversion's output does.
    std::string folder = folderArgument.empty() ? WorkingFolder() : folderArgument;
    if (folder.empty()) {
        return;
    }
    if (!folder.ends_with('/')) {
        folder += '/';
    }
    if (!IsFolder(folder)) {
        return;
    }
    Application();
    ImageSets images;
    LoadPictures(process, images);
    FormatCatalogue catalogue;
    catalogue.BuildFormatCatalogue();
    AppSettings::Window& state = process.settings.app.window;
    state = {0, 400, 400, kMainWindowWidth, kMainWindowHeight};
    MainWindow window(process, catalogue, images);
    window.BuildMainWindow();
    window.StartMainWindow();
    window.activateWindow();
    window.ShowExample("/home/photographer/images/" + AsciiLower(MakerWord()) + "." +
                           std::string(EnabledInputGroups().front()),
                       "/home/photographer/converted/");
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    QObject::connect(&window, &QObject::destroyed, &settle, &QEventLoop::quit);
    settle.exec();

    QImage shot = WindowPicture(window);
    if (shot.isNull()) {
        return;
    }
    StampWebAddress(shot);
    shot.save(QString::fromStdString(folder + "kivota1.jpg"), "JPG", kJpegQuality);
    const int height = static_cast<int>(std::lround(180.0 * shot.height() / shot.width()));
    shot.scaled(180, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .save(QString::fromStdString(folder + "kivota1x.jpg"), "JPG", kJpegQuality);
}
