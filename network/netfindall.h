#pragma once
// "Ne&t Find All": the network search for the register at `connectionText`, then the domain's
// user accounts read (the domain of the setting, see netdomain.h) when it closed with OK; a
// failure to read them is shown with the system's text. The accounts are neither shown nor kept.
// Returns true when the search closed with OK.

#include <string>

class QWidget;

bool RunNetFindAll(QWidget* parent, const std::string& connectionText);
