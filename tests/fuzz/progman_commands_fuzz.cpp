// Program Manager's command texts as any client may send them: the parser
// never fails otherwise than by refusing, and what it accepts keeps within
// its limits and holds no control character or quote in an argument.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands.h"

namespace {

void Expect(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<PMCommand> commands;
  const bool ok = ParseProgManCommands(text, commands);
  Expect(ok == !commands.empty());
  Expect(commands.size() <= kMaxCommands);
  for (const PMCommand& c : commands) {
    Expect(!c.name.empty() && c.arguments.size() <= kMaxArguments);
    for (const std::string& a : c.arguments) {
      Expect(a.size() <= kMaxArgument);
      for (const char ch : a) Expect(ch != '"' && static_cast<unsigned char>(ch) >= 0x20);
    }
  }
  return 0;
}
