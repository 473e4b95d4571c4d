// The header binding of a protocol editor: one table of {control, register field, report
// variable, caption} used by the register to load and store the row and by the printout for
// its variables.
#pragma once
#include <QString>
#include <optional>
#include <vector>

class Dataset;
class QWidget;

struct HeaderField {
    QWidget* control = nullptr;  // QLineEdit, QCheckBox, QPlainTextEdit or QComboBox (result index)
    QString field;               // register field; empty: not stored
    QString variable;            // report variable; empty: not printed by the binding
    QString caption;             // label, for messages
};

class HeaderBinding {
public:
    void add(QWidget* control, const QString& field, const QString& variable, const QString& caption);
    const std::vector<HeaderField>& fields() const { return fields_; }

    // Every control := its field of the current row. Check boxes are set as a click sets them
    // (their handlers run); a result index that is empty or not -1, 0 or 1 selects nothing.
    void load(const Dataset& ds) const;
    // Every field of the row being written := its control (check boxes as logical values,
    // result boxes as their item index, -1 for none).
    void store(Dataset& ds) const;
    // The text of every bound text control checked against its field in `ds`: the first
    // refusal's message (naming the caption) and its control; empty when all can be stored.
    QString checkTexts(const Dataset& ds, QWidget** offending = nullptr) const;
    // The value of a report variable: a text control's text, a check box "TAK" / "NIE".
    std::optional<QString> variable(const QString& name) const;

    // The text a control holds (a check box, a result box: empty).
    static QString textOf(const QWidget* control);

private:
    std::vector<HeaderField> fields_;
};
