/*
 * Asks for a name in a one-line box, with typed letters turned to capitals by forceUpperCase. The
 * shared entry layout creates OK disabled. Each text change, whether typed or set by code, enables
 * OK only while the box is not empty. Showing the dialog puts the focus in the box.
 */
#include "platform/widgets/Unit2.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Nowa robota"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(360);
    forceUpperCase(Edit1);
    Label1 = captionFor(Edit1, QStringLiteral("&Nazwa"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    layoutEntryDialog(this, Label1, Edit1, Button1, Button2);

    connect(Edit1, &QLineEdit::textChanged, this, handler([this] { Edit1Change(); }));
}

TForm2::~TForm2()
{
    // The shared pointer is cleared only when it names this dialog, so destroying another instance
    // leaves it alone.
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::FormShow()
{
    Edit1->setFocus();
}

void TForm2::Edit1Change()
{
    Button1->setEnabled(!Edit1->text().isEmpty());
}

void TForm2::reject() { done(mrCancel); }

void TForm2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    guarded([this] { FormShow(); });
}
