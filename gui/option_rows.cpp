/*
 * Builds the rows of the options window's panels from their layouts and moves values between the
 * settings and the rows' widgets. MakeRow picks one row class per RowForm. Each row puts a label
 * numbered one below its control and registers every widget by number in the shared
 * OptionsContext, whose number ranges let pages enable or hide them. Fill copies the SettingDef
 * named by the row's key into the widgets, and Store copies it back. RowMetrics::Measure sizes the
 * rows from the application font, and the two spin boxes read loosely typed text and clamp it.
 */
#include "gui/option_rows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/number_text.h"
#include "app/settings_schema.h"
#include "app/text_table.h"
#include "engine/colour.h"
#include "gui/controls.h"
#include "gui/messages.h"
#include "gui/option_values.h"

namespace {

QString PreferencesText(const char* key) {
    return ToQString(LocalText("Preferences", key));
}

// The base widths of a row's parts: a number field's unit list and a slider's spin box are 70
// pixels wide at the right end; a swatch button is 44 wide and its text follows 6 pixels after it;
// a "..." button is 22 pixels square, 5 pixels after its list or field.
constexpr int kPartWidth = 70;
constexpr int kSwatchWidth = 44;
constexpr int kSwatchHeight = 22;
constexpr int kSwatchGap = 6;
constexpr int kBrowseSide = 22;
constexpr int kBrowseGap = 5;

// The map entry for `number` is overwritten, so with two controls of one number only the later one
// is found by Control and the range calls.
template <class T>
T* Numbered(T* control, int number, OptionsContext& context) {
    SetControlNumber(control, number);
    context.controls[number] = control;
    return control;
}

// Where a part of a row ends up: full height for the font, never narrower than it needs.
int WidthAtLeast(int base, const QWidget& control) {
    return std::max(base, control.sizeHint().width());
}

class BoundRow : public OptionRow {
  protected:
    // The setting is looked up by key in the panel's group and is null when line.key is null, a
    // case that ListRow's Store and FillItems handle.
    BoundRow(const OptionRowLayout& line, const OptionPanelLayout& panel, QWidget& parent, int row,
             OptionsContext& context)
        : m_line(line),
          m_panel(panel),
          m_setting(line.key ? FindSetting(panel.group, line.key) : nullptr),
          m_context(context),
          m_top(context.metrics.Top(row)) {
        const RowMetrics& metrics = context.metrics;
        // The label is numbered one below the row's control and centred on the list height: a list
        // 26 high and a label 18 high put it 4 pixels below the row's top.
        auto* label = Numbered(new QLabel(PreferencesText(line.label), &parent), line.control - 1, context);
        label->setGeometry(10, m_top + (metrics.listHeight - metrics.labelHeight) / 2, metrics.labelWidth,
                           metrics.labelHeight);
    }

    // The first control from the label's right to `right`.
    QRect MainPlace(int right, int height) const {
        const int x = m_context.metrics.ControlX();
        return {x, m_top, right - x, height};
    }
    // The button's right edge lands on kRowRight itself: a 22-pixel side gives x = kRowRight - 21.
    int BrowseX() const { return kRowRight + 1 - BrowseSide(); }
    // Grows to the list height, so the button stays square beside a taller list.
    int BrowseSide() const { return std::max(kBrowseSide, m_context.metrics.listHeight); }
    QToolButton* BrowseButton(QWidget& parent) {
        // The browse button takes the number after the row's control.
        auto* button = Numbered(new QToolButton(&parent), m_line.control + 1, m_context);
        button->setText(QStringLiteral("..."));
        button->setGeometry(BrowseX(), m_top, BrowseSide(), BrowseSide());
        return button;
    }
    int Number(const Settings& settings) const { return GetNumber(settings, *m_setting); }

    const OptionRowLayout& m_line;
    const OptionPanelLayout& m_panel;
    const SettingDef* m_setting;
    OptionsContext& m_context;
    int m_top;
};

class ListRow : public BoundRow {
  public:
    ListRow(const OptionRowLayout& line, const OptionPanelLayout& panel, QWidget& parent, int row,
            OptionsContext& context)
        : BoundRow(line, panel, parent, row, context) {
        // A browse row ends its list kBrowseGap pixels before the button's left edge; other rows
        // run to kRowRight.
        m_list = Numbered(new QComboBox(&parent), line.control, context);
        m_list->setEditable(false);
        m_list->setIconSize(QSize(16, 16));
        const int right = line.browse ? BrowseX() - kBrowseGap : kRowRight;
        m_list->setGeometry(MainPlace(right, context.metrics.listHeight));
        if (line.browse) {
            BrowseButton(parent);
        }
    }

