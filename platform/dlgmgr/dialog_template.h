// Dialog templates for the dialog manager: compiled templates from the
// program's resources or from memory, read with the resource parser.
#pragma once

#include <cstddef>
#include <optional>

#include "rsrc/dialog_template.h"
#include "winapi/dialogs.h"

namespace zt::dlg {

// The length of a compiled template in memory (without the extended-style
// trailer, which only resources carry), or 0 when it is malformed within
// `limit` bytes.
size_t MeasureTemplate(const void* bytes, size_t limit);
// A compiled template in memory.
std::optional<rsrc::DialogTemplate> TemplateFromMemory(const void* bytes);
// A template of the program's resources by name.
std::optional<rsrc::DialogTemplate> TemplateFromResource(HINSTANCE instance, LPCSTR name);

// Creates a dialog from a parsed template (the heart of CreateDialog and
// DialogBox). For a modal dialog the caller has disabled the owner.
HWND CreateDialogFromTemplate(HINSTANCE instance, const rsrc::DialogTemplate& dialogTemplate,
                              HWND owner, DLGPROC proc, LPARAM initParam, bool modal);
// Runs the modal loop of a dialog made by CreateDialogFromTemplate and
// destroys it; returns its result.
int RunModalDialog(HWND dialog, HWND owner, bool ownerWasEnabled);
// The top-level window that owns a modal dialog opened with `owner`.
HWND ModalOwner(HWND owner);

}  // namespace zt::dlg
