/*
 * Builds the folder chooser and keeps its file list in step with the folder field. Every change of
 * the field's text, whether typed or set by browseForFolder, runs listPictures, which refills the
 * list and enables or disables OK. The OK and Cancel buttons end the dialog with mrOK or mrCancel.
 * Each slot runs under handler(), so an exception is reported instead of escaping the event loop.
 * The global folderChooser pointer is cleared when the dialog it names is destroyed.
 */
#include "platform/widgets/FolderChooser.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/Widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

// The destructor resets this pointer when it names the dialog being destroyed, so it does not
// dangle.
FolderChooser* folderChooser = nullptr;

FolderChooser::FolderChooser(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FolderChooser"));
    setWindowTitle(QStringLiteral("Wybierz folder do skopiowania"));
    folderEdit = new QLineEdit(this);
    folderEdit->setObjectName(QStringLiteral("folderEdit"));
    folderEdit->setToolTip(QStringLiteral("Wybierz folder w którym są pliki do skopiowania"));
    folderEdit->setMinimumWidth(420);
    folderLabel = captionFor(folderEdit, QStringLiteral("&Wybierz folder"), this);
    folderLabel->setObjectName(QStringLiteral("folderLabel"));
    browseButton = new QToolButton(this);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    browseButton->setText(QStringLiteral("..."));
    browseButton->setToolTip(QStringLiteral("Wybierz folder w którym są pliki do skopiowania"));
    browseButton->setAccessibleName(QStringLiteral("Przeglądaj"));
    browseButton->setFocusPolicy(Qt::StrongFocus);
    filesList = new QListWidget(this);
    filesList->setObjectName(QStringLiteral("filesList"));
    filesList->setMinimumHeight(220);
    filesLabel = captionFor(filesList, QStringLiteral("&Zawartość folderu"), this);
    filesLabel->setObjectName(QStringLiteral("filesLabel"));
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    // OK starts disabled, and listPictures enables it once the field names a folder.
    okButton->setEnabled(false);
    cancelButton = new QPushButton(QStringLiteral("Anuluj"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(folderLabel, 0, 0, 1, 2);
    grid->addWidget(folderEdit, 1, 0);
    grid->addWidget(browseButton, 1, 1);
    grid->addWidget(filesLabel, 2, 0, 1, 2);
    grid->addWidget(filesList, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    grid->addLayout(buttons, 4, 0, 1, 2);
    // SetFixedSize holds the dialog at its layout's size, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // textChanged also fires on setText, so a browsed folder refills the list just as a typed one
    // does.
    connect(folderEdit, &QLineEdit::textChanged, this, handler([this] { listPictures(); }));
    connect(browseButton, &QToolButton::clicked, this, handler([this] { browseForFolder(); }));
    connect(okButton, &QPushButton::clicked, this, handler([this] { done(mrOK); }));
    connect(cancelButton, &QPushButton::clicked, this, handler([this] { done(mrCancel); }));
}

FolderChooser::~FolderChooser()
{
    if (folderChooser == this)
        folderChooser = nullptr;
}

QString FolderChooser::folder() const { return folderEdit->text(); }

QStringList FolderChooser::files() const
{
    QStringList names;
    for (int i = 0; i < filesList->count(); ++i)
        names << filesList->item(i)->text();
    return names;
}

void FolderChooser::listPictures()
{
    // The list is cleared first, so a path that no longer names a folder leaves it empty.
    filesList->clear();
    const QString path = folderEdit->text();
    const QFileInfo info(path);
    // An empty path is checked first. A relative path is refused even when it would resolve to a
    // folder against the working directory, because isAbsolute is required.
    const bool folder = !path.isEmpty() && info.isAbsolute() && info.isDir();
    if (folder) {
        QDir dir(path);
        // QDir matches name filters without regard to case unless told otherwise. Only plain files
        // are listed, sorted by name ignoring case.
        dir.setNameFilters({QStringLiteral("*.jpg")});
        dir.setFilter(QDir::Files);
        dir.setSorting(QDir::Name | QDir::IgnoreCase);
        filesList->addItems(dir.entryList());
    }
    okButton->setEnabled(folder);
}

void FolderChooser::browseForFolder()
{
    const QString chosen = ui().chooseFolder(QStringLiteral("Wybierz folder"), folderEdit->text());
    // An empty result from the folder dialog leaves the field and the list unchanged. Native
    // separators put the path in the system's own form.
    if (!chosen.isEmpty())
        folderEdit->setText(QDir::toNativeSeparators(chosen));
}

// Esc and the close box end the dialog with mrCancel, the same result as the Cancel button, rather
// than QDialog's own rejected code.
void FolderChooser::reject() { done(mrCancel); }