    void Fill(Settings& settings) override {
        switch (m_line.fill) {
            case ListFill::Items:
                FillItems(settings);
                break;
            case ListFill::BitDepths:
                FillBitDepthCombo(m_panel.format, Number(settings));
                break;
            case ListFill::Fonts:
                FillFontCombo(settings);
                break;
            // ByPage lists are left untouched here, without FitDropDown.
            case ListFill::ByPage:
                return;
        }
        FitDropDown(*m_list);
    }

    void Store(Settings& settings) const override {
        if (!m_setting) {
            return;
        }
        const int position = m_list->currentIndex();
        switch (m_line.fill) {
            // Items stores the selected position as the code, the same position that FillItems
            // selected from it.
            case ListFill::Items:
                // A code the list has no item for shows no selection and is kept as it is.
                if (position >= 0) {
                    SetNumber(settings, *m_setting, position);
                }
                break;
            case ListFill::BitDepths:
                // Auto at position 0 and no selection (-1) both store 0; otherwise the item text
                // is read as the depth, so the item 16 stores 16.
                SetNumber(settings, *m_setting,
                          position < 1 ? 0 : ReadInteger(m_list->currentText().toStdString()));
                break;
            case ListFill::Fonts:
                if (position >= 0) {
                    SetText(settings, *m_setting, m_list->currentText().toStdString());
                }
                break;
            case ListFill::ByPage:
                break;
        }
    }

  private:
    void FillItems(const Settings& settings) {
        m_list->clear();
        for (size_t i = 0; i < m_line.items.size(); ++i) {
            // An item's data is its itemData entry when one exists, else its position.
            const int data = i < m_line.itemData.size() ? m_line.itemData[i] : static_cast<int>(i);
            m_list->addItem(PreferencesText(m_line.items[i]), data);
        }
        if (!m_setting) {
            // A row without a setting starts on its first item.
            m_list->setCurrentIndex(0);
            return;
        }
        const int code = Number(settings);
        // Code 2 selects the third item. A code outside the list selects nothing, and Store then
        // keeps the code.
        m_list->setCurrentIndex(code >= 0 && code < m_list->count() ? code : -1);
    }

    // Auto, then the depths the catalogue allows for the format; a depth it does not allow leaves
    // the list without a selection.
    void FillBitDepthCombo(const char* extension, int depth) {
        m_list->clear();
        // Auto comes first, so depth 0 maps to position 0; empty list entries are skipped.
        m_list->addItem(PreferencesText("Auto"));
        for (const std::string& entry : ListEntries(m_context.catalogue.BitDepthList(extension))) {
            if (!entry.empty()) {
                m_list->addItem(ToQString(entry));
            }
        }
        // Exact match only: a stored 16 selects the item 16, and a depth the list lacks gives -1.
        m_list->setCurrentIndex(depth == 0 ? 0 : m_list->findText(QString::number(depth), Qt::MatchExactly));
    }

    // The names of [Watermark] Fonts, which starts as the current font when it is empty; the
    // current font is selected when the list holds it, else the first name.
    void FillFontCombo(Settings& settings) {
        const SettingDef& fonts = *FindSetting(m_panel.group, "Fonts");
        // Fill writes here: an empty font list is seeded with the current font before the list is
        // read.
        if (GetText(settings, fonts).empty()) {
            SetText(settings, fonts, GetText(settings, *m_setting));
        }
        m_list->clear();
        for (const std::string& name : ListEntries(GetText(settings, fonts))) {
            m_list->addItem(ToQString(name));
        }
        // Selecting the first name before the search leaves it selected when the current font is
        // not in the list.
        m_list->setCurrentIndex(0);
        const int current = m_list->findText(ToQString(GetText(settings, *m_setting)), Qt::MatchExactly);
        if (current >= 0) {
            m_list->setCurrentIndex(current);
        }
    }

