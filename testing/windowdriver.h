#pragma once
// Driving a register window in a test as a user would, by its controls' names: a click on a
// button, typing into a box, a pick from a drop-down. Each step fails the test, naming the
// control, when the control is not there (or hidden, or disabled) to be used.
//
//   Click(*list, ctl::list::New);
//   Type(editor, ctl::person::FirstName, "Sally");

#include "cdialog.h"

class CListView;

#include <QMetaEnum>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

void Click(const CDialog& window, ControlId button);
// Replaces the box's text: select all, delete, then type.
void Type(const CDialog& window, ControlId box, const QString& text);
void Choose(const CDialog& window, ControlId list, const QString& entry);
void Tick(const CDialog& window, ControlId box, bool on);

// The keyboard, as the user has it: keys go to the control that has the focus.
// The name of the window's control that has the focus (the combo box, not its text field); "" for none.
QString FocusedControl(const CDialog& window);
void Press(const CDialog& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types `text` key by key into the focused control; letters beyond ASCII come as key events with
// their text, as a scanner sends them.
void TypeHere(const CDialog& window, const QString& text);

// The texts of a list view's column, top to bottom.
QStringList ColumnTexts(const CListView& list, int column);

// The names of `controls` that find no control on the window: a control listed but never
// built, or one whose number another name already has (it takes the first name).
std::vector<std::string> MissingControls(const CDialog& window, const QMetaEnum& controls);
