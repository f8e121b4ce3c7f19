// The main tick's clock: reading the local time into the tick's values.
#pragma once

// Sets tickHour, tickMinute and tickSeconds from the local clock.
void ReadClock();
