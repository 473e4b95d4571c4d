// The program's own command icons, bundled in its resources (resources/icons, Tango icon
// theme, public domain): they look the same on every system, with no icon theme installed.
#pragma once
#include <QIcon>
#include <QString>

// The icon `name` (a file name without ".png" under resources/icons/22 and /32) in both
// sizes; a null icon for a name that is not bundled.
QIcon commandIcon(const QString& name);
