#include "platform/widgets/Application.h"

#include "platform/report/BundledFonts.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/WheelFocus.h"
#include "platform/widgets/Widgets.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // The application title (message box captions). No display name: Qt would append it to
    // every window caption ("Podaj ilość - Zelvora"), and captions are the windows' own.
    setApplicationName(QStringLiteral("Zelvora"));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    auto* qt = new QTranslator(this);
    if (qt->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qt);
    // The bundled font: printed documents and PDFs do not depend on the machine's fonts.
    addBundledFonts();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Every line edit holds one line (a box inside a spin or date box has its own rules).
    if (event->type() == QEvent::Polish)
        if (auto* edit = qobject_cast<QLineEdit*>(receiver); edit && !qobject_cast<QAbstractSpinBox*>(edit->parent()))
            keepOnOneLine(edit);
    bool result = false;
    guarded([&] {
        // The wheel over a choice box without the focus is for what holds the box.
        result = passWheelPastUnfocusedBox(receiver, event) || QApplication::notify(receiver, event);
    });
    return result;
}
