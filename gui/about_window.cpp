/*
 * Builds the fixed-size About dialog: a banner over a framed area holding the product title, a
 * notice and two links, each control tagged with its documented number. Links are Hyperlink labels
 * that call a stored callback. The callbacks pass the site address, or the support address with a
 * "mailto:" prefix, to the DocumentOpener given to the constructor. Text is a helper that places a
 * label with vertical centring added.
 */
#include "gui/about_window.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>

#include "app/maker.h"
#include "app/product.h"
#include "app/text_table.h"
#include "gui/controls.h"
#include "gui/messages.h"

namespace {

// A blue, underlined text that acts when clicked.
class Hyperlink : public QLabel {
  public:
    Hyperlink(const QString& text, QWidget* parent, std::function<void()> clicked)
        : QLabel(text, parent), m_clicked(std::move(clicked)) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
        setPalette(palette);
        QFont font = this->font();
        font.setUnderline(true);
        setFont(font);
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    // Fires only on release of the left button while the pointer is still inside the label, so a
    // press dragged off the link does nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            m_clicked();
        }
    }

  private:
    std::function<void()> m_clicked;
};

QLabel* Text(QWidget* parent, int number, const QString& text, const QRect& place, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    SetControlNumber(label, number);
    label->setGeometry(place);
    // Vertical centring is always added to the horizontal alignment the caller passes.
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* mainWindow, const QImage& banner, DocumentOpener open)
    : QDialog(mainWindow, kSmallWindowFlags) {
    SetWindowNumber(this, 8);
    setWindowTitle(ToQString(LocalText("About", "Title")));
    setFixedSize(360, 240);
    setModal(true);

    auto* picture = new QLabel(this);
    SetControlNumber(picture, 358);
    picture->setGeometry(0, 0, 360, 40);
    picture->setPixmap(QPixmap::fromImage(banner));
    auto* frame = new QFrame(this);
    SetControlNumber(frame, 362);
    frame->setGeometry(0, 40, 360, 150);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    frame->setStyleSheet(QStringLiteral("QFrame { border: 1px solid palette(mid); }"));

    QLabel* title = Text(this, 360, ToQString(ProductTitle()), {20, 50, 320, 20}, Qt::AlignHCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    Text(this, 361, ToQString(kDefaultWatermarkText), {20, 70, 320, 20}, Qt::AlignHCenter);
    Text(this, 363, ToQString(LocalText("About", "Website")), {80, 100, 60, 20}, Qt::AlignLeft);
    Text(this, 364, ToQString(LocalText("About", "Email")), {80, 120, 50, 20}, Qt::AlignLeft);

    const std::string site = MakerWebSite();
    const std::string support = SupportAddress();
    // The lambdas capture the opener and the strings by value, so they stay usable after the
    // constructor's locals are gone.
    auto* siteLink = new Hyperlink(ToQString(site), this, [open, site] { open(site); });
    SetControlNumber(siteLink, 365);
    siteLink->setGeometry(140, 100, 215, 20);
    auto* supportLink =
        new Hyperlink(ToQString(support), this, [open, support] { open("mailto:" + support); });
    SetControlNumber(supportLink, 366);
    supportLink->setGeometry(140, 120, 215, 20);

    auto* ok = new QPushButton(ToQString(LocalText("Dialog", "OK")), this);
    SetControlNumber(ok, 370);
    ok->setGeometry(140, 200, 80, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Centring comes last, after setFixedSize, because CentreOn uses the window's own width and
    // height.
    CentreOn(this, mainWindow);
}
