// Appending to a caller's fixed-size text without overflowing it.
#pragma once

#include <cstddef>
#include <cstring>

// Adds up to `length` characters of `piece` to the NUL-terminated `text`
// of `size` bytes, as many as fit, and keeps it NUL-terminated. A text
// that is not terminated within its buffer is cut at its last byte.
inline void AppendBounded(char* text, size_t size, const char* piece, size_t length) {
  if (size == 0) return;
  size_t used = strnlen(text, size);
  if (used >= size) {
    text[size - 1] = '\0';
    return;
  }
  size_t room = size - 1 - used;
  size_t count = length < room ? length : room;
  std::memcpy(text + used, piece, count);
  text[used + count] = '\0';
}

inline void AppendBounded(char* text, size_t size, const char* piece) {
  AppendBounded(text, size, piece, std::strlen(piece));
}
