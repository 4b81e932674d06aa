#pragma once
// Running the command krv (its test build, with the endpoints seam) and the
// simulator krv-sim as processes on free loopback ports, each with a
// settings store of its own.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace clitest {

inline QString binary(const char *name) { return QStringLiteral(KRV_BIN_DIR "/") + QLatin1String(name); }

// The simulator as a process: started with args plus free ports, ready once
// its ready file is there.
class SimProcess
{
public:
    bool start(const QStringList &args)
    {
        m_ready = m_dir.filePath(QStringLiteral("ready"));
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(binary("krv-sim"), QStringList{QStringLiteral("--device-port"), QStringLiteral("0"),
                                                      QStringLiteral("--tftp-port"), QStringLiteral("0"),
                                                      QStringLiteral("--ready-file"), m_ready}
                                               + (m_quiet ? QStringList{QStringLiteral("--quiet")} : QStringList())
                                               + args);
        if (!m_process.waitForStarted(10000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            m_process.waitForReadyRead(100);
            m_out += m_process.readAllStandardOutput();
            QFile f(m_ready);
            // The file is there before its line is: wait for the whole line.
            const QByteArray line = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            if (line.endsWith('\n') && m_out.contains("tftp on")) {
                m_port = quint16(line.trimmed().toUInt());
                break;
            }
        }
        const qsizetype at = m_out.indexOf("tftp on ");
        const qsizetype colon = m_out.indexOf(':', at);
        m_tftpPort = quint16(m_out.mid(colon + 1, m_out.indexOf('\n', colon) - colon - 1).trimmed().toUInt());
        return m_port != 0;
    }
    ~SimProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Everything it printed so far (waits up to ms for more).
    QByteArray output(int ms = 0)
    {
        if (ms > 0)
            m_process.waitForReadyRead(ms);
        m_out += m_process.readAllStandardOutput();
        return m_out;
    }
    bool waitForOutput(const QByteArray &text, int ms = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!output().contains(text) && clock.elapsed() < ms)
            m_process.waitForReadyRead(50);
        return output().contains(text);
    }
    void command(const QByteArray &line) { m_process.write(line + '\n'); }
    void setQuiet(bool quiet) { m_quiet = quiet; }
    quint16 port() const { return m_port; }
    quint16 tftpPort() const { return m_tftpPort; }

private:
    QTemporaryDir m_dir;
    QString m_ready;
    QProcess m_process;
    QByteArray m_out;
    quint16 m_port = 0;
    quint16 m_tftpPort = 0;
    bool m_quiet = true;
};

inline quint16 freePort(const QHostAddress &address)
{
    QTcpServer probe;
    probe.listen(address, 0);
    return probe.serverPort();
}

// One run of krv: its own settings folder, the seam's endpoints.
struct KrvRun {
    int status = -1;
    bool finished = false;
    QByteArray out, err;
};

class Krv
{
public:
    explicit Krv(quint16 devicePort = 0, quint16 tftpPort = 0, quint16 pushPort = 0)
    {
        if (devicePort == 0)
            devicePort = freePort(QHostAddress::LocalHost);   // nobody listens there
        m_endpoints = QStringLiteral("device=%1,tftp=%2,push=%3,tftplocal=0,connect=1000,reply=1000,tick=20")
                          .arg(devicePort)
                          .arg(tftpPort)
                          .arg(pushPort);
    }
    QString configHome() const { return m_settings.path(); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_settings.path());
        env.insert(QStringLiteral("KRV_TEST_ENDPOINTS"), m_endpoints);
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        return env;
    }
    // Writes the window's preferences for this krv (the address it defaults to, the language).
    void setPreference(const QString &key, const QString &value)
    {
        QDir().mkpath(m_settings.path() + QStringLiteral("/vask"));
        QFile f(m_settings.path() + QStringLiteral("/vask/KRV_User_Tools.conf"));
        QByteArray text;
        if (f.open(QIODevice::ReadOnly))
            text = f.readAll();
        f.close();
        if (!text.startsWith("[General]"))
            text.prepend("[General]\n");
        text += key.toUtf8() + '=' + value.toUtf8() + '\n';
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    void start(QProcess &p, const QStringList &args) const
    {
        p.setProcessEnvironment(environment());
        p.start(m_program.isEmpty() ? binary("krv-testseam") : m_program, args);
    }
    // Runs this copy of krv's test build instead of the one in the build tree.
    void setProgram(const QString &path) { m_program = path; }
    KrvRun run(const QStringList &args, int boundMs = 30000) const
    {
        QProcess p;
        start(p, args);
        KrvRun r;
        r.finished = p.waitForFinished(boundMs);
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }

private:
    QTemporaryDir m_settings;
    QString m_endpoints;
    QString m_program;
};

} // namespace clitest
