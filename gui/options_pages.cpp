/*
 * Builds each options page from the layout table and moves values between its controls and the
 * settings. The constructor builds the page's panel tree: a plain or scrolled widget per panel,
 * one bound row per layout row, and child panels placed one row pitch down. Every control is
 * registered by number in the shared OptionsContext, where rules and subclasses look it up. Fill
 * writes settings into the rows and then runs the page's rules; Store writes the rows back.
 * Subclasses fill some lists themselves, add enable and show rules by control number, and derive
 * extra values around the base Fill and Store.
 */
#include "gui/options_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "app/number_text.h"
#include "app/product.h"
#include "app/setting_codes.h"
#include "app/text.h"
#include "app/text_table.h"
#include "gui/controls.h"
#include "gui/icons.h"
#include "gui/messages.h"
#include "gui/option_values.h"
#include "gui/selection.h"

namespace {

// Scrolled areas are 420 pixels wide and scroll by 10 pixels.
constexpr int kScrolledWidth = 420;
constexpr int kScrollStep = 10;
constexpr int kBasePageHeight = 255;

// Scans the whole row table each call, so the cost grows with the table, not with the panel.
int RowCount(int panel) {
    const auto rows = OptionRows();
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [panel](const auto& row) { return row.panel == panel; }));
}

// Bottom of the last row of a panel, with the margin of its first row below it.
int RowsHeight(int panel, const RowMetrics& metrics) {
    // An empty panel adds nothing; with three rows the result is Top(2) plus the taller of a list
    // and a field, plus 10.
    const int rows = RowCount(panel);
    return rows == 0 ? 0 : metrics.Top(rows - 1) + std::max(metrics.listHeight, metrics.fieldHeight) + 10;
}

}  // namespace

int PageAreaHeight(const RowMetrics& metrics) {
    int height = kBasePageHeight;
    for (const OptionPanelLayout& panel : OptionPanels()) {
        // Scrolling panels are skipped because their rows scroll inside the page area and never
        // need to enlarge it; format sub-panels do count.
        if (panel.scrollHeight == 0) {
            // Panels inside a page start one row pitch down, below the page's first row.
            const int top = panel.parent == 0 ? 0 : metrics.pitch;
            height = std::max(height, top + RowsHeight(panel.number, metrics));
        }
    }
    return height;
}

OptionsPage::OptionsPage(OptionsContext& context, int index, QWidget& window, const QRect& place)
    : m_context(context) {
    // PagePanel is null for an index outside 0 to 8, so each subclass must pass a valid page
    // index.
    m_panel = BuildPanel(*PagePanel(index), window, place);
    m_panel->hide();
}

OptionsPage::~OptionsPage() = default;

QWidget* OptionsPage::BuildPanel(const OptionPanelLayout& line, QWidget& parent, const QRect& place) {
    QWidget* outer = nullptr;
    QWidget* inner = nullptr;
    if (line.scrollHeight > 0) {
        auto* scroll = new QScrollArea(&parent);
        inner = new QWidget;
        // The scrolled content is the larger of the layout's height and what the rows need, so the
        // last rows can always be scrolled into view.
        inner->resize(kScrolledWidth,
                      std::max(line.scrollHeight, RowsHeight(line.number, m_context.metrics)));
        scroll->setWidget(inner);
        scroll->verticalScrollBar()->setSingleStep(kScrollStep);
        outer = scroll;
    } else {
        outer = inner = new QWidget(&parent);
    }
    outer->setGeometry(place);
    // A scrolling panel registers the scroll area, not its content, so showing or hiding the
    // number affects the whole panel.
    SetControlNumber(outer, line.number);
    m_context.controls[line.number] = outer;

    // Counts only this panel's rows, in table order, giving BindRow each row's position within its
    // panel.
    int row = 0;
    for (const OptionRowLayout& rowLine : OptionRows()) {
        if (rowLine.panel == line.number) {
            // Recursive calls append to the same vector, so the page's Fill and Store also cover
            // the rows of every sub-panel, including hidden format panels.
            m_rows.push_back(BindRow(rowLine, line, *inner, row++, m_context));
        }
    }
    const int pitch = m_context.metrics.pitch;
    for (const OptionPanelLayout& child : OptionPanels()) {
        if (child.parent == line.number) {
            // With a 255-pixel place and a pitch of 25, a child gets QRect(0, 25, width, 230),
            // inside the scrolled content when there is one.
            BuildPanel(child, *inner, QRect(0, pitch, place.width(), place.height() - pitch));
        }
    }
    return outer;
}

