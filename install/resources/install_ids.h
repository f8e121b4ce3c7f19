// Control and resource ids of the installer's dialog templates, shared by
// the resource script (INSTALL.RC) and the installer. Commands 1 and 2 are
// written as numbers.
#pragma once

#define IDI_INSTALL 102  // the product's icon

// WELCOME
#define IDC_WELCOME_TELLMEMORE 101

// TARGET
#define IDC_TARGET_DIR 101

// GROUP
#define IDC_GROUP_LIST 101
#define IDC_GROUP_STARTUP_NOTE 102

// STATUS
#define IDC_STATUS_LINE 101
#define IDC_STATUS_FILE 102
