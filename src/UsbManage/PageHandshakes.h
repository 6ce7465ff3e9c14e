#pragma once

#include <QByteArray>

// The short exchanges that windows and pages have with the transmitter on the GUI thread, outside
// the device jobs. Pages call these; they never fill reports themselves. Callers first wait for the
// device jobs that run beside the pages (LinkWait): these never wait themselves, and while a job
// still holds the link nothing is sent (the exchange fails as without an answer, a receiver check
// says LinkBusy). The exchange itself is a busy poll of at most 500 ms that processes no events.
// Its first pass looks at the reply record as it is, so a reply left there by the exchange just
// before counts without a new request.

// Returns the transmitter to normal mode and reads once, without looking at the reply (tab
// clicks, page switches and close buttons do this so that no mode outlives its page); false when
// a job held the link and nothing was sent.
bool sendNormalMode();

// Leaves the receiver link and reads once, reply ignored: after jobs that may have entered it,
// and by the jobs that entered it themselves, at their end.
void leaveReceiverLink();

enum class ReceiverCheck { Off, On, NoAnswer, LinkBusy };
// Asks whether a receiver is powered and linked. A reply that reports one is taken out of the
// reply record, so the next check asks the transmitter again; a reply without one stays there.
ReceiverCheck checkReceiver();

// Switches the transmitter to model-export mode; false when that was not confirmed in time.
bool enterExportMode();

// Writes the display order of `positions` model positions (one byte each at the start of the
// 256-byte `payload`); false when the transmitter did not acknowledge it in time.
bool writeModelOrder(int positions, const QByteArray& payload);
