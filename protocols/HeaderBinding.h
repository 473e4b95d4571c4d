// The header binding of a protocol editor: one table of {control, register field, report
// variable, caption} used by the register to load and store the row and by the printout for
// its variables.
#pragma once
#include "platform/widgets/DateEdit.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Dataset;
class QLineEdit;
class QWidget;

// The document whose OK stores a date shown in place of a stored text that is not one.
inline const QString kProtocolGenitive = QStringLiteral("protokołu");
// A date box whose stored text is not a date: %1 its caption, %2 the stored text.
inline const QString kNotADateMessage =
    kStoredNotADateMessage.arg(QStringLiteral("%1"), QStringLiteral("%2"), kProtocolGenitive);

struct HeaderField {
    QWidget* control = nullptr;  // QLineEdit, DateEdit, QCheckBox, QPlainTextEdit or QComboBox (result index)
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
    // A date box shows its stored date, an empty one nothing; a stored text that is not a date
    // (older data) shows today (stored at OK like any other change), and the message that says
    // so comes back, one per box.
    QStringList load(const Dataset& ds) const;
    // Every field of the row being written := its control (check boxes as logical values,
    // result boxes as their item index, -1 for none).
    void store(Dataset& ds) const;
    // The text of every bound text control checked against its field in `ds`: the first
    // refusal's message (naming the caption) and its control; empty when all can be stored.
    QString checkTexts(const Dataset& ds, QWidget** offending = nullptr) const;
    // Every text box of a character field takes no more characters than its field in `ds` holds
    // (what is shown is never cut: it came from the field).
    void limitTo(const Dataset& ds) const;
    // Puts a text the program brings in (an import) into `box` whole, even past its limit: the
    // check at OK then names the field, instead of the text being cut without a word.
    static void setWholeText(QLineEdit* box, const QString& text);
    // The value of a report variable: a text control's text, a check box "TAK" / "NIE".
    std::optional<QString> variable(const QString& name) const;

    // The text a control holds (a check box, a result box: empty).
    static QString textOf(const QWidget* control);
    // Every control's state as a text, in binding order (a check box "T"/"F", a result box its
    // index): what was entered since a moment is told by comparing two of them.
    QStringList state() const;

private:
    std::vector<HeaderField> fields_;
};
