#pragma once
// What may be entered as the instrument's address.

#include <QString>

namespace krv {

// True for an IPv4 address in dotted-quad form (four decimal numbers 0 to
// 255, no leading zeros, not 0.0.0.0 or 255.255.255.255) or a host name made
// of RFC 1123 labels (letters, digits and inner hyphens, 1 to 63 characters
// each, 253 in all). Text that looks numeric but is no valid quad, such as
// "192.168.1.300" or "192.168.1.300x", is refused: a name of several labels
// must end in a label that begins with a letter, and a single label must not
// be all digits. Blanks, line breaks and a trailing dot are refused; the
// caller trims what the operator typed around the address.
bool isValidInstrumentAddress(const QString &text);

} // namespace krv
