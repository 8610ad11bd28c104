#pragma once

#include <QSpinBox>
#include <map>
#include <memory>

#include "app/settings.h"
#include "engine/format_catalogue.h"
#include "gui/options_layout.h"
#include "themes/image_sets.h"

class QComboBox;
class QFont;
class QWidget;

// The bind helpers of the options window: one per row form, each building a row's label and
// controls from its line of the layout table and moving the value between the controls and the
// setting. Edits stay in the controls until the window stores them.

// Row sizes for the application's font: the base sizes (rows 30 pixels apart, labels 160
// wide, fields 20 and lists 21 high), grown where the font and style need more.
struct RowMetrics {
    int pitch = 30;
    int labelWidth = 160;
    int labelHeight = 20;
    int fieldHeight = 20;
    int listHeight = 21;

    // Measured with the application's font and style, for the labels of every row.
    static RowMetrics Measure();
    int ControlX() const { return 10 + labelWidth; }
    int Top(int row) const { return 10 + row * pitch; }
};

// Right edge of every row's controls: 40 pixels short of a page, 10 short of a scrolled area.
inline constexpr int kRowRight = 410;

// What the rows and pages of one window share: the live settings (the choosers extend the font
// and colour list settings at once), the catalogue, the pictures, the sizes and every control by
// its number.
struct OptionsContext {
    Settings& settings;
    const FormatCatalogue& catalogue;
    const ImageSets& images;
    RowMetrics metrics;
    std::map<int, QWidget*> controls;

    QWidget* Control(int number) const;
    template <class T>
    T* ControlAs(int number) const {
        return qobject_cast<T*>(Control(number));
    }
    // Enables or shows every control numbered first to last.
    void EnableControls(int first, int last, bool on) const;
    void ShowControls(int first, int last, bool on) const;
};

class OptionRow {
  public:
    virtual ~OptionRow() = default;
    // Shows the setting; lists filled by their page and rows without a setting only get their items.
    virtual void Fill(Settings& settings) = 0;
    virtual void Store(Settings& settings) const = 0;
};

// Builds the row into `parent` at row position `row` of `panel`.
std::unique_ptr<OptionRow> BindRow(const OptionRowLayout& line, const OptionPanelLayout& panel,
                                   QWidget& parent, int row, OptionsContext& context);

// A spin box that takes any text and reads its leading number as the program reads numbers (text
// without digits reads 0), brought into the range.
class NumberSpinBox : public QSpinBox {
  public:
    explicit NumberSpinBox(QWidget* parent);

  protected:
    QValidator::State validate(QString& text, int& position) const override;
    int valueFromText(const QString& text) const override;
};

// Gamma's spin box: holds hundredths (1 to 999) and shows them as a real with two decimals.
class GammaSpinBox : public NumberSpinBox {
  public:
    using NumberSpinBox::NumberSpinBox;

  protected:
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
};
