#pragma once

#include <QDialog>

#include "platform/shell.h"

class QImage;

// Window 8: the banner (358) over a frame (362) holding the product title (360), a notice (361)
// and the maker's web site (365) and support address (366) as links beside their labels (363,
// 364); OK (370) closes it, and so do Return and Escape. The links open with `open` and leave the
// window open.
class AboutWindow : public QDialog {
  public:
    AboutWindow(QWidget* mainWindow, const QImage& banner, DocumentOpener open);
};
