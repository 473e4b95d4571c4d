#include "platform/widgets/MemoDialog.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/UiServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

MemoDialog* memoDialog = nullptr;

MemoDialog::MemoDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MemoDialog"));
    setWindowTitle(QStringLiteral("Uwagi do oferty"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);
    Memo1->setMinimumSize(480, 200);
    Label1 = captionFor(Memo1, QStringLiteral("&Treść"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto* box = new QVBoxLayout(this);
    box->addWidget(Label1);
    box->addWidget(Memo1);
    QHBoxLayout* buttons = okCancelRow(this, Button1, Button2);
    box->addLayout(buttons);
    box->setSizeConstraint(QLayout::SetFixedSize);

    connect(Memo1, &QPlainTextEdit::textChanged, this, handler([this] { Memo1Change(); }));
}

MemoDialog::~MemoDialog()
{
    if (memoDialog == this)
        memoDialog = nullptr;
}

QString MemoDialog::Text() const { return Memo1->toPlainText(); }

void MemoDialog::SetText(const QString& text) { Memo1->setPlainText(text); }

void MemoDialog::Memo1Change()
{
    const int over = Memo1->document()->characterCount() - 1 - MaxLength;
    if (over <= 0)
        return;
    // Drop the excess where it was just put: before the cursor after typing or pasting, at the
    // end when the text was set as a whole.
    QTextCursor c = Memo1->textCursor();
    if (c.position() >= over) {
        c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, over);
    } else {
        c.movePosition(QTextCursor::End);
        c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, over);
    }
    c.removeSelectedText();
    Memo1->setTextCursor(c);
}

void MemoDialog::reject() { done(mrCancel); }
