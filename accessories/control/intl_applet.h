// The International applet's window: the [intl] date and time formats,
// a live sample, the host's formats on request, and OK writing WIN.INI
// and telling every program.
#pragma once

#include "intl_values.h"

void RegisterInternationalClass(HINSTANCE instance);
// The values into the controls and back.
void FieldsFromValues(HWND window, const IntlValues* values);
void ValuesFromFields(HWND window, IntlValues* values);
// The three sample lines for today and now, from the controls.
void UpdateSamples(HWND window);
// OK: writes WIN.INI, broadcasts the change and closes the window; on a
// failed write says so and keeps the window. TRUE when written.
BOOL ApplyInternational(HWND window);
