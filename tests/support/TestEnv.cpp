/*
 * Gives each AppTest a fresh program folder with the program started in it and tears the windows
 * down before the folder. The template helpers copy shipped templates from the source tree into
 * that folder.
 */
#include "support/TestEnv.h"

#include "app/Program.h"
#include "app/Startup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

void startProgram()
{
    prepareProgramFolder();
    createAllForms();
}

void AppTest::SetUp()
{
    folder_ = std::make_unique<ProgramFolder>();
    startProgram();
}

void AppTest::TearDown()
{
    destroyAllForms();
    folder_.reset();
}

void AppTest::installTemplate(const QString& name) const
{
    QDir().mkpath(path(QStringLiteral("lrfs")));
    // QFile::copy refuses an existing target, so installing the same template twice fails; the
    // ASSERT ends only this helper.
    ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("lrfs/") + name), path(QStringLiteral("lrfs/") + name)));
}

void AppTest::installAllTemplates() const
{
    const QDir source(sourcePath(QStringLiteral("lrfs")));
    QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = path(QStringLiteral("lrfs/") + source.relativeFilePath(from));
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(from, to);
    }
}
