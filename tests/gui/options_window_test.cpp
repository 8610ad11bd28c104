/*
 * Drives the options dialog through its numbered controls the way a user would, and checks both
 * directions of its work. Settings fill every form when the window is built. OK, Defaults, Cancel
 * and Escape decide what goes back into the settings and into config.ini. The fixture sets up
 * default settings, built-in images, two themes and the format catalogue, then creates the window
 * on first access. So a test can change settings, themes or the start page before any control is
 * looked up. Parameterised suites cover appearance changes, colour correction, RAW load rules and
 * layout at two font sizes.
 */
#include "gui/options_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <limits>

#include "app/product.h"
#include "app/setting_codes.h"
#include "app/settings_file.h"
#include "app/settings_schema.h"
#include "app/text_table.h"
#include "gui/options_layout.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

class OptionsWindowTest : public testing::Test {
  public:
    // The application and text table come first, then settings, images and catalogue. config.ini
    // is placed in the test's temporary folder, so OK and Defaults write there.
    OptionsWindowTest() {
        TestApplication();
        LoadTextTable();
        ApplyDefaultSettings(settings(), false, std::nullopt, 0);
        LoadBuiltinImages(images);
        // Replaces the built-in theme list with two known entries, so theme tests have fixed keys
        // and display names.
        images.themes = {{"handdrawn", "Hand Drawn"}, {"plain", "Plain"}};
        catalogue.BuildFormatCatalogue();
        process.configPath = temp / "config.ini";
    }

    Settings& settings() { return process.settings; }

    // Built on first use from whatever the settings, catalogue and images hold then. Resetting
    // window makes the next call build a new one that reads them again.
    OptionsWindow& Window() {
        if (!window) {
            window = std::make_unique<OptionsWindow>(nullptr, process, catalogue, images);
        }
        return *window;
    }
    // Finds a control by its number as T. Callers treat a null result as no such control.
    template <class T = QWidget>
    T* Control(int number) {
        return FindControl<T>(&Window(), number);
    }
    QComboBox* List(int number) { return Control<QComboBox>(number); }
    // Reads what the user sees. A spin box gives its text, so gamma reads "1.50". A list gives its
    // current item, and any other control is read as a label.
    std::string Text(int number) {
        QWidget* control = Control(number);
        if (auto* field = qobject_cast<QLineEdit*>(control)) {
            return field->text().toStdString();
        }
        if (auto* spin = qobject_cast<QSpinBox*>(control)) {
            return spin->text().toStdString();
        }
        if (auto* list = qobject_cast<QComboBox*>(control)) {
            return list->currentText().toStdString();
        }
        return qobject_cast<QLabel*>(control)->text().toStdString();
    }
    // Collects the item texts in order, for comparing a whole drop-down at once.
    std::vector<std::string> Items(int number) {
        std::vector<std::string> items;
        for (int i = 0; i < List(number)->count(); ++i) {
            items.push_back(List(number)->itemText(i).toStdString());
        }
        return items;
    }
    // Checked, Spin and Track read the value of a check box, spin box or slider.
    bool Checked(int number) { return Control<QCheckBox>(number)->isChecked(); }
    int Spin(int number) { return Control<QSpinBox>(number)->value(); }
    int Track(int number) { return Control<QSlider>(number)->value(); }
    // Shown when its page is: neither it nor a panel between it and its page is hidden.
    bool Shown(int number) {
        // The walk checks for a page panel (a panel whose parent is 0) before checking hidden. So
        // reaching the page ends as shown whether or not that page is selected, while any hidden
        // widget below it makes the control not shown. Running out of parents also counts as
        // shown.
        for (QWidget* widget = Control(number); widget; widget = widget->parentWidget()) {
            const OptionPanelLayout* panel = FindPanel(widget->property(kControlNumber).toInt());
            if (panel && panel->parent == 0) {
                return true;
            }
            if (widget->isHidden()) {
                return false;
            }
        }
        return true;
    }
    // Focuses the control and selects its text first, so the typed keys replace the old value
    // instead of being added to it.
    void Type(int number, const char* text) {
        QWidget* control = Control(number);
        control->setFocus();
        if (auto* spin = qobject_cast<QSpinBox*>(control)) {
            spin->selectAll();
        } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
            field->selectAll();
        }
        QTest::keyClicks(control, QString::fromUtf8(text));
    }
    // Return commits typed spin-box text, after which the box shows the clamped value, as "100"
    // after typing "150".
    void FinishTyping(int number) { QTest::keyClick(Control(number), Qt::Key_Return); }
    void Pick(int list, int position) { List(list)->setCurrentIndex(position); }
    // Control 333 is OK. The dialog must end accepted for the stored values to be worth checking.
    void Ok() {
        Control<QPushButton>(333)->click();
        ASSERT_EQ(Window().result(), QDialog::Accepted);
    }

    TempFolder temp;
    ProcessRecords process;
    FormatCatalogue catalogue;
    ImageSets images;
    // Declared last, so it is destroyed before the records that were passed to its constructor.
    std::unique_ptr<OptionsWindow> window;
};

