/*
 * Builds the "Form39" test dialog, whose top row of buttons creates and removes up to five
 * run-time tool buttons, adds empty panels to a scroll area and creates one button from a typed
 * number. Created buttons live in slots_, whose QPointer entries turn null when their button is
 * deleted, so a slot can be refilled after removeFsb2 or removeButtons. A second tool button
 * follows the mouse through the dialog's event filter, and a third opens the library window
 * modally.
 */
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
    createButtonsButton = button("createButtonsButton", QStringLiteral("Utwórz przyciski"));
    removeButtonsButton = button("removeButtonsButton", QStringLiteral("Usuń przyciski"));
    removeFsb2Button = button("removeFsb2Button", QStringLiteral("Usuń przycisk FSB2"));
    createColumnButton = button("createColumnButton", QStringLiteral("Utwórz kolumnę"));
    createByNumberButton = button("createByNumberButton", QStringLiteral("Button5"));
    numberEdit = new QLineEdit(this);
    numberEdit->setObjectName(QStringLiteral("numberEdit"));
    row->addWidget(captionFor(numberEdit, QStringLiteral("Numer:"), this));
    row->addWidget(numberEdit);
    col->addLayout(row);
    columnsScrollArea = new QScrollArea(this);
    columnsScrollArea->setObjectName(QStringLiteral("columnsScrollArea"));
    columnsScrollArea->setWidget(new QWidget());
    // createColumn places every panel at 0,0 with this same size, so the panels stack on top of
    // each other and only panels_ tells how many exist.
    columnsScrollArea->widget()->resize(720, 300);
    col->addWidget(columnsScrollArea, 1);
    buttonsGroupBox = new QGroupBox(QStringLiteral("GroupBox1"), this);
    buttonsGroupBox->setObjectName(QStringLiteral("buttonsGroupBox"));
    buttonsGroupBox->setMinimumHeight(60);
    libraryButton = new QToolButton(buttonsGroupBox);
    libraryButton->setObjectName(QStringLiteral("libraryButton"));
    libraryButton->setGeometry(8, 20, 40, 25);
    draggedButton = new QToolButton(buttonsGroupBox);
    draggedButton->setObjectName(QStringLiteral("draggedButton"));
    draggedButton->setGeometry(60, 20, 40, 25);
    // With tracking on, MouseMove arrives even with no button pressed, which is why dragButton
    // checks the left button itself.
    draggedButton->setMouseTracking(true);
    draggedButton->installEventFilter(this);
    col->addWidget(buttonsGroupBox);

    connect(createButtonsButton, &QPushButton::clicked, this, handler([this] { createButtons(); }));
    connect(removeButtonsButton, &QPushButton::clicked, this, handler([this] { removeButtons(); }));
    connect(createColumnButton, &QPushButton::clicked, this, handler([this] { createColumn(); }));
    connect(removeFsb2Button, &QPushButton::clicked, this, handler([this] { removeFsb2(); }));
    connect(createByNumberButton, &QPushButton::clicked, this, handler([this] { createButtonByNumber(); }));
    connect(libraryButton, &QToolButton::clicked, this, handler([this] { showLibrary(); }));
}

void DeveloperTestWindow::createButton(int i)
{
    const QString name = QString::asprintf("FSB%d", i);
    // The index is not range-checked, so i must be 0 to 4, the size of slots_. An occupied slot
    // raises AppError and nothing is created.
    if (slots_[static_cast<size_t>(i)])
        throw AppError(QStringLiteral("Komponent o nazwie „%1” już istnieje.").arg(name));
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(name);
    // The button is placed by hand inside the 120-pixel left margin: for i = 3 it sits at y = 3 *
    // 25 + 16 = 91.
    b->setGeometry(16, i * 25 + 16, 80, 25);
    // A child created after its parent is already visible stays hidden until it is shown.
    b->show();
    slots_[static_cast<size_t>(i)] = b;
}

void DeveloperTestWindow::createButtons()
{
    // An occupied slot throws and ends the loop: with FSB2 present, FSB0 and FSB1 are created,
    // then the error stops it and FSB3 and FSB4 are not created.
    for (int i = 0; i < 5; ++i)
        createButton(i);
}

void DeveloperTestWindow::removeButtons()
{
    for (auto& s : slots_) {
        delete s.data();  // an emptied slot holds nothing to free
        s.clear();
    }
}

void DeveloperTestWindow::removeFsb2()
{
    delete slots_[2].data();  // the slot reads as empty once its button is gone
}

void DeveloperTestWindow::createColumn()
{
    auto* panel = new QWidget(columnsScrollArea->widget());
    panel->setGeometry(0, 0, 720, 300);
    panel->show();
    ++panels_;
}

void DeveloperTestWindow::createButtonByNumber()
{
    bool ok = false;
    const int n = numberEdit->text().trimmed().toInt(&ok);
    if (!ok)
        throw AppError(QStringLiteral("„%1” nie jest prawidłową liczbą całkowitą.").arg(numberEdit->text()));
    // Only the low byte counts, so 258 gives 2 and creates FSB2, while -1 gives 255 and gets the
    // range message.
    const int i = n & 0xFF;
    if (i > 4) {
        ui().message(QStringLiteral("Numer przycisku musi być od 0 do 4."));
        return;
    }
    createButton(i);
}

void DeveloperTestWindow::showLibrary() { ui().showModal(libraryWindow); }

void DeveloperTestWindow::dragButton(Qt::MouseButtons buttons, int x)
{
    if (!(buttons & Qt::LeftButton))
        return;
    // Near the left edge each move only nudges the button one pixel to the right, whatever the
    // pointer does.
    if (draggedButton->x() <= 10) {
        draggedButton->move(draggedButton->x() + 1, draggedButton->y());
        return;
    }
    setWindowTitle(QString::number(x));
    // x is the pointer's position inside the button, so the button shifts to bring that point back
    // to 16: at x = 30 it moves 14 pixels right, and at x = 5 it moves 11 pixels left.
    draggedButton->move(draggedButton->x() + x - 16, draggedButton->y());
}

bool DeveloperTestWindow::eventFilter(QObject* o, QEvent* e)
{
    if (o == draggedButton && e->type() == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(e);
        dragButton(m->buttons(), static_cast<int>(m->position().x()));
        // The event is consumed, so the button itself never receives the mouse moves.
        return true;
    }
    return QDialog::eventFilter(o, e);
}
