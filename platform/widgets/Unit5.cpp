/*
 * Asks for a quantity in a right-aligned box. quantityField sets the box up, and its changed
 * signal rechecks the box, enabling OK only while fieldValid accepts it; OK starts disabled. When
 * the dialog is shown the whole text is selected, so typing replaces it. Quantity reads the box's
 * text as a Decimal.
 */
#include "platform/widgets/Unit5.h"

#include "platform/widgets/NumberField.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm5* Form5 = nullptr;

TForm5::TForm5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Podaj ilość"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAlignment(Qt::AlignRight);
    Edit1->setMinimumWidth(240);
    Label1 = captionFor(Edit1, QStringLiteral("&Ilość"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    layoutEntryDialog(this, Label1, Edit1, Button1, Button2);

    NumberField* field = quantityField(Edit1);
    connect(field, &NumberField::changed, this, handler([this] { Edit1Change(); }));
}

TForm5::~TForm5()
{
    if (Form5 == this)
        Form5 = nullptr;
}

// The text is read on each call; nothing is kept from the last change.
Decimal TForm5::Quantity() const { return readDecimal(Edit1->text()); }

void TForm5::FormShow()
{
    Edit1->setFocus();
    Edit1->selectAll();
}

void TForm5::Edit1Change()
{
    Button1->setEnabled(fieldValid(Edit1));
}

void TForm5::reject() { done(mrCancel); }

void TForm5::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    guarded([this] { FormShow(); });
}

