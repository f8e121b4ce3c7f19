// zt_checksum: the post-link step that stamps a program file's integrity
// checksum into its checksum slot.
//   zt_checksum program
#include <iostream>
#include <string>

#include "rsrc/checksum.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zt_checksum program\n";
    return 2;
  }
  std::string error;
  if (!zt::rsrc::StampChecksum(argv[1], &error)) {
    std::cerr << "zt_checksum: " << error << "\n";
    return 1;
  }
  return 0;
}
