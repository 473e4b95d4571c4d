/*
 * Builds the frameless splash dialog as one column of labels, top to bottom: the name banner, a
 * separator line, then the version, loading, team and rights texts. Each label is also kept in a
 * member. The version label gets its final text from showVersion.
 */
#include "app/SplashWindow.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

SplashWindow* splashWindow = nullptr;

SplashWindow::SplashWindow(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashWindow"));
    auto* col = new QVBoxLayout(this);
    // Each label is parented to the window, given an object name, and added to the column when it
    // is made, so the order of the calls below is its order on screen.
    auto label = [this, col](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        col->addWidget(l);
        return l;
    };
    nameLabel = label("nameLabel", QStringLiteral("Zelvora"));
    nameLabel->setAlignment(Qt::AlignCenter);
    nameLabel->setStyleSheet(QStringLiteral("background:#1f4e8c; color:white; font-size:28px; padding:40px;"));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    col->addWidget(line);
    versionLabel = label("versionLabel", QStringLiteral("Wersja"));
    loadingLabel = label("loadingLabel", QStringLiteral("Ładowanie aplikacji..."));
    teamLabel = label("teamLabel", QStringLiteral("Zespół Zelvora"));
    rightsLabel = label("rightsLabel", QStringLiteral("Wszelkie prawa zastrzeżone."));
    // Replaces the placeholder "Wersja" set just above with the full version text.
    showVersion();
}

void SplashWindow::showVersion() { versionLabel->setText(QStringLiteral("Wersja 2.1.0")); }