// Non-default values for the settings the window shows, each representable by its control.
void SetNonDefaults(Settings& s) {
    s.app.general.updateRange = kUpdateEvery6Months;
    s.app.general.saveWindowPosition = 0;
    s.app.interface.uiTheme = "plain";
    s.app.interface.uiSize = kUiSize16;
    s.conversion.input.rawLoadAs = kRawLoadRgb16;
    s.conversion.input.rawHeaderSize = 64;
    s.conversion.input.rawImageWidth = 1024;
    s.conversion.input.rawImageHeight = 768;
    s.conversion.input.rawToneMapping = kToneMappingGradientDomain;
    s.conversion.input.gifFrameLoading = kFrameLoadingLast;
    s.conversion.output.bmpBpp = 8;
    s.conversion.output.bmpCompression = kRleOn;
    s.conversion.output.bmpColorTable = kColorTableExact;
    s.conversion.output.jpgQuality = 80;
    s.conversion.output.pngInterlaced = 1;
    s.conversion.output.tiffCompression = kTiffLzw;
    s.conversion.transform.doImageRotation = 1;
    s.conversion.transform.imageRotationType = kRotationAdvanced;
    s.conversion.transform.imageRotation = 90;
    // Upper case, as the colour field shows codes.
    s.conversion.transform.imageRotationBackColor = "FF8000";
    s.conversion.transform.doImageResize = 1;
    s.conversion.transform.imageWidth = 50;
    s.conversion.transform.imageWidthUnit = kUnitPercent;
    s.conversion.transform.imageHeight = 480;
    s.conversion.transform.keepAspectRatio = 0;
    s.conversion.transform.imageResizeType = kResizeLargeImages;
    s.conversion.transform.imageResizeAlgorithm = kResizeLanczos;
    s.conversion.transform.doImageFlipHorizontal = 1;
    s.conversion.adjustment.imageBrightness = -20;
    s.conversion.adjustment.imageContrast = 35;
    // 1.5 is exact as a float and is 150 hundredths, so it survives the window unchanged.
    s.conversion.adjustment.imageGamma = 1.5f;
    s.conversion.adjustment.doImageColorCorrection = 1;
    s.conversion.adjustment.imageInvert = 1;
    s.conversion.adjustment.doImageThreshold = 1;
    s.conversion.adjustment.imageThreshold = 128;
    s.conversion.frame.doFrame = kFrameSolid;
    s.conversion.frame.solidLeft = 12;
    s.conversion.frame.solidBottom = 7;
    s.conversion.frame.solidTopColor = "123ABC";
    s.conversion.frame.solidOpacity = 128;
    s.conversion.watermark.doWatermark = kWatermarkText;
    s.conversion.watermark.text = "Kivota %year%";
    s.conversion.watermark.fonts = "Arial,DejaVu Sans,Verdana";
    // This font is also in the font list, so the list can select it.
    s.conversion.watermark.font = "DejaVu Sans";
    s.conversion.watermark.fontSize = 22;
    s.conversion.watermark.fontColor = "FF0000";
    s.conversion.watermark.fontStyle = kFontBoldItalic;
    s.conversion.watermark.fontEffect = kFontUnderline;
    s.conversion.watermark.textAntialiasing = 1;
    s.conversion.watermark.textAlignment = kAlignRight;
    s.conversion.watermark.backColor = "0000FF";
    s.conversion.watermark.backOpacity = 100;
    s.conversion.watermark.textPosition = kTopLeft;
    s.conversion.watermark.textXOffset = 3;
    s.conversion.watermark.textRotation = 360;
    s.conversion.watermark.image = "/tmp/logo.png";
    s.conversion.watermark.imageOpacity = 40;
    s.conversion.watermark.imageBoundary = kBoundaryFrame;
    s.conversion.advanced.filenameMask = "%filename%-%n%.%ext%";
    s.conversion.advanced.fileTimestamp = kTimestampCustom;
    s.conversion.advanced.customTimestamp = 1700000045;
    s.conversion.advanced.outFoldersHistory = kCleanOnExit;
    s.conversion.advanced.outFoldersNumber = 12;
    s.conversion.advanced.keepSubfolders = 0;
}

// Every setting of the schema as text, for comparing whole records.
std::map<std::string, std::string> Snapshot(const Settings& s) {
    // Keys are "group/key" from the schema, so two records compare setting by setting, and a
    // failure names the setting that differs.
    std::map<std::string, std::string> values;
    for (const SettingDef& row : SettingsSchema()) {
        const std::string name = std::string(row.group) + "/" + row.key;
        switch (row.kind) {
            case SettingKind::Text:
            case SettingKind::Colour:
            case SettingKind::ColourList:
                values[name] = GetText(s, row);
                break;
            // Reals go through std::to_string, which keeps six decimals, so smaller differences do
            // not show.
            case SettingKind::Real:
                values[name] = std::to_string(GetReal(s, row));
                break;
            // Every other kind is read as a whole number.
            default:
                values[name] = std::to_string(GetNumber(s, row));
        }
    }
    return values;
}

TEST_F(OptionsWindowTest, HasItsFrameAndButtons) {
    EXPECT_EQ(Window().property(kWindowNumber).toInt(), 1);
    EXPECT_EQ(Window().windowTitle().toStdString(), "Preferences...");
    EXPECT_EQ(Window().size(), QSize(600, 350));
    // Control 13 is the page list on the left, 14 the header strip, and 15 its bold title label,
    // which shows the current page's title.
    EXPECT_EQ(Control(13)->geometry(), QRect(10, 10, 120, 295));
    EXPECT_EQ(Control(14)->geometry(), QRect(140, 10, 450, 30));
    EXPECT_EQ(Control(15)->geometry(), QRect(150, 17, 330, 20));
    EXPECT_TRUE(Control(15)->font().bold());
    EXPECT_EQ(Control(15)->font().pointSize(), 10);
    // Defaults sits at the left, OK and Cancel at the right, all on one row at y 315.
    const std::pair<int, const char*> buttons[] = {{332, "Defaults"}, {333, "OK"}, {334, "Cancel"}};
    const int x[] = {10, 420, 510};
    for (int i = 0; i < 3; ++i) {
        auto* button = Control<QPushButton>(buttons[i].first);
        EXPECT_EQ(button->geometry(), QRect(x[i], 315, 80, 25));
        EXPECT_EQ(button->text().toStdString(), buttons[i].second);
    }
    auto* pages = Control<QListWidget>(13);
    ASSERT_EQ(pages->count(), 9);
    EXPECT_EQ(pages->item(0)->text().toStdString(), "General");
    EXPECT_EQ(pages->item(8)->text().toStdString(), "Advanced");
    EXPECT_EQ(Text(15), "General");
}

// Every row of every page, hidden panels included, has its label and each part of its form.
TEST_F(OptionsWindowTest, EveryRowHasItsNumberedControls) {
    // A row's label is numbered one below its control, and a second part of the form takes the
    // number above it.
    for (const OptionRowLayout& row : OptionRows()) {
        SCOPED_TRACE(row.control);
        auto* label = Control<QLabel>(row.control - 1);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text().toStdString(), LocalText("Preferences", row.label));
        switch (row.form) {
            case RowForm::List:
                EXPECT_TRUE(List(row.control));
                EXPECT_FALSE(List(row.control)->isEditable());
                break;
            case RowForm::Check:
                EXPECT_TRUE(Control<QCheckBox>(row.control));
                break;
            // A number row has a digits field and a unit list after it, as 168 and 169 for the
            // width.
            case RowForm::Number:
                EXPECT_TRUE(Control<QLineEdit>(row.control));
                EXPECT_TRUE(List(row.control + 1));
                break;
            // The slider holds the row's number and its spin box the next one.
            case RowForm::Slider:
                EXPECT_TRUE(Control<QSlider>(row.control));
                EXPECT_TRUE(Control<QSpinBox>(row.control + 1));
                break;
            // The swatch button opens the colour chooser, and the read-only field beside it shows
            // the hex code.
            case RowForm::Swatch:
                EXPECT_TRUE(Control<QToolButton>(row.control));
                EXPECT_TRUE(Control<QLineEdit>(row.control + 1)->isReadOnly());
                break;
            case RowForm::ColourList:
                EXPECT_TRUE(List(row.control));
                break;
            case RowForm::Text:
                EXPECT_TRUE(Control<QLineEdit>(row.control));
                break;
            case RowForm::Date:
                EXPECT_TRUE(Control<QDateTimeEdit>(row.control));
                break;
        }
        // Browse buttons and the buttons of colour lists both take the number after the control
        // and read "...".
        if (row.browse || row.form == RowForm::ColourList) {
            EXPECT_EQ(Control<QToolButton>(row.control + 1)->text().toStdString(), "...");
        }
    }
    for (const OptionPanelLayout& panel : OptionPanels()) {
        EXPECT_TRUE(Control(panel.number)) << panel.number;
        // Only panels given a scroll height are built as scroll areas.
        EXPECT_EQ(qobject_cast<QScrollArea*>(Control(panel.number)) != nullptr, panel.scrollHeight > 0);
    }
}

