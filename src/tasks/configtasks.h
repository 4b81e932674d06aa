#pragma once
// The configuration over the network: fetching it (the bytes the tab saves
// after loading it) and sending a document (then reading it back and naming
// every field the instrument holds otherwise).

#include <QByteArray>

#include "configdoc.h"
#include "instrumenttask.h"

namespace krv {
// Why a configuration document is not taken, in the tab's words; empty for Ok.
QString configRefusalText(ConfigStatus status, const ConfigDoc &doc);
}

class ConfigGetTask : public InstrumentTask
{
    Q_OBJECT

public:
    ConfigGetTask(DeviceLink *link, const QString &host, QObject *parent = nullptr);
    void start() override;
    void cancel();

    // After Done: the document as received, and as "Konfiguration speichern"
    // writes it once the tab has shown it.
    QByteArray received() const { return m_received; }
    QByteArray document() const { return m_document; }

private:
    void downloaded();

    DeviceLink *m_link;
    const QString m_host;
    QPointer<LinkOperation> m_op;
    QByteArray m_received;
    QByteArray m_document;
};

class ConfigPutTask : public InstrumentTask
{
    Q_OBJECT

public:
    // text: the document as read from its file.
    ConfigPutTask(DeviceLink *link, const QString &host, const QByteArray &text, QObject *parent = nullptr);
    void start() override;
    void cancel();

    // The document sent: the file's document as the tab writes it back.
    QByteArray sent() const { return m_sent; }
    // After a read-back: the fields the instrument holds otherwise (shown texts).
    QStringList differences() const { return m_differences; }

signals:
    // The instrument confirmed the closing frame; the read-back begins.
    void uploaded();

private:
    void uploadDone(LinkOperation *op);
    void readBack();
    void compared(LinkOperation *op);

    DeviceLink *m_link;
    const QString m_host;
    const QByteArray m_text;
    QByteArray m_sent;
    QStringList m_differences;
    QPointer<LinkOperation> m_op;
};
