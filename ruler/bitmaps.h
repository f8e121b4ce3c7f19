// The program's button bitmaps, recoloured to the system's button face.
#pragma once

// Reloads RoundButtons, QZ and TICK and turns their yellow, where it is
// connected to a seed point, into the button face.
void LoadButtonBitmaps();
