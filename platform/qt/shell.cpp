#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void OpenDocument(const std::string& target) {
    const QString text = QString::fromStdString(target);
    QUrl url(text, QUrl::TolerantMode);
    // A target without a scheme is a file.
    if (url.scheme().isEmpty()) {
        url = QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
    }
    QDesktopServices::openUrl(url);
}
