#pragma once
// Checking a configuration upload by reading the document back: which
// fields the instrument holds differently from what was sent, named by the
// captions the configuration tab shows for them.
//
// Compared: every member of the sent document, at the top level (names
// matched without regard to case, as the reader does) and inside each
// element of "templ". Numbers compare by value, texts exactly; "timeO"
// compares as a decimal number ("1.0" and "1" are the same offset). A member
// missing from the read-back differs; members only the read-back has do not
// count. "wcS" is compared bit by bit.
//
// Not compared, because the instrument keeps them itself: "crc" (its
// checksum), "ledOn", "mb" (its measuring-range table), "nbtem" (its
// template count) and the templates' "user" (the operator a template
// belongs to, never edited here).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace krv {

struct ConfigDifference {
    QString key;                    // where: "pressP", "u1name", "templ[2].pressP", "wcS"
    const char *caption = nullptr;  // the form's German caption (source text of context "MainWindow")
    const char *group = nullptr;    // for numbered entries: "Bediener Nr.", "Klebeband Nr.", "Vorlage Nr."
    int number = 0;                 // 1-based number within the group, 0 without group

    // "Pressdruck", "Bediener Nr. 2", "Vorlage Nr. 3: Pressdruck". translate
    // maps a source text to the shown one (e.g. through the catalogue of
    // context "MainWindow"); without it the German texts are used.
    QString text(const std::function<QString(const char *)> &translate = {}) const;
};

// The differing fields in the order of the document; empty when both agree.
// When either text is no JSON object, the result is empty and *error (if
// given) says which one; otherwise *error is emptied.
QList<ConfigDifference> compareConfigDocuments(const QByteArray &sent, const QByteArray &readBack,
                                               QString *error = nullptr);

// The same as display texts (German, see ConfigDifference::text), each once.
QStringList configDifferences(const QByteArray &sent, const QByteArray &readBack, QString *error = nullptr);

// One member a send changes on the instrument, both values as the tab shows
// them: pressures in the pressure unit of the document sent (its measuring
// range "actMB"), pressing times in seconds, the pressure unit by its label,
// check boxes as ☐/☑, texts in quotes; "–" for a member the instrument lacks.
struct ConfigChange {
    ConfigDifference where;
    QString templateName;   // template members: the template's name (as sent, else as held)
    QString before;         // on the instrument
    QString after;          // sent
    QString unit;           // "[bar]", "s", or empty

    // "Pressdruck: 4.0 → 3.9 [bar]", "Bediener Nr. 3: "" → "Ada"",
    // "Vorlage Nr. 2 "Karton": Vorlagenname: "Karton" → "Folie"".
    QString text(const std::function<QString(const char *)> &translate = {}) const;
};

// What sending toSend changes on an instrument that holds instrument: the
// same comparison as the read-back (same members, same members left out),
// in the order of toSend. Empty with *error set when either is no JSON object.
QList<ConfigChange> configChanges(const QByteArray &instrument, const QByteArray &toSend, QString *error = nullptr);
QStringList configChangeTexts(const QList<ConfigChange> &changes,
                              const std::function<QString(const char *)> &translate = {});

// At most five texts joined by ", "; more are cut off with ", …".
QString joinDifferences(const QStringList &texts);

} // namespace krv
