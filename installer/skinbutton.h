#pragma once
// CSkinButton: a push button drawn by the program: icon beside its caption on a rounded face
// that lights up while the mouse pointer is over it.

#include <QPushButton>

namespace quorrel {

class CSkinButton : public QPushButton {
public:
    CSkinButton(const char* name, const QString& caption, QWidget* parent);
    bool IsHighlighted() const { return highlighted_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetHighlighted(bool on);

    bool highlighted_ = false;
};

} // namespace quorrel
