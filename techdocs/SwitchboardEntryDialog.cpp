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

SwitchboardEntryDialog* switchboardEntryDialog = nullptr;

namespace {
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

    Edit1 = makeEdit(this, "Edit1", QStringLiteral("Oznaczenie modułu w rozdzielnicy elektrycznej"));
    Edit4 = makeEdit(this, "Edit4", QStringLiteral("Numer obwodu elektrycznego"));
    Edit2 = makeEdit(this, "Edit2", QStringLiteral("Opis modułu w rozdzielnicy elektrycznej"));
    Edit3 = makeEdit(this, "Edit3",
                     QStringLiteral("Parametry zamontowanego modułu w rozdzielnicy elektrycznej (np. L1 L2 L3 N, "
                                    "U=napięcie, I=prąd)"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(QStringLiteral("Typ zajmowanego pola"));
    ComboBox1->addItems({switchboard::kModule, switchboard::kZug});
    ComboBox1->setCurrentIndex(-1);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setEnabled(false);

    auto* grid = new QGridLayout(this);
    int row = 0;
    auto put = [&](QWidget* input, const QString& caption) {
        grid->addWidget(captionFor(input, caption, this), row, 0);
        grid->addWidget(input, row, 1);
        ++row;
    };
    put(Edit1, QStringLiteral("O&znaczenie"));  // Alt+O is "&OK"
    put(Edit4, QStringLiteral("&Numer obwodu"));
    put(Edit2, QStringLiteral("O&pis"));
    put(Edit3, QStringLiteral("Pa&rametrty modułu"));
    put(ComboBox1, QStringLiteral("&Typ pola"));
    put(ComboBox2, QStringLiteral("&Ilość zajmowanych pól przez moduł"));
    QHBoxLayout* buttons = okCancelRow(this, Button1, Button2, false);
    grid->addLayout(buttons, row, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(Edit1, Edit4);
    setTabOrder(Edit4, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, ComboBox1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Button1);
    setTabOrder(Button1, Button2);

    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
        connect(e, &QLineEdit::textChanged, this, handler([this] { UpdateOk(); }));
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, handler([this] { UpdateOk(); }));
    // Only the user's choice of a type runs the type rule; Load() runs it itself.
    connect(ComboBox1, &QComboBox::activated, this, handler([this] { ComboBox1Change(); }));
}

SwitchboardEntryDialog::~SwitchboardEntryDialog()
{
    if (switchboardEntryDialog == this)
        switchboardEntryDialog = nullptr;
}

void SwitchboardEntryDialog::Clear()
{
    for (QLineEdit* e : {Edit1, Edit4, Edit2, Edit3})
        e->clear();
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setEnabled(false);
    UpdateOk();
    Edit1->setFocus();
}

void SwitchboardEntryDialog::Load(const switchboard::Entry& e)
{
    Edit1->setText(e.fields[0]);
    Edit4->setText(e.fields[1]);
    Edit2->setText(e.fields[2]);
    Edit3->setText(e.fields[3]);
    const QSignalBlocker block(ComboBox1);
    ComboBox1->setCurrentIndex(ComboBox1->findText(e.fields[4], Qt::MatchExactly));
    ComboBox2->setCurrentIndex(ComboBox2->findText(e.fields[5], Qt::MatchExactly));
    ComboBox1Change();
    Edit1->setFocus();
}

switchboard::Entry SwitchboardEntryDialog::Entry() const
{
    return switchboard::Entry{{Edit1->text(), Edit4->text(), Edit2->text(), Edit3->text(),
                               ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString(),
                               ComboBox2->currentIndex() >= 0 ? ComboBox2->currentText() : QString()}};
}

void SwitchboardEntryDialog::UpdateOk()
{
    const bool texts = !Edit1->text().isEmpty() && !Edit4->text().isEmpty() && !Edit2->text().isEmpty() &&
                       !Edit3->text().isEmpty();
    Button1->setEnabled(texts && (ComboBox1->currentIndex() >= 0 || ComboBox2->currentIndex() >= 0));
}

void SwitchboardEntryDialog::ComboBox1Change()
{
    const QString type = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
    if (type == switchboard::kModule) {
        ComboBox2->setEnabled(true);
    } else if (type == switchboard::kZug) {
        ComboBox2->setCurrentIndex(-1);
        ComboBox2->setEnabled(false);
    }
    UpdateOk();
}

QString SwitchboardEntryDialog::captionOf(QWidget* w) const
{
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == w)
            return l->text().remove(QLatin1Char('&'));
    return {};
}

void SwitchboardEntryDialog::done(int r)
{
    if (r == mrOK) {
        for (QLineEdit* e : {Edit1, Edit4, Edit2, Edit3}) {
            const QString error = unstorableTextMessage(CodePage(), captionOf(e), e->text());
            if (!error.isEmpty()) {
                ui().message(error);
                e->setFocus();
                return;
            }
        }
    }
    QDialog::done(r);
}

void SwitchboardEntryDialog::reject()
{
    done(mrCancel);
}
