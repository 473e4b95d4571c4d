#include "platform/Widgets.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

QValidator::State UpperCaseValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    input = input.toUpper();
    return Acceptable;
}

void forceUpperCase(QLineEdit* edit)
{
    edit->setValidator(new UpperCaseValidator(edit));
}

QLabel* captionFor(QWidget* input, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(input);
    input->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
    return label;
}

namespace {
class KeyFilter : public QObject {
public:
    KeyFilter(const QString& allowed, QObject* parent) : QObject(parent), allowed_(allowed) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(e)->text();
            for (const QChar c : text) {
                if (c.unicode() >= 0x20 && c.unicode() != 0x7F && !allowed_.contains(c))
                    return true;  // dropped
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QString allowed_;
};
}  // namespace

void acceptOnlyKeys(QLineEdit* edit, const QString& allowed)
{
    edit->installEventFilter(new KeyFilter(allowed, edit));
}
