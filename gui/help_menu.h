#pragma once

#include "app/process.h"
#include "platform/shell.h"
#include "themes/image_sets.h"

class QWidget;

// The main window's ways out of the program: the converter finder (menu 16), the user manual (18,
// F1), feedback by e-mail (21), the home page (22), the update check (23) and the About window
// (24), and the periodic update check after start.
class HelpMenu {
  public:
    HelpMenu(QWidget* mainWindow, ProcessRecords& process, const ImageSets& images);

    // Acts on menu `id` when it is one of the above; false for any other id.
    bool OnMenu(int id);
    void PeriodicUpdateCheck();

    // Where documents and addresses go; OpenDocument unless a test puts its own.
    void SetDocumentOpener(DocumentOpener open) { m_open = std::move(open); }

  private:
    void OpenUserManual();

    QWidget* m_mainWindow;
    ProcessRecords& m_process;
    const ImageSets& m_images;
    DocumentOpener m_open = OpenDocument;
};

// The user manual, doc/kivota.html among the program's data files; empty when it is missing.
std::string UserManualFile(const std::string& programFolder);
