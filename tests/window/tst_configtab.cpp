// The configuration tab driven as an operator would: documents loaded from
// files and from the instrument's text, the editor's fields, the open and
// save buttons, and documents that must be refused without losing anything.

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>

#include <cjson/cJSON.h>
#include <unistd.h>
#include <memory>

#include "configdoc.h"
#include "configpage.h"
#include "krvsimulator.h"
#include "krvtestenv.h"
#include "remotepanel.h"
#include "recordinghost.h"
#include "ui_mainwindow.h"

// Drives the configuration tab of MainWindow through its widgets and checks what it shows against
// the page's model and against the documents it writes, saves and sends. KrvTestProbe reads the
// page's model and the window's unit fields directly, and can feed in a document as if the
// instrument had sent it. ConfigTab builds a window with isolated settings, a temporary folder and
// loopback endpoints, then types and clicks as a user would. The helpers build documents around
// the KRV2023 tag and answer file dialogs in advance. jsonDifference compares JSON trees member by
// member, so saved and sent documents are judged by content and order, not by layout. BarePage
// builds ConfigPage alone on the generated form with a recording host, to test the page's own
// signals and its requests to the frame.
class KrvTestProbe
{
public:
    // Index i is 0-based, one less than the spin box value that shows the entry: user(w, 1) is the
    // name shown at spinBoxUser 2. The bytes are cut with the width given to krv::fieldText.
    static QByteArray user(MainWindow &w, int i) { return krv::fieldText(w.m_configPage->m_user[i], krv::kUserWidth); }
    static QByteArray glue(MainWindow &w, int i) { return krv::fieldText(w.m_configPage->m_glue[i], krv::kGlueWidth); }
    static const sTemplate &templ(MainWindow &w, int i) { return w.m_configPage->m_templ[i]; }
    static int pressure(MainWindow &w) { return w.m_configPage->m_pressure; }
    static int unitp(MainWindow &w) { return w.m_unitp; }
    static int unite(MainWindow &w) { return w.m_unite; }
    static int unitt(MainWindow &w) { return w.m_unitt; }
    // This is the folder last chosen for saving. A save through the directory chooser is expected
    // to move it to the chosen folder.
    static QString putFilePath(MainWindow &w) { return w.m_statusPage->remote()->put_filePath; }
    // The whole configuration model as bytes, to see that nothing moved.
    static QByteArray model(MainWindow &w)
    {
        // Two snapshots taken around an action compare equal only if that action touched no user,
        // tape, template, pressure or unit.
        QByteArray m;
        const ConfigPage &p = *w.m_configPage;
        // The arrays go in as raw memory, so a changed byte anywhere in them shows up, even one
        // that reading the text up to its terminator would never reach.
        m.append(reinterpret_cast<const char *>(p.m_user), sizeof p.m_user);
        m.append(reinterpret_cast<const char *>(p.m_glue), sizeof p.m_glue);
        m.append(reinterpret_cast<const char *>(p.m_templ), sizeof p.m_templ);
        // Each number is followed by ';', so that 1 then 23 and 12 then 3 give different bytes.
        for (int v : {p.m_pressure, w.m_unitp, w.m_unite, w.m_unitt})
            m.append(QByteArray::number(v) + ';');
        return m;
    }
    // The text the instrument would have sent, loaded as a download.
    static bool loadFromNet(MainWindow &w, const QByteArray &text)
    {
        // The text is put where a download leaves it before openJsonFile(SOURCE_NET) is called,
        // because that call takes no text of its own. The result is true when the document was
        // accepted.
        w.m_configPage->m_ipFileCfg = text;
        return w.openJsonFile(SOURCE_NET);
    }
    static QByteArray document(MainWindow &w)
    {
        // The caller owns the returned text and frees it with cJSON_free. A null result becomes an
        // empty array.
        char *text = w.settingsCreateJson();
        if (!text)
            return QByteArray();
        QByteArray out(text);
        cJSON_free(text);
        return out;
    }
};

namespace {

// A window on the configuration tab with its own settings store and folder.
struct ConfigTab {
    // Members are built in declaration order: the settings store is isolated before the window
    // reads it, and the window is destroyed before the store and the folder.
    krvtest::IsolatedSettings env;
    QTemporaryDir dir;
    // The window is given loopback endpoints on the port closedLoopbackPort() returns, so these
    // tests reach no instrument.
    MainWindow w{nullptr, krvtest::loopbackEndpoints(krvtest::closedLoopbackPort())};

    ConfigTab()
    {
        // QVERIFY inside a constructor only returns from the constructor, but the failure is still
        // recorded against the running test.
        QVERIFY(krvtest::waitForStartup(w));
        // The configuration tab is made current first, as an operator would do, so its widgets are
        // on screen when keys and clicks reach them.
        get<QTabWidget>("tabWidget")->setCurrentWidget(get<QWidget>("tab_conf"));
    }

    template <typename T>
    T *get(const char *name)
    {
        // findChild searches all descendants by object name and returns the first match.
        T *found = w.findChild<T *>(QLatin1String(name));
        // qFatal stops the whole run, so a widget renamed in the form is reported by its name
        // instead of causing a null dereference later.
        if (!found)
            qFatal("widget %s missing", name);
        return found;
    }
    QString text(const char *name) { return get<QPlainTextEdit>(name)->toPlainText(); }
    int index(const char *name) { return get<QComboBox>(name)->currentIndex(); }
    QString status() { return w.statusBar()->currentMessage(); }

