// The dynamic data exchange messages and the records their global memory
// blocks hold, as in the 16-bit interface: wParam is the sending window,
// lParam packs two 16-bit words (atoms, block handles, a status or a
// clipboard format).
//
//   WM_DDE_INITIATE   MAKELONG(aApplication, aTopic)     sent
//   WM_DDE_ACK        MAKELONG(aApplication, aTopic)     sent, answering an initiate
//                     MAKELONG(wStatus, hCommands)       answering an execute
//                     MAKELONG(wStatus, aItem)           answering anything else
//   WM_DDE_TERMINATE  0
//   WM_DDE_ADVISE     MAKELONG(hOptions, aItem)          hOptions: DDEADVISE
//   WM_DDE_UNADVISE   MAKELONG(cfFormat, aItem)
//   WM_DDE_DATA       MAKELONG(hData, aItem)             hData: DDEDATA, or 0
//   WM_DDE_REQUEST    MAKELONG(cfFormat, aItem)
//   WM_DDE_POKE       MAKELONG(hData, aItem)             hData: DDEPOKE
//   WM_DDE_EXECUTE    MAKELONG(0, hCommands)             hCommands: command text
#pragma once

#include "winapi/types.h"

#define WM_DDE_FIRST 0x03E0
#define WM_DDE_INITIATE (WM_DDE_FIRST)
#define WM_DDE_TERMINATE (WM_DDE_FIRST + 1)
#define WM_DDE_ADVISE (WM_DDE_FIRST + 2)
#define WM_DDE_UNADVISE (WM_DDE_FIRST + 3)
#define WM_DDE_ACK (WM_DDE_FIRST + 4)
#define WM_DDE_DATA (WM_DDE_FIRST + 5)
#define WM_DDE_REQUEST (WM_DDE_FIRST + 6)
#define WM_DDE_POKE (WM_DDE_FIRST + 7)
#define WM_DDE_EXECUTE (WM_DDE_FIRST + 8)
#define WM_DDE_LAST (WM_DDE_FIRST + 8)

// The clipboard format of text, the one DDE items here are exchanged in.
#ifndef CF_TEXT
#define CF_TEXT 1
#endif

// The status word of WM_DDE_ACK.
typedef struct tagDDEACK {
  WORD bAppReturnCode : 8;
  WORD reserved : 6;
  WORD fBusy : 1;
  WORD fAck : 1;
} DDEACK;

// The options block of WM_DDE_ADVISE.
typedef struct tagDDEADVISE {
  WORD reserved : 14;
  WORD fDeferUpd : 1;  // a warm link: data messages carry no block
  WORD fAckReq : 1;    // the data messages of the link ask for an acknowledgement
  short cfFormat;
} DDEADVISE;

// The block of WM_DDE_DATA: two flag and format words, then the value.
typedef struct tagDDEDATA {
  WORD unused : 12;
  WORD fResponse : 1;  // the answer to a request, not an advise update
  WORD fRelease : 1;   // the receiver frees the block
  WORD reserved : 1;
  WORD fAckReq : 1;  // the receiver acknowledges with WM_DDE_ACK
  short cfFormat;
  BYTE Value[1];
} DDEDATA;

// The block of WM_DDE_POKE.
typedef struct tagDDEPOKE {
  WORD unused : 13;
  WORD fRelease : 1;  // the receiver frees the block
  WORD fReserved : 2;
  short cfFormat;
  BYTE Value[1];
} DDEPOKE;

static_assert(sizeof(DDEACK) == 2, "DDEACK is one 16-bit word");
static_assert(sizeof(DDEADVISE) == 4, "DDEADVISE is two 16-bit words");
static_assert(offsetof(DDEDATA, cfFormat) == 2 && offsetof(DDEDATA, Value) == 4,
              "DDEDATA: flags, format, value");
static_assert(offsetof(DDEPOKE, cfFormat) == 2 && offsetof(DDEPOKE, Value) == 4,
              "DDEPOKE: flags, format, value");
