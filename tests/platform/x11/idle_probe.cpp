// Waits for input on an otherwise idle window with a 5-second time-out,
// as the clock program waits for its timer, for the given number of
// seconds; then prints its voluntary context switches per minute.
//   x11_idle_probe SECONDS
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "x11/x11_backend.h"

namespace {

long VoluntarySwitches() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
  return -1;
}

class Ignore : public zt::InputSink {
 public:
  void OnInput(const zt::InputEvent&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  if (seconds <= 0) return 2;
  auto backend = zt::CreateX11Backend();
  if (!backend) return 1;
  zt::SurfaceParams params;
  params.rect = {5, 5, 205, 27};
  params.title = "idle probe";
  backend->ShowSurface(backend->CreateSurface(params), true);
  Ignore sink;
  while (backend->WaitInput(100, sink)) {  // settle: map and expose
  }
  long before = VoluntarySwitches();
  uint64_t end = backend->NowMs() + static_cast<uint64_t>(seconds) * 1000;
  while (backend->NowMs() < end) {
    int64_t left = static_cast<int64_t>(end - backend->NowMs());
    backend->WaitInput(left < 5000 ? left : 5000, sink);
  }
  long switches = VoluntarySwitches() - before;
  std::printf("%ld voluntary context switches in %d s: %.1f per minute\n", switches, seconds,
              switches * 60.0 / seconds);
  return 0;
}