void OptionsPage::Fill(Settings& settings) {
    for (const auto& row : m_rows) {
        row->Fill(settings);
    }
    // Rules run after every row is filled, so they read the new values rather than those of the
    // previous fill.
    ApplyRules();
}

void OptionsPage::Store(Settings& settings) const {
    // Rows on hidden sub-panels are stored too, so their settings keep whatever they show.
    for (const auto& row : m_rows) {
        row->Store(settings);
    }
}

void OptionsPage::ApplyRules() const {
    for (const auto& rule : m_rules) {
        rule();
    }
}

void OptionsPage::AddRule(int trigger, std::function<void()> rule) {
    QWidget* control = m_context.Control(trigger);
    // Only a list or a check box gets a signal; for any other trigger the rule runs only at Fill
    // and ApplyRules.
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        // connect receives a copy of the rule, and the original is moved into m_rules only
        // afterwards; moving first would connect an empty function.
        QObject::connect(list, &QComboBox::currentIndexChanged, list, rule);
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        QObject::connect(check, &QCheckBox::toggled, check, rule);
    }
    m_rules.push_back(std::move(rule));
}

void OptionsPage::EnableWhileChecked(int check, int first, int last) {
    AddRule(check, [this, check, first, last] {
        // The check box is looked up by number on every run, not captured at construction.
        m_context.EnableControls(first, last, m_context.ControlAs<QCheckBox>(check)->isChecked());
    });
}

void OptionsPage::ShowFormatPanel(int page, std::string_view extension) const {
    for (const OptionPanelLayout& panel : OptionPanels()) {
        if (panel.parent == page && panel.format) {
            // Exactly the sub-panel whose extension matches is visible; an empty extension hides
            // them all.
            m_context.Control(panel.number)->setVisible(extension == panel.format);
        }
    }
}

int OptionsPage::Selected(int number) const {
    return m_context.ControlAs<QComboBox>(number)->currentIndex();
}

GeneralPage::GeneralPage(OptionsContext& context, QWidget& window, const QRect& place)
    : OptionsPage(context, 0, window, place) {}

void GeneralPage::Fill(Settings& settings) {
    OptionsPage::Fill(settings);
    // Runs after the base Fill, so it replaces whatever the language row put into list 18.
    auto* language = m_context.ControlAs<QComboBox>(18);
    language->clear();
    // The program's one language; its name is not a text of the table.
    language->addItem(QStringLiteral("English"));
    language->setCurrentIndex(0);
}

void GeneralPage::Store(Settings& settings) const {
    OptionsPage::Store(settings);
    settings.app.general.language = "en";
}

InterfacePage::InterfacePage(OptionsContext& context, QWidget& window, const QRect& place, RunState& run)
    : OptionsPage(context, 1, window, place), m_run(run) {}

