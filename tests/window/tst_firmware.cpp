// Firmware update on the network tab: choosing and checking the three images,
// writing them over TFTP to the simulator (and to a real TFTP server), the
// stages on the timer, faults on the way, and the watch for the restart.
// The window's one-second timer is left idle here; the tests tick it.
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <unistd.h>

#include "firmware.h"
#include "firmwarepanel.h"
#include "krvsimulator.h"
#include "krvtestenv.h"
#include "krvtftpserver.h"
#include "mainwindow.h"
#include "recordinghost.h"
#include "remotepanel.h"
#include "statuspage.h"
#include "tftp.h"
#include "ui_mainwindow.h"

// Static accessors into the window's members; tick calls timerUpdate directly, so each tick here
// is exactly one step of the firmware stage machine.
class KrvTestProbe
{
public:
    static void tick(MainWindow &w) { w.timerUpdate(); }
    static int stage(const MainWindow &w) { return w.m_firmware->stage(); }
    // A bit per image slot as the tests use it: 1 for the fw1 image, 2 for fw2, 4 for lvg, so 7
    // means all three are chosen.
    static int binStatus(const MainWindow &w) { return w.m_statusPage->firmware()->m_binStatus; }
    static bool running(const MainWindow &w) { return w.m_firmware->running(); }
    static bool imageDone(const MainWindow &w) { return w.m_firmware->imageDone(); }
    static quint16 localPort(const MainWindow &w) { return w.m_firmware->localPort(); }
    static bool pushListening(const MainWindow &w) { return w.m_push->isListening(); }
    static bool remoteOn(const MainWindow &w) { return w.m_statusPage->remote()->m_remote; }
};

namespace {

// 86,400,000 ms, a day, which still fits an int.
constexpr int kManualTicks = 24 * 3600 * 1000;   // the window's own timer never fires

// A valid image: header with the payload's sum, payload from seed.
QByteArray makeImage(int size, int seed, quint16 version = 0x0203, quint8 dummy = 10)
{
    // Bytes 0 to 19 are the header and are filled after the payload, so bytes 4 to 7 and 18 stay
    // zero; size must be at least 20, which is why the too-short row builds its bytes by hand.
    QByteArray b(size, '\0');
    // Each seed starts the generator from its own state, so seeds 1, 2, 3 and 42 give payloads
    // that differ from the first byte on.
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int i = 20; i < size; ++i) {
        // One generator step per payload byte; the char cast keeps bits 16 to 23 of the state.
        x = x * 1103515245u + 12345u;
        b[i] = char(x >> 16);
    }
    // Replaces the first four bytes in place; the size stays the same.
    b.replace(0, 4, "KRV1");
    // Payload length at offset 8: a 1024-byte image stores 1004, a 20-byte image stores 0, which
    // gives the header-only row.
    qToLittleEndian<quint32>(quint32(size - 20), b.data() + 8);
    // The sum covers only bytes 20 onward, so changing any payload byte afterwards (badSum, the
    // flipped bit in failedCheckAfterCompleteSet) makes the image fail its check. The version and
    // dummy bytes written later are outside it.
    qToLittleEndian<quint32>(krv::imageChecksum(b.constData() + 20, size - 20), b.data() + 12);
    qToLittleEndian<quint16>(version, b.data() + 16);
    // Offset 19 holds the dummy byte that headerFieldsKeptInPreferences reads back from the
    // settings.
    b[19] = char(dummy);
    return b;
}

// Creates missing folders first, as fw1set/ needs. Opening WriteOnly truncates an existing file,
// and the result is true only if every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Empty on any open failure, so a missing stored file never equals a non-empty image.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Inclusive on both ends; range(1, 0) is empty, which serverError relies on for an error to the
// request itself.
QList<quint16> range(int first, int last)
{
    QList<quint16> r;
    for (int i = first; i <= last; ++i)
        r.append(quint16(i));
    return r;
}

// The texts label_status shows after image 1, after image 2 and after the last image; kTimeout
// appears when the tool gives up on the transfer.
const QString kDone1 = QStringLiteral("File Übertragung 1 komplett");
const QString kDone2 = QStringLiteral("File Übertragung 2 komplett");
const QString kDoneAll = QStringLiteral("Update komplett, KRV wird geflasht und neu gestartet. Bitte warten...");
const QString kTimeout = QStringLiteral("Fehler bei Übertragung, bitte wiederholen.");

// A window on a fresh settings store, with the simulator's device link and
// TFTP server, and three image files.
struct Rig {
    // Members are destroyed in reverse order, so the window goes first, while the server, the
    // simulator, the image folder and the settings store still exist.
    krvtest::IsolatedSettings settings;
    QTemporaryDir files;
    KrvSimulator sim;
    KrvTftpServer tftp;
    // Built only in start(), once the simulator's and the server's ports are known.
    std::unique_ptr<MainWindow> w;
    QString path[3];
    QByteArray image[3];
    // When set, the server is told to restart the simulator after an update; it must be set before
    // start(). Tests that need the instrument to keep answering turn it off.
    bool restartAfterUpdate = true;
    int restartDownMs = 2000;

