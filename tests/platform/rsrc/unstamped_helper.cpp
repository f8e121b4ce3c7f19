// Carries a checksum slot but is never stamped; the checksum tests read it.
int main() {
  return 0;
}
