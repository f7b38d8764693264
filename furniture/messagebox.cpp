/*
 * Shows message boxes, or passes them to one replaceable handler, and keeps the program title used
 * as the default caption. ShowMessage builds a MessageRequest with the caption already chosen, so
 * a handler sees the same caption a real box would carry. Only when no handler is set does it
 * convert the buttons and icon to QMessageBox values and run the box modally over the active
 * window.
 */
#include "messagebox.h"

#include <QApplication>
#include <utility>

namespace {

MessageHandler& Handler()
{
    static MessageHandler handler;
    return handler;
}

QString& Title()
{
    static QString title;
    return title;
}

// Ok, and any value outside the named cases, falls through to a single Ok button.
QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QMessageBox::StandardButton ShowMessage(const QString& text, const QString& caption, MessageButtons buttons,
                                        MessageIcon icon, QMessageBox::StandardButton defaultButton)
{
    const MessageRequest request{text, caption.isEmpty() ? ProgramTitle() : caption, buttons, icon, defaultButton};
    if (Handler())
        return Handler()(request);
    QMessageBox box(IconOf(icon), request.caption, text, ButtonsOf(buttons), QApplication::activeWindow());
    // NoButton leaves the default button to QMessageBox itself.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

MessageHandler SetMessageHandler(MessageHandler handler) { return std::exchange(Handler(), std::move(handler)); }

void SetProgramTitle(const QString& title) { Title() = title; }

// Until SetProgramTitle gives a non-empty title, the application name is returned instead.
QString ProgramTitle() { return Title().isEmpty() ? QApplication::applicationName() : Title(); }
