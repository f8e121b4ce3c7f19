// Fuzz target of the compiled help file's reader: any bytes are read
// without going out of bounds, and a file that reads is whole (every jump
// leads to a topic, every index entry names topics that exist). The seed
// corpus (corpus/help_file/) is a small compiled file.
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
    for (const help::Block& block : topic.blocks)
      for (const help::Run& run : block.runs)
        if (run.style == help::RunStyle::Jump && help::FindTopic(file, run.jump) < 0) std::abort();
    help::PlainText(topic);
  }
  for (const help::IndexEntry& entry : file.keywords)
    for (uint16_t topic : entry.topics)
      if (topic >= file.topics.size()) std::abort();
  return 0;
}
