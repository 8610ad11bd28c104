#pragma once

#include <QObject>
#include <QWidget>

// Windows and controls carry their documented numbers (window 0 is the main window, control 338
// the progress window's text), so that tests and the screenshots address them by number.

inline constexpr char kWindowNumber[] = "kivotaWindow";
inline constexpr char kControlNumber[] = "kivotaControl";
inline constexpr char kToolbarNumber[] = "kivotaToolbar";
inline constexpr char kMenuId[] = "kivotaMenuId";

inline void SetWindowNumber(QWidget* window, int number) {
    window->setProperty(kWindowNumber, number);
    window->setObjectName(QStringLiteral("window%1").arg(number));
}

inline void SetControlNumber(QObject* control, int number) {
    control->setProperty(kControlNumber, number);
    control->setObjectName(QStringLiteral("control%1").arg(number));
}

// Toolbars have numbers of their own: 0 the main toolbar, 1 to 3 the buttons beside the fields.
inline void SetToolbarNumber(QObject* toolbar, int number) {
    toolbar->setProperty(kToolbarNumber, number);
    toolbar->setObjectName(QStringLiteral("toolbar%1").arg(number));
}

// The frame of the small windows: a title with the system menu and a close box, nothing else.
inline constexpr Qt::WindowFlags kSmallWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                                     Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                     Qt::WindowCloseButtonHint;

// Places a window of fixed size centred on `over` (its inner area); nothing when there is none.
inline void CentreOn(QWidget* window, const QWidget* over) {
    if (over) {
        // The inner areas are centred; move() would place the frame.
        const QRect area = over->geometry();
        window->setGeometry(area.x() + (area.width() - window->width()) / 2,
                            area.y() + (area.height() - window->height()) / 2, window->width(),
                            window->height());
    }
}
