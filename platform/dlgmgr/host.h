// The dialog manager's calls for the platform itself (the start-up code,
// other platform modules and tests), never for the programs.
#pragma once

namespace zt::dlg {

// Registers the dialog class and the control classes as global classes
// (again after zt::user::ShutdownUser). A program's start-up does it, and
// every dialog-manager call on first use; a test that creates controls with
// CreateWindow before any dialog calls it first.
void RegisterControlClasses();

}  // namespace zt::dlg
