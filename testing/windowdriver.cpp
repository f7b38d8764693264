/*
 * Drives a dialog in a test through QTest events, so the window's own handlers see a click or key
 * as they would from a user. Each control is found by its ControlId on the CDialog. An ASSERT
 * fails the test and returns from the helper, before any event is sent, when the control is
 * missing or cannot be used. The keyboard helpers send to whatever has the focus, and
 * FocusedControl maps that focus back to a direct child of the window. MissingControls and
 * ColumnTexts only read the window.
 */
#include "windowdriver.h"

#include "listview.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

void Click(const CDialog& window, ControlId button)
{
    auto* control = window.ControlAs<QAbstractButton>(button);
    ASSERT_TRUE(control) << "no button " << button.Name();
    // A mouse click on a hidden or disabled button does nothing, so these checks turn a silent
    // no-op into a failure that names the button.
    ASSERT_TRUE(control->isVisible()) << "button " << button.Name() << " is hidden";
    ASSERT_TRUE(control->isEnabled()) << "button " << button.Name() << " is disabled";
    QTest::mouseClick(control, Qt::LeftButton);
}

void Type(const CDialog& window, ControlId box, const QString& text)
{
    QWidget* control = window.Control(box);
    ASSERT_TRUE(control && control->isVisible()) << "box " << box.Name() << " is not there to type into";
    // For an editable combo box the keys go to its line edit, which holds the text that Ctrl+A
    // selects.
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
        control = combo->lineEdit();
    control->setFocus();
    // Ctrl+A then Delete clears what is there first. For example, a box holding "Sal" typed with
    // "Sally" ends as "Sally", not "SalSally".
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_Delete);
    QTest::keyClicks(control, text);
}

void Choose(const CDialog& window, ControlId list, const QString& entry)
{
    auto* control = window.ControlAs<QComboBox>(list);
    ASSERT_TRUE(control) << "no list " << list.Name();
    // findText by default matches the whole text exactly and case-sensitively; -1 means there is
    // no such entry.
    const int index = control->findText(entry);
    ASSERT_GE(index, 0) << "no entry " << entry.toStdString() << " in list " << list.Name();
    control->setCurrentIndex(index); // as the user's pick from the drop-down
}

void Tick(const CDialog& window, ControlId box, bool on)
{
    auto* control = window.ControlAs<QCheckBox>(box);
    ASSERT_TRUE(control) << "no check box " << box.Name();
    // A box already in the wanted state gets no click, because a click would toggle it away.
    if (control->isChecked() == on)
        return;
    // The click lands on the centre of the indicator as the style places it, not on QTest's
    // default point, the widget's centre.
    QStyleOptionButton option;
    option.initFrom(control);
    const QRect indicator = control->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, control);
    QTest::mouseClick(control, Qt::LeftButton, {}, indicator.center());
}

QString FocusedControl(const CDialog& window)
{
    QWidget* focused = window.focusWidget();
    // The walk stops at the window's direct child. A focus widget that is not inside the window
    // runs out to null and gives "".
    while (focused && focused->parentWidget() != &window)
        focused = focused->parentWidget();
    return focused ? focused->objectName() : QString();
}

namespace {

QWidget* KeyboardTarget(const CDialog& window)
{
    QWidget* target = window.focusWidget();
    EXPECT_TRUE(target) << "no control of " << window.objectName().toStdString() << " has the focus";
    // The const_cast is needed because QTest takes a non-const QWidget*. With no focused control,
    // the keys go to the window itself after a non-fatal EXPECT failure.
    return target ? target : const_cast<CDialog*>(&window);
}

} // namespace

void Press(const CDialog& window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(KeyboardTarget(window), key, modifiers);
}

void TypeHere(const CDialog& window, const QString& text)
{
    QWidget* target = KeyboardTarget(window);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // ASCII characters go through keyClick, which maps each one to its key and its text.
        if (text[i].unicode() < 0x80) {
            QTest::keyClick(target, text[i].toLatin1());
            continue;
        }
        // A letter no key names (as a scanner or a keyboard layout sends it): a key event with its text.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString letter = text.mid(i, length);
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, letter, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, letter, Qt::NoModifier);
        // For a pair this adds 1, so with the loop's ++i the low surrogate is not sent a second
        // time.
        i += length - 1;
    }
}

std::vector<std::string> MissingControls(const CDialog& window, const QMetaEnum& controls)
{
    std::vector<std::string> missing;
    for (int i = 0; i < controls.keyCount(); ++i)
        if (!window.findChild<QWidget*>(controls.key(i)))
            missing.push_back(controls.key(i));
    return missing;
}

QStringList ColumnTexts(const CListView& list, int column)
{
    QStringList texts;
    // Rows are read in index order from 0 to ItemCount() - 1.
    for (int r = 0; r < list.ItemCount(); ++r)
        texts << list.ItemText(r, column);
    return texts;
}