TEST_F(OptionsWindowTest, ListsHoldTheirItems) {
    EXPECT_EQ(Items(18), (std::vector<std::string>{"English"}));
    EXPECT_EQ(Items(20), (std::vector<std::string>{"Every day", "Every week", "Every month", "Every 3 months",
                                                   "Every 6 months", "Never"}));
    EXPECT_EQ(Items(27), (std::vector<std::string>{"Small", "Medium", "Large"}));
    EXPECT_EQ(Items(30), (std::vector<std::string>{"RAW"}));
    EXPECT_FALSE(List(30)->itemIcon(0).isNull());
    EXPECT_EQ(Items(42), (std::vector<std::string>{"Auto", "RGB 8-bit", "RGB 16-bit", "RGB 24-bit",
                                                   "RGB 48-bit (HS)", "RGB 48-bit"}));
    EXPECT_EQ(Items(45), (std::vector<std::string>{"bytes"}));
    EXPECT_EQ(Items(59), (std::vector<std::string>{"BMP"}));
    EXPECT_EQ(Items(62), (std::vector<std::string>{"Auto", "1", "4", "8", "16", "24", "32"}));
    EXPECT_EQ(Items(113), (std::vector<std::string>{"RLE"}));
    EXPECT_EQ(Items(169), (std::vector<std::string>{"pixels", "percent"}));
    EXPECT_EQ(Items(178), (std::vector<std::string>{"Box", "Bilinear", "B-Spline", "Bicubic",
                                                    "Catmull-Rom Spline", "Lanczos"}));
    // The font list starts from the default comma list of fonts, trimmed into items.
    EXPECT_EQ(Items(240), (std::vector<std::string>{"Arial", "Tahoma", "Verdana"}));
    EXPECT_EQ(Items(249), (std::vector<std::string>{"Black", "White", "Red", "Orange", "Yellow", "Green",
                                                    "Aqua", "Blue", "Violet"}));
    EXPECT_EQ(Items(285), (std::vector<std::string>{"Fixed"}));
    // Style items carry their codes 0 to 3 in item order.
    const int styleData[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(List(252)->itemData(i).toInt(), styleData[i]);
    }
    // Effect data is compared as bits: item 1 is non-zero and shares no bit with item 2.
    EXPECT_EQ(List(254)->itemData(1).toInt() & List(254)->itemData(2).toInt(), 0);
    EXPECT_NE(List(254)->itemData(1).toInt(), 0);
}

TEST_F(OptionsWindowTest, FillsEveryFormFromTheSettings) {
    // The settings change before the first lookup, so the window is built from these values.
    SetNonDefaults(settings());
    EXPECT_EQ(List(20)->currentIndex(), kUpdateEvery6Months);
    EXPECT_FALSE(Checked(22));
    EXPECT_EQ(Text(25), "Plain");
    EXPECT_EQ(List(27)->currentIndex(), kUiSize16);
    EXPECT_EQ(List(42)->currentIndex(), kRawLoadRgb16);
    EXPECT_EQ(Text(44), "64");
    EXPECT_EQ(Text(47), "1024");
    EXPECT_EQ(Text(50), "768");
    EXPECT_EQ(List(53)->currentIndex(), kToneMappingGradientDomain);
    EXPECT_EQ(List(36)->currentIndex(), kFrameLoadingLast);
    // The bit-depth list reads "8" because its item text is the depth itself.
    EXPECT_EQ(Text(62), "8");
    EXPECT_EQ(List(64)->currentIndex(), kRleOn);
    EXPECT_EQ(Spin(98), 80);
    // The quality slider and spin box show the same value, as their ranges share a minimum of 1.
    EXPECT_EQ(Track(97), 80);
    EXPECT_TRUE(Checked(126));
    EXPECT_TRUE(Checked(156));
    EXPECT_EQ(Spin(161), 90);
    EXPECT_EQ(Text(164), "FF8000");
    EXPECT_EQ(Control<QToolButton>(163)->icon().pixmap(34, 12).toImage().pixelColor(5, 5),
              QColor(255, 128, 0));
    EXPECT_EQ(Text(168), "50");
    EXPECT_EQ(Text(169), "percent");
    // The height keeps its own unit list, still at pixels, apart from the width's.
    EXPECT_EQ(Text(172), "pixels");
    EXPECT_FALSE(Checked(174));
    EXPECT_EQ(List(178)->currentIndex(), kResizeLanczos);
    // Brightness and contrast sliders start at 0, so they show the value plus 100: -20 gives 80
    // and 35 gives 135.
    EXPECT_EQ(Spin(186), -20);
    EXPECT_EQ(Track(185), 80);
    EXPECT_EQ(Spin(189), 35);
    EXPECT_EQ(Track(188), 135);
    // Gamma 1.5 is held as 150 hundredths in both controls and shown as "1.50".
    EXPECT_EQ(Spin(192), 150);
    EXPECT_EQ(Track(191), 150);
    EXPECT_EQ(Text(192), "1.50");
    EXPECT_TRUE(Checked(194));
    EXPECT_EQ(Spin(201), 128);
    EXPECT_EQ(List(204)->currentIndex(), kFrameSolid);
    EXPECT_EQ(Text(207), "12");
    EXPECT_EQ(Text(226), "123ABC");
    EXPECT_EQ(Spin(232), 128);
    EXPECT_EQ(Text(238), "Kivota %year%");
    EXPECT_EQ(Text(240), "DejaVu Sans");
    EXPECT_EQ(Text(243), "22");
    EXPECT_EQ(Text(249), "Red");
    EXPECT_EQ(List(252)->currentIndex(), kFontBoldItalic);
    EXPECT_EQ(List(254)->currentIndex(), kFontUnderline);
    EXPECT_EQ(List(258)->currentIndex(), kAlignRight);
    EXPECT_EQ(Text(266), "Blue");
    EXPECT_EQ(Spin(270), 100);
    EXPECT_EQ(List(274)->currentIndex(), kTopLeft);
    EXPECT_EQ(Spin(283), 360);
    EXPECT_EQ(Text(291), "/tmp/logo.png");
    EXPECT_EQ(Spin(297), 40);
    EXPECT_EQ(List(299)->currentIndex(), kBoundaryFrame);
    EXPECT_EQ(Text(318), "%filename%-%n%.%ext%");
    EXPECT_EQ(List(320)->currentIndex(), kTimestampCustom);
    // Seconds since 1970 in local time show as that wall-clock time, without a zone shift.
    EXPECT_EQ(Control<QDateTimeEdit>(322)->text().toStdString(), "2023/11/14 22:14");
    EXPECT_EQ(List(324)->currentIndex(), kCleanOnExit);
    EXPECT_EQ(Spin(327), 12);
    EXPECT_FALSE(Checked(329));
}

