// The lines of a text written with CR LF line ends, as the install log and
// the other files of the installer are.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt::test {

// The lines without their CR LF; a failure when text follows the last one.
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  return lines;
}

}  // namespace zt::test
