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
    QPixmap pm(148, 260);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 260);
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x0b, 0x23, 0x45));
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
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(sidePicture());
    Image1->setFixedWidth(148);
    Image1->setScaledContents(true);
    outer->addWidget(Image1);
    auto* col = new QVBoxLayout();
    auto label = [this, col](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        col->addWidget(l);
        return l;
    };
    Label1 = label("Label1", QStringLiteral("Zelvora — program biurowy dla firm elektroinstalacyjnych"));
    Label3 = label("Label3", MakerAddress());
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->setStyleSheet(QStringLiteral("color: #1f4e8c;"));
    Label3->installEventFilter(this);
    Label4 = label("Label4", QStringLiteral("Zespół Zelvora"));
    Label7 = label("Label7", QStringLiteral("kontakt: biuro@zelvora.pl"));
    Label2 = label("Label2", QStringLiteral("Wersja 64 bit"));
    Label8 = label("Label8", QStringLiteral("Wszelkie prawa zastrzeżone."));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    col->addWidget(line);
    Label6 = label("Label6", QStringLiteral("Wersja"));
    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    col->addWidget(Button1, 0, Qt::AlignRight);
    outer->addLayout(col);
    connect(Button1, &QPushButton::clicked, this, handler([this] { Button1Click(); }));
    FormCreate();
}

void AboutBox::FormCreate() { Label6->setText(QStringLiteral("Wersja 2.1.0")); }

void AboutBox::Button1Click() { done(mrCancel); }

void AboutBox::Label3Click() { openAddress(QUrl(MakerAddress())); }

void AboutBox::Label3MouseEnter()
{
    QFont f = Label3->font();
    f.setUnderline(true);
    Label3->setFont(f);
}

void AboutBox::Label3MouseLeave()
{
    QFont f = Label3->font();
    f.setUnderline(false);
    Label3->setFont(f);
}

bool AboutBox::eventFilter(QObject* o, QEvent* e)
{
    if (o == Label3) {
        switch (e->type()) {
        case QEvent::Enter: Label3MouseEnter(); break;
        case QEvent::Leave: Label3MouseLeave(); break;
        case QEvent::MouseButtonRelease: guarded([this] { Label3Click(); }); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(o, e);
}