TEST_F(OptionsWindowTest, OkWithoutChangesKeepsEverySettingAndSavesThem) {
    SetNonDefaults(settings());
    const auto before = Snapshot(settings());
    // The language list holds English only, so OK stores "en" over any other code.
    settings().app.general.language = "de";
    Ok();
    EXPECT_EQ(settings().app.general.language, "en");
    EXPECT_EQ(Snapshot(settings()), before);
    // Neither size nor theme changed, so the main window has nothing to redo.
    EXPECT_EQ(process.run.appearanceChange, kAppearanceUnchanged);

    // A restart reads back what OK wrote; config.ini keeps the options of the enabled formats only.
    Settings restarted;
    LoadSettings(restarted, process.configPath);
    auto reread = Snapshot(restarted);
    auto expected = before;
    // RAW is named apart because its options are written although it is no output format.
    for (const SettingDef& row : SettingsSchema()) {
        if (row.format && !IsOutputFormat(row.format) && std::string_view(row.format) != "raw") {
            const std::string name = std::string(row.group) + "/" + row.key;
            reread.erase(name);
            expected.erase(name);
        }
    }
    EXPECT_EQ(reread, expected);
}

TEST_F(OptionsWindowTest, OkStoresWhatTheControlsShow) {
    Pick(20, kUpdateNever);
    Pick(42, kRawLoadRgb48);
    Pick(53, kToneMappingLinear);
    // Position 6 of the depth list is "32".
    Pick(62, 6);
    Pick(204, kFrameSolid);
    Type(207, "20");
    // The minus sign and letter are dropped, leaving 5 for the right side.
    Type(210, "-5x");  // digits only
    Pick(169, kUnitPercent);
    // setText bypasses typing; OK trims the text and removes the tab and the line break.
    Control<QLineEdit>(238)->setText(QStringLiteral("  Copy\tright\n"));
    // Position 3 of the default colour list is Orange, stored as FF8000.
    Pick(249, 3);
    Type(318, " %filename%_small.%ext% ");
    // Checking rotation is what stores doImageRotation as 1. The slider then sets the angle that
    // the spin box and OK read.
    Control<QCheckBox>(156)->setChecked(true);
    Control<QSlider>(160)->setValue(45);
    Control<QDateTimeEdit>(322)->setDateTime(QDateTime(QDate(2024, 2, 29), QTime(13, 30), Qt::UTC));
    Ok();
    const ConversionSettings& c = settings().conversion;
    EXPECT_EQ(settings().app.general.updateRange, kUpdateNever);
    EXPECT_EQ(c.input.rawLoadAs, kRawLoadRgb48);
    EXPECT_EQ(c.input.rawToneMapping, kToneMappingLinear);
    EXPECT_EQ(c.output.bmpBpp, 32);
    EXPECT_EQ(c.frame.doFrame, kFrameSolid);
    EXPECT_EQ(c.frame.solidLeft, 20);
    EXPECT_EQ(c.frame.solidRight, 5);
    EXPECT_EQ(c.transform.imageWidthUnit, kUnitPercent);
    EXPECT_EQ(c.watermark.text, "Copyright");
    EXPECT_EQ(c.watermark.fontColor, "FF8000");
    EXPECT_EQ(c.advanced.filenameMask, "%filename%_small.%ext%");
    EXPECT_EQ(c.transform.doImageRotation, 1);
    EXPECT_EQ(c.transform.imageRotation, 45);
    // The stored seconds match the time set on the editor as UTC.
    EXPECT_EQ(c.advanced.customTimestamp, 1709213400);
}

TEST_F(OptionsWindowTest, BitDepthsTheFormatDoesNotAllowShowNoSelectionAndStoreAuto) {
    // 12 is no item of the depth list, so nothing is selected, and OK turns the empty selection
    // into 0, Auto.
    settings().conversion.output.bmpBpp = 12;
    EXPECT_EQ(List(62)->currentIndex(), -1);
    Ok();
    EXPECT_EQ(settings().conversion.output.bmpBpp, 0);
}

// A code its list has no item for (set in config.ini or by a switch) shows no selection and stays
// as it is on OK: the window does not turn it into another value.
TEST_F(OptionsWindowTest, CodesWithoutAnItemAreKept) {
    settings().conversion.output.tiffColorModel = kColorModelLab;
    settings().app.interface.uiSize = kUiSize64;
    EXPECT_EQ(List(144)->currentIndex(), -1);
    EXPECT_EQ(List(27)->currentIndex(), -1);
    Ok();
    EXPECT_EQ(settings().conversion.output.tiffColorModel, kColorModelLab);
    EXPECT_EQ(settings().app.interface.uiSize, kUiSize64);
    // The size code stays as it was, so no appearance change is reported.
    EXPECT_EQ(process.run.appearanceChange, kAppearanceUnchanged);
}

TEST_F(OptionsWindowTest, ValuesTheFormsCannotShowFallBack) {
    // Five digits are no colour code, so the field shows black, and OK saves black.
    settings().conversion.frame.solidLeftColor = "12345";
    // NaN gamma shows as 1.00 and is saved as 1.0.
    settings().conversion.adjustment.imageGamma = std::numeric_limits<float>::quiet_NaN();
    // A colour missing from the colour list and a font missing from the font list both select the
    // first item.
    settings().conversion.watermark.fontColor = "ABCDEF";
    settings().conversion.watermark.font = "Comic";
    // Only typed minus signs are refused: a negative value from the settings is shown and saved as
    // it is.
    settings().conversion.frame.solidTop = -8;
    EXPECT_EQ(Text(220), "000000");
    EXPECT_EQ(Text(192), "1.00");
    EXPECT_EQ(List(249)->currentIndex(), 0);
    EXPECT_EQ(List(240)->currentIndex(), 0);
    EXPECT_EQ(Text(213), "-8");
    Ok();
    EXPECT_EQ(settings().conversion.frame.solidLeftColor, "000000");
    EXPECT_EQ(settings().conversion.adjustment.imageGamma, 1.0f);
    EXPECT_EQ(settings().conversion.frame.solidTop, -8);
}

