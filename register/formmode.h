#pragma once
// The asset form's mode: one value, changed only along the transitions drawn in tamberlydlg.h.
// The window changes it through one function that checks each change against this table, so
// that a new path into a mode that the table does not draw fails at once (assert stays on in
// every build) instead of leaving the buttons and the saving out of step.

enum class FormMode {
    Browse,      // an asset of the set is shown as stored
    Changed,     // the user has typed into the shown asset
    New,         // a new asset is being typed
    Find,        // the texts to search for are being typed
    FindChanged, // ... and one of them has been typed into
};

// True when the form may go from `from` to `to` (staying in a mode always may).
bool ModeChangeAllowed(FormMode from, FormMode to);

// Typing that Cancel, Exit or a reload would throw away: a new asset, a change, a typed search.
inline bool HoldsTyping(FormMode mode)
{
    return mode == FormMode::New || mode == FormMode::Changed || mode == FormMode::FindChanged;
}
inline bool Finding(FormMode mode) { return mode == FormMode::Find || mode == FormMode::FindChanged; }
