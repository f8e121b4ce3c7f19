// The group list Program Manager sends in answer to the request for its
// item "PROGMAN": group names, one a line.
#pragma once

#include <cstddef>

constexpr int kMaxGroups = 51;
constexpr size_t kGroupEntryChars = 80;

struct GroupList {
  char entries[kMaxGroups][kGroupEntryChars + 1];
};

// Splits `text` (at most `size` bytes; a NUL ends it sooner) into `list`:
// a line ends at CR, an LF right after the CR is skipped, the text's end
// also ends the last line. Each line keeps its first 80 characters; after
// 51 lines the rest is ignored. An empty last entry (the piece after a
// final CR LF) is dropped. Returns the number of entries, 0 to 51.
int ParseGroupList(const char* text, size_t size, GroupList& list);
