/*
 * Registers the bundled regular and bold DejaVu Sans fonts from the compiled-in Qt resources.
 */
#include "platform/report/BundledFonts.h"

#include <QFontDatabase>
#include <QString>

void addBundledFonts()
{
    QFontDatabase::addApplicationFont(QStringLiteral(":/resources/fonts/DejaVuSans.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/resources/fonts/DejaVuSans-Bold.ttf"));
}
