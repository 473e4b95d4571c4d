/*
 * Builds the one-line name dialog: an upper-case name field that enables OK only while it holds
 * text, and focus placed in the field each time the dialog is shown.
 */
#include "platform/widgets/NameDialog.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

NameDialog* nameDialog = nullptr;

NameDialog::NameDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NameDialog"));
    setWindowTitle(QStringLiteral("Nowa robota"));
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setMinimumWidth(360);
    forceUpperCase(nameEdit);
    nameLabel = captionFor(nameEdit, QStringLiteral("&Nazwa"), this);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));

    layoutEntryDialog(this, nameLabel, nameEdit, okButton, cancelButton);

    connect(nameEdit, &QLineEdit::textChanged, this, handler([this] { updateOkButton(); }));
}

NameDialog::~NameDialog()
{
    if (nameDialog == this)
        nameDialog = nullptr;
}

void NameDialog::focusFirstField()
{
    nameEdit->setFocus();
}

void NameDialog::updateOkButton()
{
    // Any non-empty text enables OK, including one made only of spaces.
    okButton->setEnabled(!nameEdit->text().isEmpty());
}

void NameDialog::reject() { done(mrCancel); }

void NameDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Focus is set after the base class has shown the dialog, so the field receives it. An
    // exception is reported instead of leaving the event handler.
    guarded([this] { focusFirstField(); });
}
