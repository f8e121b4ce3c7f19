/*
 * Gives control tests a dialog running on a headless screen and a clock that does not follow real
 * time. TemplateBuilder collects header and items as bytes and joins them in data(), which
 * Modeless passes to the dialog manager. Messages come back to the static Proc, which finds the
 * running test through current, offers each one to the test's handler first and otherwise records
 * commands. Input is queued on the headless screen and takes effect when Pump runs, as Key and
 * ClickAt do themselves. SetUp must have run before any of this.
 */
#include "dialog_fixture.h"
#include "user/host.h"

#include <cstring>

namespace zt::test {

// Proc is a plain callback without an object, so the running test is kept here; only one can be
// active at a time.
DialogTest* DialogTest::current = nullptr;

TemplateBuilder::TemplateBuilder(DWORD style, int x, int y, int cx, int cy,
                                 const std::string& caption, int pointSize,
                                 const std::string& face) {
  std::vector<uint8_t>& h = header_;
  // Appends the low n bytes of v, lowest first: 0x1234 with n = 2 becomes 34 12.
  auto put = [&h](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) h.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // Must come before the style is written, because DS_SETFONT announces the point size and face
  // name at the end of the header. A point size of 0 leaves all three out.
  if (pointSize) style |= DS_SETFONT;
  put(style, 4);
  // Sits at offset 4, right behind the four style bytes.
  h.push_back(0);  // item count, patched in data()
  put(static_cast<uint16_t>(x), 2);
  put(static_cast<uint16_t>(y), 2);
  put(static_cast<uint16_t>(cx), 2);
  put(static_cast<uint16_t>(cy), 2);
  h.push_back(0);  // no menu
  h.push_back(0);  // standard class
  for (char c : caption) h.push_back(static_cast<uint8_t>(c));
  h.push_back(0);
  if (pointSize) {
    put(static_cast<uint16_t>(pointSize), 2);
    for (char c : face) h.push_back(static_cast<uint8_t>(c));
    h.push_back(0);
  }
}

void TemplateBuilder::Word(uint16_t w) {
  items_.push_back(static_cast<uint8_t>(w));
  items_.push_back(static_cast<uint8_t>(w >> 8));
}
void TemplateBuilder::Dword(uint32_t d) {
  Word(static_cast<uint16_t>(d));
  Word(static_cast<uint16_t>(d >> 16));
}
void TemplateBuilder::Str(const std::string& s) {
  for (char c : s) items_.push_back(static_cast<uint8_t>(c));
  items_.push_back(0);
}

// Appends one item and returns the builder, so calls can be chained. Each item is made a visible
// child whatever style is passed.
TemplateBuilder& TemplateBuilder::Control(const std::string& cls, const std::string& text, int id,
                                          DWORD style, int x, int y, int cx, int cy) {
  static const char* const kClasses[] = {"BUTTON",  "EDIT",      "STATIC",
                                         "LISTBOX", "SCROLLBAR", "COMBOBOX"};
  Word(static_cast<uint16_t>(x));
  Word(static_cast<uint16_t>(y));
  Word(static_cast<uint16_t>(cx));
  Word(static_cast<uint16_t>(cy));
  Word(static_cast<uint16_t>(id));
  Dword(style | WS_CHILD | WS_VISIBLE);
  int byte = -1;
  for (int i = 0; i < 6; ++i)
    if (cls == kClasses[i]) byte = 0x80 + i;
  if (byte >= 0) items_.push_back(static_cast<uint8_t>(byte));
  else Str(cls);
  Str(text);
  items_.push_back(0);  // no creation data
  ++count_;
  return *this;
}

// Rebuilds the whole template each time, so controls may be added between calls. The pointer holds
// until the next call or the end of the builder.
const void* TemplateBuilder::data() {
  bytes_ = header_;
  bytes_[4] = static_cast<uint8_t>(count_);
  bytes_.insert(bytes_.end(), items_.begin(), items_.end());
  return bytes_.data();
}

void DialogTest::SetUp() {
  current = this;
  UseVirtualClock(LocalDateTime{1996, 3, 5, 9, 0, 0, 2});
  SetBackend(CreateHeadlessBackend(kScreenW, kScreenH));
  user::InitUser();
}

// Undoes SetUp in reverse. USER shuts down while the backend and the virtual clock are still in
// place.
void DialogTest::TearDown() {
  user::ShutdownUser();
  SetBackend(nullptr);
  UseSystemClock();
  current = nullptr;
}

INT_PTR CALLBACK DialogTest::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogTest* t = current;
  if (!t) return FALSE;
  // An answer from the handler ends the matter, even for WM_COMMAND, which is then not recorded.
  // An empty result goes on to the default handling.
  if (t->handler)
    if (auto r = t->handler(dialog, message, wParam, lParam)) return *r;
  switch (message) {
    case WM_INITDIALOG:
      if (t->onInit) t->onInit(dialog);
      return t->initResult;
    case WM_COMMAND:
      // wParam is the control id and the high word of lParam the notification code. The cast to
      // int16_t keeps its sign.
      t->commands.push_back(
          Command{static_cast<int>(wParam), static_cast<int16_t>(HIWORD(lParam))});
      if (t->endOnCommand && (wParam == IDOK || wParam == IDCANCEL))
        EndDialog(dialog, static_cast<int>(wParam));
      return TRUE;
    default: return FALSE;
  }
}

HWND DialogTest::Modeless(TemplateBuilder& t, HWND owner) {
  HWND dialog = CreateDialogIndirectParam(nullptr, t.data(), owner, Proc, 0);
  // Delivers what creation left in the queue, so a test starts with a settled dialog.
  if (dialog) Pump(dialog);
  return dialog;
}

void DialogTest::Pump(HWND dialog) {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) break;
    // A message IsDialogMessage has handled must not be dispatched again, or it would take effect
    // twice.
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

void DialogTest::Key(HWND dialog, unsigned vk, unsigned ch) {
  Screen().KeyDown(vk, ch);
  Screen().KeyUp(vk);
  Pump(dialog);
}

POINT DialogTest::CentreOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void DialogTest::ClickAt(HWND dialog, HWND control, int dx, int dy) {
  RECT r;
  GetWindowRect(control, &r);
  // A negative dx means the centre of the control, and dy is then ignored; otherwise both count
  // from its top left corner.
  POINT p = dx < 0 ? CentreOf(control) : POINT{r.left + dx, r.top + dy};
  Screen().Click(p.x, p.y);
  Pump(dialog);
}

std::vector<Command> DialogTest::CommandsFrom(int id) const {
  std::vector<Command> out;
  for (const Command& c : commands)
    if (c.id == id) out.push_back(c);
  return out;
}

size_t DialogTest::CountCommands(int id, int code) const {
  size_t n = 0;
  for (const Command& c : CommandsFrom(id)) n += c.code == code;
  return n;
}

}  // namespace zt::test
