// Message boxes of the installer answered by key from inside their own
// loops, and what the user met on the way: every beep and every box, in
// order, as "beep 48" and "box Install: text".
#pragma once

#include <string>
#include <vector>

#include "winapi.h"

namespace zt::test {

struct BoxKey {
  unsigned vk;
  unsigned ch;
};
inline constexpr BoxKey kEnter{VK_RETURN, '\r'};  // OK, Yes: the default button
inline constexpr BoxKey kEscape{VK_ESCAPE, 27};   // Cancel
inline constexpr BoxKey kNo{'N', 'n'};

// While it lives, beeps are recorded and each message box that becomes
// active is recorded and answered with the next key; a box beyond the keys
// is recorded as "unexpected" and answered with Enter.
class BoxAnswers {
 public:
  explicit BoxAnswers(std::vector<BoxKey> keys);
  ~BoxAnswers();
  BoxAnswers(const BoxAnswers&) = delete;
  BoxAnswers& operator=(const BoxAnswers&) = delete;
  const std::vector<std::string>& Events() const;
  // Forgets what was recorded so far and answers with `keys` from now on.
  void Reset(std::vector<BoxKey> keys);
};

}  // namespace zt::test
