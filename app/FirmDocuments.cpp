/*
 * Checks a user-typed document name and builds the stored relative path of its PDF. It also turns
 * a stored path back into a full path, but only when that path stays inside the documents folder.
 */
#include "app/FirmDocuments.h"

#include "core/Catalogue.h"
#include "core/SafeNames.h"
#include "core/Errors.h"

#include <QDir>

QString documentNameError(const QString& name, const CodePage& codePage)
{
    const QString what = QStringLiteral("nazwa dokumentu");
    QString e = fileBaseNameError(name, what);
    if (!e.isEmpty())
        return e;
    QString bad;
    const auto bytes = codePage.encode(name, &bad);
    if (!bytes)
        return QStringLiteral("Znaku „%1” nie można użyć w nazwie dokumentu.").arg(bad);
    // The length is measured in encoded bytes, the unit of the table field.
    if (bytes->size() > kDocumentNameWidth)
        return QStringLiteral("Nazwa dokumentu może mieć najwyżej %1 znaków.").arg(kDocumentNameWidth);
    return {};
}

QString documentRelativePath(const QString& name)
{
    return catalogue::table(catalogue::Table::Documents).folder + QLatin1Char('\\') + name + QStringLiteral(".pdf");
}

QString documentFullPath(const QString& appDir, const QString& relativePath)
{
    QString rel = relativePath.trimmed();
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString folder = QDir::cleanPath(appDir + catalogue::table(catalogue::Table::Documents).folder) + QLatin1Char('/');
    const QString full = QDir::cleanPath(appDir + rel);
    // cleanPath resolves "..", so "dokumenty\..\x.pdf" ends outside the folder and fails
    // startsWith. The trailing "/" keeps a sibling such as "dokumentyX" out, and the size test
    // refuses the folder itself.
    if (rel.isEmpty() || QDir::isAbsolutePath(rel) || !full.startsWith(folder) || full.size() == folder.size())
        throw AppError(QStringLiteral("Ścieżka dokumentu „%1” nie wskazuje pliku w folderze dokumenty.").arg(relativePath));
    return full;
}