TEST_F(OptionsWindowTest, AnEmptyFontListStartsWithTheCurrentFont) {
    settings().conversion.watermark.fonts.clear();
    settings().conversion.watermark.font = "DejaVu Serif";
    EXPECT_EQ(Items(240), (std::vector<std::string>{"DejaVu Serif"}));
    // Building the window writes the current font into the empty list setting, even without OK.
    EXPECT_EQ(settings().conversion.watermark.fonts, "DejaVu Serif");
}

TEST_F(OptionsWindowTest, ThemesAreOfferedByDisplayNameInKeyOrder) {
    // Sorted by key without case the order is Alpha, beta, gamma, zed. beta has no display name
    // and is dropped, leaving three items.
    images.themes = {{"zed", "Zed"}, {"Alpha", "Alpha"}, {"beta", ""}, {"gamma", "Gamma"}};
    settings().app.interface.uiTheme = "gamma";
    EXPECT_EQ(Items(25), (std::vector<std::string>{"Alpha", "Gamma", "Zed"}));
    EXPECT_EQ(Text(25), "Gamma");
    // The theme without a display name is not offered, and the list still stores the theme it shows.
    Pick(25, 2);
    Ok();
    // Position 2 is Zed, and its key is what OK stores.
    EXPECT_EQ(settings().app.interface.uiTheme, "zed");
}

TEST_F(OptionsWindowTest, WithoutThemesTheListShowsNone) {
    images.themes.clear();
    // With no themes the list holds a single "None" item.
    EXPECT_EQ(Items(25), (std::vector<std::string>{"None"}));
}

// One appearance case: the size and the theme display name to pick, and the change code expected
// after OK.
struct AppearanceCase {
    int size;
    const char* theme;
    int32_t change;
};

class AppearanceChangeTest : public OptionsWindowTest, public testing::WithParamInterface<AppearanceCase> {};

TEST_P(AppearanceChangeTest, TellsTheMainWindowWhatToRedo) {
    // Every case starts from size 32 and the hand-drawn theme, so a case changes only what it
    // picks.
    settings().app.interface.uiSize = kUiSize32;
    settings().app.interface.uiTheme = "handdrawn";
    Pick(27, GetParam().size);
    // Themes are picked by display name, found among the list items.
    Pick(25, List(25)->findText(GetParam().theme));
    Ok();
    EXPECT_EQ(process.run.appearanceChange, GetParam().change);
    EXPECT_EQ(settings().app.interface.uiSize, GetParam().size);
}

// A size change alone asks for new icon sizes. Any theme change reports a theme change, even when
// the size changed as well.
INSTANTIATE_TEST_SUITE_P(Lists, AppearanceChangeTest,
                         testing::Values(AppearanceCase{kUiSize32, "Hand Drawn", kAppearanceUnchanged},
                                         AppearanceCase{kUiSize16, "Hand Drawn", kAppearanceIconSize},
                                         AppearanceCase{kUiSize32, "Plain", kAppearanceTheme},
                                         AppearanceCase{kUiSize24, "Plain", kAppearanceTheme}));

// One colour-correction case: its test name, an edit made through the controls, and the flag
// expected after OK.
struct CorrectionCase {
    const char* name;
    std::function<void(OptionsWindowTest&)> edit;
    int8_t correction;
};

class ColourCorrectionTest : public OptionsWindowTest, public testing::WithParamInterface<CorrectionCase> {};

TEST_P(ColourCorrectionTest, FollowsBrightnessContrastGammaAndInvert) {
    // The flag starts on, so the None case shows OK computing it from the controls instead of
    // keeping it.
    settings().conversion.adjustment.doImageColorCorrection = 1;
    GetParam().edit(*this);
    Ok();
    EXPECT_EQ(settings().conversion.adjustment.doImageColorCorrection, GetParam().correction);
}

// Each edit moves one adjustment just off its neutral value: gamma 1.01, brightness -3, contrast
// 4, or invert on. The last argument names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Edits, ColourCorrectionTest,
    testing::Values(
        CorrectionCase{"None", [](OptionsWindowTest&) {}, 0},
        CorrectionCase{"Gamma", [](OptionsWindowTest& test) { test.Control<QSlider>(191)->setValue(101); },
                       1},
        CorrectionCase{"Brightness",
                       [](OptionsWindowTest& test) { test.Control<QSpinBox>(186)->setValue(-3); }, 1},
        CorrectionCase{"Contrast", [](OptionsWindowTest& test) { test.Control<QSpinBox>(189)->setValue(4); },
                       1},
        CorrectionCase{"Invert",
                       [](OptionsWindowTest& test) { test.Control<QCheckBox>(194)->setChecked(true); }, 1}),
    [](const auto& edit) { return std::string(edit.param.name); });

TEST_F(OptionsWindowTest, SpinBoxesReadTypedTextAndClampIt) {
    // 150 is above the quality maximum of 100 and is clamped while typing, with the slider
    // following at once.
    Type(98, "150");
    EXPECT_EQ(Spin(98), 100);
    EXPECT_EQ(Track(97), 100);
    FinishTyping(98);
    EXPECT_EQ(Text(98), "100");

    // Contrast -5 puts the slider at 95 because the slider is offset by 100.
    Type(189, "-5");
    EXPECT_EQ(Spin(189), -5);
    EXPECT_EQ(Track(188), 95);

    Type(232, "abc");
    FinishTyping(232);
    EXPECT_EQ(Spin(232), 1);  // no digits read as 0, which the opacity range lifts to 1

    // Reading stops at the first non-digit, so "12abc" gives 12.
    Type(327, "12abc");
    EXPECT_EQ(Spin(327), 12);

    // Moving the brightness slider to 0 sets the spin box to -100, the same offset the other way.
    Control<QSlider>(185)->setValue(0);
    EXPECT_EQ(Spin(186), -100);
}

TEST_F(OptionsWindowTest, GammaIsTypedAsARealWithTwoDecimals) {
    // Typed gamma is read as a real and held in hundredths, so 2.5 becomes 250 on both controls.
    Type(192, "2.5");
    FinishTyping(192);
    EXPECT_EQ(Spin(192), 250);
    EXPECT_EQ(Track(191), 250);
    EXPECT_EQ(Text(192), "2.50");

    // 0 is raised to the minimum of 1 hundredth.
    Type(192, "0");
    FinishTyping(192);
    EXPECT_EQ(Text(192), "0.01");
    EXPECT_EQ(Track(191), 1);

    // Steps are hundredths: 150 steps up from 1 reach 151, shown as 1.51.
    Control<QSpinBox>(192)->stepBy(150);
    EXPECT_EQ(Text(192), "1.51");
    // The slider's top of 999 shows as 9.99.
    Control<QSlider>(191)->setValue(999);
    EXPECT_EQ(Text(192), "9.99");

    Type(192, "2.5");
    FinishTyping(192);
    Ok();
    EXPECT_EQ(settings().conversion.adjustment.imageGamma, 2.5f);
}

