// The program folder: the folder of the executable, with a trailing separator. Every path of
// the program is built from it and from the names in core/Catalogue.h. The program sets it at
// start; tests point it at a fresh folder.
#pragma once
#include "core/Catalogue.h"

#include <QString>

QString programDir();
void setProgramDir(const QString& dir);  // a trailing separator is added when missing

// `relative` (a name of core/Catalogue.h, or any path relative to the program folder) under the
// program folder.
QString programPath(const QString& relative);
// The full path of the main table `t`.
QString tablePath(catalogue::Table t);
