#pragma once
// The developers' diagnostic trace. Off unless TAMBERLY_TRACE names a file ("-" for standard
// error). Never pass a secret to it.

#include <string>

bool TraceEnabled();
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Redirects the trace: a file name, "-" for standard error, or "" to switch it off.
void SetTraceDestination(const std::string& destination);
