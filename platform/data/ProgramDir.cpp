/*
 * Keeps the folder in one function-local static, filled from the executable's folder on first use
 * unless set before, and joins relative paths onto it by plain concatenation.
 */
#include "platform/data/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& stored()
{
    static QString dir;
    return dir;
}
}  // namespace

QString programDir()
{
    if (stored().isEmpty())
        setProgramDir(QCoreApplication::applicationDirPath());
    return stored();
}

void setProgramDir(const QString& dir)
{
    QString d = QDir::fromNativeSeparators(QDir(dir).absolutePath());
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    stored() = d;
}

QString programPath(const QString& relative)
{
    return programDir() + relative;
}

QString tablePath(catalogue::Table t)
{
    return programPath(catalogue::table(t).path());
}
