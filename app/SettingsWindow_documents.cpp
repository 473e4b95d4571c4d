// The settings window's page "Uprawnienia i certyfikaty": the firm's own PDF documents, copied
// into the folder dokumenty and listed in dokumenty.dbf.
#include "platform/widgets/FileCopy.h"
#include "platform/widgets/ToolButtons.h"
#include "app/FirmDocuments.h"
#include "app/SettingsWindow.h"
#include "platform/widgets/CopyProgressWindow.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/DbGrid.h"
#include "core/Errors.h"
#include "platform/data/ChangeJournal.h"
#include "platform/data/FileOps.h"
#include "platform/data/JournalMessages.h"
#include "platform/widgets/Guard.h"
#include "platform/data/ProgramDir.h"
#include "platform/widgets/TableProblem.h"
#include "platform/data/TableStore.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/EntryDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kFileExists = QStringLiteral("Plik o podanej nazwie już istnieje");

// Marks the window busy for one command: its controls take no input and the document
// commands refuse to start until the command ends.
class BusyScope {
public:
    BusyScope(QWidget* window, bool& busy) : window_(window), busy_(busy)
    {
        busy_ = true;
        window_->setEnabled(false);
    }
    ~BusyScope()
    {
        window_->setEnabled(true);
        busy_ = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    QWidget* window_;
    bool& busy_;
};

// The name is refused with a message when it cannot be a document's file name or its file
// already exists. True when it may be used.
bool acceptName(const QString& name, const CodePage& codePage)
{
    const QString error = documentNameError(name, codePage);
    if (!error.isEmpty()) {
        ui().message(error);
        return false;
    }
    if (QFileInfo::exists(documentFullPath(programDir(), documentRelativePath(name)))) {
        ui().message(kFileExists);
        return false;
    }
    return true;
}
}  // namespace

void SettingsWindow::BuildDocumentsPage()
{
    auto* page = new QVBoxLayout(TabSheet3);
    // Shown only while the documents table cannot be opened: what is wrong with it.
    ProblemLabel = tableProblemLabel(TabSheet3);
    page->addWidget(ProblemLabel);
    ToolBar1 = textToolBar(TabSheet3);
    auto button = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolTip(hint);
        b->setAccessibleName(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        ToolBar1->addWidget(b);
        return b;
    };
    ToolButton1 = button("ToolButton1", QStringLiteral("Dodaj"),
                         QStringLiteral("Dodaj nowy dokument, certyfikat, uprawnienia itp. w formacie PDF"));
    ToolButton2 = button("ToolButton2", QStringLiteral("Usuń"), QStringLiteral("Usuń dokument, certyfikat"));
    ToolButton3 = button("ToolButton3", QStringLiteral("Edycja"), QStringLiteral("Edycja nazwy dokumentu, certyfikatu"));
    ToolBar1->addSeparator();
    ToolButton5 = button("ToolButton5", QStringLiteral("Podgląd"),
                         QStringLiteral("Przeglądaj dokument, certyfikat w AdobeReader"));
    for (QToolButton* b : {ToolButton2, ToolButton3, ToolButton5})
        b->setEnabled(false);
    page->addWidget(ToolBar1);

    Dbf1 = new Dataset(this);
    Dbf1->setObjectName(QStringLiteral("Dbf1"));
    DBGrid2 = new DbGrid(TabSheet3);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->bind(Dbf1, {{QStringLiteral("_nazwa_dok"), QStringLiteral("Nazwa dokumentu"), Qt::AlignLeft | Qt::AlignVCenter, 500}});
    DBGrid2->setAccessibleName(QStringLiteral("Dokumenty firmy"));
    page->addWidget(DBGrid2, 1);

    connect(ToolButton1, &QToolButton::clicked, this, handler([this] { ToolButton1Click(); }));
    connect(ToolButton2, &QToolButton::clicked, this, handler([this] { ToolButton2Click(); }));
    connect(ToolButton3, &QToolButton::clicked, this, handler([this] { ToolButton3Click(); }));
    connect(ToolButton5, &QToolButton::clicked, this, handler([this] { ToolButton5Click(); }));
    connect(Dbf1, &Dataset::dataChange, this, handler([this] { DataSource1DataChange(); }));
    connect(Dbf1, &Dataset::afterClose, this, handler([this] { DataSource1DataChange(); }));
}

void SettingsWindow::OpenDocuments()
{
    // The settings stay usable; only the firm documents are out of reach.
    openWindowTable(*Dbf1, tablePath(catalogue::Table::Documents),
                    QStringLiteral("Dokumenty firmy w oknie „Ustawienia” nie będą dostępne; pozostałe okna działają."),
                    ProblemLabel);
    DataSource1DataChange();
}

