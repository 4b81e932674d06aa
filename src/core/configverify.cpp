/*
 * Compares two configuration documents member by member and names each difference by the caption
 * the tab shows. collect walks the sent root in its own order, skips the members the instrument
 * keeps, hands "templ" to compareTemplates and splits "wcS" into one entry per bit. Each Found
 * record keeps pointers into both parsed trees. compareConfigDocuments keeps only the difference,
 * while configChanges also formats both sides through valueText, so the JsonPtr trees must outlive
 * the Found list.
 */
#include "configverify.h"

#include <QtNumeric>
#include <cmath>
#include <cctype>
#include <cjson/cJSON.h>
#include <cstring>
#include <memory>

#include "units.h"

namespace krv {

namespace {

using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

JsonPtr parse(const QByteArray &text)
{
    // Invalid text yields a null tree, which parseBoth then rejects because it is not an object.
    return JsonPtr(cJSON_ParseWithLength(text.constData(), size_t(text.size())), &cJSON_Delete);
}

struct Caption {
    const char *key;
    const char *caption;
};

// Top-level members and the captions beside their widgets on the tab.
constexpr Caption kTopCaptions[] = {
    {"settings", nullptr},
    {"language", "Sprache"},
    {"kbdType", "Keyboad Typ ext."},
    {"msRes", "Mouse Auflösung"},
    {"timeA", "Zeit v. Netzwerk"},
    {"timeO", "Zeit Offset / Zone"},
    {"timeF", "Zeit Format"},
    {"dateF", "Datum Format"},
    {"bright", "LCD Helligkeit"},
    {"netType", "Netzwerk Typ"},
    {"ipAddr", "IP Adresse"},
    {"ipGw", "IP Gateway"},
    {"ipMask", "IP Maske"},
    {"wcN1", "Zusatzbezeichnung 1"},
    {"wcN2", "Zusatzbezeichnung 2"},
    {"unitE", "Ergebnisanzeige"},
    {"unitT", "Einheit Temperatur"},
    {"unitP", "Einheit Druck"},
    {"printOut", "Ergebnisausgabe"},
    {"m4serie", "Messg. pro Serie"},
    {"pressT", "Presszeit"},
    {"pressP", "Pressdruck"},
    {"actMB", "akt. Messbereich"},
    {"actU", "akt. Bediener"},
    {"actT", "akt. Vorlage"},
};

constexpr Caption kTemplateCaptions[] = {
    {"name", "Vorlagenname"},
    {"wcT1", "Bezeichnung 1"},
    {"wcT2", "Bezeichnung 2"},
    {"sorte", "Sorte"},
    {"m4serie", "Messg. pro Serie"},
    {"pressT", "Presszeit"},
    {"pressP", "Pressdruck"},
    {"label", "Klebeband"},
    {"mb", "Messbereich"},
    {"md", "Ausrichtung"},
};

// Kept by the instrument itself.
constexpr const char *kIgnoredTop[] = {"crc", "ledOn", "mb", "nbtem"};
// Template members are matched case-sensitively, unlike the top-level names.
constexpr const char *kIgnoredInTemplate[] = {"user"};

template <size_t N>
bool listed(const char *const (&names)[N], const char *key, bool ignoreCase)
{
    for (const char *n : names) {
        if (ignoreCase ? qstricmp(n, key) == 0 : std::strcmp(n, key) == 0)
            return true;
    }
    return false;
}

template <size_t N>
const char *captionOf(const Caption (&table)[N], const char *key, bool ignoreCase)
{
    for (const Caption &c : table) {
        if (ignoreCase ? qstricmp(c.key, key) == 0 : std::strcmp(c.key, key) == 0)
            return c.caption;
    }
    return nullptr;
}

// "u3name" -> 3, "l1glue" -> 1 for prefix 'u'/'l' and suffix "name"/"glue"; -1 otherwise.
int numberedIndex(const char *key, char prefix, const char *suffix)
{
    // Reads one digit only: "u3name" gives 3, while "u12name" gives -1 because "2name" is not the
    // suffix. The prefix and suffix ignore case. Empty or one-character keys stop at the
    // terminating zero, which is never a digit.
    if (std::tolower(static_cast<unsigned char>(key[0])) != prefix || key[1] < '0' || key[1] > '9')
        return -1;
    return qstricmp(key + 2, suffix) == 0 ? key[1] - '0' : -1;
}

double offsetValue(const cJSON *item)
{
    if (cJSON_IsNumber(item))
        return item->valuedouble;
    if (!cJSON_IsString(item))
        return qQNaN();
    bool ok = false;
    // Accepts a comma as the decimal mark and surrounding spaces, so " 1,5 " gives 1.5; text that
    // does not parse gives NaN.
    const double v = QByteArray(item->valuestring).replace(',', '.').trimmed().toDouble(&ok);
    return ok ? v : qQNaN();
}

bool sameValue(const cJSON *a, const cJSON *b, bool asOffset = false)
{
    // A member missing on the other side always counts as different.
    if (!b)
        return false;
    if (asOffset) {
        const double x = offsetValue(a), y = offsetValue(b);
        return x == y;   // NaN (no number) never equals
    }
    if (cJSON_IsNumber(a) && cJSON_IsNumber(b))
        return a->valuedouble == b->valuedouble;
    if (cJSON_IsString(a) && cJSON_IsString(b))
        return std::strcmp(a->valuestring, b->valuestring) == 0;
    // Everything else, such as booleans, arrays and a number against a string, goes to
    // cJSON_Compare; number 1 and string "1" differ.
    return cJSON_Compare(a, b, true);
}

// One differing member, with where it sits in both trees.
struct Found {
    ConfigDifference d;
    const cJSON *mine = nullptr;     // the member in the sent document
    const cJSON *theirs = nullptr;   // the same member in the other one, null when missing
    int templateIndex = -1;
    int bit = -1;                    // "wcS": the differing bit
};

void compareTemplates(const cJSON *sent, const cJSON *back, QList<Found> &out)
{
    int index = 0;
    for (const cJSON *t = sent ? sent->child : nullptr; t; t = t->next, ++index) {
        // The read-back element at the same position is used. When there is no array or it is
        // shorter, other is null and every member of that template differs.
        const cJSON *other = cJSON_IsArray(back) ? cJSON_GetArrayItem(back, index) : nullptr;
        for (const cJSON *m = t->child; m; m = m->next) {
            if (!m->string || listed(kIgnoredInTemplate, m->string, false))
                continue;
            const cJSON *theirs = cJSON_IsObject(other) ? cJSON_GetObjectItemCaseSensitive(other, m->string) : nullptr;
            if (sameValue(m, theirs))
                continue;
            Found f;
            // E.g. the third element's pressure gives key "templ[2].pressP" and number 3, because
            // the number is 1-based.
            f.d.key = QStringLiteral("templ[%1].%2").arg(index).arg(QString::fromUtf8(m->string));
            f.d.caption = captionOf(kTemplateCaptions, m->string, false);
            f.d.group = "Vorlage Nr.";
            f.d.number = index + 1;
            f.mine = m;
            f.theirs = theirs;
            f.templateIndex = index;
            out.append(f);
        }
    }
}

// The members of the sent root a that b holds otherwise, in a's order.
QList<Found> collect(const cJSON *a, const cJSON *b)
{
    QList<Found> out;
    for (const cJSON *m = a->child; m; m = m->next) {
        const char *key = m->string;
        if (!key || listed(kIgnoredTop, key, true))
            continue;
        // cJSON_GetObjectItem ignores case, so "PressP" in the read-back matches "pressP" in the
        // sent document.
        const cJSON *other = cJSON_GetObjectItem(b, key);
        if (qstricmp(key, "templ") == 0) {
            compareTemplates(m, other, out);
            continue;
        }
        if (qstricmp(key, "wcS") == 0 && cJSON_IsNumber(m)) {
            // One check box per bit, each beside its own caption.
            const int x = int(m->valuedouble);
            // When the other side has no number, y = ~x makes both bits differ. Otherwise only the
            // changed bits are reported: x = 1 and y = 3 give x ^ y = 2, so only box 2 is listed.
            const int y = cJSON_IsNumber(other) ? int(other->valuedouble) : ~x;
            for (int bit = 0; bit < 2; ++bit) {
                if (((x ^ y) >> bit) & 1) {
                    Found f;
                    f.d.key = QStringLiteral("wcS");
                    f.d.caption = bit ? "Zusatzbezeichnung 2" : "Zusatzbezeichnung 1";
                    f.mine = m;
                    f.theirs = cJSON_IsNumber(other) ? other : nullptr;
                    f.bit = bit;
                    out.append(f);
                }
            }
            continue;
        }
        if (sameValue(m, other, qstricmp(key, "timeO") == 0))
            continue;
        Found f;
        f.d.key = QString::fromUtf8(key);
        // E.g. "u3name" gives group "Bediener Nr." with number 4 and no caption, so text() shows
        // just the numbered entry.
        if (const int u = numberedIndex(key, 'u', "name"); u >= 0) {
            f.d.group = "Bediener Nr.";
            f.d.number = u + 1;
        } else if (const int l = numberedIndex(key, 'l', "glue"); l >= 0) {
            f.d.group = "Klebeband Nr.";
            f.d.number = l + 1;
        } else {
            // Keys not in the table keep a null caption; text() then shows the raw key.
            f.d.caption = captionOf(kTopCaptions, key, true);
        }
        f.mine = m;
        f.theirs = other;
        out.append(f);
    }
    return out;
}

// Both documents parsed; false (with *error set) when either is no object.
bool parseBoth(const QByteArray &sent, const QByteArray &other, JsonPtr &a, JsonPtr &b, QString *error,
               const char *sentIsNot, const char *otherIsNot)
{
    if (error)
        error->clear();
    a = parse(sent);
    b = parse(other);
    // Both texts are parsed before either is checked; when both fail, the error names the first
    // document.
    if (cJSON_IsObject(a.get()) && cJSON_IsObject(b.get()))
        return true;
    if (error)
        *error = QString::fromUtf8(!cJSON_IsObject(a.get()) ? sentIsNot : otherIsNot);
    return false;
}

// ---- values as the tab shows them --------------------------------------------

constexpr char kMissing[] = "\u2013";

QString numberText(double v)
{
    // Whole values below 1e15 print without a decimal point, so 4.0 gives "4". Others use up to 10
    // significant digits, so 3.25 gives "3.25".
    return v == std::floor(v) && std::fabs(v) < 1e15 ? QString::number(qint64(v)) : QString::number(v, 'g', 10);
}

QString plainText(const cJSON *item)
{
    if (!item)
        return QString::fromUtf8(kMissing);
    if (cJSON_IsNumber(item))
        return numberText(item->valuedouble);
    if (cJSON_IsString(item))
        return QLatin1Char('"') + QString::fromUtf8(item->valuestring) + QLatin1Char('"');
    // Booleans, null, arrays and objects appear in compact JSON form.
    char *printed = cJSON_PrintUnformatted(item);
    const QString text = printed ? QString::fromUtf8(printed) : QString();
    cJSON_free(printed);
    return text;
}

int intMember(const cJSON *root, const char *key, int fallback)
{
    const cJSON *item = root ? cJSON_GetObjectItem(root, key) : nullptr;
    // A non-number or missing member gives the fallback; a number is truncated toward zero.
    return cJSON_IsNumber(item) ? int(item->valuedouble) : fallback;
}

// The units the tab shows values in: those of the document to be sent.
struct Shown {
    // Used when neither document carries "unitP" or "actMB".
    int unitP = UNIT_PRESSURE_B;
    int mb = 0;
};

// The value of the member f names on one side, and its unit.
QString valueText(const Found &f, const cJSON *item, const Shown &shown, QString *unit)
{
    const char *member = f.mine->string;
    if (f.bit >= 0) {
        // A check box: ticked or not.
        if (!item)
            return QString::fromUtf8(kMissing);
        // Each side's box is ticked by its own value's bit, not by the sent one.
        return ((int(item->valuedouble) >> f.bit) & 1) ? QStringLiteral("\u2611") : QStringLiteral("\u2610");
    }
    if (!item)
        return QString::fromUtf8(kMissing);
    if (qstricmp(member, "pressP") == 0 && cJSON_IsNumber(item)) {
        // An empty result from pressureText falls through to the plain number with no unit.
        const QString text = pressureText(int(item->valuedouble), shown.unitP, shown.mb);
        if (!text.isEmpty()) {
            *unit = pressureUnitLabel(shown.unitP);
            return text;
        }
    }
    if (qstricmp(member, "pressT") == 0 && cJSON_IsNumber(item)) {
        *unit = QStringLiteral("s");
        // The value is divided by 1000 with integer division, so 5500 shows as "5" s.
        return QString::number(int(item->valuedouble) / 1000);
    }
    // Only the top-level unitP is shown by its label; a template member of that name stays a plain
    // value.
    if (f.templateIndex < 0 && qstricmp(member, "unitP") == 0 && cJSON_IsNumber(item)) {
        const QString label = pressureUnitLabel(int(item->valuedouble));
        if (!label.isEmpty())
            return label;
    }
    if (f.templateIndex < 0 && qstricmp(member, "timeO") == 0) {
        const double v = offsetValue(item);
        if (!qIsNaN(v))
            return QString::number(v, 'f', 1);
    }
    return plainText(item);
}

QString templateName(const cJSON *root, int index)
{
    const cJSON *templ = root ? cJSON_GetObjectItem(root, "templ") : nullptr;
    const cJSON *t = cJSON_IsArray(templ) ? cJSON_GetArrayItem(templ, index) : nullptr;
    const cJSON *name = cJSON_IsObject(t) ? cJSON_GetObjectItemCaseSensitive(t, "name") : nullptr;
    return cJSON_IsString(name) ? QString::fromUtf8(name->valuestring) : QString();
}

} // namespace

QString ConfigDifference::text(const std::function<QString(const char *)> &translate) const
{
    const auto tr = [&translate](const char *s) { return translate ? translate(s) : QString::fromUtf8(s); };
    // A caption is translated, but a bare key such as "u1name" is shown as it stands.
    const QString name = caption ? tr(caption) : key;
    if (!group)
        return name;
    const QString head = tr(group) + QLatin1Char(' ') + QString::number(number);
    // A user or tape name is the numbered entry itself.
    return caption ? head + QStringLiteral(": ") + name : head;
}

QList<ConfigDifference> compareConfigDocuments(const QByteArray &sent, const QByteArray &readBack, QString *error)
{
    QList<ConfigDifference> out;
    JsonPtr a(nullptr, &cJSON_Delete), b(nullptr, &cJSON_Delete);
    // The sent document is the side that is walked, so members only the read-back has are never
    // reported.
    if (!parseBoth(sent, readBack, a, b, error, "sent configuration is no JSON object",
                   "configuration read back is no JSON object"))
        return out;
    for (const Found &f : collect(a.get(), b.get()))
        out.append(f.d);
    return out;
}

QStringList configDifferences(const QByteArray &sent, const QByteArray &readBack, QString *error)
{
    QStringList texts;
    for (const ConfigDifference &d : compareConfigDocuments(sent, readBack, error)) {
        const QString t = d.text();
        // Keeps the first of equal texts, e.g. when "pressP" and "PRESSP" are both sent, each of
        // which yields "Pressdruck".
        if (!texts.contains(t))
            texts.append(t);
    }
    return texts;
}

QString joinDifferences(const QStringList &texts)
{
    constexpr int kShown = 5;
    // With 7 texts, the first five are joined and ", …" is added; five or fewer are joined in
    // full.
    QString joined = texts.mid(0, kShown).join(QStringLiteral(", "));
    if (texts.size() > kShown)
        joined += QStringLiteral(", …");
    return joined;
}

QString ConfigChange::text(const std::function<QString(const char *)> &translate) const
{
    QString head = where.text(translate);
    // The head is rebuilt only when there is a group and a name to show; otherwise where.text()
    // stands as it is.
    if (where.group && !templateName.isEmpty()) {
        // Templates by number and name: "Vorlage Nr. 3 "Karton": Pressdruck".
        const auto tr = [&translate](const char *s) { return translate ? translate(s) : QString::fromUtf8(s); };
        head = tr(where.group) + QLatin1Char(' ') + QString::number(where.number) + QStringLiteral(" \"")
               + templateName + QLatin1Char('"');
        if (where.caption)
            head += QStringLiteral(": ") + tr(where.caption);
    }
    QString line = head + QStringLiteral(": ") + before + QStringLiteral(" \u2192 ") + after;
    if (!unit.isEmpty())
        line += QLatin1Char(' ') + unit;
    return line;
}

QList<ConfigChange> configChanges(const QByteArray &instrument, const QByteArray &toSend, QString *error)
{
    QList<ConfigChange> out;
    JsonPtr a(nullptr, &cJSON_Delete), b(nullptr, &cJSON_Delete);
    if (!parseBoth(toSend, instrument, a, b, error, "configuration to send is no JSON object",
                   "instrument's configuration is no JSON object"))
        return out;
    Shown shown;
    // The units come from the document to send, then from the instrument's, then bar and range 0,
    // so both sides show in the same unit.
    shown.unitP = intMember(a.get(), "unitP", intMember(b.get(), "unitP", UNIT_PRESSURE_B));
    shown.mb = intMember(a.get(), "actMB", intMember(b.get(), "actMB", 0));
    for (const Found &f : collect(a.get(), b.get())) {
        ConfigChange c;
        c.where = f.d;
        QString unitBefore, unitAfter;
        c.before = valueText(f, f.theirs, shown, &unitBefore);
        c.after = valueText(f, f.mine, shown, &unitAfter);
        // The unit of the sent value wins; the instrument's unit is used only when the sent side
        // gave none, e.g. when it lacks the member.
        c.unit = unitAfter.isEmpty() ? unitBefore : unitAfter;
        if (f.templateIndex >= 0) {
            // The name is taken from the document to send first, then from the instrument's
            // document when that name is missing or empty.
            c.templateName = templateName(a.get(), f.templateIndex);
            if (c.templateName.isEmpty())
                c.templateName = templateName(b.get(), f.templateIndex);
        }
        out.append(c);
    }
    return out;
}

QStringList configChangeTexts(const QList<ConfigChange> &changes, const std::function<QString(const char *)> &translate)
{
    QStringList texts;
    for (const ConfigChange &c : changes)
        texts.append(c.text(translate));
    return texts;
}

} // namespace krv
