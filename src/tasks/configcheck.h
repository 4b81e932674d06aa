#pragma once
// What a configuration send ends with, whoever drives it: the upload's end
// when the instrument did not take the document, and the read-back after it
// did, compared field by field with what was sent.

#include <QByteArray>
#include <QStringList>

#include "instrumenttask.h"

namespace krv {

// Asks the instrument at host for its configuration (the first download frame).
LinkOperation *downloadConfig(DeviceLink *link, const QString &host);

// The read-back's verdict; differences holds the shown captions of the
// fields the instrument keeps otherwise.
struct ConfigReadBack : Verdict {
    QStringList differences;
};
ConfigReadBack configReadBack(const DeviceLink::Download &d, const QByteArray &sent, const QString &host);

// An upload that failed on the link before the instrument answered any frame:
// the link's failure is what to tell.
bool uploadFailedOnLink(const DeviceLink::Upload &u);
// Why an upload that never got the answer to its closing frame took nothing over.
QString uploadRefusedText(const DeviceLink::Upload &u);

} // namespace krv
