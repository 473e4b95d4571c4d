// "Dostępne przyrządy pomiarowe": the user ticks which of the firm's five measuring
// instruments were used. The protocol editors prepare it with the settings' instruments
// (prepare), show it modally and, on OK, take chosenInstruments(): the ticked instruments in settings
// order, joined by ", " with nothing after the last.
#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPushButton;

class InstrumentPicker : public QDialog {
    Q_OBJECT
public:
    explicit InstrumentPicker(QWidget* parent = nullptr);
    ~InstrumentPicker() override;

    QCheckBox* instrumentChecks[5] = {};  // in settings order
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // Every box unticked; a box whose instrument is set shows it (an "&" shown as itself) and
    // can be ticked; an unset one reads "Brak" and stays disabled.
    void prepare(const QStringList& instruments);
    QString chosenInstruments() const;

    void reject() override;

private:
    QStringList instruments_;
};

extern InstrumentPicker* instrumentPicker;
