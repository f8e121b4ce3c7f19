// Message numbers the station tests and their peer program agree on.
#pragma once

#include <cstdint>

namespace zt::test {

constexpr uint32_t kAdd = 0x0401;       // send: answers wParam + lParam
constexpr uint32_t kCallBack = 0x0402;  // send: sends kAdd back to the source, answers 10x that
constexpr uint32_t kEcho = 0x0403;      // post: posts kEchoed back with the same contents
constexpr uint32_t kEchoed = 0x0404;
constexpr uint32_t kQuit = 0x0010;  // post: the peer ends
// DDE-shaped exchanges: a request for an item (an atom in lParam's high
// word) is answered by data naming the item; an execute by an
// acknowledgement that carries the command back.
constexpr uint32_t kDdeAck = 0x03E4;
constexpr uint32_t kDdeData = 0x03E5;
constexpr uint32_t kDdeRequest = 0x03E6;
constexpr uint32_t kDdeExecute = 0x03E8;

}  // namespace zt::test
