// The rule for the names the control file gives: plain DOS file names that
// cannot leave the source disk or the target directory.
#pragma once

#include <string>

// At most 8 characters, an optional dot and at most 3 more, of characters
// DOS allows in a name: no drive, no backslash or slash, no wildcard.
bool IsPlainDosName(const std::string& name);
// Plain names joined by single backslashes: a file in the target directory
// or in a subdirectory of it. No drive, no leading backslash, no "..".
bool IsRelativeDosPath(const std::string& path);
