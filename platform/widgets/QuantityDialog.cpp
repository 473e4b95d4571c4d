/*
 * Builds a one-field entry dialog: a right-aligned quantity edit with its caption and OK/Cancel
 * buttons, laid out by layoutEntryDialog. Every change reported by the edit's NumberField
 * re-checks fieldValid, so OK follows the text as it is typed. quantity() parses the current text
 * with readDecimal. The global quantityDialog is cleared only by the instance it points to.
 */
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
    quantityEdit = new QLineEdit(this);
    quantityEdit->setObjectName(QStringLiteral("quantityEdit"));
    quantityEdit->setAlignment(Qt::AlignRight);
    quantityEdit->setMinimumWidth(240);
    quantityLabel = captionFor(quantityEdit, QStringLiteral("&Ilość"), this);
    quantityLabel->setObjectName(QStringLiteral("quantityLabel"));

    layoutEntryDialog(this, quantityLabel, quantityEdit, okButton, cancelButton);

    NumberField* field = quantityField(quantityEdit);
    // Each change of the text re-evaluates OK, so an entry that stops being a number disables it
    // at once.
    connect(field, &NumberField::changed, this, handler([this] { updateOkButton(); }));
}

QuantityDialog::~QuantityDialog()
{
    // Destroying any other instance leaves the global pointer as it is.
    if (quantityDialog == this)
        quantityDialog = nullptr;
}

Decimal QuantityDialog::quantity() const { return readDecimal(quantityEdit->text()); }

void QuantityDialog::focusFirstField()
{
    quantityEdit->setFocus();
    // The whole text is selected, so typing replaces the previous quantity instead of appending to
    // it.
    quantityEdit->selectAll();
}

void QuantityDialog::updateOkButton()
{
    okButton->setEnabled(fieldValid(quantityEdit));
}

// Esc and the close box go through done with mrCancel, so callers see mrCancel rather than
// QDialog's own rejected code.
void QuantityDialog::reject() { done(mrCancel); }

void QuantityDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // This runs after the base handler, so the edit takes focus once the dialog is visible.
    guarded([this] { focusFirstField(); });
}