    QString writeFile(const QString &relPath, const QByteArray &content)
    {
        // Missing folders on the way are created. An open that fails or a short write stops the
        // run, so no test goes on with a partial file.
        const QString path = dir.filePath(relPath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    bool openDocument(const QString &relPath, const QByteArray &content)
    {
        // True means the window accepted the file as a configuration.
        return w.openFile(writeFile(relPath, content));
    }

    // Selects all text of a field and types text over it, key by key.
    void type(const char *name, const QString &text)
    {
        // Select-all followed by one Backspace empties the field through the same change signals a
        // user's keys cause. Each character then arrives as its own key, so handlers run after
        // every key and see every prefix of the text. Empty text leaves only the cleared field.
        auto *edit = get<QPlainTextEdit>(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(edit, char(c.unicode()));
            else   // keys without an ASCII code arrive as their text
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    void click(const char *name)
    {
        QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton);
        // settle gives the window time to finish what the click started, such as a dialog answered
        // through onNextModal, before the caller reads the results.
        krvtest::settle(w);
    }

    // Every widget state of the tab apart from the information line.
    QStringList tabState()
    {
        QStringList state;
        // findChildren walks every descendant of the tab in a fixed child order, so two calls on
        // an unchanged tab give equal lists.
        for (QWidget *wd : get<QWidget>("tab_conf")->findChildren<QWidget *>()) {
            const QString n = wd->objectName();
            // The information line is skipped because each load or refusal writes a message there.
            // Widgets without a name are skipped because a state entry needs a name to key it.
            if (n == QLatin1String("plainTextConfig") || n.isEmpty())
                continue;
            if (auto *c = qobject_cast<QComboBox *>(wd)) {
                QStringList items;
                for (int i = 0; i < c->count(); ++i)
                    items << c->itemText(i);
                // The entry holds the index and every item's text, for example "combo=2:a|b|c", so
                // renaming an item counts as a change just as moving the selection does.
                state << n + '=' + QString::number(c->currentIndex()) + ':' + items.join('|');
            } else if (auto *s = qobject_cast<QSpinBox *>(wd)) {
                state << n + '=' + QString::number(s->value());
            } else if (auto *e = qobject_cast<QPlainTextEdit *>(wd)) {
                state << n + '=' + e->toPlainText();
            } else if (auto *b = qobject_cast<QCheckBox *>(wd)) {
                state << n + '=' + (b->isChecked() ? "1" : "0");
            } else if (auto *p = qobject_cast<QPushButton *>(wd)) {
                // A button's state is its style sheet, which turns green when a configuration is
                // loaded. Widget kinds not handled here are not recorded.
                state << n + '=' + p->styleSheet();
            } else if (auto *l = qobject_cast<QLabel *>(wd)) {
                state << n + '=' + l->text();
            }
        }
        return state;
    }
};

QByteArray fixture()
{
    // The hand-checked document: the tests expect a load followed by a save to reproduce it byte
    // for byte.
    QFile f(QStringLiteral(KRV_TESTDATA "/config/full.jsn"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return f.readAll();
}

QByteArray doc(const QByteArray &members)
{
    // For example, doc("\"a\":1") gives {"settings":"KRV2023","a":1}, and doc("") gives
    // {"settings":"KRV2023"}, which is the "only settings" reading case.
    return "{\"settings\":\"KRV2023\"" + (members.isEmpty() ? QByteArray() : "," + members) + "}";
}

// Files below root, relative, so a test can see what appeared where.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    // Hidden files are included so that a leftover temporary or dot file shows up. The sort makes
    // two listings comparable regardless of traversal order.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray latin1Fixture()
{
    QFile f(QStringLiteral(KRV_TESTDATA "/config/latin1.jsn"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return f.readAll();
}

QStringList savedConfigs(const QString &dir)
{
    // Only the folder itself is searched, and only names matching config_*.jsn count, so a save
    // that went to a subfolder or under another name is not counted.
    return QDir(dir).entryList({QStringLiteral("config_*.jsn")}, QDir::Files);
}

// One observable of the window, named in the reading table:
// "w:<object>.<property>", "item:<combo>.<n>", "m:<model field>", "doc:<member>".
QVariant observe(ConfigTab &t, const QString &key)
{
    // section(':', 1) keeps everything after the first colon, so "w:comboBox_sprache.currentIndex"
    // becomes "comboBox_sprache.currentIndex". Keys with "m:" or any other unknown prefix fall
    // through to the model lookups further down.
    const QString what = key.section(':', 1);
    if (key.startsWith("w:")) {
        QWidget *wd = t.w.findChild<QWidget *>(what.section('.', 0, 0));
        // A missing widget yields "<no widget>" instead of an empty value, so the failure message
        // names the cause.
        return wd ? wd->property(what.section('.', 1).toLatin1()) : QVariant("<no widget>");
    }
    if (key.startsWith("item:"))
        return t.get<QComboBox>(what.section('.', 0, 0).toLatin1())->itemText(what.section('.', 1).toInt());
    if (key.startsWith("doc:")) {
        // Each "doc:" key builds and parses a fresh document. A member that is absent, or that is
        // neither a number nor a string, reads as "<absent>". Numbers are read through valueint,
        // so any fraction is dropped.
        const QByteArray text = KrvTestProbe::document(t.w);
        cJSON *root = cJSON_Parse(text.constData());
        const cJSON *item = cJSON_GetObjectItemCaseSensitive(root, what.toLatin1());
        QVariant v = cJSON_IsNumber(item) ? QVariant(item->valueint)
                   : cJSON_IsString(item) ? QVariant(QString::fromUtf8(item->valuestring))
                                          : QVariant("<absent>");
        cJSON_Delete(root);
        return v;
    }
    // The index is a single digit, so templ0 to templ9 only. A field name not listed below falls
    // through to the later checks and ends in qFatal.
    static const QRegularExpression templRe(QStringLiteral("^templ(\\d)\\.(\\w+)$"));
    const auto m = templRe.match(what);
    if (m.hasMatch()) {
        const sTemplate &tp = KrvTestProbe::templ(t.w, m.captured(1).toInt());
        const QString f = m.captured(2);
        if (f == "name") return QString::fromUtf8(krv::fieldText(tp.name, sizeof tp.name));
        if (f == "nb") return int(tp.nbMeasure4Serie);
        if (f == "pressTime") return int(tp.pressTime);
        if (f == "pressure") return int(tp.pressure);
        if (f == "MB") return int(tp.MB);
        if (f == "glueId") return int(tp.glueId);
    }
    if (what.startsWith("user"))
        return QString::fromUtf8(KrvTestProbe::user(t.w, what.mid(4).toInt()));
    if (what.startsWith("glue"))
        return QString::fromUtf8(KrvTestProbe::glue(t.w, what.mid(4).toInt()));
    if (what == "pressure") return KrvTestProbe::pressure(t.w);
    if (what == "unitp") return KrvTestProbe::unitp(t.w);
    if (what == "unite") return KrvTestProbe::unite(t.w);
    if (what == "unitt") return KrvTestProbe::unitt(t.w);
    // qFatal does not return; the final return only satisfies the function's return type.
    qFatal("unknown observable %s", qPrintable(key));
    return QVariant();
}

// Dialog answers with a generous bound: on a busy machine the first file
// dialog of a process can take seconds to appear.
constexpr int kDialogBoundMs = 60000;

// Answers the next directory chooser with dir. Only the folder is set: a
// selected name in it would be taken relative to a folder the dialog's
// model may not have loaded yet.
void chooseDirectory(const QString &dir)
{
    krvtest::onNextModal([dir](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        QVERIFY2(fd, "expected a directory chooser");
        // A dialog that is not in directory mode fails the test instead of being accepted with
        // some other meaning.
        QCOMPARE(fd->fileMode(), QFileDialog::Directory);
        fd->setDirectory(dir);
        // The cast reaches QDialog's public accept(). Because that function is virtual, the file
        // dialog's own accept still runs and takes the folder, as an OK click would.
        static_cast<QDialog *>(fd)->accept();
    }, kDialogBoundMs);
}

void chooseFile(const QString &path)
{
    krvtest::onNextModal([path](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        QVERIFY2(fd, "expected a file dialog");
        // selectFile() leaves the name field alone once it has the focus,
        // which the dialog gives it when it is shown: write the name in.
        auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY2(name, "file dialog without a name field");
        // The folder is set, and the name field receives the whole absolute path, so the chosen
        // file does not depend on which folder the dialog resolves names against.
        fd->setDirectory(QFileInfo(path).absolutePath());
        name->setText(path);
        static_cast<QDialog *>(fd)->accept();
    }, kDialogBoundMs);
}

void cancelDialog()
{
    krvtest::onNextModal([](QWidget *w) {
        QVERIFY2(qobject_cast<QFileDialog *>(w), "expected a file dialog");
        // Rejecting is the same as pressing Cancel: the code under test is given no choice.
        static_cast<QDialog *>(w)->reject();
    }, kDialogBoundMs);
}

// Tests compare style sheets as exact text, so spacing and digits in this string must match the
// window's string character for character.
const char kGreen[] = "background-color: rgb(47, 133, 90); color: rgb(255,255,255)";


QByteArray dataFile(const char *name)
{
    QFile f(QStringLiteral(KRV_TESTDATA "/config/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return f.readAll();
}

using JsonTree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;
// Parse failure gives a null tree; callers check the tree with QVERIFY before using it.
// cJSON_Delete frees the tree once it goes out of scope.
JsonTree parseJson(const QByteArray &text) { return JsonTree(cJSON_Parse(text.constData()), &cJSON_Delete); }

// A text of the document as the tool reads it: an older tool's Latin-1 is
// the same text written in UTF-8.
QByteArray asRead(const char *text)
{
    const QByteArray bytes(text);
    // For example, the Latin-1 bytes "J\xF6rg" are not valid UTF-8, so they are read as Latin-1
    // and come back as "Jörg" encoded in UTF-8. Text that is already valid UTF-8 is kept
    // unchanged.
    return bytes.isValidUtf8() ? bytes : QString::fromLatin1(bytes).toUtf8();
}

// Where saved differs from loaded, as a path; empty when every member of
// loaded is in saved with the same value and in the same order. Members
// that loaded lacks may be added.
QString jsonDifference(const cJSON *loaded, const cJSON *saved, const QString &path = QStringLiteral("$"))
{
    // saved is null when the object lookup found no member or the array index ran past the end.
    // The path names where that happened, for example "$.templ[3].name missing".
    if (!saved)
        return path + QStringLiteral(" missing");
    // Only the low byte holds the JSON kind. The higher bits are cJSON flags, such as
    // cJSON_IsReference, which do not change the value.
    if ((loaded->type & 0xFF) != (saved->type & 0xFF))
        return path + QStringLiteral(" changed its type");
    if (cJSON_IsNumber(loaded)) {
        // Doubles are compared exactly, so 4000 and 4000.0 are equal, while 4049 against 4050
        // reports "$.pressP: 4049 became 4050".
        if (loaded->valuedouble != saved->valuedouble)
            return path + QStringLiteral(": %1 became %2").arg(loaded->valuedouble).arg(saved->valuedouble);
    } else if (cJSON_IsString(loaded)) {
        // Only the loaded side goes through asRead. The saved text must already be UTF-8, which is
        // how a Latin-1 document's save is checked.
        if (asRead(loaded->valuestring) != QByteArray(saved->valuestring))
            return path + QStringLiteral(": \"%1\" became \"%2\"")
                              .arg(QString::fromUtf8(asRead(loaded->valuestring)), QString::fromUtf8(saved->valuestring));
    } else if (cJSON_IsArray(loaded)) {
        // Only loaded's indexes are walked. Extra items in saved are ignored, and items that saved
        // lacks arrive as null and are reported as missing.
        const int n = cJSON_GetArraySize(loaded);
        for (int i = 0; i < n; ++i) {
            const QString d = jsonDifference(cJSON_GetArrayItem(loaded, i), cJSON_GetArrayItem(saved, i),
                                             path + QStringLiteral("[%1]").arg(i));
            if (!d.isEmpty())
                return d;
        }
    } else if (cJSON_IsObject(loaded)) {
        // last is the saved member matched most recently. Each later match must lie after it, so
        // only the relative order of the shared members counts. Example: loaded {a,b} against
        // saved {b,a} matches a second in the list, then searches for b after a, finds nothing,
        // and reports "$.b moved".
        const cJSON *last = nullptr;
        for (const cJSON *m = loaded->child; m; m = m->next) {
            const cJSON *there = cJSON_GetObjectItemCaseSensitive(saved, m->string);
            const QString at = path + QLatin1Char('.') + QLatin1String(m->string);
            if (there) {   // the same place: after the member before it
                // The first member found may be anywhere, because members that loaded lacks may
                // come before it.
                bool after = !last;
                for (const cJSON *x = last ? last->next : nullptr; x && !after; x = x->next)
                    after = (x == there);
                if (!after)
                    return at + QStringLiteral(" moved");
                last = there;
            }
            // The recursion also runs when there is null, so that a missing member is reported
            // with its full path.
            const QString d = jsonDifference(m, there, at);
            if (!d.isEmpty())
                return d;
        }
    }
    return QString();
}

// The document with unitP set to unit (and all else as it was).
QByteArray withPressureUnit(const QByteArray &text, int unit)
{
    JsonTree root = parseJson(text);
    // Only an existing unitP is replaced. The other members keep their values and their order.
    cJSON_ReplaceItemInObjectCaseSensitive(root.get(), "unitP", cJSON_CreateNumber(unit));
    // cJSON_Print indents its output, so the result differs from the fixture's layout. Documents
    // built this way are compared as trees, never byte for byte.
    char *printed = cJSON_Print(root.get());
    const QByteArray out(printed);
    cJSON_free(printed);
    return out;
}

// Looks at what a user may look at without editing anything: every
// template, user and tape, and the pressures in every unit.
void browseEverything(ConfigTab &t)
{
    auto *templ = t.get<QComboBox>("comboBoxTemplate");
    // Each selector is moved through its whole range and then put back on the entry it showed.
    // This way any handler that wrote to the model while merely showing a value would get its
    // chance, and the save still sees the original selection.
    const int shownTemplate = templ->currentIndex();
    for (int i = 0; i < templ->count(); ++i)
        templ->setCurrentIndex(i);
    templ->setCurrentIndex(shownTemplate);
    for (const char *spin : {"spinBoxUser", "spinBoxGlue"}) {
        auto *box = t.get<QSpinBox>(spin);
        const int shown = box->value();
        // The spin boxes run from their minimum to their maximum, which shows every user and every
        // tape once.
        for (int v = box->minimum(); v <= box->maximum(); ++v)
            box->setValue(v);
        box->setValue(shown);
    }
    auto *unit = t.get<QComboBox>("comboBox_unitPress");
    const int shownUnit = unit->currentIndex();
    for (int u = 0; u < unit->count(); ++u)
        unit->setCurrentIndex(u);
    unit->setCurrentIndex(shownUnit);
}

QByteArray saveThroughButton(ConfigTab &t)
{
    // The folder is emptied and recreated, so exactly one saved file can be found in it
    // afterwards.
    const QString out = t.dir.filePath("saved");
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    chooseDirectory(out);
    // pushButtonSetSettings_3 is the save button. The directory chooser it opens is answered by
    // the chooseDirectory call just above.
    t.click("pushButtonSetSettings_3");
    const QStringList saved = savedConfigs(out);
    // When there is no file or more than one, the result is empty, and callers treat that as
    // nothing saved.
    if (saved.size() != 1)
        return QByteArray();
    QFile f(out + '/' + saved.first());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void fixturesInEveryPressureUnit()
{
    QTest::addColumn<QByteArray>("document");
    for (const char *name : {"full.jsn", "latin1.jsn", "odd.jsn"}) {
        const QByteArray text = dataFile(name);
        // This gives nine rows, three fixtures in three units, named for example "full.jsn psi".
        // The name table is indexed by the unit constants, so they must count 0, 1, 2 in the order
        // bar, psi, kPa.
        for (int unit : {UNIT_PRESSURE_B, UNIT_PRESSURE_P, UNIT_PRESSURE_K}) {
            const char *unitName[] = {"bar", "psi", "kPa"};
            QTest::addRow("%s %s", name, unitName[unit]) << withPressureUnit(text, unit);
        }
    }
}

// What the frame gives a page, recorded. No device link: a page that
// reached for it here would crash the test.

// The configuration page alone on the bare form, without the window.
struct BarePage {
    // Members are destroyed in reverse order, so the page goes before the host and before the
    // window that owns the form's widgets the page uses.
    QMainWindow window;
    Ui::MainWindow form;
    RecordingHost host;
    std::unique_ptr<ConfigPage> page;

    BarePage()
    {
        form.setupUi(&window);
        // The page can only be made after setupUi has created form.tab_conf, which it receives as
        // its parent.
        page = std::make_unique<ConfigPage>(form.tab_conf, &host);
    }
    QByteArray document()
    {
        char *text = page->settingsCreateJson();
        // A null document is turned into empty text, so member() then finds nothing.
        const QByteArray out(text ? text : "");
        cJSON_free(text);
        return out;
    }
    QByteArray member(const char *name)
    {
        const std::unique_ptr<cJSON, void (*)(cJSON *)> root(cJSON_Parse(document().constData()), cJSON_Delete);
        const cJSON *item = cJSON_GetObjectItemCaseSensitive(root.get(), name);
        // A member that is absent, or is not a string, reads as empty.
        return item && cJSON_IsString(item) ? QByteArray(item->valuestring) : QByteArray();
    }
};

} // namespace

class TestConfigTab : public QObject
{
    Q_OBJECT

private slots:
    void fileLoadsAndSavesByteForByte();
    void readingCases_data();
    void readingCases();
    void pressureUnitSwitchAndTypedPressures();
    void typedTextsAreCutAtCharacterBoundaries();
    void umlautNameSurvivesEditSaveAndReload();
    void userAndTapeSpinBoxes();
    void templateSelection();
    void glueSelectorRename();
    void backupBesideTheOpenedFileOnly_data();
    void backupBesideTheOpenedFileOnly();
    void backupFailureStillLoads_data();
    void backupFailureStillLoads();
    void oversizedDocumentLoadsNothing();
    void latin1DocumentSavedAsUtf8();
    void templatePressureKeptIn16Bits_data();
    void templatePressureKeptIn16Bits();
    void viewingTemplatesChangesNoTape();
    void saveRefusedWithoutConfiguration();
    void badDocumentsChangeNothing_data();
    void badDocumentsChangeNothing();
    void cancelledDialogsDoNothing();

    void unchangedDocumentSavedAsLoaded_data();
    void unchangedDocumentSavedAsLoaded();
    void unchangedDocumentSentAsLoaded_data();
    void unchangedDocumentSentAsLoaded();
    void onlyTheEditedFieldChanges_data();
    void onlyTheEditedFieldChanges();
    void refusedFileWritesNoBackup_data();
    void refusedFileWritesNoBackup();

    void pageOnBareFormLoadsAndEdits();
    void pageAsksTheFrame();
    void windowRunsEachHandlerOnce();
};

// Open the hand-checked document through the open button, then save it: the
// saved file is the same text byte for byte.
void TestConfigTab::fileLoadsAndSavesByteForByte()
{
    // The saved checkbox is set beforehand so that the test can see the load clear it.
    ConfigTab t;
    const QString path = t.writeFile("in/config_20240105_101500.jsn", fixture());
    t.get<QCheckBox>("checkBoxSettingsSaved")->setChecked(true);
    chooseFile(path);
    t.click("pushButtonGetSettings_3");

    QVERIFY(t.get<QCheckBox>("checkBoxSettingsLoaded_2")->isChecked());
    QVERIFY(!t.get<QCheckBox>("checkBoxSettingsSaved")->isChecked());
    QCOMPARE(t.get<QPushButton>("pushButtonSetSettings_2")->styleSheet(), QLatin1String(kGreen));
    QCOMPARE(t.get<QPushButton>("pushButtonSetSettings_3")->styleSheet(), QLatin1String(kGreen));
    // After a load from file, the information line holds the path and the status bar holds "Config
    // von" followed by the path with no space.
    QCOMPARE(t.text("plainTextConfig"), path);
    QCOMPARE(t.status(), QStringLiteral("Config von") + path);
    QCOMPARE(t.index("comboBox_sprache"), 1);
    QCOMPARE(t.index("comboBox_dateFmt"), 1);
    QCOMPARE(t.get<QSpinBox>("spinBoxLcdBright")->value(), 70);
    QCOMPARE(t.text("plainTextIpMask"), QStringLiteral("255.255.255.0"));
    QCOMPARE(t.text("plainTextPressDruck"), QStringLiteral("4.0"));
    QCOMPARE(t.text("plainTextUser"), QStringLiteral("Anna Schmidt"));
    QCOMPARE(t.text("plainTextGlue"), QStringLiteral("tesa 4104"));
    QCOMPARE(t.text("plainTextTemplName"), QStringLiteral("Folie PE 40 µm"));
    QCOMPARE(t.index("comboBoxTemplM4S"), 1);
    QCOMPARE(t.index("comboBoxTemplMb"), 2);
    QCOMPARE(t.get<QComboBox>("comboBoxTemplGlue")->itemText(2), QStringLiteral("Klebeband grün"));
    // Spin box 1 shows user 0. This reads user 1 straight from the model, without moving the spin
    // box, to prove the load filled more than the shown entry.
    QCOMPARE(KrvTestProbe::user(t.w, 1), QByteArray("Jörg Müller"));

    const QString out = t.dir.filePath("out");
    QDir().mkpath(out);
    chooseDirectory(out);
    t.click("pushButtonSetSettings_3");
    const QStringList saved = savedConfigs(out);
    QCOMPARE(saved.size(), 1);
    // The saved file name carries a date and a time, so only its pattern is checked, not the exact
    // name.
    QVERIFY(QRegularExpression("^config_\\d{8}_\\d{6}\\.jsn$").match(saved.first()).hasMatch());
    QFile f(out + '/' + saved.first());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Byte-for-byte equality covers member order, layout and encoding of the hand-checked
    // document.
    QCOMPARE(f.readAll(), fixture());
    QCOMPARE(t.text("plainTextConfig"), out + '/' + saved.first());
    QCOMPARE(t.status(), QStringLiteral("Einstellungen gespeichert als ") + saved.first());
    QVERIFY(t.get<QCheckBox>("checkBoxSettingsSaved")->isChecked());
    // After the save, the chosen folder becomes the window's save folder and label_path shows it.
    QCOMPARE(QFileInfo(KrvTestProbe::putFilePath(t.w)), QFileInfo(out));
    QCOMPARE(t.get<QLabel>("label_path")->text(), KrvTestProbe::putFilePath(t.w));
}

void TestConfigTab::readingCases_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QVariantList>("expected");
    auto row = [](const char *name, const QByteArray &members, const QStringList &keys, const QVariantList &exp) {
        QTest::newRow(name) << members << keys << exp;
    };
    // A document holding only the tag leaves defaults in place: an empty user 0, the template name
    // "empty", a template pressure of 4000, and language index 1.
    row("only settings", "", {"m:user0", "m:templ3.name", "m:templ5.pressure", "w:comboBox_sprache.currentIndex"},
        {"", "empty", 4000, 1});
    // Values the tab cannot show go back to the instrument as they came.
    row("language 9", R"("language":9)", {"w:comboBox_sprache.currentIndex", "doc:language"}, {0, 9});
    // Top-level member names are found in any case here, while a template's "Name" in capitals is
    // not found (see the "templ Name not found" row).
    row("LANGUAGE in capitals", R"("LANGUAGE":3)", {"w:comboBox_sprache.currentIndex"}, {3});
    row("kbdType 5 written back as 5", R"("kbdType":5)", {"w:comboBox_kbd.currentIndex", "doc:kbdType"}, {-1, 5});
    // A unit the selector lacks resets both the widget and the model to 0. A language or keyboard
    // value out of range is instead kept for the document.
    row("unitE 3", R"("unitE":3)", {"w:comboBox_unitEnergy.currentIndex", "m:unite"}, {0, 0});
    row("unitE 2", R"("unitE":2)", {"w:comboBox_unitEnergy.currentIndex", "m:unite"}, {2, 2});
    row("unitT 2", R"("unitT":2)", {"w:comboBox_unitTemp.currentIndex", "m:unitt"}, {0, 0});
    row("unitT 1", R"("unitT":1)", {"w:comboBox_unitTemp.currentIndex", "m:unitt", "doc:unitT"}, {1, 1, 1});
    // The document holds milliseconds and the spin box shows whole seconds, clamped: 4500 shows 4,
    // 0 and 999 show 1, and 61000 shows 60.
    row("pressT 4500", R"("pressT":4500)", {"w:spinBoxPressTime.value", "doc:pressT"}, {4, 4500});
    row("pressT 0", R"("pressT":0)", {"w:spinBoxPressTime.value"}, {1});
    row("pressT 999", R"("pressT":999)", {"w:spinBoxPressTime.value"}, {1});
    row("pressT 61000", R"("pressT":61000)", {"w:spinBoxPressTime.value"}, {60});
    row("msRes 150", R"("msRes":150)", {"w:spinBoxMouseRes.value"}, {100});
    // The offset is accepted with either a point or a comma, and the document gets back the exact
    // text it came with.
    row("timeO 5.5", R"("timeO":"5.5")", {"w:comboBox_timeOffset.currentIndex", "doc:timeO"}, {22, "5.5"});
    row("timeO 5,5", R"("timeO":"5,5")", {"w:comboBox_timeOffset.currentIndex"}, {22});
    row("timeO 12.75", R"("timeO":"12.75")", {"w:comboBox_timeOffset.currentIndex", "doc:timeO"}, {34, "12.75"});
    // "5.8" selects item 23 but is written back as "5.8", not as the text of that item.
    row("timeO 5.8 written for 5.75", R"("timeO":"5.8")", {"w:comboBox_timeOffset.currentIndex", "doc:timeO"}, {23, "5.8"});
    row("timeO 12.8 written for 12.75", R"("timeO":"12.8")", {"w:comboBox_timeOffset.currentIndex", "doc:timeO"}, {34, "12.8"});
    row("timeA and wcS", R"("timeA":3,"wcS":2)",
        {"w:checkBox_TimeAuto.checked", "w:checkBoxWc1.checked", "w:checkBoxWc2.checked", "doc:wcS", "doc:timeA"},
        {true, false, true, 2, 3});
    row("texts", R"("ipAddr":"10.1.2.3","wcN1":"Lösung")", {"w:plainTextIpAddress.plainText", "doc:wcN1"},
        {"10.1.2.3", "Lösung"});
    row("m4serie 5", R"("m4serie":5)", {"w:comboBox_mess4s.currentIndex", "doc:m4serie"}, {0, 5});
    row("m4serie 7", R"("m4serie":7)", {"w:comboBox_mess4s.currentIndex", "doc:m4serie"}, {1, 7});
    // Showing a pressure is no edit: the model keeps the document's value.
    row("pressure in bar", R"("pressP":4049)", {"w:plainTextPressDruck.plainText", "m:pressure", "doc:pressP"}, {"4.0", 4049, 4049});
    // With range 4, a pressure of 4000 shows as 219 psi. With range 0,
    // pressureUnitSwitchAndTypedPressures shows 129 psi for the same value. The model and the
    // document keep 4000 in both cases.
    row("psi and range 4 before the pressure", R"("pressP":4000,"actMB":4,"unitP":1)",
        {"w:plainTextPressDruck.plainText", "m:pressure", "m:unitp", "w:label_pressD.text", "doc:pressP"},
        {"219", 4000, 1, "[psi]", 4000});
    // The same 4000 shows as 890 in kPa.
    row("kPa", R"("unitP":2,"pressP":4000)", {"w:plainTextPressDruck.plainText", "m:pressure", "w:label_pressD.text"},
        {"890", 4000, "[kPa]"});
    row("unitP 3", R"("unitP":3)", {"w:comboBox_unitPress.currentIndex", "m:unitp"}, {0, 0});
    row("users", R"("u0name":"Jörg Müller","u2name":"ÄÄÄÄÄÄÄÄÄ")",
        {"w:plainTextUser.plainText", "m:user0", "m:user2", "m:user1"}, {"Jörg Müller", "Jörg Müller", "ÄÄÄÄÄÄÄ", ""});
    row("tapes", R"("l0glue":"123456789012345678901234567890")", {"w:plainTextGlue.plainText", "m:glue0"},
        {"123456789012345678901", "123456789012345678901"});
    row("templ m4serie 7 shown", R"("templ":[{"m4serie":7}])", {"m:templ0.nb", "w:comboBoxTemplM4S.currentIndex"}, {7, 1});
    row("templ m4serie 7 not shown", R"("templ":[{},{"m4serie":7}])", {"m:templ1.nb"}, {7});
    // 11 and 4 are not taken as given, and the model stores 5 for both.
    row("templ m4serie 11 and 4", R"("templ":[{},{"m4serie":11},{"m4serie":4}])", {"m:templ1.nb", "m:templ2.nb"}, {5, 5});
    // 150 is replaced by 4000, shown as 4.0, while 200 is kept and shows 0.2.
    row("templ pressP 150", R"("templ":[{"pressP":150}])", {"m:templ0.pressure", "w:plainTextTemplPressD.plainText"}, {4000, "4.0"});
    row("templ pressP 200", R"("templ":[{"pressP":200}])", {"m:templ0.pressure", "w:plainTextTemplPressD.plainText"}, {200, "0.2"});
    // The selector has no item for 7 and shows -1, yet the model keeps 7.
    row("templ MB 7 shown", R"("templ":[{"mb":7}])", {"w:comboBoxTemplMb.currentIndex", "m:templ0.MB"}, {-1, 7});
    row("templ MB 7 not shown", R"("templ":[{},{"mb":7}])", {"m:templ1.MB"}, {7});
    row("templ pressT 70000 shown", R"("templ":[{"pressT":70000}])", {"w:spinBoxTemplPressT.value", "m:templ0.pressTime"}, {60, 70});
    row("templ Name not found", R"("templ":[{"Name":"Vorlage"}])", {"m:templ0.name", "w:plainTextTemplName.plainText"}, {"", ""});
    row("templ name cut", R"("templ":[{"name":"ABCDEFGHIJKLMNOPQRSTUVWXY"}])",
        {"m:templ0.name", "w:plainTextTemplName.plainText"}, {"ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRSTU"});
    // Templates beyond the array keep their defaults: templ2 is named "empty" and templ5 counts 5.
    row("templ of 2", R"("templ":[{"name":"A"},{"name":"B"}])", {"m:templ1.name", "m:templ2.name", "m:templ5.nb"}, {"B", "empty", 5});
    row("templ of 8", R"("templ":[{},{},{},{},{},{"name":"F"},{"name":"G"},{"name":"H"}])", {"m:templ5.name"}, {"F"});
    // label 3 becomes glueId 3. Item 1 takes the name of tape l1glue, while the unnamed tape 0
    // appears as its number, "1".
    row("label names the tape entries", R"("l1glue":"Tesa","templ":[{},{"label":3}])",
        {"item:comboBoxTemplGlue.1", "m:templ1.glueId", "item:comboBoxTemplGlue.0"}, {"Tesa", 3, "1"});
}

void TestConfigTab::readingCases()
{
    QFETCH(QByteArray, members);
    QFETCH(QStringList, keys);
    QFETCH(QVariantList, expected);
    ConfigTab t;
    QVERIFY(KrvTestProbe::loadFromNet(t.w, doc(members)));
    // A load from the network leaves this fixed hint on the information line instead of a path.
    QCOMPARE(t.text("plainTextConfig"), QStringLiteral("Über Netzwerk empfangen, nutze Datei speichern als.."));
    QCOMPARE(t.status(), QStringLiteral("Konfiguration über Netzwerk geladen"));
    for (int i = 0; i < keys.size(); ++i) {
        const QVariant actual = observe(t, keys.at(i));
        // Values are compared as strings, so an int 4 matches "4" and true matches "true", and the
        // table can mix types freely.
        if (actual.toString() != expected.at(i).toString())
            QFAIL(qPrintable(QStringLiteral("%1: got \"%2\", expected \"%3\"")
                                 .arg(keys.at(i), actual.toString(), expected.at(i).toString())));
    }
}

void TestConfigTab::pressureUnitSwitchAndTypedPressures()
{
    ConfigTab t;
    // A value typed in bar is stored times 1000, so 4.25 becomes 4250 and an empty field becomes
    // 0.
    t.type("plainTextPressDruck", "4.25");
    QCOMPARE(KrvTestProbe::pressure(t.w), 4250);
    t.type("plainTextPressDruck", "");
    QCOMPARE(KrvTestProbe::pressure(t.w), 0);
    t.type("plainTextPressDruck", "4.0");
    t.type("plainTextTemplPressD", "4.0");
    QCOMPARE(KrvTestProbe::templ(t.w, 0).pressure, uint16_t(4000));

    auto *unit = t.get<QComboBox>("comboBox_unitPress");
    unit->setCurrentIndex(UNIT_PRESSURE_P);
    // Switching to psi redraws both fields from the stored 4000, which shows as 129.
    QCOMPARE(t.text("plainTextPressDruck"), QStringLiteral("129"));
    QCOMPARE(t.text("plainTextTemplPressD"), QStringLiteral("129"));
    // another unit shows the values, it does not change them
    QCOMPARE(KrvTestProbe::pressure(t.w), 4000);
    QCOMPARE(KrvTestProbe::templ(t.w, 0).pressure, uint16_t(4000));
    QCOMPARE(KrvTestProbe::unitp(t.w), 1);
    QCOMPARE(t.get<QLabel>("label_pressD")->text(), QStringLiteral("[psi]"));
    QCOMPARE(t.get<QLabel>("label_unitp_2")->text(), QStringLiteral("[psi]"));

    unit->setCurrentIndex(UNIT_PRESSURE_B);
    QCOMPARE(t.text("plainTextPressDruck"), QStringLiteral("4.0"));
    QCOMPARE(KrvTestProbe::pressure(t.w), 4000);
    QCOMPARE(KrvTestProbe::templ(t.w, 0).pressure, uint16_t(4000));
    QCOMPARE(t.get<QLabel>("label_pressD")->text(), QStringLiteral("[bar]"));

    unit->setCurrentIndex(UNIT_PRESSURE_K);
    QCOMPARE(t.text("plainTextPressDruck"), QStringLiteral("890"));
    QCOMPARE(KrvTestProbe::pressure(t.w), 4000);

    // typed in psi with range 0; an empty field is 0 psi
    unit->setCurrentIndex(UNIT_PRESSURE_P);
    t.type("plainTextPressDruck", "129");
    // Typing 129 psi back gives 3997, not 4000: the conversion does not round-trip exactly.
    QCOMPARE(KrvTestProbe::pressure(t.w), 3997);
    t.type("plainTextTemplPressD", "");
    // An empty template field in psi stores 409, the result for 0 psi on range 0.
    QCOMPARE(KrvTestProbe::templ(t.w, 0).pressure, uint16_t(409));
    // the range selector picks the calibration line for typed values
    t.get<QComboBox>("comboBoxActMB")->setCurrentIndex(4);
    t.type("plainTextPressDruck", "219");
    // With range 4, typing 219 psi stores 4006. With range 0, typing 129 psi stored 3997 from a
    // field that showed 4000.
    QCOMPARE(KrvTestProbe::pressure(t.w), 4006);
}

void TestConfigTab::typedTextsAreCutAtCharacterBoundaries()
{
    ConfigTab t;
    t.type("plainTextTemplName", "ABCDEFGHIJKLMNOPQRSTUVWXY");
    // The model keeps 21 bytes of the template name while the field still shows all 25 letters.
    // The typed text is not trimmed in the widget.
    QCOMPARE(QByteArray(KrvTestProbe::templ(t.w, 0).name), QByteArray("ABCDEFGHIJKLMNOPQRSTU"));
    QCOMPARE(t.text("plainTextTemplName"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    t.type("plainTextGlue", "123456789012345678901234567890");
    // Tapes keep 21 bytes and users keep 15.
    QCOMPARE(KrvTestProbe::glue(t.w, 0), QByteArray("123456789012345678901"));
    t.type("plainTextUser", "ABCDEFGHIJKLMNOPQRST");
    QCOMPARE(KrvTestProbe::user(t.w, 0), QByteArray("ABCDEFGHIJKLMNO"));
    // 14 characters, 17 bytes: the cut keeps 15 bytes and no half character
    t.type("plainTextUser", QStringLiteral("Müllermüllermü"));
    QCOMPARE(KrvTestProbe::user(t.w, 0), QStringLiteral("Müllermüllerm").toUtf8());
    t.type("plainTextTemplSorte", QStringLiteral("ÄÄÄÄÄÄÄÄÄ"));
    // A template's sorte is cut the same way: seven Ä, 14 bytes.
    QCOMPARE(QByteArray(KrvTestProbe::templ(t.w, 0).sorte), QStringLiteral("ÄÄÄÄÄÄÄ").toUtf8());
}

void TestConfigTab::umlautNameSurvivesEditSaveAndReload()
{
    ConfigTab t;
    QVERIFY(t.openDocument("config.jsn", fixture()));
    // Spin box value 2 selects user 1, which is the entry the document written below is checked
    // for as "u1name".
    t.get<QSpinBox>("spinBoxUser")->setValue(2);
    QCOMPARE(t.text("plainTextUser"), QStringLiteral("Jörg Müller"));
    t.type("plainTextUser", QStringLiteral("Jürgen Öß"));
    t.get<QSpinBox>("spinBoxGlue")->setValue(3);
    QCOMPARE(t.text("plainTextGlue"), QStringLiteral("Klebeband grün"));

    const QString out = t.dir.filePath("out");
    QDir().mkpath(out);
    chooseDirectory(out);
    t.click("pushButtonSetSettings_3");
    const QStringList saved = savedConfigs(out);
    QCOMPARE(saved.size(), 1);
    QFile f(out + '/' + saved.first());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    // The saved text is written as UTF-8 bytes with a tab after the colon, which is cJSON's
    // printed layout.
    QVERIFY(written.contains("\"u1name\":\t\"J\xC3\xBCrgen \xC3\x96\xC3\x9F\""));

    // A different document is loaded first, so the name that comes back after reloading the saved
    // file can only come from that file.
    QVERIFY(t.openDocument("other/config.jsn", fixture()));
    QCOMPARE(t.text("plainTextUser"), QStringLiteral("Jörg Müller"));
    QVERIFY(t.w.openFile(f.fileName()));
    QCOMPARE(t.text("plainTextUser"), QStringLiteral("Jürgen Öß"));
    QCOMPARE(KrvTestProbe::user(t.w, 1), QStringLiteral("Jürgen Öß").toUtf8());
    QCOMPARE(KrvTestProbe::glue(t.w, 2), QStringLiteral("Klebeband grün").toUtf8());
}

void TestConfigTab::userAndTapeSpinBoxes()
{
    ConfigTab t;
    QVERIFY(KrvTestProbe::loadFromNet(t.w, doc(R"("u2name":"Carla","u3name":"Dieter","l1glue":"Tesa")")));
    auto *users = t.get<QSpinBox>("spinBoxUser");
    // Spin box 3 shows user 2. Typing then changes that entry and no other.
    users->setValue(3);
    QCOMPARE(t.text("plainTextUser"), QStringLiteral("Carla"));
    t.type("plainTextUser", "Clara");
    QCOMPARE(KrvTestProbe::user(t.w, 2), QByteArray("Clara"));
    QCOMPARE(KrvTestProbe::user(t.w, 3), QByteArray("Dieter"));
    QCOMPARE(KrvTestProbe::user(t.w, 1), QByteArray());
    users->setValue(4);
    QCOMPARE(t.text("plainTextUser"), QStringLiteral("Dieter"));
    users->setValue(3);
    QCOMPARE(t.text("plainTextUser"), QStringLiteral("Clara"));

    auto *tapes = t.get<QSpinBox>("spinBoxGlue");
    tapes->setValue(2);
    QCOMPARE(t.text("plainTextGlue"), QStringLiteral("Tesa"));
    tapes->setValue(4);
    // Tape 3, shown at spin box 4, has no name in the document and shows empty.
    QCOMPARE(t.text("plainTextGlue"), QString());
    t.type("plainTextGlue", "Scotch");
    QCOMPARE(KrvTestProbe::glue(t.w, 3), QByteArray("Scotch"));
    QCOMPARE(KrvTestProbe::glue(t.w, 1), QByteArray("Tesa"));
    // Tape 3 is written as "l3glue", by its 0-based index and not by the number the spin box
    // shows.
    QVERIFY(KrvTestProbe::document(t.w).contains("\"l3glue\":\t\"Scotch\""));
}

void TestConfigTab::templateSelection()
{
    ConfigTab t;
    QVERIFY(KrvTestProbe::loadFromNet(t.w, doc(
        R"("l2glue":"Tesa 4651","templ":[{},{},{},)"
        R"({"name":"Karton","sorte":"GC1","m4serie":10,"mb":7,"md":1,"pressT":70000,"pressP":6000,"label":2},)"
        R"({"name":"Folie","m4serie":10,"mb":1,"label":1}])")));
    auto *templ = t.get<QComboBox>("comboBoxTemplate");
    // Index 3 is the fourth entry of the templ array, "Karton".
    templ->setCurrentIndex(3);
    QCOMPARE(t.text("plainTextTemplName"), QStringLiteral("Karton"));
    QCOMPARE(t.text("plainTextTemplSorte"), QStringLiteral("GC1"));
    QCOMPARE(t.text("plainTextTemplPressD"), QStringLiteral("6.0"));
    QCOMPARE(t.index("comboBoxTemplM4S"), 1);
    QCOMPARE(t.index("comboBoxTemplMd"), 1);
    // showing is no edit: the template keeps a range and a time the widgets lack
    QCOMPARE(t.index("comboBoxTemplMb"), -1);
    QCOMPARE(int(KrvTestProbe::templ(t.w, 3).MB), 7);
    // The spin box clamps to 60 while the model keeps 70 seconds from the document's 70000.
    QCOMPARE(t.get<QSpinBox>("spinBoxTemplPressT")->value(), 60);
    QCOMPARE(int(KrvTestProbe::templ(t.w, 3).pressTime), 70);
    QCOMPARE(t.index("comboBoxTemplGlue"), 2);
    QCOMPARE(t.get<QComboBox>("comboBoxTemplGlue")->itemText(2), QStringLiteral("Tesa 4651"));

    // the next template holds 10 while the selector shows item 0: it moves
    t.get<QComboBox>("comboBoxTemplM4S")->setCurrentIndex(0);
    // Item 0 stands for 5, because setting it writes 5 into template 3.
    QCOMPARE(int(KrvTestProbe::templ(t.w, 3).nbMeasure4Serie), 5);
    templ->setCurrentIndex(4);
    QCOMPARE(t.index("comboBoxTemplM4S"), 1);
    // Moving to template 4 sets the selector to item 1 without writing that item's value back, so
    // template 4 keeps its 10.
    QCOMPARE(int(KrvTestProbe::templ(t.w, 4).nbMeasure4Serie), 10);
    QCOMPARE(t.index("comboBoxTemplMb"), 1);
    QCOMPARE(t.index("comboBoxTemplGlue"), 1);
    // a default template, shown
    templ->setCurrentIndex(5);
    QCOMPARE(t.text("plainTextTemplName"), QStringLiteral("empty"));
    QCOMPARE(t.get<QSpinBox>("spinBoxTemplPressT")->value(), 3);
    QCOMPARE(t.index("comboBoxTemplM4S"), 0);
    // edits go to the shown template only
    t.type("plainTextTemplWc1", "Los");
    QCOMPARE(QByteArray(KrvTestProbe::templ(t.w, 5).wcT1), QByteArray("Los"));
    QCOMPARE(QByteArray(KrvTestProbe::templ(t.w, 4).wcT1), QByteArray());
    t.get<QComboBox>("comboBoxTemplMd")->setCurrentIndex(2);
    t.get<QSpinBox>("spinBoxTemplPressT")->setValue(12);
    QCOMPARE(int(KrvTestProbe::templ(t.w, 5).MD), 2);
    QCOMPARE(int(KrvTestProbe::templ(t.w, 5).pressTime), 12);
    // The spin box's 12 seconds go out as 12000 ms, followed by the template's default pressure of
    // 4000.
    QVERIFY(KrvTestProbe::document(t.w).contains("\"pressT\":\t12000,\n\t\t\t\"pressP\":\t4000,"));
}

void TestConfigTab::glueSelectorRename()
{
    ConfigTab t;
    t.get<QSpinBox>("spinBoxGlue")->setValue(3);
    t.type("plainTextGlue", "Tesa 4651");
    auto *glue = t.get<QComboBox>("comboBoxTemplGlue");
    // Choosing an item stores its index as the shown template's glueId. Item 2 already carries the
    // name typed for the tape at spin box 3.
    glue->setCurrentIndex(2);
    QCOMPARE(int(KrvTestProbe::templ(t.w, 0).glueId), 2);
    QCOMPARE(glue->itemText(2), QStringLiteral("Tesa 4651"));
    glue->setCurrentIndex(3);
    QCOMPARE(int(KrvTestProbe::templ(t.w, 0).glueId), 3);
    QCOMPARE(glue->itemText(3), QString());
    // An unnamed tape's item shows its 1-based number.
    QCOMPARE(glue->itemText(1), QStringLiteral("2"));
}

void TestConfigTab::backupBesideTheOpenedFileOnly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("backup");
    // The backup replaces the last suffix of the file name with .bak. A dot in a folder name is
    // ignored, a name without a suffix gets .bak appended, and an upper-case suffix is replaced
    // too.
    QTest::newRow("saved name") << "cfg/config_20240105_101500.jsn" << "cfg/config_20240105_101500.bak";
    QTest::newRow("dot in the folder") << "cfg.v2/config.jsn" << "cfg.v2/config.bak";
    QTest::newRow("no dot in the name") << "my.jsn.d/settings" << "my.jsn.d/settings.bak";
    QTest::newRow("two dots in the name") << "cfg/config.old.JSN" << "cfg/config.old.bak";
}

void TestConfigTab::backupBesideTheOpenedFileOnly()
{
    QFETCH(QString, file);
    QFETCH(QString, backup);
    ConfigTab t;
    // Decoy files sit where a wrongly built backup name would land. They must keep their contents.
    t.writeFile("cfg/config.bak", "someone else's backup");
    t.writeFile("cfg.bak", "not ours");
    const QStringList before = filesBelow(t.dir.path());
    QVERIFY(t.openDocument(file, fixture()));
    // The expected listing is the old one plus the opened file and its backup, so any other file
    // that appeared fails the comparison.
    QStringList expected = before;
    if (!expected.contains(file))
        expected << file;
    if (!expected.contains(backup))
        expected << backup;
    expected.sort();
    QCOMPARE(filesBelow(t.dir.path()), expected);
    QFile b(t.dir.filePath(backup));
    QVERIFY(b.open(QIODevice::ReadOnly));
    // The backup holds the file as it was read.
    QCOMPARE(b.readAll(), fixture());
    QFile other(t.dir.filePath("cfg.bak"));
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("not ours"));
    if (backup != "cfg/config.bak") {
        QFile mine(t.dir.filePath("cfg/config.bak"));
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("someone else's backup"));
    }
}

void TestConfigTab::backupFailureStillLoads_data()
{
    QTest::addColumn<bool>("readOnlyFolder");   // else the backup's name is taken by a folder
    QTest::newRow("read-only folder") << true;
    QTest::newRow("name taken by a folder") << false;
}

// The document loads, the status bar says that no backup was written, and
// no half-written backup or temporary file is left behind.
void TestConfigTab::backupFailureStillLoads()
{
    QFETCH(bool, readOnlyFolder);
    // Folder permissions do not stop root, so the read-only row cannot fail a write there.
    if (readOnlyFolder && ::geteuid() == 0)
        QSKIP("root writes into read-only folders");
    ConfigTab t;
    const QString path = t.writeFile("cfg/config.jsn", doc(R"("u0name":"Bernd")"));
    const QString folder = QFileInfo(path).absolutePath();
    if (readOnlyFolder)
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    else
        QVERIFY(QDir(folder).mkdir("config.bak"));
    // The snapshot is taken after the setup, so a stray backup or temporary file written by the
    // load shows as a difference.
    const QStringList before = filesBelow(t.dir.path());

    const bool loaded = t.w.openFile(path);
    // Write permission is restored before any check, so a failing check cannot leave a folder that
    // the temporary directory cannot remove.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(loaded);
    QCOMPARE(t.text("plainTextUser"), QStringLiteral("Bernd"));
    QCOMPARE(KrvTestProbe::user(t.w, 0), QByteArray("Bernd"));
    QVERIFY(t.get<QCheckBox>("checkBoxSettingsLoaded_2")->isChecked());
    QCOMPARE(t.text("plainTextConfig"), path);
    QVERIFY2(t.status().startsWith(QStringLiteral("Config von") + path), qPrintable(t.status()));
    QVERIFY2(t.status().contains(QStringLiteral("keine Sicherungskopie")), qPrintable(t.status()));
    // No file was added, not even a partial backup.
    QCOMPARE(filesBelow(t.dir.path()), before);
}

void TestConfigTab::oversizedDocumentLoadsNothing()
{
    ConfigTab t;
    QVERIFY(KrvTestProbe::loadFromNet(t.w, doc(R"("u0name":"Anna")")));
    const QByteArray model = KrvTestProbe::model(t.w);

    // a document far larger than any configuration is refused unread
    QByteArray huge = doc(R"("u0name":"Bernd")");
    // Two megabytes of trailing spaces keep the JSON valid. Only the size can cause the refusal.
    huge.append(QByteArray(2 * 1024 * 1024, ' '));
    QVERIFY(!t.openDocument("big/config.jsn", huge));
    QCOMPARE(KrvTestProbe::model(t.w), model);
    // A refused file gets no backup.
    QVERIFY(!QFile::exists(t.dir.filePath("big/config.bak")));
    QVERIFY(t.text("plainTextConfig").contains(QStringLiteral("zu groß")));
    QCOMPARE(t.get<QLabel>("label_status")->text(), QStringLiteral("Fehler beim Einlesen der Daten!"));
}

// A document an older tool wrote in Latin-1 shows its letters and is saved
// as the same document in UTF-8.
void TestConfigTab::latin1DocumentSavedAsUtf8()
{
    ConfigTab t;
    QVERIFY(t.openDocument("old/config.jsn", latin1Fixture()));
    t.get<QSpinBox>("spinBoxUser")->setValue(2);
    QCOMPARE(t.text("plainTextUser"), QStringLiteral("Jörg Müller"));
    QCOMPARE(t.text("plainTextTemplName"), QStringLiteral("Folie PE 40 µm"));
    QCOMPARE(t.get<QComboBox>("comboBoxTemplGlue")->itemText(2), QStringLiteral("Klebeband grün"));

    const QString out = t.dir.filePath("out");
    QDir().mkpath(out);
    chooseDirectory(out);
    t.click("pushButtonSetSettings_3");
    const QStringList saved = savedConfigs(out);
    QCOMPARE(saved.size(), 1);
    QFile f(out + '/' + saved.first());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The save must match the UTF-8 fixture byte for byte.
    QCOMPARE(f.readAll(), fixture());
}

void TestConfigTab::templatePressureKeptIn16Bits_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    // 70 bar does not fit and is kept at 65500, which shows as 65.5. -1 bar is kept at 0.
    QTest::newRow("70 bar") << int(UNIT_PRESSURE_B) << "70" << 65500 << "65.5";
    QTest::newRow("65.5 bar as typed") << int(UNIT_PRESSURE_B) << "65.5" << 65500 << "65.5";
    QTest::newRow("-1 bar") << int(UNIT_PRESSURE_B) << "-1" << 0 << "0.0";
    // For psi and kPa the kept value depends on the conversion, so stored is -1 and only a value
    // above 60000 is required.
    QTest::newRow("9999 psi") << int(UNIT_PRESSURE_P) << "9999" << -1 << "";
    QTest::newRow("99999 kPa") << int(UNIT_PRESSURE_K) << "99999" << -1 << "";
}

// A typed template pressure beyond the 16-bit field is kept at its end and
// the field shows what is kept; stored is -1 where the unit's conversion
// decides the exact value.
void TestConfigTab::templatePressureKeptIn16Bits()
{
    QFETCH(int, unit);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    ConfigTab t;
    // The unit is chosen before typing, so the typed text is read in that unit.
    t.get<QComboBox>("comboBox_unitPress")->setCurrentIndex(unit);
    t.type("plainTextTemplPressD", typed);
    const int kept = KrvTestProbe::templ(t.w, 0).pressure;
    if (stored >= 0)
        QCOMPARE(kept, stored);
    else
        QVERIFY2(kept > 60000, qPrintable(QString::number(kept)));
    const QString text = t.text("plainTextTemplPressD");
    if (!shown.isEmpty())
        QCOMPARE(text, shown);
    // The shown text must be exactly what pressureText makes of the kept value on range 0, so the
    // field never shows more than the model holds.
    QCOMPARE(text, krv::pressureText(kept, unit, 0));
    // The template's pressP is printed just before its "user" member. This check finds the
    // template pressure, not the device pressure.
    QVERIFY(KrvTestProbe::document(t.w).contains("\"pressP\":\t" + QByteArray::number(kept) + ",\n\t\t\t\"user\""));
}

// Tapes 4 and up have no entry in the selector: looking at such a template,
// at load or later, leaves every byte of the next document as it was.
void TestConfigTab::viewingTemplatesChangesNoTape()
{
    ConfigTab t;
    QVERIFY(KrvTestProbe::loadFromNet(t.w, doc(
        R"("templ":[{"name":"A","label":4,"pressP":4000,"pressT":3000,"m4serie":5},)"
        R"({"name":"B","label":5,"pressP":4000,"pressT":3000,"m4serie":5},)"
        R"({"name":"C","label":2,"pressP":4000,"pressT":3000,"m4serie":5}])")));
    // label 4 has no selector item, so the model keeps 4 while the selector shows -1.
    QCOMPARE(int(KrvTestProbe::templ(t.w, 0).glueId), 4);
    const QByteArray before = KrvTestProbe::document(t.w);
    auto *templ = t.get<QComboBox>("comboBoxTemplate");
    for (int i : {1, 2, 1, 0}) {
        templ->setCurrentIndex(i);
        // Visits B, C, B, then A, and checks each name to prove the shown template really changed.
        QCOMPARE(t.text("plainTextTemplName"), QString(QChar('A' + i)));
    }
    QCOMPARE(t.index("comboBoxTemplGlue"), -1);
    // The document made after browsing must equal the one made before it, byte for byte.
    QCOMPARE(KrvTestProbe::document(t.w), before);
    QVERIFY(before.contains("\"name\":\t\"B\""));
    QCOMPARE(int(KrvTestProbe::templ(t.w, 1).glueId), 5);

    // choosing a tape in the selector is an edit
    t.get<QComboBox>("comboBoxTemplGlue")->setCurrentIndex(1);
    QCOMPARE(int(KrvTestProbe::templ(t.w, 0).glueId), 1);
}

void TestConfigTab::saveRefusedWithoutConfiguration()
{
    ConfigTab t;
    t.get<QCheckBox>("checkBoxSettingsSaved")->setChecked(true);
    bool dialogShown = false;
    // The 300 ms answer only records whether a dialog opened. A refused save must not open the
    // directory chooser at all.
    krvtest::onNextModal([&](QWidget *d) { dialogShown = true; d->close(); }, 300);
    t.click("pushButtonSetSettings_3");
    // let that guard run out before the next dialog
    QTRY_VERIFY_WITH_TIMEOUT(qApp->findChildren<QTimer *>(Qt::FindDirectChildrenOnly).isEmpty(), 5000);
    QVERIFY(!dialogShown);
    QCOMPARE(t.text("plainTextConfig"), QStringLiteral("Bitte Einstellungen laden.."));
    QCOMPARE(t.status(), QStringLiteral("Einstellungen noch nicht geladen.."));
    QVERIFY(!t.get<QCheckBox>("checkBoxSettingsSaved")->isChecked());
    // Nothing was saved into the isolated export folder either.
    QVERIFY(savedConfigs(t.env.exportDir()).isEmpty());

    // checked by hand, the tab as it stands is saved
    t.get<QCheckBox>("checkBoxSettingsLoaded_2")->setChecked(true);
    chooseDirectory(t.dir.path());
    t.click("pushButtonSetSettings_3");
    QCOMPARE(savedConfigs(t.dir.path()).size(), 1);
    QVERIFY(t.get<QCheckBox>("checkBoxSettingsSaved")->isChecked());
}

void TestConfigTab::badDocumentsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bad");
    QTest::addColumn<QString>("reason");
    // readError marks the rows where label_status must read the read-error text. Documents that
    // parse but have the wrong or missing tag leave that label alone.
    QTest::addColumn<bool>("readError");
    QTest::newRow("not JSON") << QByteArray("{\"settings\":\"KRV2023\",\"u0name\":\"X\"") << "kein gültiges JSON" << true;
    QTest::newRow("no settings") << QByteArray(R"({"language":3,"u0name":"X"})") << "\"settings\" fehlt" << false;
    QTest::newRow("settings a number") << QByteArray(R"({"settings":2023,"u0name":"X"})") << "\"settings\" ist kein Text" << false;
    QTest::newRow("tag KRV2024") << QByteArray(R"({"settings":"KRV2024","u0name":"X"})")
                                 << "Konfigurationsversion \"KRV2024\" wird nicht unterstützt." << false;
    // The tag is compared case-sensitively, so krv2023 is refused.
    QTest::newRow("tag krv2023") << QByteArray(R"({"settings":"krv2023","u0name":"X"})")
                                 << "Konfigurationsversion \"krv2023\" wird nicht unterstützt." << false;
    // 5000 opening brackets nest deeper than the parser accepts, so this is refused as a read
    // error.
    QTest::newRow("nested too deep") << QByteArray(R"({"settings":"KRV2023","mb":)") + QByteArray(5000, '[')
                                     << "verschachtelt" << true;
}

// A refused document leaves the tab and the model exactly as they were, over
// a fresh start and over a loaded configuration, and says why.
void TestConfigTab::badDocumentsChangeNothing()
{
    QFETCH(QByteArray, bad);
    QFETCH(QString, reason);
    QFETCH(bool, readError);
    ConfigTab t;
    // This is the save button's style before any load, used to show that a refused document does
    // not turn the send button green.
    const QString grey = t.get<QPushButton>("pushButtonSetSettings_3")->styleSheet();

    QStringList tab = t.tabState();
    QByteArray model = KrvTestProbe::model(t.w);
    QVERIFY(!t.openDocument("fresh/config.jsn", bad));
    QCOMPARE(t.tabState(), tab);
    QCOMPARE(KrvTestProbe::model(t.w), model);
    QVERIFY(!t.get<QCheckBox>("checkBoxSettingsLoaded_2")->isChecked());
    QCOMPARE(t.get<QPushButton>("pushButtonSetSettings_2")->styleSheet(), grey);
    QVERIFY2(t.text("plainTextConfig").contains(reason), qPrintable(t.text("plainTextConfig")));
    QVERIFY2(t.status().contains(reason), qPrintable(t.status()));

    QVERIFY(t.openDocument("good/config.jsn", fixture()));
    t.get<QSpinBox>("spinBoxUser")->setValue(2);
    t.get<QComboBox>("comboBoxTemplate")->setCurrentIndex(2);
    // "idle" is a marker: it reveals whether the refusal wrote to label_status.
    t.get<QLabel>("label_status")->setText("idle");
    tab = t.tabState();
    model = KrvTestProbe::model(t.w);
    QVERIFY(!t.openDocument("bad/config.jsn", bad));
    QCOMPARE(t.tabState(), tab);
    QCOMPARE(KrvTestProbe::model(t.w), model);
    QCOMPARE(KrvTestProbe::user(t.w, 1), QByteArray("Jörg Müller"));
    QVERIFY(t.get<QCheckBox>("checkBoxSettingsLoaded_2")->isChecked());
    QVERIFY(t.text("plainTextConfig").contains(reason));
    QVERIFY(t.status().contains(reason));
    QCOMPARE(t.get<QLabel>("label_status")->text(),
             readError ? QStringLiteral("Fehler beim Einlesen der Daten!") : QStringLiteral("idle"));

    // a good document still loads afterwards
    QVERIFY(t.openDocument("next/config.jsn", doc(R"("u1name":"Emil","templ":[{},{},{"name":"Neu"}])")));
    QCOMPARE(t.text("plainTextUser"), QStringLiteral("Emil"));
    QCOMPARE(t.text("plainTextTemplName"), QStringLiteral("Neu"));
    // The good document replaces the whole model, so user 0 of the earlier fixture is empty now.
    QCOMPARE(KrvTestProbe::user(t.w, 0), QByteArray());
}

void TestConfigTab::cancelledDialogsDoNothing()
{
    ConfigTab t;
    QVERIFY(t.openDocument("config.jsn", fixture()));
    t.get<QCheckBox>("checkBoxSettingsSaved")->setChecked(true);
    const QString folder = KrvTestProbe::putFilePath(t.w);
    // Before any save, the save folder is the isolated export folder.
    QCOMPARE(folder, t.env.exportDir());
    const QString label = t.get<QLabel>("label_path")->text();
    const QString message = t.status();

    cancelDialog();
    t.click("pushButtonSetSettings_3");
    QCOMPARE(KrvTestProbe::putFilePath(t.w), folder);
    QCOMPARE(t.get<QLabel>("label_path")->text(), label);
    // A cancelled chooser gives no folder. These checks catch a save that went ahead anyway into
    // the old folder, the root or the working directory.
    QVERIFY(savedConfigs(folder).isEmpty());
    QVERIFY(savedConfigs(QDir::rootPath()).isEmpty());
    QVERIFY(savedConfigs(QDir::currentPath()).isEmpty());
    QVERIFY(t.get<QCheckBox>("checkBoxSettingsSaved")->isChecked());
    QCOMPARE(t.status(), message);

    cancelDialog();
    t.click("pushButtonGetSettings_3");
    QCOMPARE(t.status(), message);
    // A cancelled open must not be reported as an attempt to open an empty file name.
    QVERIFY(!t.status().contains(QStringLiteral("could not be opened")));
    QVERIFY(t.get<QCheckBox>("checkBoxSettingsSaved")->isChecked());
    QVERIFY(t.get<QCheckBox>("checkBoxSettingsLoaded_2")->isChecked());
}

// A document loaded, looked at and saved without an edit comes back with
// every member it had, each with its value and in its place: pressures in
// every unit, values the tab cannot show, members the tool does not know.
void TestConfigTab::unchangedDocumentSavedAsLoaded_data()
{
    fixturesInEveryPressureUnit();
}

void TestConfigTab::unchangedDocumentSavedAsLoaded()
{
    QFETCH(QByteArray, document);
    ConfigTab t;
    // Each row is one fixture in one pressure unit, written out as a file and opened.
    QVERIFY(t.openDocument("in/config_1.jsn", document));
    browseEverything(t);
    const QByteArray saved = saveThroughButton(t);
    QVERIFY2(!saved.isEmpty(), "nothing saved");
    const JsonTree loaded = parseJson(document), written = parseJson(saved);
    QVERIFY(written);
    // Comparing trees lets the layout differ and allows added members, but catches any changed
    // value or change of order.
    const QString difference = jsonDifference(loaded.get(), written.get());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The same through a send: what the instrument stores is what was loaded.
void TestConfigTab::unchangedDocumentSentAsLoaded_data()
{
    fixturesInEveryPressureUnit();
}

void TestConfigTab::unchangedDocumentSentAsLoaded()
{
    QFETCH(QByteArray, document);
    // This test builds its own window, with a simulator on the device port instead of a closed
    // one, so the send has an instrument to reach.
    krvtest::IsolatedSettings env;
    KrvSimulator sim;
    QVERIFY(sim.start());
    QTemporaryDir dir;
    MainWindow w(nullptr, krvtest::loopbackEndpoints(sim.devicePort()));
    QVERIFY(krvtest::waitForStartup(w));
    w.findChild<QTabWidget *>("tabWidget")->setCurrentWidget(w.findChild<QWidget *>("tab_conf"));
    const QString path = dir.filePath("config_1.jsn");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is closed at the end of this block, before openFile reads it.
        f.write(document);
    }
    QVERIFY(w.openFile(path));
    krvtest::SendAnswerer answerer;   // "Senden" once the backup is made
    QTest::mouseClick(w.findChild<QPushButton *>("pushButtonSetSettings_2"), Qt::LeftButton);
    // The send finishes asynchronously, so the test waits until the simulator has stored a
    // document.
    QTRY_VERIFY_WITH_TIMEOUT(!sim.storedConfig().isEmpty(), 30000);
    const JsonTree loaded = parseJson(document), stored = parseJson(sim.storedConfig());
    QVERIFY(stored);
    const QString difference = jsonDifference(loaded.get(), stored.get());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// A typed value is read back by the instrument's own rules, and it is the
// only value that changes.
void TestConfigTab::onlyTheEditedFieldChanges_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // -1 stands for a top-level member; otherwise this is the index into the templ array.
    QTest::addColumn<int>("templ");      // -1: a top-level member
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("value");
    const QByteArray full = dataFile("full.jsn"), odd = dataFile("odd.jsn");
    QTest::newRow("device bar") << full << "plainTextPressDruck" << "4.25" << -1 << "pressP" << 4250;
    QTest::newRow("device psi") << withPressureUnit(full, 1) << "plainTextPressDruck" << "129" << -1 << "pressP" << 3997;
    // 890 kPa reads back as 4001, not 4000: each unit has its own conversion.
    QTest::newRow("device kPa") << withPressureUnit(full, 2) << "plainTextPressDruck" << "890" << -1 << "pressP" << 4001;
    QTest::newRow("device psi range 4") << withPressureUnit(odd, 1) << "plainTextPressDruck" << "219" << -1 << "pressP" << 4006;
    QTest::newRow("template bar") << odd << "plainTextTemplPressD" << "4.3" << 0 << "pressP" << 4300;
    QTest::newRow("template kPa range 4") << withPressureUnit(odd, 2) << "plainTextTemplPressD" << "1507" << 0 << "pressP" << 4001;
    // For the name row, value is unused and the typed text is the expected member.
    QTest::newRow("template name") << odd << "plainTextTemplName" << "Neu" << 0 << "name" << 0;
}

void TestConfigTab::onlyTheEditedFieldChanges()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, templ);
    QFETCH(QString, member);
    QFETCH(int, value);
    ConfigTab t;
    QVERIFY(t.openDocument("in/config_1.jsn", document));
    t.type(qPrintable(field), typed);
    const QByteArray saved = saveThroughButton(t);
    const JsonTree expected = parseJson(document), written = parseJson(saved);
    QVERIFY(written);
    // The expected tree is the loaded one with only the edited member replaced. The save must
    // match it in every other member and in order.
    cJSON *object = templ < 0 ? expected.get() : cJSON_GetArrayItem(cJSON_GetObjectItem(expected.get(), "templ"), templ);
    cJSON *item = member == QLatin1String("name") ? cJSON_CreateString(typed.toUtf8().constData())
                                                   : cJSON_CreateNumber(value);
    cJSON_ReplaceItemInObjectCaseSensitive(object, member.toLatin1().constData(), item);
    const QString difference = jsonDifference(expected.get(), written.get());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// A file that is not accepted as a configuration writes no backup and
// leaves a file of the backup's name alone.
void TestConfigTab::refusedFileWritesNoBackup_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("backupThere");
    // backupThere rows put an older backup in place first. It must survive with its contents
    // unchanged, and the other rows must end with no backup at all.
    QTest::newRow("not JSON") << QByteArray("{\"settings\": \"KRV2023\",") << true;
    QTest::newRow("not JSON, no backup yet") << QByteArray("Hallo") << false;
    QTest::newRow("no settings") << QByteArray("{\"language\":1}") << true;
    QTest::newRow("settings not a text") << QByteArray("{\"settings\":2023}") << true;
    QTest::newRow("other version") << QByteArray("{\"settings\":\"KRV2030\"}") << false;
}

void TestConfigTab::refusedFileWritesNoBackup()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, backupThere);
    ConfigTab t;
    if (backupThere)
        t.writeFile("cfg/config_7.bak", "the backup of yesterday");
    // cfg/config_7.jsn gives the backup name cfg/config_7.bak, following the suffix rule tested
    // above.
    QVERIFY(!t.openDocument("cfg/config_7.jsn", content));
    QFile backup(t.dir.filePath("cfg/config_7.bak"));
    QCOMPARE(backup.exists(), backupThere);
    if (backupThere) {
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), QByteArray("the backup of yesterday"));
    }
    QVERIFY(!t.get<QCheckBox>("checkBoxSettingsLoaded_2")->isChecked());
}

