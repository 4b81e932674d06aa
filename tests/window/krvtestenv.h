#pragma once
// Shared set-up for window tests: a private settings store whose instrument
// address is loopback, endpoints on free ports, and helpers that answer the
// modal dialogs a user would answer.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPointer>
#include <QSettings>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QPushButton>
#include <QListWidget>
#include <functional>

#include "mainwindow.h"

namespace krvtest {

inline void setIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vask"));
    QCoreApplication::setApplicationName(QStringLiteral("KRV_User_Tools"));
    QCoreApplication::setApplicationVersion(QStringLiteral(" - 2.2.25 de"));
}

// Points the platform settings store at a temporary folder and presets the
// instrument address, so that no test ever reads or writes the user's own
// preferences and the window never queries the default address.
class IsolatedSettings
{
public:
    explicit IsolatedSettings(const QString &ip = QStringLiteral("127.0.0.1"))
    {
        setIdentity();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        QDir().mkpath(exportDir());
        QSettings s;
        s.clear();
        s.setValue(QStringLiteral("ip_addr"), ip);
        s.setValue(QStringLiteral("csv_path"), exportDir());
        // A send's backups stay out of the user's documents folder.
        s.setValue(QStringLiteral("BackupDir"), backupDir());
        s.sync();
    }
    QString path() const { return m_dir.path(); }
    QString exportDir() const { return m_dir.path() + QStringLiteral("/export"); }
    QString backupDir() const { return m_dir.path() + QStringLiteral("/backups"); }

private:
    QTemporaryDir m_dir;
};

// A port the OS found free on that address; nobody listens on it now.
inline quint16 freePort(const QHostAddress &address)
{
    QTcpServer probe;
    probe.listen(address, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// A loopback port on which nobody listens.
inline quint16 closedLoopbackPort() { return freePort(QHostAddress::LocalHost); }

// A port free on every address, for a window that listens on all of them
// (the push server).
inline quint16 freePortOnAllAddresses() { return freePort(QHostAddress::Any); }

// Writes a fixture file whole.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Endpoints for a window under test: the device link on the given loopback
// port, every other port chosen by the OS, short bounds on the waits.
inline KrvEndpoints loopbackEndpoints(quint16 devicePort, int replyTimeoutMs = 1500)
{
    KrvEndpoints e;
    e.devicePort = devicePort;
    e.pushPort = 0;
    e.tftpPort = 0;
    e.tftpLocalPort = 0;
    e.connectTimeoutMs = 1500;
    e.replyTimeoutMs = replyTimeoutMs;
    return e;
}

// Waits until the window's start-up questions to the instrument are answered
// or have failed (they go out from the event loop once the window is up).
inline bool waitForStartup(MainWindow &w, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (w.startupQueriesPending() && clock.elapsed() < timeoutMs)
        QTest::qWait(5);
    return !w.startupQueriesPending();
}

// Waits until every request the window sent to the instrument has ended
// (each is bounded by the window's own time limits).
inline bool settle(MainWindow &w, int timeoutMs = 30000)
{
    // A plain event loop: polling with qWait would sleep between rounds and
    // stretch every exchange of a long transfer.
    if (!w.linkBusy())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&]() {
        if (!w.linkBusy())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return !w.linkBusy();
}

// Runs fn on the next modal widget as soon as it is shown (bounded wait).
// Call before the action that opens the dialog.
inline void onNextModal(std::function<void(QWidget *)> fn, int timeoutMs = 60000)
{
    auto *timer = new QTimer(qApp);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fn, started, timeoutMs]() {
        if (QWidget *w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            fn(w);
        } else if (started->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Clicks button; a question box it opens (a nested modal loop inside the
// click) is answered with its button of that text. True when it asked.
inline bool clickAnswering(QAbstractButton *button, const QString &answer)
{
    bool asked = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&]() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == answer) {
                asked = true;
                poll.stop();
                b->click();
                return;
            }
        }
    });
    poll.start();
    button->click();
    return asked;
}

// Answers the next file or directory dialog with path.
inline void acceptNextFileDialog(const QString &path)
{
    onNextModal([path](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        QVERIFY2(fd, "expected a file dialog");
        // A directory chooser takes the folder it shows: typing the folder's
        // name into it could land in its parent.
        if (fd->fileMode() == QFileDialog::Directory)
            fd->setDirectory(path);
        else if (auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);  // selectFile() leaves a focused name field alone
        else
            fd->selectFile(path);
        static_cast<QDialog *>(fd)->accept(); // public in the base class
    });
}

// Cancels the next modal dialog.
inline void cancelNextDialog()
{
    onNextModal([](QWidget *w) {
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    });
}

// Answers every "Konfiguration senden" question while it lives, as an
// operator would: with "Senden" (or "Abbrechen"). beforeAnswer runs first,
// once the backup is made and nothing is sent yet, e.g. to arm a fault for
// the upload itself. Counts the questions and keeps the last one's changes.
class SendAnswerer : public QObject
{
public:
    explicit SendAnswerer(bool send = true, std::function<void()> beforeAnswer = {})
        : m_send(send), m_before(std::move(beforeAnswer))
    {
        qApp->installEventFilter(this);
    }
    ~SendAnswerer() override { qApp->removeEventFilter(this); }
    int asked() const { return m_asked; }
    QStringList lastChanges() const { return m_changes; }
    void setBeforeAnswer(std::function<void()> fn) { m_before = std::move(fn); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("sendChangesDialog")) {
            auto *dialog = static_cast<QWidget *>(watched);
            ++m_asked;
            m_changes.clear();
            if (auto *list = dialog->findChild<QListWidget *>(QStringLiteral("listChanges")))
                for (int i = 0; i < list->count(); ++i)
                    m_changes << list->item(i)->text();
            QPointer<QWidget> guarded(dialog);
            QTimer::singleShot(0, this, [this, guarded]() {
                if (!guarded)
                    return;
                if (m_before)
                    m_before();
                const char *name = m_send ? "pushButtonSend" : "pushButtonCancel";
                if (auto *b = guarded->findChild<QPushButton *>(QLatin1String(name)))
                    b->click();
            });
        }
        return false;
    }

private:
    bool m_send;
    std::function<void()> m_before;
    int m_asked = 0;
    QStringList m_changes;
};

} // namespace krvtest