    // A non-zero tftpPort points the window at an outside server (a hand-held socket or a real
    // daemon), and the rig's own server is then never started. On false, no window exists.
    bool start(quint16 tftpPort = 0, int replyTimeoutMs = 1500)
    {
        // 0x0200 is what the confirmation shows as "0.2.0".
        sim.setVersion(0x0200);
        if (restartAfterUpdate)
            tftp.setRestartTarget(&sim, restartDownMs);
        if (!sim.start() || (tftpPort == 0 && !tftp.start()))
            return false;
        KrvEndpoints e = krvtest::loopbackEndpoints(sim.devicePort(), replyTimeoutMs);
        e.tftpPort = tftpPort ? tftpPort : tftp.port();
        e.tickIntervalMs = kManualTicks;
        w = std::make_unique<MainWindow>(nullptr, e);
        return true;
    }
    template <typename T> T *find(const char *name) const { return w->findChild<T *>(QLatin1String(name)); }
    QString status() const { return find<QLabel>("label_status")->text(); }
    QString field(int n) const
    {
        // n counts from 1, matching the form's names plainTextFwFile_1 to _3.
        return find<QPlainTextEdit>(QByteArray("plainTextFwFile_" + QByteArray::number(n)).constData())->toPlainText();
    }
    bool boxTicked() const { return find<QCheckBox>("checkBoxUpdateLoaded")->isChecked(); }
    QString buttonStyle() const { return find<QPushButton>("pushButtonUpdate")->styleSheet(); }
    // The operator confirms writing the instrument whenever the tool asks.
    void press() { krvtest::clickAnswering(find<QPushButton>("pushButtonUpdate"), QStringLiteral("Update starten")); }
    // The result of settle is ignored, so every one of the n ticks runs even if a reply is still
    // outstanding.
    void tick(int n = 1)
    {
        // A tick, and the version query it may start answered or failed.
        for (int i = 0; i < n; ++i) {
            KrvTestProbe::tick(*w);
            krvtest::settle(*w);
        }
    }

    // Writes the three images (sizes chosen to end on a full block, inside a
    // block, and over several blocks) and opens them.
    bool chooseSet(int size1 = 1024, int size2 = 1020, int size3 = 3000)
    {
        // The prefix of each file's own name decides its slot; the digits give the version the
        // question reports as 0.3.5 for the fw images.
        const QString names[3] = {"fw10305.bin", "fw20305.bin", "lvg0105.bin"};
        const int sizes[3] = {size1, size2, size3};
        for (int i = 0; i < 3; ++i) {
            path[i] = files.filePath(names[i]);
            // Seeds 1 to 3 make the three payloads differ, so a server holding the wrong image
            // under a name would show up in the comparisons.
            image[i] = makeImage(sizes[i], i + 1);
            // Stops at the first failure, leaving later entries of path and image as they were.
            if (!writeFile(path[i], image[i]) || !w->openFile(path[i]))
                return false;
        }
        // Both the mask and the ticked box are required; a complete mask alone does not tick the
        // box after a failed check, as failedCheckAfterCompleteSet shows.
        return KrvTestProbe::binStatus(*w) == 7 && boxTicked();
    }

    // Waits until the image being written is acknowledged to its last block.
    bool imageWritten(int timeoutMs = 10000)
    {
        // Blocks within one image flow on acknowledgements alone while events are processed; no
        // tick is needed until the next image.
        return QTest::qWaitFor([this]() { return KrvTestProbe::imageDone(*w); }, timeoutMs);
    }

    // Press, and the timer's steps from image to image, as far as the third.
    bool writeAll()
    {
        // Ticks only between images, not after the third: the stage is left where the last image
        // ends, and one more tick reaches stage 3, two reach stage 4.
        press();
        for (int i = 0; i < 3; ++i) {
            if (!imageWritten())
                return false;
            if (i < 2)
                tick();
        }
        return true;
    }

    // Counts requests equal to that exact two-byte sequence; callers clear the simulator's list
    // first so only the watch's queries count.
    int versionQueries() const
    {
        int n = 0;
        for (const QByteArray &r : sim.requests())
            n += r == QByteArray("\x12\x01");
        return n;
    }
};

// Ticks, waiting a moment for datagrams between them, until done() or
// maxTicks ticks have passed.
template <typename F> bool tickUntil(Rig &rig, F done, int maxTicks = 12)
{
    // Up to maxTicks + 1 rounds, each waiting 300 ms and then ticking; with 6, at most seven ticks
    // over about 2.1 s of waiting.
    for (int i = 0; i <= maxTicks; ++i) {
        if (QTest::qWaitFor(done, 300))
            return true;
        rig.tick();
    }
    // A last look after the final tick, so a step completed by that tick still counts.
    return done();
}

// The frame as the firmware panel sees it: what it was told, what it
// answers (another transfer may run).

} // namespace

// Registers the fault enum so it can be a data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(KrvTftpServer::Fault)

class TestFirmwareWindow : public QObject
{
    Q_OBJECT

private slots:
    // Writing the instrument is asked first, naming the instrument's version,
    // the one to be written and the three files; "Abbrechen" writes nothing.
    // Without three checked images the button cannot be pressed, and
    // entering the network tab, which clears the set, disarms it again.
    // The panel alone on the bare form, with a stand-in for the frame: the
    // three images arm the button, the question names what the frame says
    // of the instrument, another transfer refuses the press, and the tab
    // shown anew forgets the set.
    void panelOnTheBareForm()
    {
        QTemporaryDir files;
        QMainWindow frame;
        Ui::MainWindow form;
        form.setupUi(&frame);
        FirmwareSettings fs;
        // FirmwareUpdate is aimed at a loopback port the helper gives as closed, with an ephemeral
        // local port, so no server is there to take anything.
        fs.serverPort = krvtest::closedLoopbackPort();
        fs.localPort = 0;
        fs.tickIntervalMs = kManualTicks;
        auto *firmware = new FirmwareUpdate(nullptr, fs, &frame);
        RecordingHost host;
        host.address = QStringLiteral("127.0.0.5");
        host.version = QStringLiteral("2.00");
        host.serial = QByteArrayLiteral("4711");
        auto *panel = new FirmwarePanel(form.tab_network, &host, firmware, &frame);
        panel->showUpdateButton();
        // The button starts disabled and needs all three images before it enables.
        QVERIFY(!form.pushButtonUpdate->isEnabled());

        const QString names[3] = {"fw10305.bin", "fw20305.bin", "lvg0105.bin"};
        QString paths[3];
        for (int i = 0; i < 3; ++i) {
            paths[i] = files.filePath(names[i]);
            QVERIFY(writeFile(paths[i], makeImage(1024, i + 1)));
            QFile file(paths[i]);
            QVERIFY(panel->openFirmwareImage(&file, 1024, paths[i]));
        }
        QVERIFY(form.checkBoxUpdateLoaded->isChecked());
        QVERIFY(form.pushButtonUpdate->isEnabled());
        // The status holds only the last opened file's path, appended to the prefix without a
        // space.
        QCOMPARE(host.status, QStringLiteral("Firmware von") + paths[2]);
        QVERIFY2(form.plainTextFwFile_2->toPlainText().startsWith(QStringLiteral("fw20305.bin / 1024 ")),
                 qPrintable(form.plainTextFwFile_2->toPlainText()));
        // Slots are in fw1, fw2, lvg order; name holds only the Latin-1 file name, without the
        // folder.
        const FirmwareUpdate::ImageSet set = panel->chosenImages();
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(set[i].path, paths[i]);
            QCOMPARE(set[i].name, names[i].toLatin1());
        }

