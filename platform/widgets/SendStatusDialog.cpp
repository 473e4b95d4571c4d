/*
 * Keeps one program-wide status window reachable through sendStatusDialog, and at static
 * initialisation registers it as the source that mail sending asks for its SendStatusWindow. start
 * reparents the dialog to whichever window is sending and makes it window-modal there. setStatus
 * changes the line, and finish re-enables the close button. done undoes the reparenting and gives
 * the focus back to the remembered sender and control; both are QPointers, so a widget deleted
 * meanwhile reads as null.
 */
#include "platform/widgets/SendStatusDialog.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/UiServices.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Null until the program assigns a dialog; the destructor resets it.
SendStatusDialog* sendStatusDialog = nullptr;

namespace {
// Every send that asks for the status window shows it in sendStatusDialog while the program holds one.
const bool statusWindowRegistered =
    (setSendStatusWindowSource([]() -> SendStatusWindow* { return sendStatusDialog; }), true);
}  // namespace

SendStatusDialog::SendStatusDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SendStatusDialog"));
    setWindowTitle(QStringLiteral("Form38"));
    // Frameless and always on top. setParent later passes windowFlags() so these flags survive
    // reparenting.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    statusLabel = new QLabel(QStringLiteral("Status wysyłania:"), frame);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setMinimumWidth(360);
    closeButton = new QPushButton(QStringLiteral("Zamknij"), frame);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setDefault(true);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(statusLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    inner->addLayout(buttons);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(frame);
    // The window takes its layout's size and cannot be resized.
    box->setSizeConstraint(QLayout::SetFixedSize);
    connect(closeButton, &QPushButton::clicked, this, handler([this] { closeDialog(); }));
}

SendStatusDialog::~SendStatusDialog()
{
    // Cleared only if the global still points at this dialog.
    if (sendStatusDialog == this)
        sendStatusDialog = nullptr;
}

void SendStatusDialog::start(const QString& status)
{
    // The active modal widget first, else the active window. If both resolve to this dialog, the
    // previous sender is kept, e.g. on a second start while the dialog is active.
    QWidget* sender = QApplication::activeModalWidget();
    if (!sender || sender == this)
        sender = QApplication::activeWindow();
    if (sender == this)
        sender = sender_;
    // Hidden first so the new parent and window modality take effect when it is shown again.
    if (isVisible())
        hide();  // shown again below, owned by the sender
    // The focused control is captured only for a new sender, so repeated starts from one window
    // keep the first focus.
    if (sender != sender_) {
        sender_ = sender;
        senderFocus_ = sender ? sender->focusWidget() : nullptr;
    }
    if (parentWidget() != sender)
        setParent(sender, windowFlags());
    setWindowModality(Qt::WindowModal);
    closeButton->setEnabled(false);
    statusLabel->setText(QStringLiteral("Status wysyłania: ") + status);
    show();
    raise();
    activateWindow();
    // The sender keeps running without returning to the event loop, so the window is painted here.
    QApplication::processEvents();
}

void SendStatusDialog::setStatus(const QString& status)
{
    statusLabel->setText(QStringLiteral("Status wysyłania: ") + status);
    QApplication::processEvents();
}

void SendStatusDialog::finish()
{
    closeButton->setEnabled(true);
    // The button is enabled even when hidden, but focus moves only to a visible window.
    if (!isVisible())
        return;
    raise();
    activateWindow();
    closeButton->setFocus();
}

void SendStatusDialog::done(int r)
{
    // QDialog::done hides the window and sets the result before the focus is handed back.
    QDialog::done(r);
    // Back to the window that sent, the focus where it was.
    QPointer<QWidget> sender = sender_, focus = senderFocus_;
    sender_ = nullptr;
    senderFocus_ = nullptr;
    // Detached so the dialog is not deleted together with a sender that closes later.
    if (parentWidget())
        setParent(nullptr, windowFlags());
    if (sender && sender->isVisible()) {
        sender->activateWindow();
        // Focus is restored only if that control still belongs to the sender and can take focus.
        if (focus && focus->window() == sender && focus->isEnabled())
            focus->setFocus(Qt::OtherFocusReason);
    }
}

void SendStatusDialog::closeDialog() { done(mrOK); }

void SendStatusDialog::reject()
{
    // Esc ends the dialog only once sending has finished. Even then the result is mrOK, never a
    // rejection.
    if (closeButton->isEnabled())
        done(mrOK);
}
