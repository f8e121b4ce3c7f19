// The program's seams wired to the real calls. Modules of later steps
// (the dialogs, help) add their own lines here.
#include "data/seams.h"
#include "dialogs/alert_popup.h"
#include "rsrc/checksum.h"
#include "ruler/scheduler.h"
#include "ruler/seams.h"

namespace {

void InvalidateWhole(HWND window) { InvalidateRect(window, nullptr, TRUE); }

BOOL OwnFileIntact() { return zt::rsrc::VerifyOwnChecksum() ? TRUE : FALSE; }

}  // namespace

void WireProgramSeams() {
  dataSeams.messageBeep = MessageBeep;
  dataSeams.messageBox = MessageBox;
  dataSeams.isIconic = IsIconic;
  dataSeams.isZoomed = IsZoomed;
  dataSeams.getWindowRect = GetWindowRect;
  dataSeams.invalidateWindow = InvalidateWhole;
  rulerSeams.programFileIntact = OwnFileIntact;
  schedulerSeams.alertPopup = AlertPopup;
  schedulerSeams.createDragPopup = CreateDragPopup;
}
