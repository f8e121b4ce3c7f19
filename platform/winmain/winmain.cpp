// The process entry of every program of ours. It sets the platform up on
// the chosen backend and hands over to the program's WinMain with the
// interface's arguments.
#include <cstdio>
#include <string>

#include "winapi.h"
#include "winmain/backend_choice.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

namespace {

// The command line as one text, arguments separated by single spaces.
std::string JoinArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

void ConnectSound() {
  zt::mm::SetDefaultBeep([] { zt::CurrentBackend().Bell(); });
  zt::user::SetMessageBeepHandler(&zt::mm::PlayMessageBeep);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto backend = zt::ChooseBackend(error);
  if (!backend) {
    std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "program", error.c_str());
    return 1;
  }
  zt::SetBackend(std::move(backend));
  zt::user::InitUser();
  ConnectSound();

  std::string commandLine = JoinArguments(argc, argv);
  HINSTANCE instance = HandleFromValue<HINSTANCE>(1);
  int result = WinMain(instance, nullptr, commandLine.data(), SW_SHOWNORMAL);

  zt::user::SetMessageBeepHandler(nullptr);
  zt::mm::SetDefaultBeep({});
  zt::user::ShutdownUser();
  return result;
}
