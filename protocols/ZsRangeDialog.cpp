/*
 * Builds the dialog holding the Zs L-N range bounds, start 0,65 Ω and end 0,92 Ω, written with a
 * decimal comma. OK closes it with mrOK, and every other way of closing it goes through reject()
 * to mrCancel.
 */
#include "protocols/ZsRangeDialog.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/NumberField.h"
#include "platform/widgets/UiServices.h"
#include "protocols/PointWidgets.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

// Global instance, cleared by the destructor only while it points here.
ZsRangeDialog* zsRangeDialog = nullptr;

ZsRangeDialog::ZsRangeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZsRangeDialog"));
    setWindowTitle(QStringLiteral("Ustaw zakres Zs L-N [Ω]"));
    auto* grid = new QGridLayout(this);
    rangeStartEdit = pointEdit(this, "rangeStartEdit");
    rangeStartEdit->setAlignment(Qt::AlignCenter);
    rangeStartEdit->setText(QStringLiteral("0,65"));
    placeRow(grid, 0, 0, rangeStartEdit, QStringLiteral("&Początek"), QStringLiteral("Ω"));
    rangeEndEdit = pointEdit(this, "rangeEndEdit");
    rangeEndEdit->setAlignment(Qt::AlignCenter);
    rangeEndEdit->setText(QStringLiteral("0,92"));
    placeRow(grid, 1, 0, rangeEndEdit, QStringLiteral("&Koniec"), QStringLiteral("Ω"));
    // Both bounds are set up by measurementField() after their start texts are in place.
    measurementField(rangeStartEdit);
    measurementField(rangeEndEdit);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    grid->addWidget(okButton, 2, 0, 1, 3, Qt::AlignRight);
    // The dialog takes the size of its layout and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(okButton, &QPushButton::clicked, this, handler([this] { done(mrOK); }));
}

ZsRangeDialog::~ZsRangeDialog()
{
    if (zsRangeDialog == this)
        zsRangeDialog = nullptr;
}

// Escape and the close button give mrCancel instead of QDialog's usual Rejected code.
void ZsRangeDialog::reject() { done(mrCancel); }
