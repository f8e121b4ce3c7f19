// A program file for the version library's tests: its version information
// is all that matters. With the argument "wait" it runs until killed, as a
// program in use.
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "wait") == 0) pause();
  return 0;
}
