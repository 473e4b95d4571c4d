// The font shipped with the program (resources.qrc, compiled into the executable): printed
// documents and PDFs do not depend on the machine's fonts. Needs the application object.
#pragma once

void addBundledFonts();