TEST_F(OptionsWindowTest, SlidersCoverTheSchemaRanges) {
    const std::tuple<int, int, int> ranges[] = {{98, 1, 100},  {161, 0, 360}, {186, -100, 100}, {192, 1, 999},
                                                {201, 0, 255}, {232, 1, 255}, {264, 1, 255},    {270, 1, 255},
                                                {283, 0, 360}, {288, 1, 200}, {297, 1, 255},    {310, 0, 360},
                                                {315, 1, 200}, {327, 1, 50}};
    for (const auto& [spin, minimum, maximum] : ranges) {
        EXPECT_EQ(Control<QSpinBox>(spin)->minimum(), minimum) << spin;
        EXPECT_EQ(Control<QSpinBox>(spin)->maximum(), maximum) << spin;
        // Each spin box pairs with the slider numbered one below it. A negative minimum shifts the
        // slider up by that amount, so brightness -100..100 runs 0..200 on the slider.
        const int offset = minimum < 0 ? -minimum : 0;
        EXPECT_EQ(Control<QSlider>(spin - 1)->minimum(), minimum + offset) << spin;
        EXPECT_EQ(Control<QSlider>(spin - 1)->maximum(), maximum + offset) << spin;
    }
}

TEST_F(OptionsWindowTest, NumberFieldsTakeDigitsOnly) {
    // Minus signs and letters are dropped as they are typed, leaving 123.
    Type(207, "-12a3");
    EXPECT_EQ(Text(207), "123");
}

// One RAW load code, and whether the size rows and the tone-mapping row should be enabled for it.
struct RawRuleCase {
    int code;
    bool sizeRows;
    bool toneRow;
};

class RawLoadRuleTest : public OptionsWindowTest, public testing::WithParamInterface<RawRuleCase> {};

TEST_P(RawLoadRuleTest, EnablesTheRowsTheLoadReads) {
    settings().conversion.input.rawLoadAs = GetParam().code;
    // Controls 43 to 51 are the header size, width and height rows, each a label, a field and a
    // unit list.
    for (int control = 43; control <= 51; ++control) {
        EXPECT_EQ(Control(control)->isEnabled(), GetParam().sizeRows) << control;
    }
    // 52 and 53 are the tone-mapping label and list.
    EXPECT_EQ(Control(52)->isEnabled(), GetParam().toneRow);
    EXPECT_EQ(Control(53)->isEnabled(), GetParam().toneRow);
    // The rule follows the list.
    Pick(42, kRawLoadRgb8);
    EXPECT_TRUE(Control(47)->isEnabled());
    EXPECT_FALSE(Control(53)->isEnabled());
}

// Only RGB 8-bit and 16-bit read the size rows; only the two 48-bit loads read tone mapping.
INSTANTIATE_TEST_SUITE_P(
    Codes, RawLoadRuleTest,
    testing::Values(RawRuleCase{kRawLoadPreview, false, false}, RawRuleCase{kRawLoadRgb8, true, false},
                    RawRuleCase{kRawLoadRgb16, true, false}, RawRuleCase{kRawLoadRgb24, false, false},
                    RawRuleCase{kRawLoadRgb48Half, false, true}, RawRuleCase{kRawLoadRgb48, false, true}));

TEST_F(OptionsWindowTest, CheckBoxesEnableTheirRowsAndKeepTheirValues) {
    settings().conversion.transform.imageRotation = 30;
    // Each rule is a check box and the first and last control it enables.
    const std::tuple<int, int, int> rules[] = {{156, 157, 164}, {166, 167, 178}, {198, 199, 201}};
    for (const auto& [check, first, last] : rules) {
        for (const bool on : {false, true}) {
            Control<QCheckBox>(check)->setChecked(on);
            for (int control = first; control <= last; ++control) {
                EXPECT_EQ(Control(control)->isEnabled(), on) << control;
            }
        }
    }
    // Unchecking disables the rows without clearing them: the angle stays 30.
    Control<QCheckBox>(156)->setChecked(false);
    EXPECT_EQ(Spin(161), 30);
}

TEST_F(OptionsWindowTest, ListsShowAndEnableTheirPanels) {
    // The default frame is none, so the solid panel starts hidden.
    EXPECT_FALSE(Shown(205));
    Pick(204, kFrameSolid);
    EXPECT_TRUE(Shown(205));

    // The text and picture watermark panels each show only for their own choice, and neither at
    // first.
    EXPECT_FALSE(Shown(236));
    EXPECT_FALSE(Shown(289));
    Pick(235, kWatermarkText);
    EXPECT_TRUE(Shown(236));
    EXPECT_FALSE(Shown(289));
    Pick(235, kWatermarkPicture);
    EXPECT_FALSE(Shown(236));
    EXPECT_TRUE(Shown(289));

    // The size lists hold only Fixed, so the scale rows stay hidden.
    for (int control : {286, 287, 288, 313, 314, 315}) {
        EXPECT_FALSE(Shown(control)) << control;
    }

    // The timestamp date editor is enabled only for the custom timestamp.
    EXPECT_FALSE(Control(322)->isEnabled());
    Pick(320, kTimestampCustom);
    EXPECT_TRUE(Control(321)->isEnabled());
    EXPECT_TRUE(Control(322)->isEnabled());

    // Only the enabled formats' sub-panels appear; the Keep Subfolders row never does.
    EXPECT_TRUE(Shown(40));
    EXPECT_TRUE(Shown(60));
    for (int panel : {31, 34, 37, 54, 67, 93, 138, 151}) {
        EXPECT_FALSE(Shown(panel)) << panel;
    }
    EXPECT_FALSE(Shown(328));
    EXPECT_FALSE(Shown(329));
}

TEST_F(OptionsWindowTest, ThePageListShowsOnePageAtATime) {
    // Selecting each row must retitle the header and leave only that page's panel visible.
    for (int page = 0; page < kOptionPages; ++page) {
        Control<QListWidget>(13)->setCurrentRow(page);
        EXPECT_EQ(Text(15), LocalText("Preferences", PagePanel(page)->title));
        for (int other = 0; other < kOptionPages; ++other) {
            EXPECT_EQ(!Control(PagePanel(other)->number)->isHidden(), other == page) << page << " " << other;
        }
    }
    // Pages can also be opened from code by number.
    Window().ShowOptionsPage(9);
    EXPECT_FALSE(Control(316)->isHidden());
}