        QString question, details;
        // The answer is read and Abbrechen clicked inside the modal, before the dialog closes and
        // the call below returns.
        krvtest::onNextModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            question = box->text();
            details = box->informativeText();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QStringLiteral("Abbrechen"))
                    b->click();
        });
        panel->updatePressed();
        QCOMPARE(question, QStringLiteral("Firmware auf das vask KRV (127.0.0.5) schreiben?"));
        // The host's version text is shown as given, "2.00", not rebuilt from a number as in the
        // window.
        QVERIFY2(details.startsWith(QStringLiteral("Version auf dem vask KRV: 2.00\n")), qPrintable(details));
        QCOMPARE(form.label_status->text(), QStringLiteral("Update nicht gestartet."));

        // Another transfer runs: told by the frame, nothing asked or written.
        host.running = QStringLiteral("Das Laden der Serien");
        panel->updatePressed();
        QCOMPARE(host.refused, QStringList{QStringLiteral("Das Laden der Serien")});
        QVERIFY(!panel->updateRunning());
        QCOMPARE(firmware->stage(), 0);

        // Clears the three fields and the box and disables the button, as entering the network tab
        // does in the window.
        panel->startAfresh(true);
        QCOMPARE(form.plainTextFwFile_1->toPlainText(), QString());
        QCOMPARE(form.plainTextFwFile_3->toPlainText(), QString());
        QVERIFY(!form.checkBoxUpdateLoaded->isChecked());
        QVERIFY(!form.pushButtonUpdate->isEnabled());
    }

    void updateAsksFirst()
    {
        Rig rig;
        QVERIFY(rig.start());
        QVERIFY(krvtest::waitForStartup(*rig.w));
        auto *update = rig.find<QPushButton>("pushButtonUpdate");
        QVERIFY(!update->isEnabled());
        QVERIFY(rig.chooseSet());
        QVERIFY(update->isEnabled());

        QString text, details;
        QStringList buttons;
        krvtest::onNextModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            text = box->text();
            details = box->informativeText();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QStringLiteral("Abbrechen"))
                    b->click();
        });
        update->click();
        // The order of the buttons is checked as well as their labels.
        QCOMPARE(buttons, (QStringList{QStringLiteral("Update starten"), QStringLiteral("Abbrechen")}));
        QCOMPARE(text, QStringLiteral("Firmware auf das vask KRV (127.0.0.1) schreiben?"));
        QCOMPARE(details, QStringLiteral("Version auf dem vask KRV: 0.2.0\nNeue Version: 0.3.5\n"
                                         "Dateien: fw10305.bin, fw20305.bin, lvg0105.bin"));
        QCOMPARE(rig.status(), QStringLiteral("Update nicht gestartet."));
        QVERIFY(!KrvTestProbe::running(*rig.w));
        // Cancelling sends nothing, not even the first write request.
        QVERIFY(rig.tftp.requestedNames().isEmpty());

        // QTabWidget signals only a real change, so the tab is left and entered again to make the
        // entry count.
        rig.find<QTabWidget>("tabWidget")->setCurrentIndex(0);
        rig.find<QTabWidget>("tabWidget")->setCurrentIndex(2);
        QVERIFY(!update->isEnabled());
        QCOMPARE(rig.buttonStyle(), QStringLiteral("background-color: rgb(154, 153, 150)"));
        // Lets any work started by re-entering the tab finish before the set is chosen again.
        QVERIFY(krvtest::settle(*rig.w));

        QVERIFY(rig.chooseSet());
        QVERIFY(krvtest::clickAnswering(update, QStringLiteral("Update starten")));
        QVERIFY(rig.imageWritten());
        // The first write request names image 1; the order fw1, fw2, lvg runs from here.
        QCOMPARE(rig.tftp.requestedNames().value(0), QByteArray("fw10305.bin"));
    }

    void chooseWithTheButtons()
    {
        Rig rig;
        QVERIFY(rig.start());
        const QByteArray one = makeImage(1000, 1), two = makeImage(700, 2), lvgl = makeImage(900, 3);
        const QString fw1 = rig.files.filePath("fw10203.bin");
        const QString fw2InFw1Folder = rig.files.filePath("fw1set/fw20299.bin");
        const QString fw2 = rig.files.filePath("fw20203.bin");
        const QString lvg = rig.files.filePath("lvg0105.bin");
        QVERIFY(writeFile(fw1, one) && writeFile(fw2InFw1Folder, two) && writeFile(fw2, two) && writeFile(lvg, lvgl));

        QString caption;
        QStringList filters;
        krvtest::onNextModal([&](QWidget *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            QVERIFY(fd);
            caption = fd->windowTitle();
            filters = fd->nameFilters();
            fd->reject();
        });
        // Each button filters on its own prefix; rejecting the dialog leaves the mask at 0.
        rig.find<QPushButton>("pushButtonFw2")->click();
        QCOMPARE(caption, QStringLiteral("Open Firmware image"));
        QCOMPARE(filters, QStringList{"Image Files (fw2*.bin)"});
        QCOMPARE(KrvTestProbe::binStatus(*rig.w), 0);

        // Arms the next file dialog to accept path, then opens it with the button.
        const auto choose = [&](const char *button, const QString &path) {
            krvtest::acceptNextFileDialog(path);
            rig.find<QPushButton>(button)->click();
        };
        choose("pushButtonFw1", fw1);
        QCOMPARE(rig.field(1), QStringLiteral("fw10203.bin / 1000 Version: 0.2.3"));
        QCOMPARE(rig.status(), QStringLiteral("Firmware File ok."));
        QCOMPARE(rig.w->statusBar()->currentMessage(), QStringLiteral("Firmware von") + fw1);
        // One image is not enough: the box stays unticked and the button grey.
        QVERIFY(!rig.boxTicked());
        QCOMPARE(rig.buttonStyle(), QStringLiteral("background-color: rgb(154, 153, 150)"));
        // The version label stays blank until the set is complete, then shows the version of the
        // last opened image.
        QCOMPARE(rig.find<QLabel>("labelVersionUpdate")->text(), QStringLiteral(" "));

        // Opening the same image twice leaves the mask at 1.
        choose("pushButtonFw1", fw1);
        QCOMPARE(KrvTestProbe::binStatus(*rig.w), 1);
        // The file's own name decides, not a folder named fw1... above it.
        choose("pushButtonFw2", fw2InFw1Folder);
        // Bit 2 is set although the folder name begins with fw1. The field reads 0.2.153 while
        // makeImage wrote header version 0x0203, so the version shown is not taken from the
        // header's version field.
        QCOMPARE(KrvTestProbe::binStatus(*rig.w), 3);
        QCOMPARE(rig.field(1), QStringLiteral("fw10203.bin / 1000 Version: 0.2.3"));
        QCOMPARE(rig.field(2), QStringLiteral("fw20299.bin / 700 Version: 0.2.153"));
        // Replacing the fw2 image with another keeps the mask at 3.
        choose("pushButtonFw2", fw2);
        QCOMPARE(KrvTestProbe::binStatus(*rig.w), 3);
        choose("pushButtonLvgl", lvg);
        QCOMPARE(KrvTestProbe::binStatus(*rig.w), 7);
        QCOMPARE(rig.field(3), QStringLiteral("lvg0105.bin / 900 Version: 0.1.5"));
        QVERIFY(rig.boxTicked());
        // Green once all three images are in, grey otherwise.
        QCOMPARE(rig.buttonStyle(), QStringLiteral("background-color: rgb(143, 240, 164)"));
        QCOMPARE(rig.find<QLabel>("labelVersionUpdate")->text(), QStringLiteral("Version: 0.1.5"));
    }

    void imageCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("binStatus");
        QTest::addColumn<QString>("status");   // label_status afterwards
        QByteArray badSum = makeImage(600, 4);
        // Byte 300 lies in the payload, so the stored sum no longer matches.
        badSum[300] = char(badSum[300] + 1);
        QTest::newRow("good") << "fw10203.bin" << makeImage(600, 4) << true << 1 << "Firmware File ok.";
        // 0x200000 bytes, 2,097,152, is accepted, and one more byte is refused with the label left
        // blank.
        QTest::newRow("exactly 2 MiB") << "lvg0001.bin" << makeImage(0x200000, 5) << true << 4 << "Firmware File ok.";
        QTest::newRow("one byte over 2 MiB") << "lvg0001.bin" << makeImage(0x200001, 5) << false << 0 << " ";
        QTest::newRow("checksum wrong") << "fw10203.bin" << badSum << false << 0 << "Kein Firmware File gefunden";
        QTest::newRow("header only") << "fw20203.bin" << makeImage(20, 6) << true << 2 << "Firmware File ok.";
        QTest::newRow("shorter than the header")
            << "fw20203.bin" << QByteArray(12, '\0') << false << 0 << "Firmware File zu kurz: 12 Bytes, der Kopf allein hat 20.";
        // A checked file whose name has none of the three prefixes loads but fills no slot,
        // leaving the mask at 0.
        QTest::newRow("no image prefix") << "boot0203.bin" << makeImage(600, 4) << true << 0 << "Firmware File ok.";
        QTest::newRow("no bin in the path") << "fw10203.img" << makeImage(600, 4) << false << 0 << " ";
    }
    void imageCheck()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loaded);
        QFETCH(int, binStatus);
        QFETCH(QString, status);
        Rig rig;
        QVERIFY(rig.start());
        const QString path = rig.files.filePath(name);
        QVERIFY(writeFile(path, bytes));
        QCOMPARE(rig.w->openFile(path), loaded);
        QCOMPARE(KrvTestProbe::binStatus(*rig.w), binStatus);
        QCOMPARE(rig.status(), status);
        // A refused file fills none of the three fields.
        if (!loaded)
            QCOMPARE(rig.field(1) + rig.field(2) + rig.field(3), QString());
    }

    void failedCheckAfterCompleteSet()
    {
        Rig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.chooseSet());
        const QString bad = rig.files.filePath("fw20400.bin");
        QByteArray bytes = makeImage(800, 9);
        // Flips the lowest bit of payload byte 100, so the sum fails.
        bytes[100] = char(bytes[100] ^ 1);
        QVERIFY(writeFile(bad, bytes));
        QVERIFY(!rig.w->openFile(bad));
        // The mask keeps the earlier three images, but the failed check unticks the box, and that
        // alone disables the update.
        QCOMPARE(KrvTestProbe::binStatus(*rig.w), 7);
        QVERIFY(!rig.boxTicked());
        QCOMPARE(rig.buttonStyle(), QStringLiteral("background-color: rgb(154, 153, 150)"));
        QCOMPARE(rig.w->statusBar()->currentMessage(), QStringLiteral("Kein Firmware File gefunden"));
        // The box is down, so the button does nothing.
        rig.press();
        QVERIFY(!KrvTestProbe::running(*rig.w));
        QVERIFY(rig.w->openFile(rig.path[0]));
        QVERIFY(rig.boxTicked());
        // Reopening a good image re-ticks the box; the label then shows that image's version,
        // 0.3.5.
        QCOMPARE(rig.find<QLabel>("labelVersionUpdate")->text(), QStringLiteral("Version: 0.3.5"));
    }

    void headerFieldsKeptInPreferences()
    {
        krvtest::IsolatedSettings settings;
        // No instrument here; only the file check and what it leaves in the settings matter.
        KrvEndpoints e = krvtest::loopbackEndpoints(krvtest::closedLoopbackPort());
        e.tickIntervalMs = kManualTicks;
        QTemporaryDir dir;
        const QString path = dir.filePath("fw11234.bin");
        // Header version 0x1234 and dummy 9, read back below as plain integers.
        QVERIFY(writeFile(path, makeImage(100, 1, 0x1234, 9)));
        {
            MainWindow w(nullptr, e);
            QVERIFY(w.openFile(path));
        }
        QSettings s;
        QCOMPARE(s.value("fw_version").toInt(), 0x1234);
        QCOMPARE(s.value("dummy").toInt(), 9);
    }

    void enteringTheNetworkTabEmptiesTheSet()
    {
        Rig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.chooseSet());
        auto *tabs = rig.find<QTabWidget>("tabWidget");
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(2);
        QCOMPARE(KrvTestProbe::binStatus(*rig.w), 0);
        QCOMPARE(rig.field(1) + rig.field(2) + rig.field(3), QString());
        QVERIFY(!rig.boxTicked());
        // The progress bar returns to 0 along with the set.
        QCOMPARE(rig.find<QProgressBar>("progressBarNet")->value(), 0);
        // With the set gone the button is grey and cannot be pressed; the
        // version of the last image stays.
        QCOMPARE(rig.buttonStyle(), QStringLiteral("background-color: rgb(154, 153, 150)"));
        QVERIFY(!rig.find<QPushButton>("pushButtonUpdate")->isEnabled());
        QCOMPARE(rig.find<QLabel>("labelVersionUpdate")->text(), QStringLiteral("Version: 0.1.5"));
        rig.press();
        QVERIFY(!KrvTestProbe::running(*rig.w));
        QVERIFY(rig.tftp.requestedNames().isEmpty());
        // That line would appear if the press had reached the point where an update switches
        // remote mode off, as updateAndRestart shows.
        QVERIFY(!rig.find<QTextEdit>("textEdit")->toPlainText().contains(QStringLiteral("Fernzugang beendet")));
    }

    void updateAndRestart()
    {
        Rig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.chooseSet());
        auto *bar = rig.find<QProgressBar>("progressBarNet");
        // Remote mode on first: an update that begins switches it off, and
        // the receiver is not running while the instrument is written.
        rig.find<QPushButton>("pushButtonSetRemote")->click();
        // Waits for remote mode on and its listener running, so the press below has both to switch
        // off.
        QTRY_VERIFY_WITH_TIMEOUT(KrvTestProbe::remoteOn(*rig.w) && KrvTestProbe::pushListening(*rig.w), 5000);
        rig.press();
        // Checked right after the press returns, before any image datagram is acknowledged.
        QVERIFY(!KrvTestProbe::remoteOn(*rig.w));
        QVERIFY(!KrvTestProbe::pushListening(*rig.w));
        QVERIFY(rig.imageWritten());
        QCOMPARE(rig.status(), kDone1);
        // The bar reaches 100 per image, not only over the whole set.
        QCOMPARE(bar->value(), 100);
        QCOMPARE(rig.tftp.storedNames(), QList<QByteArray>{"fw10305.bin"});
        rig.tick();
        QVERIFY(rig.imageWritten());
        QCOMPARE(rig.status(), kDone2);
        rig.tick();
        QVERIFY(rig.imageWritten());
        QCOMPARE(rig.status(), kDoneAll);

        QCOMPARE(rig.tftp.storedNames(), (QList<QByteArray>{"fw10305.bin", "fw20305.bin", "lvg0105.bin"}));
        // Compared byte for byte under each stored name.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(rig.tftp.images().value(rig.tftp.storedNames()[i]) == rig.image[i], qPrintable(rig.path[i]));
        // 1024 bytes: two full blocks and an empty one; 1020 bytes: two blocks.
        QCOMPARE(rig.tftp.blocksReceived(), (QList<QList<quint16>>{range(1, 3), range(1, 2), range(1, 6)}));

        // The instrument restarts; the version is asked on the 21st tick of
        // the wait and every 5th after it, until it answers.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.sim.isListening(), 5000);
        // Only the watch's queries are counted from here.
        rig.sim.clearRequests();
        // Two ticks go from the third image's end to stage 4; the wait's ticks are counted after
        // them.
        rig.tick(2);
        QCOMPARE(KrvTestProbe::stage(*rig.w), 4);
        rig.tick(20);
        QCOMPARE(rig.versionQueries(), 0);
        // The instrument is down, so the query never reaches the simulator's list and the stage
        // stays at 4.
        rig.tick();   // 21st: refused while the instrument restarts
        QCOMPARE(rig.versionQueries(), 0);
        QCOMPARE(KrvTestProbe::stage(*rig.w), 4);
        QTRY_VERIFY_WITH_TIMEOUT(rig.sim.isListening(), 5000);
        rig.tick(4);
        QCOMPARE(rig.versionQueries(), 0);
        // 21 + 5: the next query goes out now that the simulator is back.
        rig.tick();   // 26th
        QCOMPARE(rig.versionQueries(), 1);
        // The reply arrived within the previous tick's settle; this tick reaches the verdict,
        // shows the version reported, and ends the watch.
        rig.tick();
        QCOMPARE(rig.status(), QStringLiteral("Update erfolgreich: vask KRV meldet Version 0.3.5."));
        QCOMPARE(rig.find<QLabel>("labelVersionKRV")->text(), QStringLiteral("Version: 0.3.5"));
        QCOMPARE(KrvTestProbe::stage(*rig.w), 0);
        QVERIFY(!KrvTestProbe::running(*rig.w));
        // Thirty further ticks send no query, so the watch has really stopped.
        rig.tick(30);
        QCOMPARE(rig.versionQueries(), 1);
    }

    void silentInstrumentIsAskedEveryFifthTick()
    {
        Rig rig;
        rig.restartAfterUpdate = false;
        // A 150 ms reply timeout makes each unanswered query settle quickly.
        QVERIFY(rig.start(0, 150));
        QVERIFY(rig.chooseSet());
        QVERIFY(rig.writeAll());
        rig.sim.setFault(KrvSimulator::Fault::NoReply);
        rig.sim.clearRequests();
        rig.tick(2);
        QList<int> askedOn;
        for (int t = 1; t <= 31; ++t) {
            const int before = rig.versionQueries();
            rig.tick();
            if (rig.versionQueries() > before)
                askedOn.append(t);
        }
        // 21, then every fifth tick after it, with no verdict while the instrument stays silent.
        QCOMPARE(askedOn, (QList<int>{21, 26, 31}));
        QCOMPARE(KrvTestProbe::stage(*rig.w), 4);
    }

    void timeoutDuringImage2ResumesWithImage2()
    {
        Rig rig;
        // The fault silences the server at block 2 of its second write, which carries image 2.
        rig.tftp.setFault(KrvTftpServer::Fault::Silent, 2, 1);
        QVERIFY(rig.start());
        // Image 2 is 3000 bytes here, so it needs six blocks.
        QVERIFY(rig.chooseSet(1024, 3000, 700));
        rig.press();
        QVERIFY(rig.imageWritten());
        rig.tick();
        // Ticks are counted only once block 2 has arrived, so the count starts at a known point.
        QTRY_COMPARE(rig.tftp.blocksReceived().value(1), range(1, 2));
        // Waits one tick, resends on three, gives up on the fifth.
        for (int i = 0; i < 4; ++i) {
            rig.tick();
            QVERIFY(KrvTestProbe::running(*rig.w));
        }
        rig.tick();
        QCOMPARE(rig.status(), kTimeout);
        QVERIFY(!KrvTestProbe::running(*rig.w));
        // Stage 1 is kept, so the next press starts again at image 2 rather than image 1.
        QCOMPARE(KrvTestProbe::stage(*rig.w), 1);
        // The original block 2 and three resends.
        QTRY_COMPARE(rig.tftp.blocksReceived().value(1), (QList<quint16>{1, 2, 2, 2, 2}));

        rig.tftp.setFault(KrvTftpServer::Fault::None);
        rig.press();
        QVERIFY(rig.imageWritten());
        QCOMPARE(rig.status(), kDone2);
        rig.tick();
        QVERIFY(rig.imageWritten());
        QCOMPARE(rig.status(), kDoneAll);
        QCOMPARE(rig.tftp.requestedNames(),
                 (QList<QByteArray>{"fw10305.bin", "fw20305.bin", "fw20305.bin", "lvg0105.bin"}));
        // Write 2 is the resumed image 2, complete in six blocks; the lvg image is write 3.
        QCOMPARE(rig.tftp.blocksReceived().value(2), range(1, 6));
        QCOMPARE(rig.tftp.images().value("fw20305.bin"), rig.image[1]);
        QCOMPARE(rig.tftp.images().value("lvg0105.bin"), rig.image[2]);
    }

    // Once the three images are in, the instrument restarts whatever is
    // pressed: the press is told, the watch goes on to its verdict.
    void pressAfterTheImagesChangesNothing_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("stage");
        // One tick after the images reaches stage 3, two reach stage 4.
        QTest::newRow("stage 3") << 1 << 3;
        QTest::newRow("stage 4") << 2 << 4;
    }
    void pressAfterTheImagesChangesNothing()
    {
        QFETCH(int, ticks);
        QFETCH(int, stage);
        Rig rig;
        rig.restartAfterUpdate = false;
        QVERIFY(rig.start());
        QVERIFY(rig.chooseSet());
        QVERIFY(rig.writeAll());
        rig.tick(ticks);
        QCOMPARE(KrvTestProbe::stage(*rig.w), stage);
        rig.sim.clearRequests();
        const int datagrams = rig.tftp.datagramsReceived();
        rig.press();
        QCOMPARE(KrvTestProbe::stage(*rig.w), stage);
        QVERIFY(KrvTestProbe::running(*rig.w));
        QVERIFY2(rig.w->statusBar()->currentMessage().startsWith(QStringLiteral("Das Firmware-Update läuft noch")),
                 qPrintable(rig.w->statusBar()->currentMessage()));
        // Forty ticks pass the 21st of the wait, so a query must have gone out while no TFTP
        // datagram did.
        rig.tick(40);
        QVERIFY(rig.versionQueries() > 0);
        QCOMPARE(rig.tftp.datagramsReceived(), datagrams);
        QCOMPARE(rig.tftp.requestedNames().size(), 3);
    }

    void serverFaults_data()
    {
        QTest::addColumn<KrvTftpServer::Fault>("fault");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("write");                 // the server's write that carried the image
        QTest::addColumn<QList<quint16>>("received");   // DATA blocks it received
        using F = KrvTftpServer::Fault;
        // Image 1 is 3000 bytes, blocks 1 to 6. A lost acknowledgement of block 3 makes the tool
        // send block 3 once more and go on.
        QTest::newRow("lost ack") << F::LostAck << 3 << 0 << QList<quint16>{1, 2, 3, 3, 4, 5, 6};
        // The request goes again and the server opens a second write.
        QTest::newRow("lost ack of the request") << F::LostAck << 0 << 1 << range(1, 6);
        QTest::newRow("lost ack of the last block") << F::LostAck << 6 << 0 << QList<quint16>{1, 2, 3, 4, 5, 6, 6};
        // Duplicate acknowledgements cause no extra DATA: each block arrives exactly once.
        QTest::newRow("every ack twice") << F::DoubleAck << 0 << 0 << range(1, 6);
        QTest::newRow("out of order") << F::OutOfOrderAck << 2 << 0 << range(1, 6);
        QTest::newRow("stranger port") << F::StrangerAck << 2 << 0 << range(1, 6);
    }
    void serverFaults()
    {
        QFETCH(KrvTftpServer::Fault, fault);
        QFETCH(int, block);
        QFETCH(int, write);
        QFETCH(QList<quint16>, received);
        Rig rig;
        rig.tftp.setFault(fault, block, 0);
        QVERIFY(rig.start());
        QVERIFY(rig.chooseSet(3000));
        rig.press();
        // A lost acknowledgement is recovered on a tick, so ticks are given while waiting.
        QVERIFY(tickUntil(rig, [&]() { return KrvTestProbe::imageDone(*rig.w); }));
        QCOMPARE(rig.status(), kDone1);
        QCOMPARE(rig.tftp.images().value("fw10305.bin"), rig.image[0]);
        QCOMPARE(rig.tftp.blocksReceived().value(write), received);
        // When the request was resent, the server's first write got no DATA at all.
        if (write > 0)
            QCOMPARE(rig.tftp.blocksReceived().value(0), QList<quint16>{});
        if (fault == KrvTftpServer::Fault::StrangerAck)
            QTRY_COMPARE(rig.tftp.errorsReceived(), QList<QByteArray>{krv::tftpError(5, "Unknown transfer ID")});
        else
            QCOMPARE(rig.tftp.errorsReceived(), QList<QByteArray>{});
    }

    void serverError_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<QString>("status");
        const QString told = QStringLiteral("Fehler bei Image 1 (fw10305.bin): vask KRV meldet %1. Das Gerät kann "
                                            "jetzt alte und neue Images gemischt enthalten, bitte Update wiederholen.");
        // An error to the request itself carries code 2; one after DATA 3 carries code 3. The
        // status names the image, its file and the server's code and text.
        QTest::newRow("request refused") << 0 << told.arg("2 Access violation");
        QTest::newRow("disk full at block 3") << 3 << told.arg("3 Disk full or allocation exceeded");
    }
    void serverError()
    {
        QFETCH(int, block);
        QFETCH(QString, status);
        Rig rig;
        rig.tftp.setFault(KrvTftpServer::Fault::ErrorPacket, block, 0);
        QVERIFY(rig.start());
        QVERIFY(rig.chooseSet(3000));
        rig.press();
        QTRY_COMPARE(rig.status(), status);
        // The bar keeps the position it reached.
        const int reached = rig.find<QProgressBar>("progressBarNet")->value();
        // A refused request leaves the bar at 0; an error after acknowledged blocks leaves it
        // where those blocks brought it.
        QVERIFY2(block == 0 ? reached == 0 : reached > 0, qPrintable(QString::number(reached)));
        QVERIFY(!KrvTestProbe::running(*rig.w));
        // Unlike a timeout, an error packet resets the stage to 0.
        QCOMPARE(KrvTestProbe::stage(*rig.w), 0);
        // range(1, 0) is empty: no DATA before a refused request; otherwise blocks 1 up to the
        // failing one.
        QCOMPARE(rig.tftp.blocksReceived().value(0), range(1, block));
        // Nothing further goes to the server on ticks.
        const int datagrams = rig.tftp.datagramsReceived();
        rig.tick(6);
        QCOMPARE(rig.tftp.datagramsReceived(), datagrams);
        QCOMPARE(rig.status(), status);
        // A press sends the same image again.
        rig.press();
        QVERIFY(rig.imageWritten());
        QCOMPARE(rig.tftp.images().value("fw10305.bin"), rig.image[0]);
    }

    void imageChangedOnDisk_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("status");
        const QString unreadable = QStringLiteral("Firmware File fw10305.bin kann nicht gelesen werden.");
        const QString changed = QStringLiteral("Firmware File fw10305.bin wurde seit der Prüfung geändert, bitte neu laden.");
        QTest::newRow("removed") << "remove" << unreadable;
        QTest::newRow("grown") << "grow" << changed;
        QTest::newRow("other bytes, same size and sum") << "swap" << changed;
        QTest::newRow("another valid image") << "replace" << changed;
    }
    void imageChangedOnDisk()
    {
        QFETCH(QString, change);
        QFETCH(QString, status);
        Rig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.chooseSet());
        QByteArray b = rig.image[0];
        // Each change is made after the check in chooseSet and before the press, so only a
        // re-check at the press can see it.
        if (change == "remove") {
            QVERIFY(QFile::remove(rig.path[0]));
        } else {
            if (change == "grow")
                b.append('x');
            else if (change == "swap")
            {
                // Index 100 lies in the payload; the search finds a later byte with another value,
                // so the swap really changes the content while size and sum stay.
                qsizetype j = 101;
                while (b[j] == b[100])
                    ++j;
                std::swap(b[100], b[j]);
            }
            else
                b = makeImage(b.size(), 42);
            QVERIFY(writeFile(rig.path[0], b));
        }
        rig.press();
        QCOMPARE(rig.status(), status);
        // The re-check refuses before anything starts.
        QVERIFY(!KrvTestProbe::running(*rig.w));
        QCOMPARE(KrvTestProbe::stage(*rig.w), 0);
        rig.tick(6);
        // Nothing reached the server, not even the write request.
        QCOMPARE(rig.tftp.datagramsReceived(), 0);
    }

    // A hand-held server: bytes on the wire, the transfer port, datagrams
    // from strangers and DATA sent to the tool.
    void wireExchange()
    {
        // server takes the write request, transfer plays the server's port for the transfer,
        // stranger is a third port.
        QUdpSocket server, transfer, stranger;
        QVERIFY(server.bind(QHostAddress::LocalHost, 0));
        QVERIFY(transfer.bind(QHostAddress::LocalHost, 0));
        QVERIFY(stranger.bind(QHostAddress::LocalHost, 0));
        Rig rig;
        QVERIFY(rig.start(server.localPort()));
        QVERIFY(rig.chooseSet(600));
        const quint16 tool = KrvTestProbe::localPort(*rig.w);
        // Returns one datagram, or "(nothing)" after three seconds; fromPort, when given, gets the
        // sender's port.
        const auto receive = [](QUdpSocket &s, quint16 *fromPort = nullptr) {
            if (!QTest::qWaitFor([&s]() { return s.hasPendingDatagrams(); }, 3000))
                return QByteArray("(nothing)");
            QByteArray d(int(s.pendingDatagramSize()), '\0');
            s.readDatagram(d.data(), d.size(), nullptr, fromPort);
            return d;
        };

        rig.press();
        quint16 from = 0;
        // A write request of 20 bytes: opcode 2 (2 bytes), the 11-byte name, a zero, "octet", a
        // zero. The length is explicit because the literal contains zero bytes.
        QCOMPARE(receive(server, &from), QByteArray("\x00\x02" "fw10305.bin\x00" "octet\x00", 20));
        QCOMPARE(from, tool);
        // The tool's request went to server's port, but this acknowledgement comes from transfer's
        // port; the next DATA goes to that port.
        transfer.writeDatagram(krv::tftpAck(0), QHostAddress::LocalHost, tool);
        // Hex makes a mismatch readable. A 600-byte image is block 1 of 512 bytes and block 2 of
        // 88.
        QCOMPARE(receive(transfer).toHex(), krv::tftpData(1, rig.image[0].left(512)).toHex());

        // DATA to the tool is not answered; an acknowledgement from a stranger
        // gets ERROR 5. Both come after the DATA, so when the ERROR is back
        // the DATA has been dealt with.
        transfer.writeDatagram(krv::tftpData(1, "xyz"), QHostAddress::LocalHost, tool);
        stranger.writeDatagram(krv::tftpAck(1), QHostAddress::LocalHost, tool);
        QCOMPARE(receive(stranger), krv::tftpError(5, "Unknown transfer ID"));
        // Neither the server port nor the transfer port got a reply to the stray DATA.
        QVERIFY(!transfer.hasPendingDatagrams());
        QVERIFY(!server.hasPendingDatagrams());

        transfer.writeDatagram(krv::tftpAck(1), QHostAddress::LocalHost, tool);
        // 88 bytes, under 512, so this is the last block.
        QCOMPARE(receive(transfer).toHex(), krv::tftpData(2, rig.image[0].mid(512)).toHex());
        // Not done until block 2 is acknowledged.
        QVERIFY(!KrvTestProbe::imageDone(*rig.w));
        transfer.writeDatagram(krv::tftpAck(2), QHostAddress::LocalHost, tool);
        QTRY_VERIFY(KrvTestProbe::imageDone(*rig.w));
        QCOMPARE(rig.status(), kDone1);
    }

    // Debian's tftpd-hpa on a free loopback port takes the three images.
    void realServerStoresThreeImages()
    {
        // Looks only in the two system folders, and skips when the daemon is absent.
        const QString daemon = QStandardPaths::findExecutable("in.tftpd", {"/usr/sbin", "/sbin"});
        if (daemon.isEmpty())
            QSKIP("in.tftpd (tftpd-hpa) is not installed");
        const passwd *tftpUser = getpwnam("tftp");
        QVERIFY2(tftpUser, "tftpd-hpa installs the user tftp");
        // Without root the daemon cannot change root and user.
        QVERIFY2(geteuid() == 0, "tftpd-hpa changes root and user: run as root");

        QTemporaryDir root;
        // The root folder is handed to the tftp user, so the daemon, after switching to it, can
        // create the images there.
        QVERIFY(::chown(QFile::encodeName(root.path()).constData(), tftpUser->pw_uid, tftpUser->pw_gid) == 0);
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
        // A free port is found by binding 0 and releasing it for the daemon.
        const quint16 port = probe.localPort();
        probe.close();
        QProcess tftpd;
        // -L keeps the daemon in the foreground, -c lets it create files, -s serves from root, -a
        // binds it to loopback on port.
        tftpd.start(daemon, {"-L", "-u", "tftp", "-c", "-s", root.path(), "-a",
                             QStringLiteral("127.0.0.1:%1").arg(port)});
        QVERIFY(tftpd.waitForStarted());
        // Stops the daemon on every way out of the test, including a failed check, and kills it if
        // it does not end within 3 s.
        auto stopDaemon = qScopeGuard([&]() {
            tftpd.terminate();
            if (!tftpd.waitForFinished(3000))
                tftpd.kill();
        });

        Rig rig;
        QVERIFY(rig.start(port));
        // 70000 bytes needs 137 blocks: 136 of 512 and 368 bytes in the last.
        QVERIFY(rig.chooseSet(1024, 1020, 70000));
        // The daemon may still be binding: a lost request is resent on a tick.
        rig.press();
        // At most seven ticks for the first image, covering a lost first request.
        QVERIFY(tickUntil(rig, [&]() { return KrvTestProbe::imageDone(*rig.w); }, 6));
        rig.tick();
        QVERIFY(rig.imageWritten());
        rig.tick();
        QVERIFY(rig.imageWritten());
        QCOMPARE(rig.status(), kDoneAll);
        for (int i = 0; i < 3; ++i) {
            // The daemon stores each image under its file name at the root folder.
            const QString stored = root.filePath(QFileInfo(rig.path[i]).fileName());
            QVERIFY2(readFile(stored) == rig.image[i], qPrintable(stored));
        }
    }
};

// Creates the application and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFirmwareWindow)
#include "tst_firmware.moc"
