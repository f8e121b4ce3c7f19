// Response tables: a window or dialog object's list of the messages and
// control commands it answers, each bound to one of its methods. The
// table is a type, so a wrong method signature or a message listed twice
// stops the build.
#pragma once

#include <cstddef>
#include <type_traits>

#include "winapi.h"

namespace winobj {

// One message as a response method sees it; `result` is what the window
// procedure returns (0 unless the method sets it).
struct Message {
  UINT number;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
};

// Binds message `Number` to `Method`, a `void (Owner::*)(Message&)`.
template <UINT Number, auto Method>
struct OnMessage {
  static constexpr UINT kMessage = Number;
  static constexpr int kControl = -1;
  static constexpr auto kMethod = Method;
};

// Binds WM_COMMAND from control `Id` (any notification) to `Method`.
template <int Id, auto Method>
struct OnCommand {
  static constexpr UINT kMessage = WM_COMMAND;
  static constexpr int kControl = Id;
  static constexpr auto kMethod = Method;
};

namespace detail {
template <class E>
constexpr bool SameKey(UINT message, int control) {
  return E::kMessage == message && E::kControl == control;
}
template <class... Entries>
constexpr bool KeysUnique() {
  constexpr UINT messages[] = {Entries::kMessage..., 0};
  constexpr int controls[] = {Entries::kControl..., 0};
  constexpr size_t n = sizeof...(Entries);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (messages[i] == messages[j] && controls[i] == controls[j]) return false;
  return true;
}
inline int CommandId(const Message& m) {
  return static_cast<int>(LOWORD(m.wParam));
}
}  // namespace detail

// The table of `Owner`: `Dispatch` calls the method bound to the message
// (for WM_COMMAND, the one bound to its control id) and says whether one was.
template <class Owner, class... Entries>
struct ResponseTable {
  static_assert(detail::KeysUnique<Entries...>(), "a message or control is listed twice");
  static_assert(
      (std::is_same_v<std::remove_cv_t<decltype(Entries::kMethod)>, void (Owner::*)(Message&)> &&
       ...),
      "response methods are void (Owner::*)(Message&)");

  static bool Dispatch(Owner& owner, Message& m) { return (TryOne<Entries>(owner, m) || ...); }

 private:
  template <class E>
  static bool TryOne(Owner& owner, Message& m) {
    if (E::kMessage != m.number) return false;
    if (E::kControl >= 0 && E::kControl != detail::CommandId(m)) return false;
    (owner.*E::kMethod)(m);
    return true;
  }
};

}  // namespace winobj
