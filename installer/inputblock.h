#pragma once
// CInputBlock: while it lives, a window takes no input. Install and Upgrade run to their end
// inside their button's handler, and what the user types or clicks meanwhile waits in the window
// system's queue; delivered after the run, it would act then: an Escape or Alt-F4 would close the
// screen before its result could be read, a second click run the upgrade again. So whatever input
// reaches the window while the block lives, and a request to close it, is dropped; when the block
// goes it first drops what is still waiting.
//
// Boxes and dialogs that the run opens are windows of their own and take input as usual.

#include <QObject>

class QWidget;

namespace quorrel {

class CInputBlock : public QObject {
public:
    explicit CInputBlock(QWidget& window);
    ~CInputBlock() override;
    CInputBlock(const CInputBlock&) = delete;
    CInputBlock& operator=(const CInputBlock&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
};

} // namespace quorrel
