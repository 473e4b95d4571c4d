#include "app/SplashWindow.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

SplashWindow* splashWindow = nullptr;

SplashWindow::SplashWindow(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashWindow"));
    auto* col = new QVBoxLayout(this);
    auto label = [this, col](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        col->addWidget(l);
        return l;
    };
    Image1 = label("Image1", QStringLiteral("Zelvora"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(QStringLiteral("background:#1f4e8c; color:white; font-size:28px; padding:40px;"));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    col->addWidget(line);
    Label3 = label("Label3", QStringLiteral("Wersja"));
    Label5 = label("Label5", QStringLiteral("Ładowanie aplikacji..."));
    Label7 = label("Label7", QStringLiteral("Zespół Zelvora"));
    Label8 = label("Label8", QStringLiteral("Wszelkie prawa zastrzeżone."));
    FormCreate();
}

void SplashWindow::FormCreate() { Label3->setText(QStringLiteral("Wersja 2.1.0")); }
