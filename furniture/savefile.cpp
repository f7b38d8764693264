/*
 * Asks for a save file name through QFileDialog, or through a replaceable handler when one is set;
 * the handler gets the request but not the parent.
 */
#include "savefile.h"

#include <QFileDialog>
#include <utility>

namespace {

SaveFileHandler& Handler()
{
    static SaveFileHandler handler;
    return handler;
}

} // namespace

QString AskSaveFile(QWidget* parent, const SaveFileRequest& request)
{
    if (Handler())
        return Handler()(request);
    return QFileDialog::getSaveFileName(parent, request.caption, request.proposed, request.filter);
}

SaveFileHandler SetSaveFileHandler(SaveFileHandler handler) { return std::exchange(Handler(), std::move(handler)); }
