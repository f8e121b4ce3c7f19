// zt_artgen SOURCE OUTPUT: turns a text picture into a .bmp or .ico file.
#include <fstream>
#include <iostream>
#include <sstream>

#include "picture.h"

// Exits with 2 for a wrong number of arguments and 1 for a failure to read, parse or write. The
// output is opened only once the source has parsed, so a bad source leaves an existing output file
// as it was.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zt_artgen SOURCE.txt OUTPUT.bmp|OUTPUT.ico\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  zt::art::Picture picture;
  std::string error;
  if (!zt::art::ParsePicture(text.str(), picture, error)) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  // The source's own format line picks the encoder; the extension of OUTPUT is not looked at.
  auto bytes = picture.kind == zt::art::Kind::kIcon4 ? zt::art::EncodeIcon(picture)
                                                     : zt::art::EncodeBitmap(picture);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    std::cerr << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}
