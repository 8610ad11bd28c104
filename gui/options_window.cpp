/*
 * Builds the modal preferences window and routes its three buttons. The constructor lays out the
 * page list, a white header band with a bold title, the option pages (all sharing one place) and
 * the buttons, then fills every page from the process's settings. Choosing a row in the list shows
 * that page and retitles the header. OK stores each page into the settings and writes them to the
 * configuration path. Defaults resets the settings, notes the appearance change and writes the
 * file. All pages share one OptionsContext made from the settings, catalogue, images and the
 * measured row metrics.
 */
#include "gui/options_window.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/settings_file.h"
#include "app/text_table.h"
#include "gui/controls.h"
#include "gui/messages.h"
#include "gui/options_pages.h"

namespace {

// The window's geometry: a page list at the left, the header band and the page to its right,
// the buttons below; the page area's height grows with the rows' sizes.
constexpr int kWindowWidth = 600;
// The band starts at kPageX and is kPageWidth wide: 140 + 450 = 590, which leaves a 10-pixel
// margin inside the 600-pixel window.
constexpr QRect kHeaderPlace(140, 10, 450, 30);
// Inset 10 pixels across and 7 down from the header band's corner, so the title sits inside the
// band's raised frame.
constexpr QRect kTitlePlace(150, 17, 330, 20);
constexpr int kPageX = 140;
constexpr int kPageY = 50;
constexpr int kPageWidth = 450;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kTitlePoints = 10;

QString Text(const char* group, const char* key) {
    return ToQString(LocalText(group, key));
}

// Every button has the same width; the caller passes the height, so one measured height serves all
// three.
QPushButton* Button(QWidget& window, int number, const char* key, int x, int y, int height) {
    auto* button = new QPushButton(Text("Dialog", key), &window);
    SetControlNumber(button, number);
    // Return in a field must not reset or store the settings.
    button->setAutoDefault(false);
    button->setGeometry(x, y, kButtonWidth, height);
    return button;
}

}  // namespace

