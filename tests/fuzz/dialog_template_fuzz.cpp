// Dialog templates from memory or from a program's resources, whatever
// their bytes: measuring a template in memory stays inside the bytes it
// is given, and parsing either form never reads past them.
#include <cstdlib>
#include <span>

#include "dlgmgr/dialog_template.h"
#include "rsrc/dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t measured = zt::dlg::MeasureTemplate(data, size);
  if (measured > size) std::abort();
  zt::rsrc::ParseDialogTemplate(std::span<const uint8_t>(data, size));
  if (measured > 0) zt::rsrc::ParseDialogTemplate(std::span<const uint8_t>(data, measured));
  return 0;
}
