#pragma once
// Making a new register database file from the schema.

#include <string>

// The schema script: every table, index and the rows the program expects.
const char* RegisterSchemaSql();

// Creates `path` as a new register. Refuses a file that already exists; on any failure the
// partly written file is removed and `error` says what went wrong.
bool CreateRegister(const std::string& path, std::string& error);
