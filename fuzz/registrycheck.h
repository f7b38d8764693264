#pragma once
// What every registry tree read from an export must be, whatever the bytes: no key deeper than
// Windows allows (512 levels), every key and value filed under its own folded name, and every
// key name, value name and text UTF-8 (by this folder's own strict reading of it).

struct RegistryNode;

// Checks the tree below `root`; a broken promise is a Finding.
void CheckRegistryTree(const RegistryNode& root);
