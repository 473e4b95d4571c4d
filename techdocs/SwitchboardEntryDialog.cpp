/*
 * Builds the modal dialog for one switchboard layout row: four line edits, a type list and a width
 * list, set out as captioned grid rows above an OK/Anuluj row. The caller resets it with clear()
 * or fills it with load(), shows it, then reads entry() back. Every edit change and width change
 * reruns updateOkButton, while only a type picked by the user runs typeChosen; load runs the type
 * rule itself with the type list's signals blocked. On OK, done() checks each edit's text against
 * the code page and keeps the dialog open, with focus on the failing edit, when one cannot be
 * stored.
 */
#include "techdocs/SwitchboardEntryDialog.h"

#include "platform/data/CodePage.h"
#include "platform/data/FieldCaptions.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Global instance; the destructor resets it only while it still points at this dialog.
SwitchboardEntryDialog* switchboardEntryDialog = nullptr;

namespace {
// Shared set-up for the four text edits: each gets the same length cap,
// switchboard::kEntryFieldWidth, and the same minimum width, so the input column lines up.
QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& hint)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setToolTip(hint);
    e->setMaxLength(switchboard::kEntryFieldWidth);
    e->setMinimumWidth(380);
    return e;
}
}  // namespace

SwitchboardEntryDialog::SwitchboardEntryDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SwitchboardEntryDialog"));
    setWindowTitle(QStringLiteral("Rozdzielnica elektryczna"));
    setModal(true);

    designationEdit = makeEdit(this, "designationEdit", QStringLiteral("Oznaczenie modułu w rozdzielnicy elektrycznej"));
    circuitNumberEdit = makeEdit(this, "circuitNumberEdit", QStringLiteral("Numer obwodu elektrycznego"));
    descriptionEdit = makeEdit(this, "descriptionEdit", QStringLiteral("Opis modułu w rozdzielnicy elektrycznej"));
    parametersEdit = makeEdit(this, "parametersEdit",
                     QStringLiteral("Parametry zamontowanego modułu w rozdzielnicy elektrycznej (np. L1 L2 L3 N, "
                                    "U=napięcie, I=prąd)"));
    typeCombo = new QComboBox(this);
    typeCombo->setObjectName(QStringLiteral("typeCombo"));
    typeCombo->setToolTip(QStringLiteral("Typ zajmowanego pola"));
    typeCombo->addItems({switchboard::kModule, switchboard::kZug});
    // Index -1 leaves no type chosen, so a fresh dialog starts with OK disabled until a type or a
    // width is picked.
    typeCombo->setCurrentIndex(-1);
    widthCombo = new QComboBox(this);
    widthCombo->setObjectName(QStringLiteral("widthCombo"));
    widthCombo->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    widthCombo->setCurrentIndex(-1);
    // The width list starts disabled; only typeChosen with the module type enables it.
    widthCombo->setEnabled(false);

    auto* grid = new QGridLayout(this);
    int row = 0;
    // Each call puts a caption in column 0 and the input in column 1, then moves to the next row;
    // captionOf later finds a caption through the label whose buddy is the input.
    auto put = [&](QWidget* input, const QString& caption) {
        grid->addWidget(captionFor(input, caption, this), row, 0);
        grid->addWidget(input, row, 1);
        ++row;
    };
    put(designationEdit, QStringLiteral("O&znaczenie"));  // Alt+O is "&OK"
    put(circuitNumberEdit, QStringLiteral("&Numer obwodu"));
    put(descriptionEdit, QStringLiteral("O&pis"));
    put(parametersEdit, QStringLiteral("Pa&rametrty modułu"));
    put(typeCombo, QStringLiteral("&Typ pola"));
    put(widthCombo, QStringLiteral("&Ilość zajmowanych pól przez moduł"));
    QHBoxLayout* buttons = okCancelRow(this, okButton, cancelButton, false);
    // The button row spans both columns under the last input.
    grid->addLayout(buttons, row, 0, 1, 2);
    // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(designationEdit, circuitNumberEdit);
    setTabOrder(circuitNumberEdit, descriptionEdit);
    setTabOrder(descriptionEdit, parametersEdit);
    setTabOrder(parametersEdit, typeCombo);
    setTabOrder(typeCombo, widthCombo);
    setTabOrder(widthCombo, okButton);
    setTabOrder(okButton, cancelButton);

    for (QLineEdit* e : {designationEdit, descriptionEdit, parametersEdit, circuitNumberEdit})
        connect(e, &QLineEdit::textChanged, this, handler([this] { updateOkButton(); }));
    connect(widthCombo, &QComboBox::currentIndexChanged, this, handler([this] { updateOkButton(); }));
    // Only the user's choice of a type runs the type rule; load() runs it itself.
    connect(typeCombo, &QComboBox::activated, this, handler([this] { typeChosen(); }));
}

