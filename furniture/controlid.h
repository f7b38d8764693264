#pragma once
// A window's control, named by a value of the window's control enum. Each window lists its
// controls once, in an enum whose values are the controls' numbers and which Q_ENUM_NS makes known
// by name (ctl::AssetTag = 1003); the widget's objectName is that name, and code and tests find
// the control by it. A bare number does not convert: only a named control does.
//
//   namespace ctl::person {
//   Q_NAMESPACE
//   enum Control : int { FirstName = 1115 };
//   Q_ENUM_NS(Control)
//   }
//   form.AddTextBox(ctl::person::FirstName, ...);   // objectName "FirstName"

#include <QMetaEnum>
#include <type_traits>

class QWidget;

class ControlId {
public:
    template <typename E>
    requires std::is_enum_v<E> ControlId(E id) // NOLINT(google-explicit-constructor): the enum value is the name
        : name_(QMetaEnum::fromType<E>().valueToKey(static_cast<int>(id)))
    {
    }

    // The control's name ("" for a value the enum does not list).
    const char* Name() const { return name_ ? name_ : ""; }

private:
    const char* name_;
};

// Gives the control its name.
void NameControl(QWidget* control, ControlId id);
