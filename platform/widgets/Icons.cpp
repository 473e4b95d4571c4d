/*
 * Builds a command icon from its bundled 22- and 32-pixel PNGs, skipping any size not present.
 */
#include "platform/widgets/Icons.h"

#include <QFile>

QIcon commandIcon(const QString& name)
{
    QIcon icon;
    for (const char* size : {"22", "32"}) {
        const QString file = QStringLiteral(":/resources/icons/%1/%2.png").arg(QLatin1String(size), name);
        if (QFile::exists(file))
            icon.addFile(file);
    }
    return icon;
}
