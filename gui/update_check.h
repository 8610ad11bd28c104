#pragma once

#include "app/settings.h"
#include "platform/shell.h"

class QWidget;

// Help menu 23 and the toolbar's Updates button: asks the maker's web site for the newest version
// and says what it found; when there is a newer one, offers to open the home page to download it.
// Blocks the window for at most the reply time-out.
void CheckForUpdate(QWidget* parent, const DocumentOpener& open);

// Runs once the main window is shown: when [General] Update Range says a check is due, asks
// whether to check and checks on Yes; whatever the answer, [General] Update Date becomes now.
void PeriodicUpdateCheck(QWidget* parent, AppSettings::General& general, const DocumentOpener& open);
