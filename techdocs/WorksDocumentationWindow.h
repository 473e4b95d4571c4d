// The works documentation "Dokumentacja robót elektrycznych": a register of numbered
// documentations per job (dokumentacja/dokumentacja.dbf, numbers DE<n>-<yyyy>, counter dn.ini),
// the open documentation's list of JPG documents (dokumentacja/<numer>/<numer>.dbf with the
// images beside it) and the image viewer on the right (zoom, drag, full view, print).
//
// Contract (besides the document register window's own):
// - Files go into the open documentation's folder and rows into its list, whatever register
//   row is selected; moving to another register row closes the list.
// - Adding: the file is copied first (under a temporary name, then renamed), then its row is
//   written; a failed row removes the copy. Renaming: the file first, then the row; a failed
//   row renames the file back. Typed and imported names go through the safe-name rule and
//   must fit the 100-character field.
// - Import: every "*.jpg" file of the chosen folder (any letter case), in name order, stored
//   as "<name>.jpg"; a name that exists, is too long or cannot be stored is skipped with a
//   message and the import goes on.
// - While a copy or an import runs, no other command of the window starts and the window
//   does not close.
// - Esc in the full view returns to the normal view; elsewhere it closes the window (in a
//   search box holding text it empties the box).
// - Deleting a document or a documentation removes its row (and the documentation's own
//   table, then its folder when empty); image files stay on disk.
#pragma once
#include "platform/widgets/BusyGuard.h"
#include "platform/widgets/DocumentRegisterForm.h"

#include <functional>
#include <optional>

class ImageViewer;
class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;

namespace layouts {
TableLayout documentationFileTable();
}

class WorksDocumentationWindow : public DocumentRegisterForm {
    Q_OBJECT
public:
    explicit WorksDocumentationWindow(QWidget* parent = nullptr);
    ~WorksDocumentationWindow() override;

    // The job a new documentation is made for; set by the program to the jobs register's
    // chooser. Nothing when the user cancelled.
    struct Job {
        QString client, job;
    };
    std::function<std::optional<Job>()> chooseJob;

    QToolButton *newDocumentationButton = nullptr, *deleteDocumentationButton = nullptr, *addDocumentButton = nullptr, *addFolderButton = nullptr,
                *deleteDocumentButton = nullptr, *renameDocumentButton = nullptr, *printButton = nullptr, *printerSetupButton = nullptr,
                *zoomInButton = nullptr, *zoomOutButton = nullptr, *fullViewButton = nullptr;
    QWidget* listsPanel = nullptr;
    QWidget* searchPanel = nullptr;  // the search (the shared search panel)
    QSplitter* imageSplitter = nullptr;  // lists | image
    ImageViewer* imageViewer = nullptr;
    QLabel* searchHeading = nullptr;
    QComboBox* searchColumnCombo = nullptr;
    QLineEdit* searchEdit = nullptr;

    QString renameSource, copyTarget, documentationDir;

    bool busy() const { return busy_.busy(); }

    void newDocumentation();
    void deleteDocumentation();
    void openOnDoubleClick() override;
    void addDocument();
    void addFolderDocuments();
    void renameDocument();
    void deleteDocument();
    void lineDoubleClicked() override;  // show the current document
    void zoomIn();
    void zoomOut();
    void printImage();
    void setUpPrinter();
    void showFullView();
    void toggleFullView();     // double clicks and the popup item
    void updateControls() override;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void zoom(double factor);
    bool switchPanels();
    QString documentImage(QString* problem) const;
    BusyFlag busy_;
    friend struct BusyScope;
};

extern WorksDocumentationWindow* worksDocumentationWindow;
