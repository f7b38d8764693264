#pragma once
// `tamberly-db demo`: the demo register with everything that lies beside it: the browse list of
// its domain, the registry exports of its computers and its accounts company (demonetwork.h,
// demoregistry.h, demoledger.h).
//
// The register is built under a temporary name (see BuildRegisterFile), everything beside it is
// written from it meanwhile, and the register takes its name last: a register in place always has
// everything beside it. The demo on a server is the same register copied there (CreateServerDemo).
// A demo stopped part way leaves no register, and running it again writes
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

// Makes the demo register in the empty database that `target` (a libpq URI or connection string)
// names, and what lies beside a demo register in `folder`, with a VELMOR.server there naming
// `target`, so that Tamberly opens `folder` on the server's register. The register is written as
// a file demo's (in a temporary file in `folder`) and copied onto the server in one transaction,
// last. Refuses before writing anything: a database that holds tables, a folder holding a
// register file, a VELMOR.server naming another server, or an accounts company. Returns false
// with `error` on failure.
bool CreateServerDemo(const std::string& target, const std::string& folder, const DemoOptions& options,
                      const DemoProgress& progress, std::string& error);