// The themes in name order, letter case aside, by their display names; a theme whose display
// name is empty is not offered. Each item keeps its theme's position in that order as its data.
void InterfacePage::Fill(Settings& settings) {
    OptionsPage::Fill(settings);
    auto* themes = m_context.ControlAs<QComboBox>(25);
    themes->clear();
    const ThemeList& installed = m_context.images.themes;
    const std::vector<std::string> keys = SortedThemeKeys(installed);
    // With no themes, a single None item with data -1 is offered.
    if (keys.empty()) {
        themes->addItem(ToQString(LocalText("Preferences", "None")), -1);
    }
    int selected = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string& name = installed.at(keys[i]);
        if (name.empty()) {
            continue;
        }
        // Data is the position among all sorted keys, so skipped themes leave gaps: keys a, b, c
        // with b unnamed give items a(0) and c(2).
        themes->addItem(ToQString(name), static_cast<int>(i));
        if (keys[i] == settings.app.interface.uiTheme) {
            selected = themes->count() - 1;
        }
    }
    // If the current theme is not offered, the first item is chosen; with no items at all nothing
    // is selected, and ChosenTheme keeps the stored theme.
    themes->setCurrentIndex(themes->count() > 0 ? selected : -1);
    FitDropDown(*themes);
}

std::string InterfacePage::ChosenTheme(const Settings& settings) const {
    auto* themes = m_context.ControlAs<QComboBox>(25);
    if (themes->currentIndex() < 0) {
        return settings.app.interface.uiTheme;
    }
    return ThemeKeyAt(m_context.images.themes, themes->currentData().toInt());
}

int InterfacePage::ChosenIconSize(const Settings& settings) const {
    // A size the list does not offer (48 or 64 pixels, set in the file) shows no selection and stays.
    const int position = Selected(27);
    // The list position itself is the stored size code.
    return position < 0 ? settings.app.interface.uiSize : position;
}

void InterfacePage::Store(Settings& settings) const {
    // Both values are computed before anything is stored, because NoteAppearanceChange must
    // compare them with the settings still in use.
    const int32_t size = ChosenIconSize(settings);
    const std::string theme = ChosenTheme(settings);
    NoteAppearanceChange(m_run, settings.app.interface, size, theme);
    OptionsPage::Store(settings);
    settings.app.interface.uiSize = size;
    settings.app.interface.uiTheme = theme;
}

void NoteAppearanceChange(RunState& run, const AppSettings::Interface& inUse, int32_t uiSize,
                          const std::string& uiTheme) {
    if (uiSize != inUse.uiSize) {
        run.appearanceChange = kAppearanceIconSize;
    }
    // Checked second so that a theme change outranks an icon-size change when both happen.
    if (uiTheme != inUse.uiTheme) {
        run.appearanceChange = kAppearanceTheme;
    }
}

InputPage::InputPage(OptionsContext& context, QWidget& window, const QRect& place)
    : OptionsPage(context, 2, window, place) {
    auto* formats = m_context.ControlAs<QComboBox>(30);
    AddRule(30, [this, formats] {
        const auto groups = EnabledInputGroups();
        const int entry = formats->currentData().toInt();
        // A data value outside the enabled groups passes an empty extension, hiding every
        // sub-panel of panel 28.
        ShowFormatPanel(28, entry >= 0 && static_cast<size_t>(entry) < groups.size() ? groups[entry] : "");
    });
    // Headerless loads read the header size and image size; 48-bit loads are tone-mapped.
    AddRule(42, [this] {
        const int code = Selected(42);
        const bool headerless = code == kRawLoadRgb8 || code == kRawLoadRgb16;
        const bool wide = code == kRawLoadRgb48Half || code == kRawLoadRgb48;
        // Controls 43 to 51 follow headerless loads and 52 to 53 follow the 48-bit loads.
        m_context.EnableControls(43, 51, headerless);
        m_context.EnableControls(52, 53, wide);
    });
}

