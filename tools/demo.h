#pragma once
// `tamberly-db demo`: the demo register with everything that lies beside it: the browse list of
// its domain, the registry exports of its computers and its accounts company (demonetwork.h,
// demoregistry.h, demoledger.h).
//
// The register is built under a temporary name (see BuildRegisterFile), everything beside it is
// written from it meanwhile, and the register takes its name last: a register in place always has
// everything beside it. A demo stopped part way leaves no register, and running it again writes
// the exports again and keeps the browse list. An accounts company is never written over, so one
// written by a demo stopped in its last moments is refused, with the way to start again.

#include "demoregister.h"

#include <functional>
#include <string>

// Told one line for each part of the demo when it has been written.
using DemoProgress = std::function<void(const std::string& line)>;

// Makes the demo at `path`. Refuses before writing anything: an existing `path` (naming, for a
// demo register that lacks a part beside it, what it lacks and how to start again) and an
// accounts company beside it. Returns false with `error` on failure; nothing is then left under
// `path`.
bool CreateDemo(const std::string& path, const DemoOptions& options, const DemoProgress& progress, std::string& error);
