/*
 * Gives each window control lookup by name, text reading and writing that depends on the widget's
 * type, and a single OnInitDialog run before the first show. Looked-up controls are cached in
 * controls_ and checked again on every hit. SetBackgroundPicture switches on frameless painting, a
 * mask cut from the picture and dragging by the background. While background_ is null, every paint
 * and mouse event goes to QDialog unchanged.
 */
#include "cdialog.h"

#include "outline.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QWindow>

CDialog::CDialog(QWidget* parent) : QDialog(parent) {}

// The cache is only a hint. A stale or moved entry falls through to a full recursive search of the
// descendants, and the first match whose top-level window is this one replaces it.
QWidget* CDialog::Control(ControlId id) const
{
    const QString name = id.Name();
    // A control found before is checked again (it may have gone, been renamed or moved away).
    if (const auto known = controls_.constFind(name); known != controls_.constEnd()) {
        QWidget* control = known->data();
        if (control && control->objectName() == name && control->window() == this)
            return control;
    }
    for (QWidget* control : findChildren<QWidget*>(name)) {
        if (control->window() == this) {
            controls_.insert(name, control);
            return control;
        }
    }
    return nullptr;
}

QString CDialog::TextOf(ControlId id) const
{
    // A missing control is nullptr, which fails every cast, so the result is an empty string.
    QWidget* control = Control(id);
    if (auto* box = qobject_cast<QLineEdit*>(control))
        return box->text();
    if (auto* notes = qobject_cast<QPlainTextEdit*>(control))
        return notes->toPlainText();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    return {};
}

// A combo box that is not editable, or any other widget type, is left unchanged without notice.
void CDialog::SetTextBox(ControlId id, const QString& text)
{
    QWidget* control = Control(id);
    if (auto* box = qobject_cast<QLineEdit*>(control))
        box->setText(text);
    else if (auto* notes = qobject_cast<QPlainTextEdit*>(control))
        notes->setPlainText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
        combo->setEditText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
}

void NameControl(QWidget* control, ControlId id) { control->setObjectName(id.Name()); }

void CDialog::EnsureInitialised()
{
    // The flag is set before OnInitDialog runs, so a call made from inside OnInitDialog returns at
    // once instead of recursing.
    if (initialised_)
        return;
    initialised_ = true;
    OnInitDialog();
}

void CDialog::showEvent(QShowEvent* event)
{
    EnsureInitialised();
    QDialog::showEvent(event);
}

void CDialog::SetBackgroundPicture(const QImage& picture)
{
    background_ = picture;
    // The window gets no system frame and exactly the picture's size, so the mask cut from the
    // picture lines up with it pixel for pixel.
    setWindowFlag(Qt::FramelessWindowHint, true);
    setFixedSize(picture.size());
    setMask(OutlineFromPicture(picture));
    update();
}

void CDialog::paintEvent(QPaintEvent* event)
{
    if (background_.isNull()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, background_);
}

void CDialog::mousePressEvent(QMouseEvent* event)
{
    if (background_.isNull() || event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    // The window manager moves the window where it can; elsewhere we follow the pointer.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    dragging_ = true;
    // The pointer's offset from the window's corner; each later move puts the window at the
    // pointer minus this offset. This path runs only when the system move returns false.
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void CDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        move(event->globalPosition().toPoint() - dragOffset_);
    else
        QDialog::mouseMoveEvent(event);
}

void CDialog::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}