void InputPage::Fill(Settings& settings) {
    auto* formats = m_context.ControlAs<QComboBox>(30);
    formats->clear();
    const auto groups = EnabledInputGroups();
    int selected = 0;
    // Each item's data is its index in EnabledInputGroups, which the rule and Store read back
    // against a fresh call.
    for (size_t i = 0; i < groups.size(); ++i) {
        formats->addItem(IconOf(m_context.images.menuIcons, "New"), ToQString(AsciiUpper(groups[i])),
                         static_cast<int>(i));
        if (groups[i] == settings.conversion.input.format) {
            selected = static_cast<int>(i);
        }
    }
    // A setting that matches no group leaves the first format selected.
    formats->setCurrentIndex(selected);
    FitDropDown(*formats);
    // The base Fill comes last so its rules already see the chosen format and show its sub-panel.
    OptionsPage::Fill(settings);
}

void InputPage::Store(Settings& settings) const {
    OptionsPage::Store(settings);
    const auto groups = EnabledInputGroups();
    const int entry = m_context.ControlAs<QComboBox>(30)->currentData().toInt();
    // An entry outside the groups leaves the stored input format as it was.
    if (entry >= 0 && static_cast<size_t>(entry) < groups.size()) {
        settings.conversion.input.format = groups[entry];
    }
}

OutputPage::OutputPage(OptionsContext& context, QWidget& window, const QRect& place)
    : OptionsPage(context, 3, window, place) {
    AddRule(59, [this] {
        const auto formats = EnabledOutputFormats();
        const int entry = SelectedFormat();
        // SelectedFormat has already checked the range, so indexing is guarded; -1 hides all
        // sub-panels.
        ShowFormatPanel(57, entry >= 0 ? formats[entry] : "");
    });
}

void OutputPage::Fill(Settings& settings) {
    auto* formats = m_context.ControlAs<QComboBox>(59);
    FillOutputFormatCombo(*formats, m_context.catalogue, IconOf(m_context.images.menuIcons, "New"),
                          settings.conversion.output.format, false);
    FitDropDown(*formats);
    // Filled after the format list, as on the input page, so the rule shows the right sub-panel.
    OptionsPage::Fill(settings);
}

void OutputPage::Store(Settings& settings) const {
    OptionsPage::Store(settings);
    if (const int entry = SelectedFormat(); entry >= 0) {
        settings.conversion.output.format = EnabledOutputFormats()[entry];
    }
}

int OutputPage::SelectedFormat() const {
    const QVariant data = m_context.ControlAs<QComboBox>(59)->currentData();
    // No selection or an item without data gives -1.
    const int entry = data.isValid() ? data.toInt() : -1;
    return entry >= 0 && static_cast<size_t>(entry) < EnabledOutputFormats().size() ? entry : -1;
}

TransformPage::TransformPage(OptionsContext& context, QWidget& window, const QRect& place)
    : OptionsPage(context, 4, window, place) {
    // Check 156 governs controls 157 to 164; check 166 governs 167 to 178.
    EnableWhileChecked(156, 157, 164);
    EnableWhileChecked(166, 167, 178);
}

AdjustmentPage::AdjustmentPage(OptionsContext& context, QWidget& window, const QRect& place)
    : OptionsPage(context, 5, window, place) {
    EnableWhileChecked(198, 199, 201);
}

void AdjustmentPage::Store(Settings& settings) const {
    OptionsPage::Store(settings);
    ConversionSettings::Adjustment& adjustment = settings.conversion.adjustment;
    // Recomputed after the base Store, overriding any stored value: brightness 0, contrast 0,
    // gamma 1.0 and no invert give false, while gamma 1.2 gives true.
    adjustment.doImageColorCorrection = adjustment.imageBrightness != 0 || adjustment.imageContrast != 0 ||
                                        adjustment.imageGamma != 1.0f || adjustment.imageInvert == 1;
}

FramePage::FramePage(OptionsContext& context, QWidget& window, const QRect& place)
    : OptionsPage(context, 6, window, place) {
    // Control 205 is shown only for a solid frame.
    AddRule(204, [this] { m_context.ShowControls(205, 205, Selected(204) == kFrameSolid); });
}

