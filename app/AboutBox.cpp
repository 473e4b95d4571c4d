/*
 * Builds a frameless "O programie" dialog with a drawn picture on the left and a column of labels
 * and a close button on the right. The maker-address label acts like a link through the dialog's
 * own event filter. The filter underlines the label while the pointer is over it and opens the
 * address on a mouse release. The version line is filled in by showVersion at the end of the
 * constructor, and the close button ends the dialog through closeBox.
 */
#include "app/AboutBox.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

AboutBox* aboutBox = nullptr;

namespace {
// The picture on the left edge: drawn, so the program ships no image file for it.
QPixmap sidePicture()
{
    // The size matches the fixed 148-pixel width given to the label below, so scaled contents only
    // stretch the picture vertically.
    QPixmap pm(148, 260);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 260);
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x0b, 0x23, 0x45));
    // The gradient covers every pixel, so the pixmap's undefined initial contents never show.
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(0xff, 0xc8, 0x2e), 6));
    const QPoint bolt[] = {{84, 40}, {52, 130}, {80, 130}, {60, 220}, {100, 110}, {72, 110}, {92, 40}};
    p.drawPolyline(bolt, 7);
    return pm;
}
}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("O programie"));
    auto* outer = new QHBoxLayout(this);
    sidePictureLabel = new QLabel(this);
    sidePictureLabel->setObjectName(QStringLiteral("sidePictureLabel"));
    sidePictureLabel->setPixmap(sidePicture());
    sidePictureLabel->setFixedWidth(148);
    sidePictureLabel->setScaledContents(true);
    outer->addWidget(sidePictureLabel);
    auto* col = new QVBoxLayout();
    // Creates a label owned by the dialog, names it and appends it to the right-hand column, so
    // the labels appear in the order of the calls below.
    auto label = [this, col](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        col->addWidget(l);
        return l;
    };
    titleLabel = label("titleLabel", QStringLiteral("Zelvora — program biurowy dla firm elektroinstalacyjnych"));
    makerAddressLabel = label("makerAddressLabel", makerAddress());
    makerAddressLabel->setCursor(Qt::PointingHandCursor);
    makerAddressLabel->setStyleSheet(QStringLiteral("color: #1f4e8c;"));
    // eventFilter reacts only to events of this label; events of any other object go straight to
    // the base filter.
    makerAddressLabel->installEventFilter(this);
    teamLabel = label("teamLabel", QStringLiteral("Zespół Zelvora"));
    contactLabel = label("contactLabel", QStringLiteral("kontakt: biuro@zelvora.pl"));
    editionLabel = label("editionLabel", QStringLiteral("Wersja 64 bit"));
    rightsLabel = label("rightsLabel", QStringLiteral("Wszelkie prawa zastrzeżone."));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    col->addWidget(line);
    versionLabel = label("versionLabel", QStringLiteral("Wersja"));
    closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setDefault(true);
    col->addWidget(closeButton, 0, Qt::AlignRight);
    outer->addLayout(col);
    connect(closeButton, &QPushButton::clicked, this, handler([this] { closeBox(); }));
    // Runs last because it writes into versionLabel, which is created just above.
    showVersion();
}

void AboutBox::showVersion() { versionLabel->setText(QStringLiteral("Wersja 2.1.0")); }

void AboutBox::closeBox() { done(mrCancel); }

void AboutBox::openMakerAddress() { openAddress(QUrl(makerAddress())); }

void AboutBox::underlineMakerAddress()
{
    QFont f = makerAddressLabel->font();
    f.setUnderline(true);
    makerAddressLabel->setFont(f);
}

void AboutBox::plainMakerAddress()
{
    QFont f = makerAddressLabel->font();
    f.setUnderline(false);
    makerAddressLabel->setFont(f);
}

bool AboutBox::eventFilter(QObject* o, QEvent* e)
{
    // Enter and Leave only change the font and then fall through to the base filter; a release is
    // consumed by returning true once the address has been opened.
    if (o == makerAddressLabel) {
        switch (e->type()) {
        case QEvent::Enter: underlineMakerAddress(); break;
        case QEvent::Leave: plainMakerAddress(); break;
        case QEvent::MouseButtonRelease: guarded([this] { openMakerAddress(); }); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(o, e);
}