    QComboBox* m_list = nullptr;
};

class CheckRow : public BoundRow {
  public:
    CheckRow(const OptionRowLayout& line, const OptionPanelLayout& panel, QWidget& parent, int row,
             OptionsContext& context)
        : BoundRow(line, panel, parent, row, context) {
        // Checked only for 1; any other stored number, such as 2, shows unchecked and is stored
        // back as 0.
        m_check = Numbered(new QCheckBox(&parent), line.control, context);
        m_check->setGeometry(MainPlace(kRowRight, context.metrics.fieldHeight));
    }
    void Fill(Settings& settings) override { m_check->setChecked(Number(settings) == 1); }
    void Store(Settings& settings) const override {
        SetNumber(settings, *m_setting, m_check->isChecked() ? 1 : 0);
    }

  private:
    QCheckBox* m_check = nullptr;
};

class NumberRow : public BoundRow {
  public:
    NumberRow(const OptionRowLayout& line, const OptionPanelLayout& panel, QWidget& parent, int row,
              OptionsContext& context)
        : BoundRow(line, panel, parent, row, context),
          m_unitSetting(line.second ? FindSetting(panel.group, line.second) : nullptr) {
        m_field = Numbered(new QLineEdit(&parent), line.control, context);
        // Digits only: offsets, sizes and widths typed here are never negative.
        m_field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_field));
        m_units = Numbered(new QComboBox(&parent), line.control + 1, context);
        for (const char* unit : line.items) {
            m_units->addItem(PreferencesText(unit));
        }
        const int unitWidth = WidthAtLeast(kPartWidth, *m_units);
        // The unit list sits at the right edge, at least kPartWidth wide, and the field ends 10
        // pixels before it.
        const int unitX = kRowRight - unitWidth;
        m_field->setGeometry(MainPlace(unitX - 10, context.metrics.fieldHeight));
        m_units->setGeometry(unitX, m_top, unitWidth, context.metrics.listHeight);
        FitDropDown(*m_units);
    }

    void Fill(Settings& settings) override {
        m_field->setText(QString::number(Number(settings)));
        const int unit = m_unitSetting ? GetNumber(settings, *m_unitSetting) : 0;
        // Without a unit setting the first unit is shown. A stored unit outside the list selects
        // nothing, and Store then leaves the unit setting as it is.
        m_units->setCurrentIndex(unit >= 0 && unit < m_units->count() ? unit : -1);
    }

    void Store(Settings& settings) const override {
        SetNumber(settings, *m_setting, ReadInteger(m_field->text().toStdString()));
        if (m_unitSetting && m_units->currentIndex() >= 0) {
            SetNumber(settings, *m_unitSetting, m_units->currentIndex());
        }
    }

  private:
    const SettingDef* m_unitSetting;
    QLineEdit* m_field = nullptr;
    QComboBox* m_units = nullptr;
};

// A track bar and a spin box over the setting's range, kept equal. A range below 0 puts the track
// bar at the value minus the minimum (brightness -100 sits at 0); a real setting is held in
// hundredths.
class SliderRow : public BoundRow {
  public:
    SliderRow(const OptionRowLayout& line, const OptionPanelLayout& panel, QWidget& parent, int row,
              OptionsContext& context)
        : BoundRow(line, panel, parent, row, context), m_real(m_setting->kind == SettingKind::Real) {
        const ValueRange& range = *m_setting->range;
        const double scale = m_real ? 100.0 : 1.0;
        const int minimum = static_cast<int>(std::lround(range.minimum * scale));
        const int maximum = static_cast<int>(std::lround(range.maximum * scale));
        m_offset = minimum < 0 ? -minimum : 0;

        m_track = Numbered(new QSlider(Qt::Horizontal, &parent), line.control, context);
        m_track->setRange(minimum + m_offset, maximum + m_offset);
        m_spin = Numbered(m_real ? new GammaSpinBox(&parent) : new NumberSpinBox(&parent), line.control + 1,
                          context);
        m_spin->setRange(minimum, maximum);
        const int spinWidth = WidthAtLeast(kPartWidth, *m_spin);
        const int spinX = kRowRight - spinWidth;
        m_track->setGeometry(MainPlace(spinX, context.metrics.fieldHeight));
        m_spin->setGeometry(spinX, m_top, spinWidth, context.metrics.fieldHeight);

        // Each control sets the other on change. QSlider and QSpinBox emit valueChanged only when
        // the value really changes, so the echo stops after one round.
        QObject::connect(m_track, &QSlider::valueChanged, m_spin,
                         [this](int value) { m_spin->setValue(value - m_offset); });
        QObject::connect(m_spin, &QSpinBox::valueChanged, m_track,
                         [this](int value) { m_track->setValue(value + m_offset); });
    }

