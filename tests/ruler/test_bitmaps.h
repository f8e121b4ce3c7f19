// A 16-colour BMP file made from a text picture, for pictures a test
// hands to the program in place of its own resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Replaces the resource TICK while set (empty: the program's own).
extern std::vector<uint8_t> tickOverride;
// Resources the program does not find while listed.
extern std::vector<std::string> missingResources;

// Rows of equal length, top row first; '.' yellow, 'R' red, '#' black,
// 'W' white.
std::vector<uint8_t> MakeBmp4(const std::vector<std::string>& rows);
