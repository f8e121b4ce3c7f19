// Receives the backend's input and keeps it for the message queue.
// Internal to platform/user.
#pragma once

#include "backend/backend.h"

namespace zt::user {

class Sink : public InputSink {
 public:
  void OnInput(const InputEvent& event) override;
};

}  // namespace zt::user
