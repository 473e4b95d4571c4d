/*
 * Checks user-given names before they become file names. Each check returns an empty string to
 * accept, or the first Polish message that applies, since the checks run in order and return at
 * once. jobFileName only joins the parts and checks nothing. cleanProposedFileName does not
 * refuse; it replaces.
 */
#include "core/SafeNames.h"

#include <QRegularExpression>

QString jobFileName(const QString& client, const QString& job)
{
    return client + QLatin1Char(' ') + job + QStringLiteral(".dbf");
}

QString fileNamePartError(const QString& name, const QString& what)
{
    // A blank-only name is refused before any other check.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Pusta %1 nie może być nazwą pliku.").arg(what);
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    for (QChar c : name) {
        // The message names the first bad character; a control character is named by a word
        // because it cannot be shown.
        if (c.unicode() < 32 || forbidden.contains(c))
            return QStringLiteral("Niedozwolony znak „%1” w polu: %2. Nazwa nie może zawierać znaków < > : \" / \\ | ? *.")
                .arg(c.unicode() < 32 ? QStringLiteral("znak sterujący") : QString(c), what);
    }
    // ".." is refused anywhere, "a..b" included.
    if (name.contains(QStringLiteral("..")))
        return QStringLiteral("Pole %1 nie może zawierać „..”.").arg(what);
    return {};
}

QString fileBaseNameError(const QString& name, const QString& what)
{
    QString e = fileNamePartError(name, what);
    if (!e.isEmpty())
        return e;
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return QStringLiteral("Pole %1 nie może kończyć się kropką ani spacją.").arg(what);
    // Windows treats these names as devices, whatever extension follows them.
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9]) *(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (device.match(name).hasMatch())
        return QStringLiteral("Pole %1: „%2” jest nazwą zastrzeżoną przez system Windows.").arg(what, name);
    return {};
}

QString jobFileNameError(const QString& client, const QString& job)
{
    // The client is checked first, so only its error shows when both are bad.
    QString e = fileNamePartError(client, QStringLiteral("nazwa klienta"));
    if (e.isEmpty())
        e = fileNamePartError(job, QStringLiteral("nazwa roboty"));
    if (!e.isEmpty())
        return e;
    // A name ending in a dot or a blank is trimmed or refused by Windows.
    if (job.endsWith(QLatin1Char('.')) || job.endsWith(QLatin1Char(' ')))
        return QStringLiteral("Nazwa roboty nie może kończyć się kropką ani spacją.");
    // Lengths are checked only after the characters pass.
    if (job.size() > kJobNameWidth)
        return QStringLiteral("Nazwa roboty może mieć najwyżej %1 znaków.").arg(kJobNameWidth);
    if (client.size() > kJobNameWidth)
        return QStringLiteral("Nazwa klienta może mieć najwyżej %1 znaków.").arg(kJobNameWidth);
    return {};
}

QString cleanProposedFileName(const QString& name)
{
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    QString out = name;
    // Characters are replaced one for one, so the length stays the same.
    for (QChar& c : out)
        if (c.unicode() < 32 || forbidden.contains(c))
            c = QLatin1Char('_');
    return out;
}
