#include "platform/widgets/QuantityDialog.h"

#include "platform/widgets/NumberField.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QuantityDialog* quantityDialog = nullptr;

QuantityDialog::QuantityDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QuantityDialog"));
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

QuantityDialog::~QuantityDialog()
{
    if (quantityDialog == this)
        quantityDialog = nullptr;
}

Decimal QuantityDialog::Quantity() const { return readDecimal(Edit1->text()); }

void QuantityDialog::FormShow()
{
    Edit1->setFocus();
    Edit1->selectAll();
}

void QuantityDialog::Edit1Change()
{
    Button1->setEnabled(fieldValid(Edit1));
}

void QuantityDialog::reject() { done(mrCancel); }

void QuantityDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    guarded([this] { FormShow(); });
}

