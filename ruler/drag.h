// Dragging a reminder along the ruler: the steps the ruler window's mouse
// handlers take once a symbol has been held (timer 2), while the pointer
// moves with the drag popup up, and when the button is released.
#pragma once

#include "winapi.h"

extern BOOL dragged;      // the held reminder has been moved at least once
extern int lastDragX;     // x of the last drag step
extern int lastDragTime;  // time of the last drag step, -1 before the first

// The values above back to theirs before any drag.
void ResetDragState();

// Timer 2 found a symbol at the press: capture the mouse, pick up `slot`
// and show the drag popup.
void PickUpReminder(HWND hwnd, int slot);
// WM_MOUSEMOVE while the drag popup exists: moves the held reminder in
// steps of Granularity once the pointer has gone more than 5 pixels.
void DragReminder(HWND hwnd, int x);
// WM_LBUTTONUP while the drag popup exists: a moved reminder is saved (and
// re-armed when it now lies ahead today); the popup goes, the capture too.
void DropReminder(HWND hwnd);
// The drag popup shows the held reminder's time and follows ruler x.
void UpdateDragPopup(HWND hwnd, int x);
