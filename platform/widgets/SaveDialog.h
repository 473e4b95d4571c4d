// The save dialog component of a window (`pdfSaveDialog`): its filter, default extension and the
// name it proposes. execute() asks through ui().saveFile, so tests script it.
#pragma once
#include <QString>

class SaveDialog {
public:
    QString title = QStringLiteral("Zapisz jako");
    QString filter;      // description|pattern pairs: "PDF|*.pdf"
    QString defaultExt;  // ".pdf": added to a chosen name that has no extension; empty: none added
    QString fileName;    // the name proposed; after execute() the chosen path
    QString initialDir;

    // Shows the dialog. True with `fileName` set to the chosen path; false (nothing changed)
    // when it was cancelled. The dialog does not ask about overwriting.
    bool execute();

    // "PDF|*.pdf|Wszystkie|*.*" -> "PDF (*.pdf);;Wszystkie (*.*)"
    static QString qtFilter(const QString& filter);
};
