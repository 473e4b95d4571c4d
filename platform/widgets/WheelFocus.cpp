#include "platform/widgets/WheelFocus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

namespace {

bool isChoiceBox(const QWidget* w) { return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w); }

// The choice box the wheel reaches at `w` (the box, or its own line edit inside it); nullptr
// outside any. A pop-up (a combo box's open list) is a window of its own: it is never inside.
QWidget* choiceBoxAt(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (isChoiceBox(w))
            return w;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

bool holdsFocus(const QWidget* box)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == box || box->isAncestorOf(focus));
}

}  // namespace

bool passWheelPastUnfocusedBox(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !receiver->isWidgetType())
        return false;
    if (QApplication::activePopupWidget())
        return false;  // an open list or calendar: Qt gives the wheel to it alone
    auto* at = static_cast<QWidget*>(receiver);
    QWidget* box = choiceBoxAt(at);
    if (!box || holdsFocus(box))
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    // Handed on one holder at a time, as Qt hands on a wheel nobody took: each gets it at its
    // own position and alone (an event sent by the program does not travel by itself).
    bool accepted = false;
    if (!box->isWindow() && !box->testAttribute(Qt::WA_NoMousePropagation))
        for (QWidget* holder = box->parentWidget(); holder; holder = holder->parentWidget()) {
            const QPointF pos = holder->mapFromGlobal(wheel->globalPosition());
            QWheelEvent passed(pos, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                               wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
                               wheel->pointingDevice());
            passed.setTimestamp(wheel->timestamp());
            QApplication::sendEvent(holder, &passed);
            if (passed.isAccepted()) {
                accepted = true;
                break;
            }
            if (holder->isWindow() || holder->testAttribute(Qt::WA_NoMousePropagation))
                break;
        }
    event->setAccepted(accepted);
    return true;
}
