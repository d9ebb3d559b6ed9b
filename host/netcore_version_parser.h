// Reading a runtime folder name such as "netcore8.0" as a version.
#pragma once

#include "host/netcore_version.h"

#include <string>

// Splits `s` at its only "." into the text before and the text after it (either may be empty). False when
// `s` holds no "." or more than one.
bool split(const std::string& s, std::string out[2]);

// A plain run of decimal digits that fits a 32-bit signed int. Never throws.
bool try_parse_int(const std::string& s, int& value);

// "netcore<major>.<minor>", case-sensitive, both parts plain digit runs (leading zeros allowed).
bool try_parse(const std::string& name, NetcoreVersion& out);
