/*
 * Fills a Settings from the default rule of each schema entry. The rules give fixed values, the
 * current date, a window position centred on the desktop, switches that depend on a command-line
 * run, and the first enabled formats. The short overload asks the platform for the desktop size
 * and the date.
 */
#include "app/settings.h"

#include "app/product.h"
#include "app/settings_schema.h"
#include "platform/clock.h"
#include "platform/screen.h"

namespace {

// Centred on the desktop when it is larger than the window, else 100.
int32_t CentredOrHundred(std::optional<int> desktopExtent, int32_t windowExtent) {
    // Example: a desktop 1920 wide and a window 800 wide give 560. A missing desktop, or one no
    // wider than the window, gives 100.
    if (desktopExtent && *desktopExtent > windowExtent) {
        return (*desktopExtent - windowExtent) / 2;
    }
    return 100;
}

}  // namespace

void ApplyDefaultSettings(Settings& settings, bool commandLine, std::optional<ScreenSize> desktop,
                          DateNumber now) {
    const std::optional<int> desktopWidth = desktop ? std::optional<int>(desktop->width) : std::nullopt;
    const std::optional<int> desktopHeight = desktop ? std::optional<int>(desktop->height) : std::nullopt;
    for (const SettingDef& s : SettingsSchema()) {
        const SettingDefault& d = s.defaultValue;
        switch (d.rule) {
            case DefaultRule::Fixed:
            // FileVersion entries take their stored default like any fixed value; only writing
            // substitutes the file version.
            case DefaultRule::FileVersion:
                if (s.kind == SettingKind::Real) {
                    SetReal(settings, s, d.real);
                } else {
                    SetNumber(settings, s, d.number);
                    SetText(settings, s, d.text);
                }
                break;
            case DefaultRule::CurrentDate:
                SetNumber(settings, s, now);
                break;
            // The schema sets the window's size before its position.
            case DefaultRule::WindowX:
                // This reads the width set by an earlier schema entry. If the width came later in
                // the schema, the position would be centred on the width left from before.
                SetNumber(settings, s, CentredOrHundred(desktopWidth, settings.app.window.width));
                break;
            case DefaultRule::WindowY:
                SetNumber(settings, s, CentredOrHundred(desktopHeight, settings.app.window.height));
                break;
            case DefaultRule::OnUnlessCommandLine:
                // A command-line run gets 0 and a window run gets 1.
                SetNumber(settings, s, commandLine ? 0 : 1);
                break;
            case DefaultRule::FirstInputFormat:
                // Each enabled list holds one entry, so front() always has an element.
                SetText(settings, s, std::string(EnabledInputGroups().front()));
                break;
            case DefaultRule::FirstOutputFormat:
                SetText(settings, s, std::string(EnabledOutputFormats().front()));
                break;
        }
    }
}

void ApplyDefaultSettings(Settings& settings, bool commandLine) {
    ApplyDefaultSettings(settings, commandLine, PrimaryDesktopSize(), CurrentDateNumber());
}
