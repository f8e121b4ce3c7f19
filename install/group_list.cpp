/*
 * Copies the text line by line into fixed-size entries in a single pass.
 */
#include "install/group_list.h"

int ParseGroupList(const char* text, size_t size, GroupList& list) {
  int count = 0;
  size_t at = 0;
  while (count < kMaxGroups) {
    char* entry = list.entries[count++];
    size_t kept = 0;
    while (at < size && text[at] != '\0' && text[at] != '\r') {
      // Characters beyond the limit are still stepped over, so they do not start a new entry.
      if (kept < kGroupEntryChars) entry[kept++] = text[at];
      ++at;
    }
    entry[kept] = '\0';
    if (at >= size || text[at] == '\0') break;
    ++at;  // the CR
    if (at < size && text[at] == '\n') ++at;
  }
  // "A", CR, LF gives "A" and an empty entry, so 1 is returned; empty text gives 0.
  if (count > 0 && list.entries[count - 1][0] == '\0') --count;
  return count;
}
