// The data-aware memo editor: a multi-line text bound to a memo field of a Dataset.
//
// Contract:
// - It shows the current record's text (line breaks stored as CR LF) and follows the cursor.
// - The first typed change starts the dataset's edit (a new record on an empty table); the
//   text goes into the change buffer only when the editor loses the focus or the dataset is
//   about to post (another row, the window's OK), never per keystroke, and only when it was
//   changed; an unchanged memo keeps its blocks in the memo file.
// - A text with a character the table cannot store is refused with a message naming the
//   character and the field caption (AppError): the post stops and the typed text stays.
// - A cancelled change (dataset cancel) brings the stored text back.
#pragma once
#include <QPlainTextEdit>

class Dataset;

class DbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);
    // `caption` names the field in messages.
    void bind(Dataset* ds, const QString& field, const QString& caption);
    bool isModified() const { return modified_; }
    // Puts a changed text into the change buffer; throws AppError for an unstorable character.
    void updateRecord();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void load();
    void typed();
    Dataset* ds_ = nullptr;
    QString field_, caption_;
    bool modified_ = false;
    bool loading_ = false;
};