WatermarkPage::WatermarkPage(OptionsContext& context, QWidget& window, const QRect& place)
    : OptionsPage(context, 7, window, place) {
    AddRule(235, [this] {
        // Control 236 is shown only for text watermarks and control 289 only for picture
        // watermarks.
        m_context.ShowControls(236, 236, Selected(235) == kWatermarkText);
        m_context.ShowControls(289, 289, Selected(235) == kWatermarkPicture);
    });
    // The scale rows belong to a size that is not fixed; the lists offer only Fixed.
    AddRule(285, [this] { m_context.ShowControls(286, 288, Selected(285) == 1); });
    AddRule(312, [this] { m_context.ShowControls(313, 315, Selected(312) == 1); });
    // The page's panel is the connection context, so the buttons stop calling once it is
    // destroyed.
    QObject::connect(m_context.ControlAs<QAbstractButton>(241), &QAbstractButton::clicked, &Panel(),
                     [this] { ChooseWatermarkFont(); });
    QObject::connect(m_context.ControlAs<QAbstractButton>(292), &QAbstractButton::clicked, &Panel(),
                     [this] { ChooseWatermarkImage(); });
}

// The chooser starts at the font and size shown, without a style. A face it returns loses its
// commas (they separate [Watermark] Fonts) and joins that setting at once when it is new.
void WatermarkPage::ChooseWatermarkFont() {
    auto* fonts = m_context.ControlAs<QComboBox>(240);
    auto* size = m_context.ControlAs<QLineEdit>(243);
    QFont initial(fonts->currentText());
    // Only sizes from 1 to 999 are applied; anything else leaves the font's default size.
    if (const int64_t points = ReadInteger(size->text().toStdString()); points > 0 && points < 1000) {
        initial.setPointSize(static_cast<int>(points));
    }
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, initial, Panel().window());
    if (!chosen) {
        return;
    }
    std::string name = font.family().toStdString();
    std::erase(name, ',');
    // A font with no point size falls back to its fractional size, rounded.
    const int points =
        font.pointSize() > 0 ? font.pointSize() : static_cast<int>(std::lround(font.pointSizeF()));
    // Bold adds 1, italic 2, underline 4, strike-out 8; bold italic gives 3.
    const int style = (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) |
                      (font.strikeOut() ? 8 : 0);

    // Edits the live settings held by the context at once, not the copy passed to Fill or Store.
    std::string& offered = m_context.settings.conversion.watermark.fonts;
    const std::vector<std::string> entries = ListEntries(offered);
    if (std::find(entries.begin(), entries.end(), name) == entries.end()) {
        fonts->addItem(ToQString(name));
        offered += "," + name;
        FitDropDown(*fonts);
    }
    // An exact match finds the face, since it was just added when it was new.
    fonts->setCurrentIndex(fonts->findText(ToQString(name), Qt::MatchExactly));
    size->setText(QString::number(points));
    // Underline and strike-out are no style: with them no item matches and the style stays.
    SelectItemByData(*m_context.ControlAs<QComboBox>(252), style);
}

void WatermarkPage::ChooseWatermarkImage() {
    auto* field = m_context.ControlAs<QLineEdit>(291);
    const QString filter = QtFileFilter(m_context.catalogue.WatermarkImageFilter());
    // The first filter of the list is preselected in the dialog.
    QString first = filter.section(QStringLiteral(";;"), 0, 0);
    const QString file = QFileDialog::getOpenFileName(
        Panel().window(), ToQString(LocalText("Dialog", "Select Watermark Image")), field->text().trimmed(),
        filter, &first);
    // A cancelled dialog returns an empty name and leaves the field unchanged.
    if (!file.isEmpty()) {
        field->setText(file);
    }
}

AdvancedPage::AdvancedPage(OptionsContext& context, QWidget& window, const QRect& place)
    : OptionsPage(context, 8, window, place) {
    // Controls 321 and 322 are enabled only for a custom timestamp.
    AddRule(320, [this] { m_context.EnableControls(321, 322, Selected(320) == kTimestampCustom); });
}
