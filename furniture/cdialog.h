#pragma once
// The base of every window of the register: controls found by their name, one-time
// initialisation before the window is first shown, and, for the caption-less windows, a
// background picture that gives the window its outline and can be dragged like a caption.

#include "controlid.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QPointer>

class CDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDialog(QWidget* parent = nullptr);

    // This window's control of that name, or nullptr; the controls of a child window opened
    // over it are the child's, even where they share a name.
    QWidget* Control(ControlId id) const;
    template <typename T> T* ControlAs(ControlId id) const { return qobject_cast<T*>(Control(id)); }

    // The text of a text box, notes box, label, combo box (its shown text) or button; "" for none.
    QString TextOf(ControlId id) const;
    // Sets the text of a text box, notes box, label, editable combo box or button.
    void SetTextBox(ControlId id, const QString& text);

    // Runs OnInitDialog the first time it is called; showing the window calls it too.
    void EnsureInitialised();

    // Paints `picture` as the background, resizes the window to it and cuts the window's outline
    // from it: every pixel whose red and blue are 17 or less and whose green is 238 or more
    // (pure green and its near neighbours) is left out. Dragging the background moves the window.
    void SetBackgroundPicture(const QImage& picture);

protected:
    virtual void OnInitDialog() {}

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool initialised_ = false;
    // The controls found so far by name: a walk over every descendant for each look-up cost more
    // than the rest of showing an asset.
    mutable QHash<QString, QPointer<QWidget>> controls_;
    QImage background_;
    bool dragging_ = false;
    QPoint dragOffset_;
};