    void Fill(Settings& settings) override {
        m_spin->setValue(m_real ? GammaHundredths(GetReal(settings, *m_setting)) : Number(settings));
        // Set again by hand because the spin box emits nothing when the stored value equals its
        // current one, which would leave the track where it was.
        m_track->setValue(m_spin->value() + m_offset);
    }

    void Store(Settings& settings) const override {
        if (m_real) {
            // A spin value of 250 is stored as 2.5.
            SetReal(settings, *m_setting, static_cast<float>(m_spin->value() / 100.0));
        } else {
            SetNumber(settings, *m_setting, m_spin->value());
        }
    }

  private:
    bool m_real;
    int m_offset = 0;
    QSlider* m_track = nullptr;
    QSpinBox* m_spin = nullptr;
};

class SwatchRow : public BoundRow {
  public:
    SwatchRow(const OptionRowLayout& line, const OptionPanelLayout& panel, QWidget& parent, int row,
              OptionsContext& context)
        : BoundRow(line, panel, parent, row, context) {
        const int x = context.metrics.ControlX();
        m_button = Numbered(new QToolButton(&parent), line.control, context);
        m_button->setGeometry(x, m_top, kSwatchWidth, kSwatchHeight);
        m_text = Numbered(new QLineEdit(&parent), line.control + 1, context);
        // Read-only: the colour changes only through the swatch button, and Store reads it back
        // from this text.
        m_text->setReadOnly(true);
        const int textX = x + kSwatchWidth + kSwatchGap;
        m_text->setGeometry(textX, m_top, kRowRight - textX, context.metrics.fieldHeight);
        QObject::connect(m_button, &QToolButton::clicked, m_button, [this] { ChooseSwatchColor(); });
    }

    void Fill(Settings& settings) override { Show(HexColorToRgb(GetText(settings, *m_setting))); }

    void Store(Settings& settings) const override {
        // The text goes through HexColorToRgb and back, so Store writes it in RgbToHexColor's
        // form.
        SetText(settings, *m_setting, RgbToHexColor(HexColorToRgb(m_text->text().toStdString())));
    }

  private:
    // An invalid colour text shows as black and 000000.
    void Show(uint32_t colour) {
        SetColorSwatch(*m_button, colour);
        m_text->setText(ToQString(RgbToHexColor(colour)));
    }

    void ChooseSwatchColor() {
        const uint32_t current = HexColorToRgb(m_text->text().toStdString());
        const QColor chosen = QColorDialog::getColor(ToQColor(current), m_button->window());
        // A cancelled dialog gives an invalid colour, and the same colour changes nothing; only a
        // new choice updates the swatch and the text.
        if (chosen.isValid() && FromQColor(chosen) != current) {
            Show(FromQColor(chosen));
        }
    }

    QToolButton* m_button = nullptr;
    QLineEdit* m_text = nullptr;
};

class ColourListRow : public BoundRow {
  public:
    ColourListRow(const OptionRowLayout& line, const OptionPanelLayout& panel, QWidget& parent, int row,
                  OptionsContext& context)
        : BoundRow(line, panel, parent, row, context), m_listSetting(*FindSetting(panel.group, line.second)) {
        m_list = Numbered(new QComboBox(&parent), line.control, context);
        m_list->setEditable(false);
        m_list->setIconSize(QSize(16, 16));
        m_list->setGeometry(MainPlace(BrowseX() - kBrowseGap, context.metrics.listHeight));
        QToolButton* button = BrowseButton(parent);
        QObject::connect(button, &QToolButton::clicked, button, [this] { ChooseListColor(); });
    }

    void Fill(Settings& settings) override {
        FillColorCombo(*m_list, GetText(settings, m_listSetting));
        // Items are matched by their data, the colour value, not by their text.
        SelectItemByData(*m_list, HexColorToRgb(GetText(settings, *m_setting)));
        FitDropDown(*m_list);
    }

    void Store(Settings& settings) const override {
        // With no item selected, the colour setting is kept.
        if (m_list->currentIndex() >= 0) {
            SetText(settings, *m_setting, RgbToHexColor(m_list->currentData().toUInt()));
        }
    }

