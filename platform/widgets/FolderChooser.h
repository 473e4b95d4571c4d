// The folder chooser "Wybierz folder do skopiowania" of the works documentation import: a folder
// field with a browse button and the list of the folder's "*.jpg" files (any letter case).
// Use: clear DirectoryEdit1 (the list empties with it) or leave the last folder, show it through
// ui().showModal(folderChooser), and on mrOK read Folder(). OK is enabled exactly while the field names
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

    QLabel* Label1 = nullptr;  // "Wybierz folder"
    QLineEdit* DirectoryEdit1 = nullptr;
    QToolButton* DirectoryEdit1Button = nullptr;  // browse
    QLabel* Label2 = nullptr;  // "Zawartość folderu"
    QListWidget* FileListBox1 = nullptr;
    QPushButton* Button1 = nullptr;  // "OK"
    QPushButton* Button2 = nullptr;  // "Anuluj"

    QString Folder() const;
    QStringList Files() const;  // the names listed, in order

    void DirectoryEdit1Change();
    void DirectoryEdit1ButtonClick();

    void reject() override;  // Esc and the close box: modal result 2
};

extern FolderChooser* folderChooser;
