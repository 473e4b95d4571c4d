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

void SettingsWindow::buildDocumentsPage()
{
    auto* page = new QVBoxLayout(documentsPage);
    // Shown only while the documents table cannot be opened: what is wrong with it.
    problemLabel = tableProblemLabel(documentsPage);
    page->addWidget(problemLabel);
    documentsToolBar = textToolBar(documentsPage, QStringLiteral("documentsToolBar"));
    auto button = [this](const char* name, const QString& caption, const QString& hint) {
        return addTextButton(documentsToolBar, QString::fromLatin1(name), caption, hint, caption);
    };
    addDocumentButton = button("addDocumentButton", QStringLiteral("Dodaj"),
                         QStringLiteral("Dodaj nowy dokument, certyfikat, uprawnienia itp. w formacie PDF"));
    deleteDocumentButton = button("deleteDocumentButton", QStringLiteral("Usuń"), QStringLiteral("Usuń dokument, certyfikat"));
    renameDocumentButton = button("renameDocumentButton", QStringLiteral("Edycja"), QStringLiteral("Edycja nazwy dokumentu, certyfikatu"));
    documentsToolBar->addSeparator();
    viewDocumentButton = button("viewDocumentButton", QStringLiteral("Podgląd"),
                         QStringLiteral("Przeglądaj dokument, certyfikat w AdobeReader"));
    for (QToolButton* b : {deleteDocumentButton, renameDocumentButton, viewDocumentButton})
        b->setEnabled(false);
    page->addWidget(documentsToolBar);

    documentsTable = new Dataset(this);
    documentsTable->setObjectName(QStringLiteral("documentsTable"));
    documentsGrid = new DbGrid(documentsPage);
    documentsGrid->setObjectName(QStringLiteral("documentsGrid"));
    documentsGrid->bind(documentsTable, {{QStringLiteral("_nazwa_dok"), QStringLiteral("Nazwa dokumentu"), Qt::AlignLeft | Qt::AlignVCenter, 500}});
    documentsGrid->setAccessibleName(QStringLiteral("Dokumenty firmy"));
    page->addWidget(documentsGrid, 1);

    connect(addDocumentButton, &QToolButton::clicked, this, handler([this] { addDocument(); }));
    connect(deleteDocumentButton, &QToolButton::clicked, this, handler([this] { deleteDocument(); }));
    connect(renameDocumentButton, &QToolButton::clicked, this, handler([this] { renameDocument(); }));
    connect(viewDocumentButton, &QToolButton::clicked, this, handler([this] { viewDocument(); }));
    connect(documentsTable, &Dataset::dataChange, this, handler([this] { updateDocumentButtons(); }));
    connect(documentsTable, &Dataset::afterClose, this, handler([this] { updateDocumentButtons(); }));
}

void SettingsWindow::openDocuments()
{
    // The settings stay usable; only the firm documents are out of reach.
    openWindowTable(*documentsTable, tablePath(catalogue::Table::Documents),
                    QStringLiteral("Dokumenty firmy w oknie „Ustawienia” nie będą dostępne; pozostałe okna działają."),
                    problemLabel);
    updateDocumentButtons();
}

void SettingsWindow::updateDocumentButtons()
{
    const bool rows = documentsTable->active() && !documentsTable->isEmpty();
    for (QToolButton* b : {deleteDocumentButton, renameDocumentButton, viewDocumentButton})
        b->setEnabled(rows);
    addDocumentButton->setEnabled(documentsTable->active());
}

