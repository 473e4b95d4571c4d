// The program folder: the folder of the executable, with a trailing separator. Every path of
// the program is built from it. The program sets it at start; tests point it at a fresh folder.
#pragma once
#include <QString>

QString programDir();
void setProgramDir(const QString& dir);  // a trailing separator is added when missing