// The page built on the bare form, with no window: a document from the
// instrument fills the tab and the model, the units go to the frame by
// signal, and the page's own handlers follow the selectors and typed names.
void TestConfigTab::pageOnBareFormLoadsAndEdits()
{
    BarePage b;
    // unitSelected carries the unit kind and the new index, and the frame takes it from there.
    // unitsChanged only asks for a redraw.
    QSignalSpy units(b.page.get(), &ConfigPage::unitSelected);
    QSignalSpy redraw(b.page.get(), &ConfigPage::unitsChanged);
    QVERIFY(b.page->openJsonFile(SOURCE_NET, doc(R"("unitE":2,"unitP":1,"u0name":"Anna","u1name":"Bernd")")));

    QCOMPARE(b.host.status, QStringLiteral("Konfiguration über Netzwerk geladen"));
    QVERIFY(b.form.checkBoxSettingsLoaded_2->isChecked());
    QCOMPARE(b.form.comboBox_unitPress->currentIndex(), 1);
    QCOMPARE(b.form.plainTextUser->toPlainText(), QStringLiteral("Anna"));
    QList<QPair<int, int>> set;
    for (const QList<QVariant> &args : std::as_const(units))
        set << qMakePair(int(args.at(0).value<ConfigPage::Unit>()), args.at(1).toInt());
    QVERIFY(set.contains(qMakePair(int(ConfigPage::Unit::Energy), 2)));
    QVERIFY(set.contains(qMakePair(int(ConfigPage::Unit::Pressure), 1)));
    // Both energy and pressure moved, so there are at least two redraws. More are allowed.
    QVERIFY(redraw.count() >= 2);   // both selectors moved

    b.form.spinBoxUser->setValue(2);
    QCOMPARE(b.form.plainTextUser->toPlainText(), QStringLiteral("Bernd"));
    b.form.plainTextUser->setPlainText(QStringLiteral("Carla"));
    // Setting the text directly still reaches the page's handler, which writes spin box 2's entry,
    // user 1, and leaves user 0 alone.
    QCOMPARE(b.member("u1name"), QByteArray("Carla"));
    QCOMPARE(b.member("u0name"), QByteArray("Anna"));
}

