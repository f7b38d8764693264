/*
 * Creates each control as a child of the dialog, names it from its ControlId, and places it
 * through DialogUnits. Those units are measured once from the dialog's font, so positions scale
 * with the font. Single-line fields share one height, and AddLabel and AddEditableCombo build on
 * AddCaption and AddList.
 */
#include "formbuilder.h"

#include "cdialog.h"
#include "datepicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// 12 dialog units are twelve eighths of the font height, a line and a half; with a font 16 pixels
// high that comes to 24 pixels.
constexpr int kFieldHeight = 12;

} // namespace

FormBuilder::FormBuilder(CDialog& dialog) : dialog_(dialog), units_(dialog.font()) {}

QLabel* FormBuilder::AddLabel(ControlId id, const QString& text, int x, int y, int w, int h)
{
    QLabel* label = AddCaption(text, x, y, w, h);
    NameControl(label, id);
    return label;
}

QLabel* FormBuilder::AddCaption(const QString& text, int x, int y, int w, int h)
{
    auto* label = new QLabel(text, &dialog_);
    // Texts of labels are the program's own or the user's data, never markup.
    label->setTextFormat(Qt::PlainText);
    // The caption is placed one unit below the y it is given, while fields given the same y are
    // not moved.
    label->setGeometry(units_.rect(x, y + 1, w, h));
    return label;
}

QPushButton* FormBuilder::AddButton(ControlId id, const QString& text, int x, int y, int w, int h)
{
    auto* button = new QPushButton(text, &dialog_);
    // Only a button whose text is exactly three dots gets the "role" property that a style sheet
    // can select on.
    if (text == "...")
        button->setProperty("role", "dots");
    NameControl(button, id);
    button->setGeometry(units_.rect(x, y, w, h));
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLineEdit* FormBuilder::AddTextBox(ControlId id, int x, int y, int w, int maxLength)
{
    auto* box = new QLineEdit(&dialog_);
    NameControl(box, id);
    box->setGeometry(units_.rect(x, y, w, kFieldHeight));
    box->setMaxLength(maxLength);
    return box;
}

QPlainTextEdit* FormBuilder::AddNotesBox(ControlId id, int x, int y, int w, int h)
{
    auto* notes = new QPlainTextEdit(&dialog_);
    NameControl(notes, id);
    notes->setGeometry(units_.rect(x, y, w, h));
    notes->setTabChangesFocus(true);
    return notes;
}

QComboBox* FormBuilder::AddList(ControlId id, int x, int y, int w)
{
    auto* list = new QComboBox(&dialog_);
    NameControl(list, id);
    list->setGeometry(units_.rect(x, y, w, kFieldHeight));
    list->setEditable(false);
    list->setMaxVisibleItems(20);
    return list;
}

QComboBox* FormBuilder::AddEditableCombo(ControlId id, int x, int y, int w, const QStringList& entries)
{
    QComboBox* combo = AddList(id, x, y, w);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert); // what is typed is the value, not a new entry
    // The sort works on a copy and ignores case, so "apple" comes before "Banana".
    QStringList sorted = entries;
    sorted.sort(Qt::CaseInsensitive);
    combo->addItems(sorted);
    // Adding items to an empty combo selects the first one; an index of -1 and an empty edit text
    // leave it blank instead.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return combo;
}

QCheckBox* FormBuilder::AddCheckBox(ControlId id, const QString& text, int x, int y, int w)
{
    auto* box = new QCheckBox(text, &dialog_);
    NameControl(box, id);
    box->setGeometry(units_.rect(x, y, w, kFieldHeight));
    return box;
}

CDatePicker* FormBuilder::AddDatePicker(ControlId id, int x, int y, int w)
{
    auto* picker = new CDatePicker(&dialog_);
    NameControl(picker, id);
    picker->setGeometry(units_.rect(x, y, w, kFieldHeight));
    return picker;
}
