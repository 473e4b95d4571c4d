/*
 * Shows five check boxes, one for each instrument slot, above an OK and Cancel row in a fixed-size
 * dialog. prepare stores the list and refills and unticks the boxes; chosenInstruments reads the
 * ticked slots back from that same stored list.
 */
#include "protocols/InstrumentPicker.h"

#include "core/Measurements.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

InstrumentPicker* instrumentPicker = nullptr;

InstrumentPicker::InstrumentPicker(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InstrumentPicker"));
    setWindowTitle(QStringLiteral("Dostępne przyrządy pomiarowe"));
    auto* box = new QVBoxLayout(this);
    for (int i = 0; i < 5; ++i) {
        instrumentChecks[i] = new QCheckBox(this);
        instrumentChecks[i]->setObjectName(QStringLiteral("instrument%1Check").arg(i + 1));
        instrumentChecks[i]->setMinimumWidth(360);
        box->addWidget(instrumentChecks[i]);
    }
    QHBoxLayout* buttons = okCancelRow(this, okButton, cancelButton);
    okButton->setText(QStringLiteral("OK"));
    cancelButton->setText(QStringLiteral("Anuluj"));
    box->addLayout(buttons);
    box->setSizeConstraint(QLayout::SetFixedSize);
}

InstrumentPicker::~InstrumentPicker()
{
    if (instrumentPicker == this)
        instrumentPicker = nullptr;
}

void InstrumentPicker::prepare(const QStringList& instruments)
{
    instruments_ = instruments;
    // Padding to five keeps instruments_[0] to [4] valid for a shorter list; e.g. two names leave
    // slots 3 to 5 empty, so those boxes read Brak and stay disabled. Entries past the fifth are
    // kept but never shown.
    while (instruments_.size() < 5)
        instruments_ << QString();
    for (int i = 0; i < 5; ++i) {
        QCheckBox* c = instrumentChecks[i];
        c->setEnabled(false);
        c->setChecked(false);
        const QString text = instruments_[i];
        if (text.isEmpty()) {
            c->setText(QStringLiteral("Brak"));
        } else {
            // Qt reads a single & in a button text as a shortcut marker, so it is doubled here;
            // the accessible name below keeps the plain text.
            c->setText(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
            c->setEnabled(true);
        }
        c->setAccessibleName(text.isEmpty() ? QStringLiteral("Brak") : text);
    }
    instrumentChecks[0]->setFocus();
}

QString InstrumentPicker::chosenInstruments() const
{
    QStringList ticked;
    for (int i = 0; i < 5; ++i)
        if (instrumentChecks[i]->isChecked())
            ticked << instruments_[i];
    return joinInstruments(ticked);
}

// Escape or closing the window ends the dialog with mrCancel instead of the default rejection
// code.
void InstrumentPicker::reject() { done(mrCancel); }
