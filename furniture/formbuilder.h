#pragma once
// Builds a window's controls at positions given in dialog units, each named by its window's
// control enum, so that every window of the register places and finds its controls the same way.
//
//   FormBuilder form(*this);
//   form.AddLabel(ctl::DescriptionLabel, "Description", 16, 38, 86);
//   form.AddTextBox(ctl::Description, 104, 38, 200, 100);

#include "controlid.h"
#include "dialogunits.h"

#include <QString>
#include <QStringList>

class CDatePicker;
class CDialog;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FormBuilder {
public:
    // Measures dialog units with the dialog's font as it is now: set the font first.
    explicit FormBuilder(CDialog& dialog);

    const DialogUnits& Units() const { return units_; }

    QLabel* AddLabel(ControlId id, const QString& text, int x, int y, int w, int h = 10);
    // A label without a name: a caption nobody looks up.
    QLabel* AddCaption(const QString& text, int x, int y, int w, int h = 10);
    // A push button that never becomes the default by taking the focus; "..." buttons get the
    // narrow look.
    QPushButton* AddButton(ControlId id, const QString& text, int x, int y, int w, int h = 14);
    QLineEdit* AddTextBox(ControlId id, int x, int y, int w, int maxLength = 32767);
    // A box of several lines where Enter starts a new line and Tab moves on.
    QPlainTextEdit* AddNotesBox(ControlId id, int x, int y, int w, int h);
    // A drop-down list that cannot be typed into.
    QComboBox* AddList(ControlId id, int x, int y, int w);
    // A drop-down whose text can also be typed; its entries are kept sorted.
    QComboBox* AddEditableCombo(ControlId id, int x, int y, int w, const QStringList& entries);
    QCheckBox* AddCheckBox(ControlId id, const QString& text, int x, int y, int w);
    CDatePicker* AddDatePicker(ControlId id, int x, int y, int w);

private:
    CDialog& dialog_;
    DialogUnits units_;
};
