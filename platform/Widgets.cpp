/*
 * Small helpers that build the program's dialogs: an edit that turns its text into capitals, a
 * caption label tied to its input, and the OK/Anuluj pair that ends a dialog with mrOK or
 * mrCancel. layoutEntryDialog puts these together into a fixed-size dialog of caption, input and
 * buttons, with OK disabled until the caller enables it.
 */
#include "platform/Widgets.h"

#include "platform/Guard.h"
#include "platform/UiServices.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>

QValidator::State UpperCaseValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    // The text is changed in place and every input is accepted, so typing is never refused; only
    // the case changes.
    input = input.toUpper();
    return Acceptable;
}

void forceUpperCase(QLineEdit* edit)
{
    // The validator is a child of the edit, so it goes when the edit goes.
    edit->setValidator(new UpperCaseValidator(edit));
}

QLabel* captionFor(QWidget* input, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(input);
    // The accessible name is the caption without its mnemonic and colon, e.g. "&Nazwa:" gives
    // "Nazwa".
    input->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
    return label;
}


void addOkCancel(QDialog* dialog, QBoxLayout* row, QPushButton*& ok, QPushButton*& cancel, bool okEnabled)
{
    ok = new QPushButton(QStringLiteral("&OK"), dialog);
    ok->setObjectName(QStringLiteral("Button1"));
    // OK is the default button, so Enter outside "Anuluj" ends the dialog with mrOK once OK is
    // enabled.
    ok->setDefault(true);
    ok->setEnabled(okEnabled);
    cancel = new QPushButton(QStringLiteral("&Anuluj"), dialog);
    cancel->setObjectName(QStringLiteral("Button2"));
    cancel->setAutoDefault(true);  // Enter on a focused "Anuluj" cancels
    row->addWidget(ok);
    row->addWidget(cancel);
    // Each click ends the dialog with its result through handler().
    QObject::connect(ok, &QPushButton::clicked, dialog, handler([dialog] { dialog->done(mrOK); }));
    QObject::connect(cancel, &QPushButton::clicked, dialog, handler([dialog] { dialog->done(mrCancel); }));
}

void layoutEntryDialog(QDialog* dialog, QLabel* caption, QWidget* input, QPushButton*& ok, QPushButton*& cancel)
{
    auto* grid = new QGridLayout(dialog);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(input, 1, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // OK starts disabled; the caller enables it when the input holds something acceptable.
    addOkCancel(dialog, buttons, ok, cancel, false);
    grid->addLayout(buttons, 2, 0);
    // A fixed size constraint keeps the dialog at the size its layout asks for.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}
