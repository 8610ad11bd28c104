/*
 * Carries out the Help and Converter menu ids that the main window passes on. Each id opens a
 * modal window, hands an address or document to the stored opener, or starts an update check.
 * OnMenu answers false for any other id and leaves it unhandled.
 */
#include "gui/help_menu.h"

#include "app/maker.h"
#include "app/product.h"
#include "gui/about_window.h"
#include "gui/converter_finder.h"
#include "gui/main_window.h"
#include "gui/update_check.h"
#include "platform/paths.h"

// FindDataFile looks up doc/ plus kShortName plus .html from the program folder. OpenUserManual
// relies on its empty result for a missing file.
std::string UserManualFile(const std::string& programFolder) {
    return FindDataFile(programFolder, "doc/" + std::string(kShortName) + ".html");
}

HelpMenu::HelpMenu(QWidget* mainWindow, ProcessRecords& process, const ImageSets& images)
    : m_mainWindow(mainWindow), m_process(process), m_images(images) {}

bool HelpMenu::OnMenu(int id) {
    switch (id) {
        case kMenuCustomConverter:
            ConverterFinder(m_mainWindow, m_process.run, m_open).exec();
            return true;
        case kMenuManual:
            OpenUserManual();
            return true;
        case kMenuSendFeedback:
            m_open(FeedbackAddress());
            return true;
        case kMenuVisitHomepage:
            m_open(HomePageAddress());
            return true;
        case kMenuCheckForNewVersion:
            CheckForUpdate(m_mainWindow, m_open);
            return true;
        case kMenuAbout:
            AboutWindow(m_mainWindow, m_images.banner, m_open).exec();
            return true;
        default:
            return false;
    }
}

// The :: prefix calls the free function of the same name; unqualified, the name would find this
// member and it would call itself.
void HelpMenu::PeriodicUpdateCheck() {
    ::PeriodicUpdateCheck(m_mainWindow, m_process.settings.app.general, m_open);
}

void HelpMenu::OpenUserManual() {
    // Without its manual the program has nothing to show; the desktop would only report a
    // missing file.
    if (const std::string manual = UserManualFile(m_process.run.programFolder); !manual.empty()) {
        m_open(manual);
    }
}
