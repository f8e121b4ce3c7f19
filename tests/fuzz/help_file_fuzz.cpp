// Fuzz target of the compiled help file's reader: any bytes are read
// without going out of bounds, and a file that reads is whole (every jump
// leads to a topic, every index entry names topics that exist, every
// picture has the pixels of its size in colours it has, and every picture
// block shows one of them). The seed corpus (corpus/help_file/) is a small
// compiled file, one with a picture and two with damaged pictures.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "help_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  help::File file;
  std::string error;
  if (!help::ReadFile(data, size, file, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const help::Topic& topic : file.topics) {
    for (const help::Block& block : topic.blocks) {
      if (block.kind == help::BlockKind::Picture && block.picture >= file.pictures.size())
        std::abort();
      for (const help::Run& run : block.runs)
        if (run.style == help::RunStyle::Jump && help::FindTopic(file, run.jump) < 0) std::abort();
    }
    help::PlainText(topic);
  }
  for (const help::Picture& picture : file.pictures) {
    if (picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) std::abort();
    for (uint8_t colour : picture.pixels)
      if (colour >= picture.colours.size()) std::abort();
  }
  for (const help::IndexEntry& entry : file.keywords)
    for (uint16_t topic : entry.topics)
      if (topic >= file.topics.size()) std::abort();
  return 0;
}
