#pragma once
// The editor a dialog number names.

#include "editordlg.h"
#include "listqueries.h"

#include <memory>

// The editor for `editor`, or nullptr for a number that names none (0 included).
std::unique_ptr<CEditorDlg> MakeEditor(EditorNumber editor, QWidget* parent);