// What the page cannot do itself it asks of the frame: the status line, the
// start of a load, and the rule of one transfer at a time.
void TestConfigTab::pageAsksTheFrame()
{
    BarePage b;
    QSignalSpy line(b.page.get(), &ConfigPage::transferStatus);
    QSignalSpy load(b.page.get(), &ConfigPage::loadAsked);

    // Nothing loaded: the send is refused before anything reaches the link.
    b.form.pushButtonSetSettings_2->click();
    QCOMPARE(line.count(), 1);
    // With nothing loaded, pressing send produces exactly one status line and nothing else.
    QCOMPARE(line.at(0).at(0).toString(), QStringLiteral("Bitte erst eine Konfiguration laden!"));

    // A refused document: the line says so, the model stays as it was.
    const QByteArray before = b.document();
    QVERIFY(!b.page->openJsonFile(SOURCE_NET, QByteArray("{\"settings\": \"KRV2023\",")));
    QCOMPARE(line.last().at(0).toString(), QStringLiteral("Fehler beim Einlesen der Daten!"));
    QCOMPARE(b.document(), before);

    // Another transfer runs: the load is refused and the frame says what runs.
    b.host.running = QStringLiteral("Das Laden der Serien");
    b.form.pushButtonGetSettings_2->click();
    QCOMPARE(load.count(), 0);
    QCOMPARE(b.host.refused, QStringList{QStringLiteral("Das Laden der Serien")});

    b.host.running.clear();
    b.form.checkBoxSettingsSaved->setChecked(true);
    b.form.pushButtonGetSettings_2->click();
    QCOMPARE(load.count(), 1);
    // Starting a load clears the saved mark at once, and the page holds no downloaded text yet.
    QVERIFY(!b.form.checkBoxSettingsSaved->isChecked());
    QVERIFY(b.page->downloadedDocument().isEmpty());
}

