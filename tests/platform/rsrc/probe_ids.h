// Ids shared by the probe script and the tests that look its resources up.
#pragma once

#define IDD_PROBE 300
#define IDC_PROBE_OK 1
#define IDC_PROBE_EDIT 310
#define IDS_GREETING 17
#define IDS_FAREWELL 18
#define IDB_NUMBERED 40
