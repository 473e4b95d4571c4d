#include "app/DeveloperTestWindow.h"

#include "app/LibraryWindow.h"
#include "core/Errors.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

DeveloperTestWindow* developerTestWindow = nullptr;

DeveloperTestWindow::DeveloperTestWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DeveloperTestWindow"));
    setWindowTitle(QStringLiteral("Form39"));
    resizeWithinScreen(this, QSize(900, 500));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(120, 8, 8, 8);  // room on the left for the run-time buttons
    auto* row = new QHBoxLayout();
    auto button = [this, row](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("Utwórz przyciski"));
    Button2 = button("Button2", QStringLiteral("Usuń przyciski"));
    Button4 = button("Button4", QStringLiteral("Usuń przycisk FSB2"));
    Button3 = button("Button3", QStringLiteral("Utwórz kolumnę"));
    Button5 = button("Button5", QStringLiteral("Button5"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    row->addWidget(captionFor(Edit1, QStringLiteral("Numer:"), this));
    row->addWidget(Edit1);
    col->addLayout(row);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidget(new QWidget());
    ScrollBox1->widget()->resize(720, 300);
    col->addWidget(ScrollBox1, 1);
    GroupBox1 = new QGroupBox(QStringLiteral("GroupBox1"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setMinimumHeight(60);
    SpeedButton4 = new QToolButton(GroupBox1);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton4->setGeometry(8, 20, 40, 25);
    SpeedButton5 = new QToolButton(GroupBox1);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton5->setGeometry(60, 20, 40, 25);
    SpeedButton5->setMouseTracking(true);
    SpeedButton5->installEventFilter(this);
    col->addWidget(GroupBox1);

    connect(Button1, &QPushButton::clicked, this, handler([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, handler([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, handler([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, handler([this] { Button4Click(); }));
    connect(Button5, &QPushButton::clicked, this, handler([this] { Button5Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, handler([this] { SpeedButton4Click(); }));
}

void DeveloperTestWindow::createButton(int i)
{
    const QString name = QString::asprintf("FSB%d", i);
    if (findChild<QToolButton*>(name, Qt::FindDirectChildrenOnly))
        throw AppError(QStringLiteral("Komponent o nazwie „%1” już istnieje.").arg(name));
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(name);
    b->setGeometry(16, i * 25 + 16, 80, 25);
    b->show();
    slots_[static_cast<size_t>(i)] = b;
}

void DeveloperTestWindow::Button1Click()
{
    for (int i = 0; i < 5; ++i)
        createButton(i);
}

void DeveloperTestWindow::Button2Click()
{
    for (auto& s : slots_) {
        delete s.data();  // an emptied slot holds nothing to free
        s.clear();
    }
}

void DeveloperTestWindow::Button4Click()
{
    delete findChild<QToolButton*>(QStringLiteral("FSB2"), Qt::FindDirectChildrenOnly);
}

void DeveloperTestWindow::Button3Click()
{
    auto* panel = new QWidget(ScrollBox1->widget());
    panel->setGeometry(0, 0, 720, 300);
    panel->show();
    ++panels_;
}

void DeveloperTestWindow::Button5Click()
{
    bool ok = false;
    const int n = Edit1->text().trimmed().toInt(&ok);
    if (!ok)
        throw AppError(QStringLiteral("„%1” nie jest prawidłową liczbą całkowitą.").arg(Edit1->text()));
    const int i = n & 0xFF;
    if (i > 4) {
        ui().message(QStringLiteral("Numer przycisku musi być od 0 do 4."));
        return;
    }
    createButton(i);
}

void DeveloperTestWindow::SpeedButton4Click() { ui().showModal(libraryWindow); }

void DeveloperTestWindow::SpeedButton5MouseMove(Qt::MouseButtons buttons, int x)
{
    if (!(buttons & Qt::LeftButton))
        return;
    if (SpeedButton5->x() <= 10) {
        SpeedButton5->move(SpeedButton5->x() + 1, SpeedButton5->y());
        return;
    }
    setWindowTitle(QString::number(x));
    SpeedButton5->move(SpeedButton5->x() + x - 16, SpeedButton5->y());
}

bool DeveloperTestWindow::eventFilter(QObject* o, QEvent* e)
{
    if (o == SpeedButton5 && e->type() == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(e);
        SpeedButton5MouseMove(m->buttons(), static_cast<int>(m->position().x()));
        return true;
    }
    return QDialog::eventFilter(o, e);
}
