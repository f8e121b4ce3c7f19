// The process-wide backend slot.
#include "backend/backend.h"

#include <cstdio>
#include <cstdlib>

namespace zt {
namespace {

std::unique_ptr<Backend>& Slot() {
  static std::unique_ptr<Backend> backend;
  return backend;
}

}  // namespace

Backend& CurrentBackend() {
  if (!Slot()) {
    std::fprintf(stderr, "zentraver: no display backend has been set\n");
    std::abort();
  }
  return *Slot();
}

void SetBackend(std::unique_ptr<Backend> backend) {
  // Assigning destroys the backend set before, so a reference from CurrentBackend must not be used
  // after this; a null pointer empties the slot.
  Slot() = std::move(backend);
}

bool HasBackend() {
  return Slot() != nullptr;
}

}  // namespace zt
