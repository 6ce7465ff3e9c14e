#pragma once

// The short exchanges that windows and pages have with the transmitter on the GUI thread, outside
// the device jobs. Pages call these; they never fill reports themselves.

// Returns the transmitter to normal mode and reads once, without looking at the reply (tab
// clicks, page switches and close buttons do this so that no mode outlives its page).
void sendNormalMode();