TEST_F(OptionsWindowTest, OpensOnTheStartPageOnce) {
    // Set before the window exists, since the window reads the start page when built and then
    // clears it to 0.
    process.run.optionsStartPage = 3;
    EXPECT_EQ(Text(15), "Output");
    EXPECT_TRUE(Shown(57));
    EXPECT_EQ(Control<QListWidget>(13)->currentRow(), 3);
    EXPECT_EQ(process.run.optionsStartPage, 0);
    // A rebuilt window finds the cleared start page and opens on General.
    window.reset();
    EXPECT_EQ(Text(15), "General");
}

TEST_F(OptionsWindowTest, CancelAndEscapeLeaveTheSettings) {
    SetNonDefaults(settings());
    const auto before = Snapshot(settings());
    // Changes made in the controls do not reach the settings when Cancel (334) closes the dialog.
    Pick(42, kRawLoadRgb48);
    Control<QPushButton>(334)->click();
    EXPECT_EQ(Window().result(), QDialog::Rejected);
    window.reset();
    // A fresh window, since the first one is already closed.
    Pick(42, kRawLoadRgb48);
    // The window is shown so that the Escape key reaches it.
    Window().show();
    QTest::keyClick(&Window(), Qt::Key_Escape);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(Window().result(), QDialog::Rejected);
    EXPECT_EQ(Snapshot(settings()), before);
}

TEST_F(OptionsWindowTest, DefaultsAskFirst) {
    SetNonDefaults(settings());
    const auto before = Snapshot(settings());
    Window().show();
    MessageBoxSeen seen;
    // The first question is answered No, so the window stays open and no setting moves.
    AnswerNextMessageBox(QMessageBox::No, &seen);
    Control<QPushButton>(332)->click();
    EXPECT_EQ(seen.title, "Reset to Defaults");
    EXPECT_EQ(seen.text, "Are you sure you want to reset all your settings to the default values?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Snapshot(settings()), before);

    // Answering Yes resets the settings and closes the window as accepted.
    AnswerNextMessageBox(QMessageBox::Yes);
    Control<QPushButton>(332)->click();
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(Window().result(), QDialog::Accepted);
    EXPECT_EQ(settings().conversion.input.rawLoadAs, kRawLoadPreview);
    EXPECT_EQ(settings().conversion.frame.doFrame, kFrameNone);
    EXPECT_EQ(settings().conversion.watermark.font, "Arial");
    // The theme in use ("plain") goes back to the default one.
    EXPECT_EQ(process.run.appearanceChange, kAppearanceTheme);
    // Reading config.ini back shows the defaults were written there too.
    Settings saved;
    LoadSettings(saved, process.configPath);
    EXPECT_EQ(saved.conversion.advanced.filenameMask, "%filename%.%ext%");
}

TEST_F(OptionsWindowTest, DefaultsFromAnotherIconSizeRedoTheToolbar) {
    // Starting from size 16, which differs from the default size, so the reset reports an icon
    // size change.
    settings().app.interface.uiSize = kUiSize16;
    Window().show();
    AnswerNextMessageBox(QMessageBox::Yes);
    Control<QPushButton>(332)->click();
    EXPECT_EQ(process.run.appearanceChange, kAppearanceIconSize);
}

// The colour chooser as the user answers it: `colour` picked, or cancelled when invalid.
void AnswerColourChooser(QColor colour) {
    // The callback returns false until a colour dialog is the active modal widget, and true once
    // it has answered it.
    WhileModal([colour] {
        auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!chooser) {
            return false;
        }
        if (colour.isValid()) {
            chooser->setCurrentColor(colour);
            chooser->accept();
        } else {
            chooser->reject();
        }
        return true;
    });
}

TEST_F(OptionsWindowTest, SwatchesTakeTheChosenColour) {
    // Rotation is checked so its swatch button is enabled; a disabled button ignores click().
    settings().conversion.transform.doImageRotation = 1;
    AnswerColourChooser(QColor(0x12, 0x34, 0x56));
    Control<QToolButton>(163)->click();
    EXPECT_EQ(Text(164), "123456");
    EXPECT_EQ(Control<QToolButton>(163)->icon().pixmap(34, 12).toImage().pixelColor(1, 1),
              QColor(0x12, 0x34, 0x56));
    // Cancelling leaves both the code and the swatch as they were.
    AnswerColourChooser(QColor());
    Control<QToolButton>(163)->click();
    EXPECT_EQ(Text(164), "123456");
    Ok();
    EXPECT_EQ(settings().conversion.transform.imageRotationBackColor, "123456");
}

TEST_F(OptionsWindowTest, ANewListColourJoinsTheListAtOnce) {
    const std::string offered = settings().conversion.watermark.fontColors;
    // Yellow is already offered, so it is selected and the colour list setting is untouched.
    AnswerColourChooser(QColor(255, 255, 0));
    Control<QToolButton>(250)->click();
    EXPECT_EQ(Text(249), "Yellow");
    EXPECT_EQ(settings().conversion.watermark.fontColors, offered);

    // A colour that is not offered is added as a tenth item. Its upper-case code is appended to
    // the setting at once.
    AnswerColourChooser(QColor(0x12, 0x3A, 0xBC));
    Control<QToolButton>(250)->click();
    EXPECT_EQ(Text(249), "Color #123ABC");
    EXPECT_EQ(List(249)->count(), 10);
    EXPECT_EQ(settings().conversion.watermark.fontColors, offered + ",123ABC");

    // The background colour button feeds list 266 the same way.
    AnswerColourChooser(QColor(0, 0x80, 0));
    Control<QToolButton>(267)->click();
    EXPECT_EQ(Text(266), "Green");

    // Cancel keeps the added colour in the list setting, but not the chosen font colour, which
    // stays at FFFFFF.
    Control<QPushButton>(334)->click();
    EXPECT_EQ(settings().conversion.watermark.fontColors, offered + ",123ABC");
    EXPECT_EQ(settings().conversion.watermark.fontColor, "FFFFFF");
}

// The font chooser as the user answers it: the face, size and effects of `font`.
void AnswerFontChooser(const QFont& font) {
    WhileModal([font] {
        // Returns false until a font dialog is the active modal widget.
        auto* chooser = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!chooser) {
            return false;
        }
        // The chooser returns its sample's font, which can carry any face name.
        for (QLineEdit* sample : chooser->findChildren<QLineEdit*>()) {
            // Only the sample field, found by its sample text, gets the font.
            if (sample->text() == QStringLiteral("AaBbYyZz")) {
                sample->setFont(font);
            }
        }
        chooser->accept();
        return true;
    });
}

