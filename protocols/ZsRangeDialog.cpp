#include "protocols/ZsRangeDialog.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/NumberField.h"
#include "platform/widgets/UiServices.h"
#include "protocols/PointWidgets.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

ZsRangeDialog* zsRangeDialog = nullptr;

ZsRangeDialog::ZsRangeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZsRangeDialog"));
    setWindowTitle(QStringLiteral("Ustaw zakres Zs L-N [Ω]"));
    auto* grid = new QGridLayout(this);
    Edit1 = pointEdit(this, "Edit1");
    Edit1->setAlignment(Qt::AlignCenter);
    Edit1->setText(QStringLiteral("0,65"));
    placeRow(grid, 0, 0, Edit1, QStringLiteral("&Początek"), QStringLiteral("Ω"));
    Edit2 = pointEdit(this, "Edit2");
    Edit2->setAlignment(Qt::AlignCenter);
    Edit2->setText(QStringLiteral("0,92"));
    placeRow(grid, 1, 0, Edit2, QStringLiteral("&Koniec"), QStringLiteral("Ω"));
    measurementField(Edit1);
    measurementField(Edit2);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    grid->addWidget(Button1, 2, 0, 1, 3, Qt::AlignRight);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(Button1, &QPushButton::clicked, this, handler([this] { done(mrOK); }));
}

ZsRangeDialog::~ZsRangeDialog()
{
    if (zsRangeDialog == this)
        zsRangeDialog = nullptr;
}

void ZsRangeDialog::reject() { done(mrCancel); }
