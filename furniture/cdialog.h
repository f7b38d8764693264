#pragma once
// The base of every window of the register: controls found by their number, one-time
// initialisation before the window is first shown, and, for the caption-less windows, a
// background picture that gives the window its outline and can be dragged like a caption.

#include <QDialog>
#include <QImage>
#include <QPoint>

class CDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDialog(QWidget* parent = nullptr);

    // The control with that number (its objectName), or nullptr.
    QWidget* Control(int id) const;
    template <typename T> T* ControlAs(int id) const { return qobject_cast<T*>(Control(id)); }

    // The text of a text box, notes box, label or combo box (its shown text); "" for none.
    QString TextOf(int id) const;
    // Sets the text of a text box, notes box, label or editable combo box.
    void SetTextBox(int id, const QString& text);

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
    QImage background_;
    bool dragging_ = false;
    QPoint dragOffset_;
};

// Names a control by its number, as the windows' tables list them.
void SetControlId(QWidget* control, int id);