SwitchboardEntryDialog::~SwitchboardEntryDialog()
{
    if (switchboardEntryDialog == this)
        switchboardEntryDialog = nullptr;
}

void SwitchboardEntryDialog::clear()
{
    for (QLineEdit* e : {designationEdit, circuitNumberEdit, descriptionEdit, parametersEdit})
        e->clear();
    typeCombo->setCurrentIndex(-1);
    widthCombo->setCurrentIndex(-1);
    widthCombo->setEnabled(false);
    // Called directly so the OK state matches the emptied inputs even where no change signal
    // fires.
    updateOkButton();
    designationEdit->setFocus();
}

void SwitchboardEntryDialog::load(const switchboard::Entry& e)
{
    designationEdit->setText(e.fields[0]);
    circuitNumberEdit->setText(e.fields[1]);
    descriptionEdit->setText(e.fields[2]);
    parametersEdit->setText(e.fields[3]);
    // Signals from typeCombo stay blocked for the rest of load; the type rule runs once, directly,
    // below.
    const QSignalBlocker block(typeCombo);
    // findText gives -1 when no item equals the stored text, which leaves no type chosen; an entry
    // with an empty type selects nothing.
    typeCombo->setCurrentIndex(typeCombo->findText(e.fields[4], Qt::MatchExactly));
    widthCombo->setCurrentIndex(widthCombo->findText(e.fields[5], Qt::MatchExactly));
    // Runs after the width is set, so a ZUG entry loses any width it carried and a module entry
    // gets the width list enabled; with no type chosen the width list keeps its current enabled
    // state.
    typeChosen();
    designationEdit->setFocus();
}

switchboard::Entry SwitchboardEntryDialog::entry() const
{
    // Field order matches load(): designation, circuit number, description, parameters, type,
    // width; a list with nothing chosen gives an empty string rather than its current text.
    return switchboard::Entry{{designationEdit->text(), circuitNumberEdit->text(), descriptionEdit->text(), parametersEdit->text(),
                               typeCombo->currentIndex() >= 0 ? typeCombo->currentText() : QString(),
                               widthCombo->currentIndex() >= 0 ? widthCombo->currentText() : QString()}};
}

void SwitchboardEntryDialog::updateOkButton()
{
    // All four edits must hold text and at least one list must have a choice; e.g. four texts with
    // ZUG and no width enable OK, four texts with neither list chosen do not.
    const bool texts = !designationEdit->text().isEmpty() && !circuitNumberEdit->text().isEmpty() && !descriptionEdit->text().isEmpty() &&
                       !parametersEdit->text().isEmpty();
    okButton->setEnabled(texts && (typeCombo->currentIndex() >= 0 || widthCombo->currentIndex() >= 0));
}

void SwitchboardEntryDialog::typeChosen()
{
    const QString type = typeCombo->currentIndex() >= 0 ? typeCombo->currentText() : QString();
    // A type matching neither known text (none chosen) leaves the width list as it is.
    if (type == switchboard::kModule) {
        widthCombo->setEnabled(true);
    } else if (type == switchboard::kZug) {
        widthCombo->setCurrentIndex(-1);
        widthCombo->setEnabled(false);
    }
    updateOkButton();
}

QString SwitchboardEntryDialog::captionOf(QWidget* w) const
{
    // The caption is the label whose buddy is w, with mnemonic ampersands removed, e.g. "O&pis"
    // gives "Opis"; empty when no label has w as its buddy.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == w)
            return l->text().remove(QLatin1Char('&'));
    return {};
}

void SwitchboardEntryDialog::done(int r)
{
    // Only OK is checked; every other result closes at once.
    if (r == mrOK) {
        for (QLineEdit* e : {designationEdit, circuitNumberEdit, descriptionEdit, parametersEdit}) {
            // The message names the field by its caption; an empty message means the text can be
            // stored.
            const QString error = unstorableTextMessage(CodePage(), captionOf(e), e->text());
            if (!error.isEmpty()) {
                ui().message(error);
                e->setFocus();
                // Returning before QDialog::done keeps the dialog open with everything typed.
                return;
            }
        }
    }
    QDialog::done(r);
}

void SwitchboardEntryDialog::reject()
{
    // Esc and the close box close through done with mrCancel, which skips the storage check.
    done(mrCancel);
}
