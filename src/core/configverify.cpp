#include "configverify.h"

#include <QtNumeric>
#include <cctype>
#include <cjson/cJSON.h>
#include <cstring>
#include <memory>

namespace krv {

namespace {

using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

JsonPtr parse(const QByteArray &text)
{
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
    const double v = QByteArray(item->valuestring).replace(',', '.').trimmed().toDouble(&ok);
    return ok ? v : qQNaN();
}

bool sameValue(const cJSON *a, const cJSON *b, bool asOffset = false)
{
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
    return cJSON_Compare(a, b, true);
}

void compareTemplates(const cJSON *sent, const cJSON *back, QList<ConfigDifference> &out)
{
    int index = 0;
    for (const cJSON *t = sent ? sent->child : nullptr; t; t = t->next, ++index) {
        const cJSON *other = cJSON_IsArray(back) ? cJSON_GetArrayItem(back, index) : nullptr;
        for (const cJSON *m = t->child; m; m = m->next) {
            if (!m->string || listed(kIgnoredInTemplate, m->string, false))
                continue;
            if (sameValue(m, cJSON_IsObject(other) ? cJSON_GetObjectItemCaseSensitive(other, m->string) : nullptr))
                continue;
            ConfigDifference d;
            d.key = QStringLiteral("templ[%1].%2").arg(index).arg(QString::fromUtf8(m->string));
            d.caption = captionOf(kTemplateCaptions, m->string, false);
            d.group = "Vorlage Nr.";
            d.number = index + 1;
            out.append(d);
        }
    }
}

} // namespace

QString ConfigDifference::text(const std::function<QString(const char *)> &translate) const
{
    const auto tr = [&translate](const char *s) { return translate ? translate(s) : QString::fromUtf8(s); };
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
    if (error)
        error->clear();
    const JsonPtr a = parse(sent);
    const JsonPtr b = parse(readBack);
    if (!cJSON_IsObject(a.get()) || !cJSON_IsObject(b.get())) {
        if (error) {
            *error = !cJSON_IsObject(a.get()) ? QStringLiteral("sent configuration is no JSON object")
                                              : QStringLiteral("configuration read back is no JSON object");
        }
        return out;
    }
    for (const cJSON *m = a->child; m; m = m->next) {
        const char *key = m->string;
        if (!key || listed(kIgnoredTop, key, true))
            continue;
        const cJSON *other = cJSON_GetObjectItem(b.get(), key);
        if (qstricmp(key, "templ") == 0) {
            compareTemplates(m, other, out);
            continue;
        }
        if (qstricmp(key, "wcS") == 0 && cJSON_IsNumber(m)) {
            // One check box per bit, each beside its own caption.
            const int x = int(m->valuedouble);
            const int y = cJSON_IsNumber(other) ? int(other->valuedouble) : ~x;
            for (int bit = 0; bit < 2; ++bit) {
                if (((x ^ y) >> bit) & 1) {
                    ConfigDifference d;
                    d.key = QStringLiteral("wcS");
                    d.caption = bit ? "Zusatzbezeichnung 2" : "Zusatzbezeichnung 1";
                    out.append(d);
                }
            }
            continue;
        }
        if (sameValue(m, other, qstricmp(key, "timeO") == 0))
            continue;
        ConfigDifference d;
        d.key = QString::fromUtf8(key);
        if (const int u = numberedIndex(key, 'u', "name"); u >= 0) {
            d.group = "Bediener Nr.";
            d.number = u + 1;
        } else if (const int l = numberedIndex(key, 'l', "glue"); l >= 0) {
            d.group = "Klebeband Nr.";
            d.number = l + 1;
        } else {
            d.caption = captionOf(kTopCaptions, key, true);
        }
        out.append(d);
    }
    return out;
}

QStringList configDifferences(const QByteArray &sent, const QByteArray &readBack, QString *error)
{
    QStringList texts;
    for (const ConfigDifference &d : compareConfigDocuments(sent, readBack, error)) {
        const QString t = d.text();
        if (!texts.contains(t))
            texts.append(t);
    }
    return texts;
}

QString joinDifferences(const QStringList &texts)
{
    constexpr int kShown = 5;
    QString joined = texts.mid(0, kShown).join(QStringLiteral(", "));
    if (texts.size() > kShown)
        joined += QStringLiteral(", …");
    return joined;
}

} // namespace krv
