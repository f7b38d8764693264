#pragma once
// Every message box of the register goes through ShowMessage, so that tests can answer them.
// A box without a caption of its own carries the program's title.

#include <QMessageBox>
#include <QString>
#include <functional>

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Critical, Question };

struct MessageRequest {
    QString text;
    QString caption;
    MessageButtons buttons;
    MessageIcon icon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton; // NoButton: the box's own choice
};

using MessageHandler = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

// Shows a modal message box and returns the button the user pressed.
QMessageBox::StandardButton ShowMessage(const QString& text, const QString& caption = {},
                                        MessageButtons buttons = MessageButtons::Ok,
                                        MessageIcon icon = MessageIcon::None,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Replaces the real box (tests); returns the handler it replaces. An empty handler restores the box.
MessageHandler SetMessageHandler(MessageHandler handler);

void SetProgramTitle(const QString& title);
QString ProgramTitle();
