// The folder chooser "Wybierz folder do skopiowania" of the works documentation import: a folder
// field with a browse button and the list of the folder's "*.jpg" files (any letter case).
// Use: clear folderEdit (the list empties with it) or leave the last folder, show it through
// ui().showModal(folderChooser), and on mrOK read folder(). OK is enabled exactly while the field names
// an existing folder given by its full path. Before a folder is chosen the list is empty.
#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class FolderChooser : public QDialog {
    Q_OBJECT
public:
    explicit FolderChooser(QWidget* parent = nullptr);
    ~FolderChooser() override;

    QLabel* folderLabel = nullptr;  // "Wybierz folder"
    QLineEdit* folderEdit = nullptr;
    QToolButton* browseButton = nullptr;
    QLabel* filesLabel = nullptr;  // "Zawartość folderu"
    QListWidget* filesList = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    QString folder() const;
    QStringList files() const;  // the names listed, in order

    void listPictures();
    void browseForFolder();

    void reject() override;  // Esc and the close box: modal result 2
};

extern FolderChooser* folderChooser;