  private:
    // A colour the list lacks is added to it and to its list setting at once, so that it stays
    // on offer even when the window is cancelled.
    void ChooseListColor() {
        const QColor chosen =
            QColorDialog::getColor(ToQColor(m_list->currentData().toUInt()), m_list->window());
        if (!chosen.isValid()) {
            return;
        }
        const uint32_t colour = FromQColor(chosen);
        // The colours are read from the context's live settings, not from the list, to decide
        // whether the choice is new.
        const std::string& colours = GetText(m_context.settings, m_listSetting);
        const std::vector<std::string> entries = ListEntries(colours);
        const bool listed = std::any_of(entries.begin(), entries.end(), [colour](const std::string& entry) {
            return HexColorToRgb(entry) == colour;
        });
        if (!listed) {
            const std::string hex = RgbToHexColor(colour);
            AddColorItem(*m_list, colour, ColorDisplayName(hex));
            // The new entry is appended after a comma to the list setting in m_context.settings.
            SetText(m_context.settings, m_listSetting, colours + "," + hex);
            FitDropDown(*m_list);
        }
        // A colour already listed is only selected, so choosing it twice adds nothing.
        SelectItemByData(*m_list, colour);
    }

    const SettingDef& m_listSetting;
    QComboBox* m_list = nullptr;
};

class TextRow : public BoundRow {
  public:
    TextRow(const OptionRowLayout& line, const OptionPanelLayout& panel, QWidget& parent, int row,
            OptionsContext& context)
        : BoundRow(line, panel, parent, row, context) {
        m_field = Numbered(new QLineEdit(&parent), line.control, context);
        const int right = line.browse ? BrowseX() - kBrowseGap : kRowRight;
        m_field->setGeometry(MainPlace(right, context.metrics.fieldHeight));
        if (line.browse) {
            BrowseButton(parent);
        }
    }
    void Fill(Settings& settings) override {
        m_field->setText(ToQString(GetText(settings, *m_setting)));
        // A text longer than the field shows its beginning.
        m_field->setCursorPosition(0);
    }
    void Store(Settings& settings) const override {
        // The field's text goes through CleanFieldText before it is stored.
        SetText(settings, *m_setting, CleanFieldText(m_field->text().toStdString()));
    }

  private:
    QLineEdit* m_field = nullptr;
};

// A DateNumber counts seconds from 1970 in local time, so the field shows it as a wall-clock time
// read in UTC: no time-zone shift is applied on the way in or out.
class DateRow : public BoundRow {
  public:
    DateRow(const OptionRowLayout& line, const OptionPanelLayout& panel, QWidget& parent, int row,
            OptionsContext& context)
        : BoundRow(line, panel, parent, row, context) {
        m_field = Numbered(new QDateTimeEdit(&parent), line.control, context);
        // UTC display keeps the stored seconds unshifted: 0 shows as 1970/01/01 00:00.
        m_field->setTimeSpec(Qt::UTC);
        m_field->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
        // The range is exactly what an int32_t of seconds holds, so every stored value can be
        // shown and Store's toSecsSinceEpoch stays within it.
        m_field->setDateTimeRange(Moment(std::numeric_limits<int32_t>::min()),
                                  Moment(std::numeric_limits<int32_t>::max()));
        m_field->setCalendarPopup(true);
        m_field->setGeometry(MainPlace(kRowRight, context.metrics.fieldHeight));
    }
    void Fill(Settings& settings) override { m_field->setDateTime(Moment(Number(settings))); }
    void Store(Settings& settings) const override {
        SetNumber(settings, *m_setting, m_field->dateTime().toSecsSinceEpoch());
    }

  private:
    static QDateTime Moment(int32_t date) { return QDateTime::fromSecsSinceEpoch(date, Qt::UTC); }

    QDateTimeEdit* m_field = nullptr;
};

