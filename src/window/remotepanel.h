#pragma once
// The remote receiver on the status tab: the remote-mode switch
// (pushButtonSetRemote) and its lamp (labelRemoteOn), the PC's announced
// address (label_pcip), the remote folder (put_filePath, pushButtonPath,
// label_path) and the log (textEdit) of what the push server reports.
//
// Owns: whether remote mode is on (m_remote), the remote-mode command not
// yet answered (m_remoteCommand), the remote folder.
// May call: PageHost (status bar, the device link, the instrument's
// address, whether the instrument is being updated), the PushServer it is
// handed (owned by the frame), its own widgets. What a pushed series shows
// on the series tab is the frame's: the panel emits it, read once.

#include <QByteArray>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "devicelink.h"
#include "protocol.h"
#include "pushserver.h"
#include "seriesdoc.h"

class PageHost;
class QLabel;
class QTcpSocket;
class QTextEdit;
class QWidget;

class RemotePanel : public QObject
{
    Q_OBJECT

public:
    explicit RemotePanel(PageHost *host, QObject *parent = nullptr);

    // Finds its widgets among the children of the status tab and reports
    // what push (listening on port once switched on) tells.
    void attach(QWidget *tab, PushServer *push, quint16 port);

    bool isOn() const { return m_remote; }
    QString folder() const { return put_filePath; }
    // The folder kept in the preferences.
    void setFolder(const QString &dir);
    // The remote-mode command waits for the instrument's answer.
    bool commandPending() const { return bool(m_remoteCommand); }

    // Asks the instrument at the current address to push to this PC
    // (command 21); the frame sends it (commandWanted).
    void sendCommand();

public slots:
    void switchPressed();      // pushButtonSetRemote: on, or off again
    void folderPressed();      // pushButtonPath: choose the remote folder
    void stop();               // remote mode off: lamp, log, server
    // Remote mode off and stopped whatever it was (a firmware update begins).
    void switchOff();
    void instrumentConnected();
    void instrumentDisconnected();
    // The instrument stopped answering: its remote lamp goes off.
    void showLost();
    // The instrument answers again after it was gone: it may have
    // restarted and forgotten where to push.
    void instrumentBack();

signals:
    // The remote-mode command is to go out (the frame keeps the request
    // header every request starts from, then calls sendCommand()).
    void commandWanted();
    // The frame of the remote-mode command as sent: the header and the
    // payload it announces, kept together by the frame.
    void commandFrameSent(const ipheader_t &header, const QByteArray &payload);
    // A series the instrument pushed, read once; the log line and the
    // status bar follow once this returns.
    void seriesPushed(const krv::OneSerieDocument &document);

private:
    friend class KrvTestProbe;

    void appendLog(const QString &line);
    void takePushedSeries(const krv::OneSerieDocument &document, PushServer::Saved saved, const QString &path);

    PageHost *m_host;
    PushServer *m_push = nullptr;
    quint16 m_port = 0;
    QPointer<QLabel> m_lamp;
    QPointer<QLabel> m_pcAddress;
    QPointer<QLabel> m_folderLabel;
    QPointer<QTextEdit> m_log;
    QPixmap pixmapOn;
    QPixmap pixmapOff;

    QPointer<LinkOperation> m_remoteCommand;    // command 21 not yet answered
    bool m_remote = false;
    QString put_filePath;
};