// In the window the page's handlers run once per signal: the frame's slots
// of the same names forward to them but are not connected as well.
void TestConfigTab::windowRunsEachHandlerOnce()
{
    ConfigTab t;
    auto *page = t.w.findChild<ConfigPage *>();
    QVERIFY(page);
    QSignalSpy redraw(page, &ConfigPage::unitsChanged);
    QSignalSpy line(page, &ConfigPage::transferStatus);
    t.get<QComboBox>("comboBox_unitEnergy")->setCurrentIndex(1);
    // Exactly one redraw: a second connection of the frame's slot of the same name would make it
    // two.
    QCOMPARE(redraw.count(), 1);
    QCOMPARE(KrvTestProbe::unite(t.w), 1);
    t.get<QCheckBox>("checkBoxSettingsLoaded_2")->setChecked(false);
    // With the loaded mark cleared, the send is refused, giving one status line through the page's
    // own handler.
    t.click("pushButtonSetSettings_2");
    QCOMPARE(line.count(), 1);
    QCOMPARE(t.get<QLabel>("label_status")->text(), QStringLiteral("Bitte erst eine Konfiguration laden!"));
}

// Runs each private slot of TestConfigTab as a test; a slot ending in _data supplies the rows of
// the test with the same name.
QTEST_MAIN(TestConfigTab)
#include "tst_configtab.moc"
