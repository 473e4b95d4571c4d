/*
 * Builds the memo dialog and keeps its text within maxLength. Every text change, whether typed,
 * pasted or set through setText, runs cutToMaxLength, which removes the characters past the limit.
 */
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
    textEdit = new QPlainTextEdit(this);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus out of the memo instead of inserting a tab character.
    textEdit->setTabChangesFocus(true);
    textEdit->setMinimumSize(480, 200);
    textLabel = captionFor(textEdit, QStringLiteral("&Treść"), this);
    textLabel->setObjectName(QStringLiteral("textLabel"));

    auto* box = new QVBoxLayout(this);
    box->addWidget(textLabel);
    box->addWidget(textEdit);
    QHBoxLayout* buttons = okCancelRow(this, okButton, cancelButton);
    box->addLayout(buttons);
    box->setSizeConstraint(QLayout::SetFixedSize);

    connect(textEdit, &QPlainTextEdit::textChanged, this, handler([this] { cutToMaxLength(); }));
}

MemoDialog::~MemoDialog()
{
    if (memoDialog == this)
        memoDialog = nullptr;
}

QString MemoDialog::text() const { return textEdit->toPlainText(); }

void MemoDialog::setText(const QString& text) { textEdit->setPlainText(text); }

void MemoDialog::cutToMaxLength()
{
    // characterCount includes the document's closing paragraph separator, hence the minus one.
    // Example: with maxLength 500 and 503 characters present, over is 3.
    const int over = textEdit->document()->characterCount() - 1 - maxLength;
    if (over <= 0)
        return;
    // Drop the excess where it was just put: before the cursor after typing or pasting, at the
    // end when the text was set as a whole.
    QTextCursor c = textEdit->textCursor();
    // When the cursor has at least `over` characters before it, the ones just put there are
    // removed. Example: with the cursor at 10 and over 3, characters 7 to 9 go.
    if (c.position() >= over) {
        c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, over);
    } else {
        c.movePosition(QTextCursor::End);
        c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, over);
    }
    c.removeSelectedText();
    // The cursor is put back where the removed text began. The removal fires textChanged again,
    // and that second run finds over at 0 and returns at once.
    textEdit->setTextCursor(c);
}

void MemoDialog::reject() { done(mrCancel); }
