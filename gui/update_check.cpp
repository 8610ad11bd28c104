/*
 * Asks the maker's site for an update reply while showing a busy cursor, sorts the reply into one
 * of three outcomes, and shows a message for each one. The periodic check first asks the user, but
 * only when the settings say a check is due, and it records the date whatever happens.
 */
#include "gui/update_check.h"

#include <QApplication>

#include "app/maker.h"
#include "app/product.h"
#include "app/text_table.h"
#include "gui/messages.h"
#include "platform/clock.h"
#include "update/short_reply.h"
#include "update/update_check.h"

namespace {

// The reply of the maker's web site, with a busy cursor while the window waits for it.
std::string FetchUpdateReply() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string reply = GetShortReply(UpdateDataAddress(), ProductTitle());
    QApplication::restoreOverrideCursor();
    return reply;
}

}  // namespace

void CheckForUpdate(QWidget* parent, const DocumentOpener& open) {
    // Only the three listed outcomes show anything; any other value falls through silently.
    switch (UpdateOutcomeOf(FetchUpdateReply())) {
        case UpdateOutcome::ConnectionProblem:
            ShowError(parent, LocalText("Msg", "Internet connection problems"));
            break;
        case UpdateOutcome::NoUpdate:
            ShowInfo(parent, LocalText("Msg", "No Update"), LocalText("Msg", "No Update Text"));
            break;
        case UpdateOutcome::NewVersion:
            if (AskQuestion(parent, LocalText("Msg", "New Update"), LocalText("Msg", "New Update Text"))) {
                open(HomePageAddress());
            }
            break;
    }
}

void PeriodicUpdateCheck(QWidget* parent, AppSettings::General& general, const DocumentOpener& open) {
    if (!UpdateCheckDue(general.updateRange, general.updateDate, CurrentDateNumber())) {
        return;
    }
    if (AskQuestion(parent, LocalText("Msg", "Check for Updates"),
                    LocalText("Msg", "Ask check for updates"))) {
        CheckForUpdate(parent, open);
    }
    // The date is stamped even after a No or a connection problem, so the next prompt waits a full
    // range.
    general.updateDate = CurrentDateNumber();
}
