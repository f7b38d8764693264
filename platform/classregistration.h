#pragma once
// The per-user class registration (the stand-in for the registry's class keys): which component
// library serves which class identifier.
//
// One file, TAMBERLY_CLASSES (default $XDG_CONFIG_HOME/tamberly/classes, ~/.config/...), one
// class a line:
//
//   # class identifier = component library
//   {628BB044-85C8-4AC8-8200-262808C07550} = /opt/tamberly/bin/accountsengine.so
//
// Blank lines and lines starting with "#" are ignored; identifiers are compared without regard
// to case. The file is rewritten whole (temporary file, then rename) when a class is registered.

#include <string>

// The registration file now in force.
std::string ClassRegistrationPath();

// The library registered for the class, or "" when the class is not registered (or the file
// cannot be read).
std::string RegisteredClassServer(const std::string& classId);

// Registers `server` (a full path) for the class, replacing an earlier registration of it and
// keeping every other line. Returns false with `error` when the file cannot be written.
bool RegisterClassServer(const std::string& classId, const std::string& server, std::string& error);