// The row metrics in the context are measured here, before any page exists, because PageAreaHeight
// and each page's layout depend on them.
OptionsWindow::OptionsWindow(QWidget* mainWindow, ProcessRecords& process, const FormatCatalogue& catalogue,
                             const ImageSets& images)
    : QDialog(mainWindow),
      m_process(process),
      m_context{process.settings, catalogue, images, RowMetrics::Measure(), {}} {
    SetWindowNumber(this, 1);
    // A title bar with the system menu and a close box; the window has one size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(Text("Preferences", "Title"));
    // Every vertical position below follows this height: the list's length, the button row and the
    // window's fixed size.
    const int pageHeight = PageAreaHeight(m_context.metrics);

    m_pageList = new QListWidget(this);
    SetControlNumber(m_pageList, 13);
    // Starts at y 10 and ends where the page area ends. With a page height of 300, the list runs
    // from 10 to 350 and the page from 50 to 350.
    m_pageList->setGeometry(10, 10, 120, pageHeight + kPageY - 10);

    auto* header = new QFrame(this);
    SetControlNumber(header, 14);
    header->setGeometry(kHeaderPlace);
    header->setFrameStyle(QFrame::Panel | QFrame::Raised);
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    // The label is a child of the window, not of the frame. It is created after the frame, so it
    // is drawn above it. It gets the same white palette, so it blends into the band.
    m_title = new QLabel(this);
    SetControlNumber(m_title, 15);
    m_title->setGeometry(kTitlePlace);
    m_title->setAutoFillBackground(true);
    m_title->setPalette(white);
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    titleFont.setPointSize(kTitlePoints);
    m_title->setFont(titleFont);

    // The pages must exist before FillOptionsWindow and before the list rows, whose order must
    // match the page order.
    BuildPages(pageHeight);
    for (int page = 0; page < kOptionPages; ++page) {
        m_pageList->addItem(Text("Preferences", PagePanel(page)->title));
    }
    // Connected after the rows are added. FillOptionsWindow later both sets the row and calls
    // ShowOptionsPage directly, so the page also shows when the row is already current and no
    // signal fires.
    connect(m_pageList, &QListWidget::currentRowChanged, this, [this](int row) { ShowOptionsPage(row); });

    // A throwaway button measures the localised Defaults text in the current font, so the buttons
    // are never shorter than their text needs nor shorter than 25 pixels.
    const int buttonHeight =
        std::max(kButtonHeight, QPushButton(Text("Dialog", "Defaults")).sizeHint().height());
    const int buttonY = kPageY + pageHeight + 10;
    QPushButton* defaults = Button(*this, 332, "Defaults", 10, buttonY, buttonHeight);
    QPushButton* ok = Button(*this, 333, "OK", 420, buttonY, buttonHeight);
    // OK at 420 and Cancel at 510 end at 590, matching the page area's right edge.
    QPushButton* cancel = Button(*this, 334, "Cancel", 510, buttonY, buttonHeight);
    connect(defaults, &QPushButton::clicked, this, [this] { ResetOptionsToDefaults(); });
    connect(ok, &QPushButton::clicked, this, [this] { ApplyOptions(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // With a page height of 300, buttonY is 360 and the window is 360 + 25 + 10 = 395 pixels high.
    setFixedSize(kWindowWidth, buttonY + buttonHeight + 10);

    FillOptionsWindow();
    m_pageList->setFocus();
}

OptionsWindow::~OptionsWindow() = default;

// The order of the pushes gives each page its index and list row, so the Output page is index 3.
// m_output is taken before the move; the vector's unique_ptr then owns the same object, so the
// pointer stays valid.
void OptionsWindow::BuildPages(int pageHeight) {
    const QRect place(kPageX, kPageY, kPageWidth, pageHeight);
    auto output = std::make_unique<OutputPage>(m_context, *this, place);
    m_output = output.get();
    m_pages.push_back(std::make_unique<GeneralPage>(m_context, *this, place));
    m_pages.push_back(std::make_unique<InterfacePage>(m_context, *this, place, m_process.run));
    m_pages.push_back(std::make_unique<InputPage>(m_context, *this, place));
    m_pages.push_back(std::move(output));
    m_pages.push_back(std::make_unique<TransformPage>(m_context, *this, place));
    m_pages.push_back(std::make_unique<AdjustmentPage>(m_context, *this, place));
    m_pages.push_back(std::make_unique<FramePage>(m_context, *this, place));
    m_pages.push_back(std::make_unique<WatermarkPage>(m_context, *this, place));
    m_pages.push_back(std::make_unique<AdvancedPage>(m_context, *this, place));
}

// The start page is used once and then set back to 0, so the next opening starts on the first page
// unless something sets it again.
void OptionsWindow::FillOptionsWindow() {
    for (const auto& page : m_pages) {
        page->Fill(m_process.settings);
    }
    int32_t& startPage = m_process.run.optionsStartPage;
    m_pageList->setCurrentRow(startPage);
    ShowOptionsPage(startPage);
    startPage = 0;
}

void OptionsWindow::ShowOptionsPage(int index) {
    // Also guards against -1, which the list reports when it has no current row.
    if (index < 0 || index >= kOptionPages) {
        return;
    }
    m_title->setText(Text("Preferences", PagePanel(index)->title));
    for (int page = 0; page < kOptionPages; ++page) {
        m_pages[page]->Panel().setVisible(page == index);
    }
}

// Every page stores, not just the visible one, before the file is written. accept() then ends the
// modal loop.
void OptionsWindow::ApplyOptions() {
    for (const auto& page : m_pages) {
        page->Store(m_process.settings);
    }
    SaveSettings(m_process.settings, m_process.configPath);
    accept();
}

void OptionsWindow::ResetOptionsToDefaults() {
    if (!ConfirmResetToDefaults(this)) {
        return;
    }
    // Copied by value before the reset, because the reset overwrites these same fields and a
    // reference would then see the defaults.
    const AppSettings::Interface inUse = m_process.settings.app.interface;
    ApplyDefaultSettings(m_process.settings, false);
    // The main window changes from the theme and icon size in use to the defaults.
    const AppSettings::Interface& defaults = m_process.settings.app.interface;
    NoteAppearanceChange(m_process.run, inUse, defaults.uiSize, defaults.uiTheme);
    SaveSettings(m_process.settings, m_process.configPath);
    accept();
}

// Valid for the window's whole life, because BuildPages sets it in the constructor.
int OptionsWindow::SelectedOutputFormat() const {
    return m_output->SelectedFormat();
}
