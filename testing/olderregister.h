#pragma once
// A register as `tamberly-db create` made it before registers kept their version (version 1, from
// testing/version1.sql), for the upgrade's tests. A failure fails the test.

#include <string>

void MakeVersion1Register(const std::string& path);
