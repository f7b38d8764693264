#include "formmode.h"

namespace {

struct Transition {
    FormMode from;
    FormMode to;
};

// The arrows of the table in tamberlydlg.h.
constexpr Transition kTransitions[] = {
    {FormMode::Browse, FormMode::Changed},   // the user edits a field
    {FormMode::Browse, FormMode::New},       // "&New"
    {FormMode::Browse, FormMode::Find},      // "&Find"
    {FormMode::Find, FormMode::FindChanged}, // the user edits a search text
    {FormMode::FindChanged, FormMode::Find}, // an asset shown again fills the search texts
    {FormMode::Changed, FormMode::Browse},   // Accept saved, Cancel, or the change dropped
    {FormMode::New, FormMode::Browse},       // Accept saved, or Cancel
    {FormMode::Find, FormMode::Browse},      // Accept searched, or Cancel
    {FormMode::FindChanged, FormMode::Browse},
};

} // namespace

bool ModeChangeAllowed(FormMode from, FormMode to)
{
    if (from == to)
        return true;
    for (const Transition& t : kTransitions)
        if (t.from == from && t.to == to)
            return true;
    return false;
}