void SettingsWindow::DataSource1DataChange()
{
    const bool rows = Dbf1->active() && !Dbf1->isEmpty();
    for (QToolButton* b : {ToolButton2, ToolButton3, ToolButton5})
        b->setEnabled(rows);
    ToolButton1->setEnabled(Dbf1->active());
}

void SettingsWindow::ToolButton1Click()
{
    if (documentsBusy_)
        return;
    const QString source = ui().openFile(QStringLiteral("Wybierz dokument PDF"), QString(), QStringLiteral("PDF (*.pdf)"));
    if (source.isEmpty())
        return;
    const QString name = AskName(QStringLiteral("Nazwa dokumentu PDF"), QString()).value_or(QString());
    if (name.isEmpty() || !acceptName(name, Dbf1->table().codePage()))
        return;
    const QString relative = documentRelativePath(name);
    const QString target = documentFullPath(programDir(), relative);

    // The copy comes first: a row is written only for a file that arrived whole.
    {
        BusyScope busy(this, documentsBusy_);
        copyProgressWindow->SetText(QStringLiteral("Kopiowanie pliku..."));
        CopyProgressWindow::ProcessPendingEvents();
        CopyFileWithProgress(source, target);
        copyProgressWindow->Finish();
        try {
            Dbf1->writeRow(true, [&] {
                Dbf1->setValue(QStringLiteral("_nazwa_dok"), name);
                Dbf1->setValue(QStringLiteral("_path"), relative);
            });
        } catch (...) {
            QFile::remove(target);  // no row, so no copy either
            throw;
        }
    }
    ui().message(QStringLiteral("Kopiowanie pliku ukończone."));
}

void SettingsWindow::ToolButton2Click()
{
    if (documentsBusy_ || !Dbf1->active() || Dbf1->isEmpty())
        return;
    const QString name = Dbf1->value(QStringLiteral("_nazwa_dok"));
    if (ui().question(QStringLiteral("Czy chcesz usunąć dokument ") + name + QStringLiteral("?")) != UiServices::Answer::Yes)
        return;
    Dbf1->remove();
}

void SettingsWindow::ToolButton3Click()
{
    if (documentsBusy_ || !Dbf1->active() || Dbf1->isEmpty())
        return;
    const QString oldRelative = Dbf1->value(QStringLiteral("_path"));
    const QString name = AskName(QStringLiteral("Edycja nazwy dokumentu PDF"), Dbf1->value(QStringLiteral("_nazwa_dok")))
                             .value_or(QString());
    if (name.isEmpty() || !acceptName(name, Dbf1->table().codePage()))
        return;
    const QString oldPath = documentFullPath(programDir(), oldRelative);
    const QString relative = documentRelativePath(name);
    const QString newPath = documentFullPath(programDir(), relative);

    // The row follows the file: it changes only when the file got its new name.
    // The file and its row as one change: after a failure, or a crash at any step, they agree.
    BusyScope busy(this, documentsBusy_);
    TwoStepChange change(journalmsg::renameFirmDocument(Dbf1->value(QStringLiteral("_nazwa_dok")), name),
                         journalmsg::renameUndone());
    change.renameFile(oldPath, newPath);
    change.editRow(*Dbf1, Dbf1->bookmark(), {{QStringLiteral("_nazwa_dok"), name}, {QStringLiteral("_path"), relative}});
    change.run();
}

void SettingsWindow::ToolButton5Click()
{
    if (documentsBusy_ || !Dbf1->active() || Dbf1->isEmpty())
        return;
    const QString viewer = liveSettings().pdfViewer;
    if (viewer.trimmed().isEmpty()) {
        ui().message(QStringLiteral("Brak ustawionej przeglądarki plików AdobeReader w Ustawienia\\Pozostałe"));
        return;
    }
    const QString file = documentFullPath(programDir(), Dbf1->value(QStringLiteral("_path")));
    if (!QFileInfo::exists(file)) {
        ui().message(QStringLiteral("Nie znaleziono pliku dokumentu: ") + QDir::toNativeSeparators(file));
        return;
    }
    BusyScope busy(this, documentsBusy_);
    // The program gets the file as its one argument; no shell reads it.
    if (!ui().runViewer(viewer, {QDir::toNativeSeparators(file)}))
        throw AppError(QStringLiteral("Nie można uruchomić przeglądarki PDF: ") + QDir::toNativeSeparators(viewer));
}
