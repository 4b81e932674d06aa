#pragma once
// The configuration over the network: fetching it (the bytes the tab saves
// after loading it) and sending a document (first keeping what the
// instrument holds and telling what the send changes, then reading it back
// and naming every field the instrument holds otherwise).

#include <QByteArray>
#include <QList>
#include <QStringList>

#include "configdoc.h"
#include "configverify.h"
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

// Sending: the document is checked, then the instrument's serial number and
// configuration are fetched and the configuration is written as a backup
// (no backup, no send), changesFound() tells what the send changes, and
// then (unless asking waits for an answer or a dry run ends here) the
// document is uploaded and read back.
class ConfigPutTask : public InstrumentTask
{
    Q_OBJECT

public:
    // text: the document as read from its file.
    ConfigPutTask(DeviceLink *link, const QString &host, const QByteArray &text, QObject *parent = nullptr);
    void start() override;
    // Ends the task at any step; while it waits for answerSend(), as a "no".
    void cancel();

    // Before start(). The folder of the backups; empty (default): the
    // preference "BackupDir" of the settings store.
    void setBackupFolder(const QString &folder) { m_backupFolder = folder; }
    // true: after changesFound() nothing goes out until answerSend().
    void setAskBeforeSending(bool ask) { m_ask = ask; }
    // true: the task ends after the backup and changesFound(); nothing is sent.
    void setDryRun(bool dryRun) { m_dryRun = dryRun; }
    // true: the text goes out byte for byte as given (the configuration tab's
    // own document); it is still checked first. false (default): the text
    // is a file's, sent as the tab writes it back after loading it.
    void setSendAsGiven(bool asGiven) { m_asGiven = asGiven; }

    // The frame-level start: the upload the link holds prepared, whose first
    // frame is hdr with payload, then the read-back against sent. No backup
    // and no question: the caller made them, or sends frames on purpose.
    void startPrepared(const ipheader_t &hdr, const QByteArray &payload, const QByteArray &sent);

    // Whether cancel() still stops anything: false once the upload's closing
    // frame is out (the instrument's answer decides) and during the read-back.
    bool cancellable() const;
    // The upload reached the instrument's answer to its closing frame.
    bool uploadConfirmed() const { return m_confirmed; }
    // Whether the upload began (after the backup and the answer).
    bool uploadStarted() const { return m_uploadBegun; }
    // The upload's own end, once it ended (null before).
    const DeviceLink::Upload *uploadResult() const { return m_uploadEnded ? &m_upload : nullptr; }

    // The driver's answer to changesFound() when asked: send or leave the
    // instrument as it is. Ignored unless the task waits for it.
    void answerSend(bool send);
    bool waitingForAnswer() const { return m_waiting; }

    QString host() const { return m_host; }
    QByteArray serialNumber() const { return m_serial; }
    // The instrument's configuration as received, and the file it was kept in.
    QByteArray backup() const { return m_backup; }
    QString backupPath() const { return m_backupPath; }
    // What the send changes on the instrument (values as the tab shows them).
    QList<krv::ConfigChange> changes() const { return m_changes; }

    // The document sent: the file's document as the tab writes it back.
    QByteArray sent() const { return m_sent; }
    // After a read-back: the fields the instrument holds otherwise (shown texts).
    QStringList differences() const { return m_differences; }

signals:
    // The backup is written: the differences as shown texts (window's
    // language, empty: none). Asking, the task now waits for answerSend().
    void changesFound(const QStringList &changes);
    // The instrument confirmed the closing frame; the read-back begins.
    void uploaded();
    // The upload's closing frame went out: from now on nothing cancels.
    void closingSent();

private:
    void serialAnswered(LinkOperation *op);
    void backupDownloaded(LinkOperation *op);
    void notSent(krv::TaskOutcome outcome, const QString &reason);
    void upload();
    void watchUpload(LinkOperation *op);
    void uploadDone(LinkOperation *op);
    void readBack();
    void compared(LinkOperation *op);

    DeviceLink *m_link;
    const QString m_host;
    const QByteArray m_text;
    QByteArray m_sent;
    QStringList m_differences;
    QPointer<LinkOperation> m_op;
    QString m_backupFolder;
    bool m_ask = false;
    bool m_dryRun = false;
    bool m_waiting = false;
    bool m_asGiven = false;
    bool m_confirmed = false;
    QPointer<LinkOperation> m_uploadOp;
    bool m_uploadBegun = false;
    bool m_uploadEnded = false;
    DeviceLink::Upload m_upload;
    QByteArray m_serial;
    QByteArray m_backup;
    QString m_backupPath;
    QList<krv::ConfigChange> m_changes;
};
