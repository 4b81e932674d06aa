/*
 * Asks the instrument for its version and then its serial number, one exchange at a time, and
 * finishes once both are known or the first exchange fails.
 */
#include "infotask.h"

#include <QCoreApplication>

#include "protocol.h"

InfoTask::InfoTask(DeviceLink *link, const QString &host, QObject *parent)
    : InstrumentTask(parent), m_link(link), m_host(host)
{
}

QString InfoTask::versionText() const
{
    // -1 means no version was received, which gives an empty text.
    return m_version < 0 ? QString() : krv::versionText(m_version);
}

void InfoTask::start()
{
    ask(krv::CMD_VERSION);
}

void InfoTask::ask(uint8_t cmd)
{
    ipheader_t hdr{};
    // Neither request carries a value or payload; only the command differs.
    krv::setRequest(hdr, cmd, krv::DEV_INSTRUMENT, IP_VALUE_NONE);
    LinkOperation *op = m_link->exchange(m_host, hdr, QByteArray());
    connect(op, &LinkOperation::finished, this, [this, op]() { answered(op); });
}

void InfoTask::answered(LinkOperation *op)
{
    const DeviceLink::Result &r = op->result();
    const uint8_t asked = op->request().cmd;
    if (!r.answered) {
        finish(krv::outcomeOf(r.failure), krv::linkFailureText(r.failure, m_host));
        return;
    }
    // A reply to another command ends the task instead of being taken as this answer.
    if (r.reply.cmd != asked) {
        finish(krv::TaskOutcome::Refused,
               QCoreApplication::translate("krv", "vask KRV antwortet unerwartet (Befehl %1 statt %2).")
                   .arg(r.reply.cmd)
                   .arg(asked));
        return;
    }
    if (asked == krv::CMD_VERSION) {
        // The version arrives in the header's length value, not the payload; the serial request is
        // only sent after it.
        m_version = int(r.reply.lengthValue());
        ask(krv::CMD_SERIAL);
        return;
    }
    m_serial = krv::serialFromPayload(r.reply.payload);
    finish(krv::TaskOutcome::Done,
           QCoreApplication::translate("MainWindow", "IP ") + m_host
               + QCoreApplication::translate("MainWindow", " Verbindung hergestellt."));
}
