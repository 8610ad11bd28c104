#pragma once

#include <QRect>
#include <functional>
#include <memory>
#include <vector>

#include "app/run_state.h"
#include "gui/option_rows.h"

class QWidget;

// The pages of the options window. A page builds its panels and rows from the layout table,
// fills them from the settings and stores them back; what a page adds are its enable and show
// rules, the lists it fills itself and the values it derives. Pages never call the engine.
class OptionsPage {
  public:
    // Builds page `index` into `window` at `place`, hidden.
    OptionsPage(OptionsContext& context, int index, QWidget& window, const QRect& place);
    virtual ~OptionsPage();
    OptionsPage(const OptionsPage&) = delete;
    OptionsPage& operator=(const OptionsPage&) = delete;

    // Every control shows its setting, then every rule of the page is applied.
    virtual void Fill(Settings& settings);
    virtual void Store(Settings& settings) const;
    void ApplyRules() const;

    QWidget& Panel() const { return *m_panel; }

  protected:
    // `rule` runs at every fill and whenever control `trigger` (a list or a check box) changes.
    void AddRule(int trigger, std::function<void()> rule);
    // The rule of a check box: controls first to last enabled only while it is checked.
    void EnableWhileChecked(int check, int first, int last);
    // The sub-panel of the format `extension` shown, its page's other sub-panels hidden.
    void ShowFormatPanel(int page, std::string_view extension) const;
    // The selected position of list `number`; -1 without a selection.
    int Selected(int number) const;

    OptionsContext& m_context;

  private:
    QWidget* BuildPanel(const OptionPanelLayout& line, QWidget& parent, const QRect& place);

    QWidget* m_panel = nullptr;
    std::vector<std::unique_ptr<OptionRow>> m_rows;
    std::vector<std::function<void()>> m_rules;
};

// The height of the page area: 255 pixels, or what the tallest page that does not
// scroll needs with the rows' sizes.
int PageAreaHeight(const RowMetrics& metrics);

// General: the language list offers English alone, and OK always stores "en".
class GeneralPage : public OptionsPage {
  public:
    GeneralPage(OptionsContext& context, QWidget& window, const QRect& place);
    void Fill(Settings& settings) override;
    void Store(Settings& settings) const override;
};

// Interface: the installed themes and the icon size. Storing notes in the run what the main
// window must redo.
class InterfacePage : public OptionsPage {
  public:
    InterfacePage(OptionsContext& context, QWidget& window, const QRect& place, RunState& run);
    void Fill(Settings& settings) override;
    void Store(Settings& settings) const override;

  private:
    std::string ChosenTheme(const Settings& settings) const;
    int ChosenIconSize(const Settings& settings) const;

    RunState& m_run;
};

// Sets the run's AppearanceChange for a move from the theme and icon size in use to new ones: 2
// for another icon size, 1 for another theme (whether or not the size changes too); unchanged
// when both stay.
void NoteAppearanceChange(RunState& run, const AppSettings::Interface& inUse, int32_t uiSize,
                          const std::string& uiTheme);

// Input: the input formats; the sub-panel of the chosen one.
class InputPage : public OptionsPage {
  public:
    InputPage(OptionsContext& context, QWidget& window, const QRect& place);
    void Fill(Settings& settings) override;
    void Store(Settings& settings) const override;
};

// Output: the output formats and the sub-panel of the chosen one.
class OutputPage : public OptionsPage {
  public:
    OutputPage(OptionsContext& context, QWidget& window, const QRect& place);
    void Fill(Settings& settings) override;
    void Store(Settings& settings) const override;
    // The chosen format's position in EnabledOutputFormats; -1 without one.
    int SelectedFormat() const;
};

class TransformPage : public OptionsPage {
  public:
    TransformPage(OptionsContext& context, QWidget& window, const QRect& place);
};

// Adjustment: colour correction is on whenever brightness, contrast, gamma or invert asks for it.
class AdjustmentPage : public OptionsPage {
  public:
    AdjustmentPage(OptionsContext& context, QWidget& window, const QRect& place);
    void Store(Settings& settings) const override;
};

class FramePage : public OptionsPage {
  public:
    FramePage(OptionsContext& context, QWidget& window, const QRect& place);
};

// Watermark: the text and picture panels, the font and the picture choosers.
class WatermarkPage : public OptionsPage {
  public:
    WatermarkPage(OptionsContext& context, QWidget& window, const QRect& place);

  private:
    void ChooseWatermarkFont();
    void ChooseWatermarkImage();
};

class AdvancedPage : public OptionsPage {
  public:
    AdvancedPage(OptionsContext& context, QWidget& window, const QRect& place);
};