TEST_F(OptionsWindowTest, AChosenFontLosesItsCommasAndJoinsTheList) {
    // The style starts as italic, so a bold, non-italic choice must move the style list to bold.
    settings().conversion.watermark.fontStyle = kFontItalic;
    QFont chosen;
    chosen.setFamily(QStringLiteral("Bitstream, Vera,Sans"));
    chosen.setPointSize(31);
    chosen.setBold(true);
    AnswerFontChooser(chosen);
    Control<QToolButton>(241)->click();
    // Commas are removed from the family and the blanks around them are kept.
    EXPECT_EQ(Text(240), "Bitstream VeraSans");
    EXPECT_EQ(Text(243), "31");
    EXPECT_EQ(List(252)->currentIndex(), kFontBold);
    // A new family is appended to the font list setting at once.
    EXPECT_EQ(settings().conversion.watermark.fonts, "Arial,Tahoma,Verdana,Bitstream VeraSans");

    // Underline is no style: the style list keeps its item, the effect list is left alone.
    QFont underlined;
    underlined.setFamily(QStringLiteral("Arial"));
    underlined.setPointSize(9);
    underlined.setItalic(true);
    underlined.setUnderline(true);
    AnswerFontChooser(underlined);
    Control<QToolButton>(241)->click();
    // Arial is already listed, so the font list setting stays the same.
    EXPECT_EQ(Text(240), "Arial");
    EXPECT_EQ(List(252)->currentIndex(), kFontBold);
    EXPECT_EQ(List(254)->currentIndex(), kFontEffectNone);
    EXPECT_EQ(settings().conversion.watermark.fonts, "Arial,Tahoma,Verdana,Bitstream VeraSans");

    // OK stores the face and size of the last choice.
    Ok();
    EXPECT_EQ(settings().conversion.watermark.font, "Arial");
    EXPECT_EQ(settings().conversion.watermark.fontSize, 9);
}

TEST_F(OptionsWindowTest, TheWatermarkPictureComesFromTheFileChooser) {
    const std::string picture = temp / "logo.png";
    WriteBytes(picture, "not really a picture");
    std::string title;
    WhileModal([&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser) {
            return false;
        }
        // The title is read inside the callback, while the chooser is still open.
        title = chooser->windowTitle().toStdString();
        chooser->selectFile(QString::fromStdString(picture));
        QMetaObject::invokeMethod(chooser, "accept");
        return true;
    });
    Control<QToolButton>(292)->click();
    EXPECT_EQ(title, "Select Watermark Image");
    EXPECT_EQ(Text(291), picture);

    // Cancelling the chooser leaves the path as it was.
    WhileModal([] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (chooser) {
            chooser->reject();
        }
        return chooser != nullptr;
    });
    Control<QToolButton>(292)->click();
    EXPECT_EQ(Text(291), picture);
}

// Every page fits its area: labels show their whole text, controls have the height their font
// needs, rows do not overlap and stay inside their panel, and each list's drop-down shows its
// longest item whole. At the default font and at a 1.25 times larger one.
class OptionsFitTest : public OptionsWindowTest, public testing::WithParamInterface<double> {
  protected:
    // Scales the application font by the parameter before any window exists, so the window is laid
    // out at that size. The destructor restores the font for later tests.
    OptionsFitTest() : m_font(QApplication::font()) {
        QFont larger = m_font;
        larger.setPointSizeF(m_font.pointSizeF() * GetParam());
        QApplication::setFont(larger);
    }
    ~OptionsFitTest() override { QApplication::setFont(m_font); }

  private:
    QFont m_font;
};

// Rows in a scroll area are placed on its inner widget, so they are measured against that widget's
// size from the origin; other panels use their own rect.
bool Inside(const QWidget& widget, const QWidget& panel) {
    const QRect area = qobject_cast<const QScrollArea*>(&panel)
                           ? QRect(QPoint(), qobject_cast<const QScrollArea*>(&panel)->widget()->size())
                           : panel.rect();
    return area.contains(widget.geometry());
}

TEST_P(OptionsFitTest, EveryPageFitsItsArea) {
    SetNonDefaults(settings());
    for (const OptionRowLayout& row : OptionRows()) {
        SCOPED_TRACE(row.control);
        const QWidget* panel = Control(row.panel);
        const auto* label = Control<QLabel>(row.control - 1);
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        EXPECT_LE(label->fontMetrics().height(), label->height());
        // Covers the label, the control and the part numbered after it, but only those placed
        // under the same parent as the label.
        for (int number = row.control - 1; number <= row.control + 1; ++number) {
            QWidget* control = Control(number);
            if (!control || control->parentWidget() != label->parentWidget()) {
                continue;
            }
            EXPECT_TRUE(Inside(*control, *panel)) << number;
            // Other controls must be at least as tall as their own size hint.
            if (!qobject_cast<QLabel*>(control) && !qobject_cast<QSlider*>(control) &&
                !qobject_cast<QCheckBox*>(control) && !qobject_cast<QScrollArea*>(control)) {
                EXPECT_LE(control->sizeHint().height(), control->height()) << number;
            }
            // Spin boxes and the unit list of number rows must also be as wide as their size hint.
            if (qobject_cast<QSpinBox*>(control) ||
                (row.form == RowForm::Number && number == row.control + 1)) {
                EXPECT_LE(control->sizeHint().width(), control->width()) << number;
            }
            // A list passes if its drop-down can fit its widest item, at the list's width or the
            // view's minimum width, whichever is larger.
            if (auto* list = qobject_cast<QComboBox*>(control)) {
                EXPECT_LE(list->view()->sizeHintForColumn(0),
                          std::max(list->width(), list->view()->minimumWidth()))
                    << number;
            }
        }
    }
    // Neighbouring rows keep apart.
    const auto rows = OptionRows();
    // Only consecutive rows of the same panel are compared, by their main controls.
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].panel == rows[i - 1].panel) {
            EXPECT_FALSE(
                Control(rows[i - 1].control)->geometry().intersects(Control(rows[i].control)->geometry()))
                << rows[i].control;
        }
    }
    for (int button : {332, 333, 334}) {
        // Buttons must be tall enough for their text and lie wholly inside the window.
        EXPECT_LE(Control(button)->sizeHint().height(), Control(button)->height());
        EXPECT_TRUE(Window().rect().contains(Control(button)->geometry()));
    }
}

// 1.0 keeps the default font; 1.25 lays everything out at a larger one.
INSTANTIATE_TEST_SUITE_P(FontSizes, OptionsFitTest, testing::Values(1.0, 1.25));

}  // namespace
