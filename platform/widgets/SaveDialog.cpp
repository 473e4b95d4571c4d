/*
 * Wraps ui().saveFile. It converts pipe-separated filters into Qt's format, builds the starting
 * path from fileName and initialDir, and appends defaultExt to a chosen name without a suffix.
 * fileName changes only when a name was chosen.
 */
#include "platform/widgets/SaveDialog.h"

#include "platform/widgets/UiServices.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString SaveDialog::qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in pairs, so a trailing part without a partner is dropped. "PDF|*.pdf;*.PDF"
    // gives "PDF (*.pdf *.PDF)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return out.join(QStringLiteral(";;"));
}

bool SaveDialog::execute()
{
    QString start = initialDir;
    if (!fileName.isEmpty())
        start = QFileInfo(fileName).isAbsolute() || initialDir.isEmpty() ? fileName : QDir(initialDir).filePath(fileName);
    QString chosen = ui().saveFile(title, start, qtFilter(filter));
    if (chosen.isEmpty())
        return false;
    if (!defaultExt.isEmpty() && QFileInfo(chosen).suffix().isEmpty()) {
        // A missing dot is added, so with "pdf" the name "raport" becomes "raport.pdf".
        const QString ext = defaultExt.startsWith(QLatin1Char('.')) ? defaultExt : QLatin1Char('.') + defaultExt;
        chosen += ext;
    }
    fileName = chosen;
    return true;
}
