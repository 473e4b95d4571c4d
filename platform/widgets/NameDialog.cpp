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
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(360);
    forceUpperCase(Edit1);
    Label1 = captionFor(Edit1, QStringLiteral("&Nazwa"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    layoutEntryDialog(this, Label1, Edit1, Button1, Button2);

    connect(Edit1, &QLineEdit::textChanged, this, handler([this] { Edit1Change(); }));
}

NameDialog::~NameDialog()
{
    if (nameDialog == this)
        nameDialog = nullptr;
}

void NameDialog::FormShow()
{
    Edit1->setFocus();
}

void NameDialog::Edit1Change()
{
    Button1->setEnabled(!Edit1->text().isEmpty());
}

void NameDialog::reject() { done(mrCancel); }

void NameDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    guarded([this] { FormShow(); });
}
