// Connects LoadBitmap and LoadIcon to the resources linked into the
// program (a stop-gap until the platform's start-up does it).
#pragma once

void ConnectProgramResources();
