// The mouse wheel changes only what the user chose: a choice box (a combo box, a date box, a
// spin box) takes the wheel only while it has the keyboard focus (given by a click or Tab).
// Over a box without the focus the wheel goes on to what holds the box, as if the box were not
// there: a scrolling page scrolls, the box keeps its value and does not take the focus.
// The application applies it to every event it delivers, so every window follows.
#pragma once

class QEvent;
class QObject;

// True when `event` was a wheel turned over an unfocused choice box; it has then been given to
// the box's holders (innermost first, until one accepts it) and must not reach `receiver`.
bool passWheelPastUnfocusedBox(QObject* receiver, QEvent* event);
