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

FolderChooser* folderChooser = nullptr;

FolderChooser::FolderChooser(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FolderChooser"));
    setWindowTitle(QStringLiteral("Wybierz folder do skopiowania"));
    DirectoryEdit1 = new QLineEdit(this);
    DirectoryEdit1->setObjectName(QStringLiteral("DirectoryEdit1"));
    DirectoryEdit1->setToolTip(QStringLiteral("Wybierz folder w którym są pliki do skopiowania"));
    DirectoryEdit1->setMinimumWidth(420);
    Label1 = captionFor(DirectoryEdit1, QStringLiteral("&Wybierz folder"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DirectoryEdit1Button = new QToolButton(this);
    DirectoryEdit1Button->setObjectName(QStringLiteral("DirectoryEdit1Button"));
    DirectoryEdit1Button->setText(QStringLiteral("..."));
    DirectoryEdit1Button->setToolTip(QStringLiteral("Wybierz folder w którym są pliki do skopiowania"));
    DirectoryEdit1Button->setAccessibleName(QStringLiteral("Przeglądaj"));
    DirectoryEdit1Button->setFocusPolicy(Qt::StrongFocus);
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setMinimumHeight(220);
    Label2 = captionFor(FileListBox1, QStringLiteral("&Zawartość folderu"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setEnabled(false);
    Button2 = new QPushButton(QStringLiteral("Anuluj"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(DirectoryEdit1, 1, 0);
    grid->addWidget(DirectoryEdit1Button, 1, 1);
    grid->addWidget(Label2, 2, 0, 1, 2);
    grid->addWidget(FileListBox1, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(DirectoryEdit1, &QLineEdit::textChanged, this, handler([this] { DirectoryEdit1Change(); }));
    connect(DirectoryEdit1Button, &QToolButton::clicked, this, handler([this] { DirectoryEdit1ButtonClick(); }));
    connect(Button1, &QPushButton::clicked, this, handler([this] { done(mrOK); }));
    connect(Button2, &QPushButton::clicked, this, handler([this] { done(mrCancel); }));
}

FolderChooser::~FolderChooser()
{
    if (folderChooser == this)
        folderChooser = nullptr;
}

QString FolderChooser::Folder() const { return DirectoryEdit1->text(); }

QStringList FolderChooser::Files() const
{
    QStringList names;
    for (int i = 0; i < FileListBox1->count(); ++i)
        names << FileListBox1->item(i)->text();
    return names;
}

void FolderChooser::DirectoryEdit1Change()
{
    FileListBox1->clear();
    const QString path = DirectoryEdit1->text();
    const QFileInfo info(path);
    const bool folder = !path.isEmpty() && info.isAbsolute() && info.isDir();
    if (folder) {
        QDir dir(path);
        dir.setNameFilters({QStringLiteral("*.jpg")});
        dir.setFilter(QDir::Files);
        dir.setSorting(QDir::Name | QDir::IgnoreCase);
        FileListBox1->addItems(dir.entryList());
    }
    Button1->setEnabled(folder);
}

void FolderChooser::DirectoryEdit1ButtonClick()
{
    const QString chosen = ui().chooseFolder(QStringLiteral("Wybierz folder"), DirectoryEdit1->text());
    if (!chosen.isEmpty())
        DirectoryEdit1->setText(QDir::toNativeSeparators(chosen));
}

void FolderChooser::reject() { done(mrCancel); }
