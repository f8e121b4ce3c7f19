// MMSYSTEM: wave output. The part the programs use: how many wave output
// devices there are, and playing a wave file (or a [sounds] entry of
// WIN.INI) synchronously or in the background.
#pragma once

#include "winapi/types.h"

// sndPlaySound flags.
#define SND_SYNC 0x0000       // return when the sound has played
#define SND_ASYNC 0x0001      // return at once; the sound plays meanwhile
#define SND_NODEFAULT 0x0002  // no default sound when this one cannot play
#define SND_MEMORY 0x0004     // the name points to a wave file image in memory
#define SND_LOOP 0x0008       // repeat until stopped (implies SND_ASYNC)
#define SND_NOSTOP 0x0010     // play nothing if a sound is playing

// The number of wave output devices (ALSA playback devices).
UINT waveOutGetNumDevs();

// Plays a sound: a [sounds] entry name of WIN.INI, or a wave file name
// (a DOS path; a name without a directory is searched for like OpenFile
// does). A null name stops any sound playing. TRUE when the sound started
// (or, with SND_SYNC, played).
BOOL sndPlaySound(LPCSTR name, UINT flags);
