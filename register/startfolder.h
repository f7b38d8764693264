#pragma once
// The folder Tamberly opens its register in. The register is always VELMOR.adb in the working
// folder; the command line only chooses that folder, and the program changes into it.
//
//   Tamberly                 the user's register folder (DefaultRegisterFolder), made with a demo
//                            register in it on the first start
//   Tamberly FOLDER          the register in FOLDER
//   Tamberly FOLDER/VELMOR.adb  the same (a desktop's "open" of a register file passes the file)

#include "registerfile.h"

#include <string>

struct StartFolder {
    std::string folder;     // absolute; "" when the argument cannot be used
    bool isDefault = false; // no argument was given
    std::string problem;    // why the argument cannot be used, in words; "" when it can
};

// The folder for the program's one argument ("" for none). A missing path, or a file with another
// name than VELMOR.adb (the program would open a different register beside it), is a problem.
StartFolder ChooseStartFolder(const std::string& argument);

// $XDG_DATA_HOME/Tamberly, or ~/.local/share/Tamberly when XDG_DATA_HOME is unset or relative.
std::string DefaultRegisterFolder();

// Makes `folder` and a demo register in it with `tool` (tamberly-db), as ./run.sh does on its first
// run. Returns true when the register was made; `output` holds what the tool said (the folders
// it wrote, or why it failed).
bool MakeDemoRegister(const std::string& tool, const std::string& folder, std::string& output);
