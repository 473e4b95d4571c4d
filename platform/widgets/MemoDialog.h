// The memo dialog: a multi-line text of at most maxLength characters under a caption the caller
// sets ("Uwagi do oferty" at first). Callers use askMemo (platform/widgets/EntryDialogs.h), which sets
// the caption, the caller's own limit and the text, shows it and gives the text on OK. Caption
// and text stay as the last caller left them. Typing, pasting or setting more than maxLength
// characters keeps only the first maxLength of them.
#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class MemoDialog : public QDialog {
    Q_OBJECT
public:
    explicit MemoDialog(QWidget* parent = nullptr);
    ~MemoDialog() override;

    QLabel* textLabel = nullptr;  // "Treść", the memo's caption
    QPlainTextEdit* textEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    int maxLength = 500;

    QString text() const;
    void setText(const QString& text);

    void cutToMaxLength();

    void reject() override;  // Esc and the close box: modal result 2
};

extern MemoDialog* memoDialog;
