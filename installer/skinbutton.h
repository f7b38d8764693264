#pragma once
// CSkinButton: a push button drawn by the program: icon beside its caption on a rounded face
// that lights up while the mouse pointer is over it. Space, Enter and the keypad's Enter press
// it when it has the focus.

#include <QPushButton>

namespace quorrel {

class CSkinButton : public QPushButton {
public:
    CSkinButton(const char* name, const QString& caption, QWidget* parent);
    bool IsHighlighted() const { return highlighted_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetHighlighted(bool on);

    bool highlighted_ = false;
};

} // namespace quorrel
