/*
 * Gives the application one look: a Qt style sheet of colours, borders and padding for the common
 * widget types, and a fixed dialog font.
 */
#include "theme.h"

QString WindowStyleSheet()
{
    // A rule with [role="..."] applies only to widgets whose dynamic role property holds that
    // text; MakePictureButton sets "picture", which removes the tool button's border and
    // background. More specific rules refine the general ones: primary buttons get their own hover
    // rule, and QCalendarWidget QTableView removes the border and padding that the general
    // QTableView rule gives.
    return QStringLiteral(R"css(
QWidget { color: #212b36; }
QLabel { color: #3c4b5c; background: transparent; }
QLabel[role="position"] { color: #183456; font-weight: bold; }
QLabel[role="netname"] { color: #183456; font-weight: bold; background: #fdf1e4; border: 1px solid #e8892b;
                         border-radius: 4px; padding: 1px 8px; }
QLineEdit, QComboBox, QDateTimeEdit, QPlainTextEdit, QTextEdit {
    background: #ffffff; border: 1px solid #c3cdd9; border-radius: 4px; padding: 1px 5px;
    selection-background-color: #2c5f8a; selection-color: white; }
QLineEdit:focus, QComboBox:focus, QDateTimeEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border: 1px solid #2c5f8a; }
QPushButton {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e6ebf1);
    border: 1px solid #a9b7c8; border-radius: 5px; padding: 2px 8px; color: #1f2d3d; }
QPushButton[role="dots"] { padding: 0px; font-weight: bold; }
QPushButton:hover { background: #fff4e8; border-color: #e8892b; }
QPushButton:pressed { background: #f6d9bb; }
QPushButton:disabled { color: #9aa6b2; }
QPushButton[role="primary"] { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3a78ad, stop:1 #24507c);
                              color: white; border-color: #1c3f63; font-weight: bold; }
QPushButton[role="primary"]:hover { background: #2c6396; }
QPushButton[role="accent"] { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f2a252, stop:1 #dd7a1f);
                             color: white; border-color: #b8621a; font-weight: bold; }
QPushButton[role="duecount"] { padding: 0px 4px; border-radius: 6px; background: #fdf1e4; border-color: #e8892b; }
QToolButton[role="picture"] { border: none; background: transparent; }
QProgressBar { border: 1px solid #c3cdd9; border-radius: 4px; background: #ffffff; max-height: 8px; }
QProgressBar::chunk { background: #e8892b; border-radius: 3px; }
QTableView { background: #ffffff; alternate-background-color: #f5f8fb; gridline-color: #dde3ea;
             selection-background-color: #2c5f8a; selection-color: white; border: 1px solid #c3cdd9; }
QCalendarWidget QTableView { border: none; padding: 0px; }
QHeaderView::section { background: #e7ecf2; color: #183456; border: none; border-right: 1px solid #cfd8e2;
                       border-bottom: 1px solid #cfd8e2; padding: 3px 6px; font-weight: bold; }
)css");
}

QFont DialogFont()
{
    // Asks for the DejaVu Sans family at 9 points; where that family is missing, Qt's font
    // matching picks a substitute, and layouts measured with it may then come out differently.
    QFont font("DejaVu Sans");
    font.setPointSize(9);
    return font;
}
