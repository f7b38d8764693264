#pragma once
// Every save-file prompt of the register goes through AskSaveFile, so that tests can answer it.

#include <QString>
#include <functional>

class QWidget;

struct SaveFileRequest {
    QString caption;
    QString proposed; // the file name offered
    QString filter;   // such as "CSV files (*.csv)"
};

// Returns the chosen file name, or "" when the user cancelled.
using SaveFileHandler = std::function<QString(const SaveFileRequest&)>;

// Asks where to save (an overwrite prompt for an existing file). Returns the file, or "" when
// cancelled. With a handler installed, the handler answers.
QString AskSaveFile(QWidget* parent, const SaveFileRequest& request);

// Replaces the real prompt (tests); returns the handler it replaces. An empty handler restores it.
SaveFileHandler SetSaveFileHandler(SaveFileHandler handler);