std::unique_ptr<OptionRow> MakeRow(const OptionRowLayout& line, const OptionPanelLayout& panel,
                                   QWidget& parent, int row, OptionsContext& context) {
    // One row class per RowForm; the null return is reached only by a form value outside the
    // enum's cases.
    switch (line.form) {
        case RowForm::List:
            return std::make_unique<ListRow>(line, panel, parent, row, context);
        case RowForm::Check:
            return std::make_unique<CheckRow>(line, panel, parent, row, context);
        case RowForm::Number:
            return std::make_unique<NumberRow>(line, panel, parent, row, context);
        case RowForm::Slider:
            return std::make_unique<SliderRow>(line, panel, parent, row, context);
        case RowForm::Swatch:
            return std::make_unique<SwatchRow>(line, panel, parent, row, context);
        case RowForm::ColourList:
            return std::make_unique<ColourListRow>(line, panel, parent, row, context);
        case RowForm::Text:
            return std::make_unique<TextRow>(line, panel, parent, row, context);
        case RowForm::Date:
            return std::make_unique<DateRow>(line, panel, parent, row, context);
    }
    return nullptr;
}

}  // namespace

RowMetrics RowMetrics::Measure() {
    // Each measure starts from the struct's own value and only grows, so those values act as
    // floors.
    RowMetrics metrics;
    const QFontMetrics font(QApplication::font());
    // The label column is as wide as the widest label of every row layout plus 4 pixels, one width
    // for all rows.
    for (const OptionRowLayout& row : OptionRows()) {
        metrics.labelWidth =
            std::max(metrics.labelWidth, font.horizontalAdvance(PreferencesText(row.label)) + 4);
    }
    metrics.labelHeight = std::max(metrics.labelHeight, font.height() + 2);
    // Lists with pictures are the tallest.
    QComboBox list;
    list.setIconSize(QSize(16, 16));
    QPixmap picture(16, 16);
    picture.fill();
    list.addItem(QIcon(picture), QStringLiteral("RAW"));
    metrics.listHeight = std::max(metrics.listHeight, list.sizeHint().height());
    const QLineEdit field;
    const NumberSpinBox spin(nullptr);
    const QDateTimeEdit date;
    metrics.fieldHeight = std::max(
        {metrics.fieldHeight, field.sizeHint().height(), spin.sizeHint().height(), date.sizeHint().height()});
    // The pitch clears the taller of field and list by 7 pixels: fields 24 and lists 26 give 33.
    metrics.pitch = std::max(metrics.pitch, std::max(metrics.fieldHeight, metrics.listHeight) + 7);
    return metrics;
}

QWidget* OptionsContext::Control(int number) const {
    const auto it = controls.find(number);
    // Null for a number that no control registered.
    return it == controls.end() ? nullptr : it->second;
}

void OptionsContext::EnableControls(int first, int last, bool on) const {
    // The range is inclusive and walks only registered numbers: 10 to 13 with 11 unregistered
    // touches 10, 12 and 13.
    for (auto it = controls.lower_bound(first); it != controls.end() && it->first <= last; ++it) {
        it->second->setEnabled(on);
    }
}

void OptionsContext::ShowControls(int first, int last, bool on) const {
    for (auto it = controls.lower_bound(first); it != controls.end() && it->first <= last; ++it) {
        it->second->setVisible(on);
    }
}

std::unique_ptr<OptionRow> BindRow(const OptionRowLayout& line, const OptionPanelLayout& panel,
                                   QWidget& parent, int row, OptionsContext& context) {
    std::unique_ptr<OptionRow> bound = MakeRow(line, panel, parent, row, context);
    if (line.hidden) {
        // A hidden row hides its label and main control, numbers control - 1 and control.
        context.ShowControls(line.control - 1, line.control, false);
    }
    return bound;
}

NumberSpinBox::NumberSpinBox(QWidget* parent) : QSpinBox(parent) {
    // Whatever was typed shows as the value it was read as once the typing ends.
    connect(this, &QSpinBox::editingFinished, this, [this] { lineEdit()->setText(textFromValue(value())); });
}

QValidator::State NumberSpinBox::validate(QString&, int&) const {
    // Any text is accepted while typing; valueFromText makes sense of it afterwards.
    return QValidator::Acceptable;
}

int NumberSpinBox::valueFromText(const QString& text) const {
    // The read integer is clamped as 64-bit before narrowing, so text read as 250 in a box from 0
    // to 100 gives 100.
    return static_cast<int>(std::clamp<int64_t>(ReadInteger(text.toStdString()), minimum(), maximum()));
}

int GammaSpinBox::valueFromText(const QString& text) const {
    // The text is read as a real, turned into hundredths by GammaHundredths and clamped to the
    // box's range.
    return std::clamp(GammaHundredths(ReadReal(text.toStdString())), minimum(), maximum());
}

QString GammaSpinBox::textFromValue(int value) const {
    return HundredthsText(value);
}
