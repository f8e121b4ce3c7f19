// Opening a help file and moving between its topics.
#include <vector>

#include "engine_state.h"

namespace {

// A help file larger than this is not one of ours.
constexpr LONG kLargestHelpFile = 16 * 1024 * 1024;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  HFILE file = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_NONE);
  if (file == HFILE_ERROR) {
    error = "cannot be found or opened";
    return false;
  }
  // Seeking to the end returns the size; the second seek goes back for reading.
  const LONG size = _llseek(file, 0, 2);
  _llseek(file, 0, 0);
  if (size < 0 || size > kLargestHelpFile) {
    _lclose(file);
    error = "is not a help file";
    return false;
  }
  bytes.resize(static_cast<size_t>(size));
  // An empty file passes here with no bytes, and help::ReadFile then refuses it as too short for a
  // header.
  const UINT read = size ? _lread(file, bytes.data(), static_cast<UINT>(size)) : 0;
  _lclose(file);
  if (read != static_cast<UINT>(size)) {
    error = "cannot be read";
    return false;
  }
  return true;
}

// The file's pictures as bitmaps of 32-bit pixels, ready to copy to the
// screen.
void MakePictureBitmaps() {
  for (const help::Picture& picture : engine.file.pictures) {
    std::vector<uint32_t> bits;
    bits.reserve(picture.pixels.size());
    for (uint8_t colour : picture.pixels) bits.push_back(picture.colours[colour]);
    // CreateBitmap copies the pixels, so `bits` may go. A failed bitmap is kept as null, so
    // positions still match the file's picture numbers.
    engine.pictures.push_back(CreateBitmap(picture.width, picture.height, 1, 32, bits.data()));
  }
}

void UpdateButtons() {
  // Button ids run on from kContentsButton, so the difference is the place in the array: Back is
  // 103 - 101 = 2.
  EnableWindow(engine.buttons[kBackButton - kContentsButton], !engine.back.empty());
  EnableWindow(engine.buttons[kHistoryButton - kContentsButton], !engine.history.empty());
  const bool loaded = engine.loaded;
  EnableWindow(engine.buttons[kContentsButton - kContentsButton], loaded);
  EnableWindow(engine.buttons[kSearchButton - kContentsButton], loaded);
}

}  // namespace

void DeletePictureBitmaps() {
  for (HBITMAP bitmap : engine.pictures)
    if (bitmap) DeleteObject(bitmap);
  engine.pictures.clear();
}

bool OpenHelpFile(const std::string& path) {
  // Only a loaded file is reused; a path that failed is tried again.
  if (engine.loaded && path == engine.filePath) return true;
  engine.filePath = path;
  engine.loaded = false;
  // Topic numbers belong to the old file, so the topic shown and both lists are dropped before the
  // new one is read.
  engine.topic = -1;
  engine.back.clear();
  engine.history.clear();
  engine.file = help::File();
  DeletePictureBitmaps();
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(path, bytes, engine.readError) &&
      help::ReadFile(bytes.data(), bytes.size(), engine.file, engine.readError)) {
    engine.loaded = true;
    engine.readError.clear();
    MakePictureBitmaps();
    SetWindowText(engine.window, engine.file.title.empty() ? kUntitled : engine.file.title.c_str());
  }
  RelayoutTopic();
  UpdateButtons();
  return engine.loaded;
}

void ShowTopic(int topic, bool remember) {
  if (!engine.loaded || topic < 0 || topic >= static_cast<int>(engine.file.topics.size())) return;
  // Showing the same topic again adds no step back, though the history below records it once more.
  if (remember && engine.topic >= 0 && engine.topic != topic) engine.back.push_back(engine.topic);
  engine.topic = topic;
  engine.history.push_back(topic);
  engine.scrollY = 0;
  engine.focusedJump = -1;
  RelayoutTopic();
  UpdateButtons();
}

void GoBack() {
  if (engine.back.empty()) return;
  const int topic = engine.back.back();
  // Taken off before ShowTopic, whose UpdateButtons then sees the shorter list.
  engine.back.pop_back();
  engine.notice.clear();
  // With true, the topic being left would join the list and the next Back would return to it.
  ShowTopic(topic, false);
}

void FollowJump(uint32_t context) {
  const int topic = help::FindTopic(engine.file, context);
  // While no file is loaded, engine.file has no topics, so a jump ends here.
  if (topic < 0) return;
  engine.notice.clear();
  ShowTopic(topic, true);
}