void SettingsWindow::addDocument()
{
    if (documentsBusy_)
        return;
    const QString source = ui().openFile(QStringLiteral("Wybierz dokument PDF"), QString(), QStringLiteral("PDF (*.pdf)"));
    if (source.isEmpty())
        return;
    const QString name = askName(QStringLiteral("Nazwa dokumentu PDF"), QString(), kDocumentNameWidth).value_or(QString());
    if (name.isEmpty() || !acceptName(name, documentsTable->table().codePage()))
        return;
    const QString relative = documentRelativePath(name);
    const QString target = documentFullPath(programDir(), relative);

    // The copy comes first: a row is written only for a file that arrived whole. The copy and
    // its row as one change, recorded before the first write: after a failure, or a crash at
    // any step, there is no copy without its row (the next start removes one a crash left).
    {
        BusyScope busy(this, documentsBusy_);
        TwoStepChange change(journalmsg::addFirmDocument(name),
                             journalmsg::createdFileRemoved(QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/'))));
        change.createFile(
            target,
            [&] {
                copyFileWithProgress(source, target);
                copyProgressWindow->finish();
            },
            QFileInfo(source).size());
        change.appendRow(*documentsTable, {{QStringLiteral("_nazwa_dok"), name}, {QStringLiteral("_path"), relative}});
        copyProgressWindow->setText(QStringLiteral("Kopiowanie pliku..."));
        CopyProgressWindow::processPendingEvents();
        change.run();
    }
    ui().message(QStringLiteral("Kopiowanie pliku ukończone."));
}

void SettingsWindow::deleteDocument()
{
    if (documentsBusy_ || !documentsTable->active() || documentsTable->isEmpty())
        return;
    const QString name = documentsTable->value(QStringLiteral("_nazwa_dok"));
    if (ui().question(QStringLiteral("Czy chcesz usunąć dokument ") + name + QStringLiteral("?")) != UiServices::Answer::Yes)
        return;
    documentsTable->remove();
}

void SettingsWindow::renameDocument()
{
    if (documentsBusy_ || !documentsTable->active() || documentsTable->isEmpty())
        return;
    const QString oldRelative = documentsTable->value(QStringLiteral("_path"));
    const QString name = askName(QStringLiteral("Edycja nazwy dokumentu PDF"), documentsTable->value(QStringLiteral("_nazwa_dok")),
                                     kDocumentNameWidth)
                             .value_or(QString());
    if (name.isEmpty() || !acceptName(name, documentsTable->table().codePage()))
        return;
    const QString oldPath = documentFullPath(programDir(), oldRelative);
    const QString relative = documentRelativePath(name);
    const QString newPath = documentFullPath(programDir(), relative);

    // The row follows the file: it changes only when the file got its new name.
    // The file and its row as one change: after a failure, or a crash at any step, they agree.
    BusyScope busy(this, documentsBusy_);
    TwoStepChange change(journalmsg::renameFirmDocument(documentsTable->value(QStringLiteral("_nazwa_dok")), name),
                         journalmsg::renameUndone());
    change.renameFile(oldPath, newPath);
    change.editRow(*documentsTable, documentsTable->bookmark(), {{QStringLiteral("_nazwa_dok"), name}, {QStringLiteral("_path"), relative}});
    change.run();
}

void SettingsWindow::viewDocument()
{
    if (documentsBusy_ || !documentsTable->active() || documentsTable->isEmpty())
        return;
    const QString viewer = liveSettings().pdfViewer;
    if (viewer.trimmed().isEmpty()) {
        ui().message(QStringLiteral("Brak ustawionej przeglądarki plików AdobeReader w Ustawienia\\Pozostałe"));
        return;
    }
    const QString file = documentFullPath(programDir(), documentsTable->value(QStringLiteral("_path")));
    if (!QFileInfo::exists(file)) {
        ui().message(QStringLiteral("Nie znaleziono pliku dokumentu: ") + QDir::toNativeSeparators(file));
        return;
    }
    BusyScope busy(this, documentsBusy_);
    // The program gets the file as its one argument; no shell reads it.
    if (!ui().runViewer(viewer, {QDir::toNativeSeparators(file)}))
        throw AppError(QStringLiteral("Nie można uruchomić przeglądarki PDF: ") + QDir::toNativeSeparators(viewer));
}
