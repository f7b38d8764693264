#pragma once
// CSkinDialog: a caption-less dialog that is its background picture. The picture's colour-key
// pixels are cut out of the window, and dragging the background (anywhere outside a button)
// moves the window as a caption bar would.

#include <QDialog>
#include <QPixmap>

namespace quorrel {

class CSkinDialog : public QDialog {
public:
    explicit CSkinDialog(QWidget* parent = nullptr);

    // Shows `picture` at the top left, sizes the window to it, and cuts out every pixel of `key`.
    void SetSkin(const QPixmap& picture, const QColor& key);
    void SetDragByBackground(bool on) { dragByBackground_ = on; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    bool dragByBackground_ = false;
    bool dragging_ = false;
    QPoint grabOffset_;
};

} // namespace quorrel
