/*
 * Turns a configuration JSON text into a ConfigDoc of optional members and prints a document from
 * a ConfigSnapshot. On reading, parseConfigText checks size and bracket nesting before cJSON
 * parses. readConfig then looks up top-level names without regard to case and names inside
 * templates exactly. On writing, printConfig starts from a deep copy of the loaded tree or from an
 * empty object, and buildDocument puts each member through MemberWriter. MemberWriter keeps a
 * loaded value when the snapshot still equals the state shown right after loading. cutUtf8,
 * storeText and fieldText carry text between byte arrays and the model's fixed-width NUL-padded
 * fields.
 */
#include "configdoc.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace krv {

namespace {

// Deepest bracket nesting outside strings; stops counting past the limit.
bool nestingWithin(const QByteArray &text, int limit)
{
    // Runs on the raw text before parsing, so an over-deep document is refused without cJSON ever
    // walking it.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // A backslash escapes the next byte, so \" inside a string does not end it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With a limit of 64, the 65th open bracket at once returns false.
            if (++depth > limit)
                return false;
        } else if (c == '}' || c == ']') {
            // A stray closer never drives the depth below zero.
            if (depth > 0)
                --depth;
        }
    }
    return true;
}

const cJSON *topLevel(const cJSON *root, const char *name)
{
    return cJSON_GetObjectItem(root, name);   // without regard to letter case
}

const cJSON *member(const cJSON *object, const char *name)
{
    return cJSON_GetObjectItemCaseSensitive(object, name);
}

std::optional<int> numberOf(const cJSON *item)
{
    if (!cJSON_IsNumber(item))
        return std::nullopt;
    return item->valueint;   // cJSON drops the fraction and saturates at the int range
}

std::optional<QByteArray> stringOf(const cJSON *item)
{
    if (!cJSON_IsString(item) || !item->valuestring)
        return std::nullopt;
    // Takes the bytes up to the string's terminating NUL.
    QByteArray text(item->valuestring);
    // Older tools stored names as Latin-1 bytes; kept as they are they would
    // show and be written back as replacement characters.
    if (!text.isValidUtf8())
        text = QString::fromLatin1(text).toUtf8();
    return text;
}

// Zone of a "timeO" value. The writer's "%.1f" turns 5.75 and 12.75 into
// "5.8" and "12.8", so a value this close to an offset is that offset.
int zoneIndexNear(double hours)
{
    constexpr double kTolerance = 0.05 + 1e-6;   // decimal 12.8 lies a hair above 12.75 + 0.05
    // The first table entry within tolerance wins. A value far from every offset falls back to
    // UTC.
    for (int i = 0; i < kZoneCount; ++i) {
        if (std::fabs(hours - double(kZoneTable[i])) <= kTolerance)
            return i;
    }
    return kZoneIndexUtc;
}

std::optional<QByteArray> fieldStringOf(const cJSON *item, int width)
{
    auto s = stringOf(item);
    if (s)
        *s = cutUtf8(*s, width - 1);
    return s;
}

// Clamp rule of the unit and language members: above max becomes 0.
std::optional<int> capped(std::optional<int> v, int max)
{
    // For example, unitE 3 with max 2 becomes 0. Negative values are not touched.
    if (v && *v > max)
        return 0;
    return v;
}

// Children of an array or an object; nothing for any other item.
const cJSON *firstElement(const cJSON *item)
{
    // A scalar "templ" yields no templates. An object's members are walked as if they were
    // elements.
    return (cJSON_IsArray(item) || cJSON_IsObject(item)) ? item->child : nullptr;
}

TemplateDoc readTemplate(const cJSON *e)
{
    TemplateDoc t;
    t.name = fieldStringOf(member(e, "name"), int(sizeof(sTemplate::name)));
    t.sorte = fieldStringOf(member(e, "sorte"), int(sizeof(sTemplate::sorte)));
    t.wcT1 = fieldStringOf(member(e, "wcT1"), int(sizeof(sTemplate::wcT1)));
    t.wcT2 = fieldStringOf(member(e, "wcT2"), int(sizeof(sTemplate::wcT2)));
    // Read back so that a configuration passing through the tool keeps it.
    if (auto v = numberOf(member(e, "user")))
        t.userId = static_cast<uint8_t>(*v);
    if (auto v = numberOf(member(e, "label")))
        t.glueId = static_cast<uint8_t>(*v);
    if (auto v = numberOf(member(e, "mb")))
        t.MB = static_cast<uint8_t>(*v);
    if (auto v = numberOf(member(e, "md")))
        t.MD = static_cast<uint8_t>(*v);
    if (auto v = numberOf(member(e, "m4serie"))) {
        uint16_t n = static_cast<uint16_t>(*v);
        // The cast comes before the range check, so -1 becomes 65535 and then 5.
        t.nbMeasure4Serie = (n < 5 || n > 10) ? uint16_t(5) : n;
    }
    if (auto v = numberOf(member(e, "pressT")))
        t.pressTime = static_cast<uint16_t>(*v / 1000);
    if (auto v = numberOf(member(e, "pressP")))
        t.pressure = static_cast<uint16_t>(*v <= 199 ? 4000 : *v);
    return t;
}

// Shared by JsonPtr and by the shared_ptr in keepLoaded, so every owned tree is released with
// cJSON_Delete.
struct JsonDeleter {
    void operator()(cJSON *p) const { cJSON_Delete(p); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonDeleter>;

// Adds item to parent; false (item released) when either is missing.
bool add(cJSON *parent, const char *name, cJSON *item)
{
    if (!item)
        return false;
    // A null name appends to an array; otherwise the item is added to an object under that name.
    if (!(name ? cJSON_AddItemToObject(parent, name, item) : cJSON_AddItemToArray(parent, item))) {
        cJSON_Delete(item);
        return false;
    }
    return true;
}

// A loaded member keeps its value when it has the type the reader takes;
// a text that was no UTF-8 is written anew from the model, as UTF-8.
bool keepsLoadedValue(const cJSON *there, const cJSON *item)
{
    if (cJSON_IsNumber(item))
        return cJSON_IsNumber(there);
    // A loaded text that is no UTF-8 fails this test, so the model's UTF-8 text replaces it.
    if (cJSON_IsString(item))
        return cJSON_IsString(there) && there->valuestring && QByteArray(there->valuestring).isValidUtf8();
    return false;
}

// Puts the members of one object: a fresh one gets them in writing order; a
// loaded one keeps every member it has, and a known member keeps its loaded
// value too unless the tool now holds another one.
class MemberWriter
{
public:
    MemberWriter(cJSON *object, bool caseSensitive) : m_object(object), m_caseSensitive(caseSensitive) {}

    bool put(const char *name, cJSON *item, bool unchanged)
    {
        if (!item)
            return false;
        // The member is found under the object's own matching rule, so a top-level "Bright" counts
        // as "bright".
        cJSON *there = m_caseSensitive ? cJSON_GetObjectItemCaseSensitive(m_object, name)
                                       : cJSON_GetObjectItem(m_object, name);
        // A member the loaded object lacks is appended after its existing members.
        if (!there)
            return add(m_object, name, item);
        // The loaded value stays even where the model would write it differently. For example, a
        // loaded "pressT" of 3500 reads as 3 s; left unchanged, it stays 3500 rather than becoming
        // 3000.
        if (unchanged && keepsLoadedValue(there, item)) {
            cJSON_Delete(item);
            return true;
        }
        // Replacement keeps the member's place in the object. On failure the new item is freed
        // here.
        const bool replaced = m_caseSensitive ? cJSON_ReplaceItemInObjectCaseSensitive(m_object, name, item)
                                              : cJSON_ReplaceItemInObject(m_object, name, item);
        if (!replaced)
            cJSON_Delete(item);
        return replaced;
    }
    bool number(const char *name, int v, bool unchanged) { return put(name, cJSON_CreateNumber(v), unchanged); }
    bool string(const char *name, const QByteArray &v, bool unchanged)
    {
        return put(name, cJSON_CreateString(v.constData()), unchanged);
    }
    bool field(const char *name, const char *f, const char *was, int width)
    {
        const QByteArray text = fieldText(f, width);
        // Counts as unchanged only with a was field whose text, read at the same width, equals the
        // current text. A null was always writes.
        return string(name, text, was && fieldText(was, width) == text);
    }
    bool has(const char *name) const
    {
        return (m_caseSensitive ? cJSON_GetObjectItemCaseSensitive(m_object, name)
                                : cJSON_GetObjectItem(m_object, name)) != nullptr;
    }

private:
    cJSON *m_object;
    bool m_caseSensitive;
};

// The members of one template into obj; was is the template as shown right
// after loading (null for a fresh object).
bool writeTemplate(cJSON *obj, const sTemplate &t, const sTemplate *was)
{
    MemberWriter w(obj, true);   // names inside a template are matched exactly
    // The call order is the member order of a fresh template. The chain stops at the first failed
    // put.
    return w.field("name", t.name, was ? was->name : nullptr, int(sizeof t.name))
        && w.field("wcT1", t.wcT1, was ? was->wcT1 : nullptr, int(sizeof t.wcT1))
        && w.field("wcT2", t.wcT2, was ? was->wcT2 : nullptr, int(sizeof t.wcT2))
        && w.field("sorte", t.sorte, was ? was->sorte : nullptr, int(sizeof t.sorte))
        && w.number("m4serie", t.nbMeasure4Serie, was && was->nbMeasure4Serie == t.nbMeasure4Serie)
        && w.number("pressT", t.pressTime * 1000, was && was->pressTime == t.pressTime)
        && w.number("pressP", t.pressure, was && was->pressure == t.pressure)
        && w.number("user", t.userId, was && was->userId == t.userId)
        && w.number("label", t.glueId, was && was->glueId == t.glueId)
        && w.number("mb", t.MB, was && was->MB == t.MB)
        && w.number("md", t.MD, was && was->MD == t.MD);
}

cJSON *templateObject(const sTemplate &t)
{
    // With no was, every member is freshly written.
    JsonPtr o(cJSON_CreateObject());
    if (!o || !writeTemplate(o.get(), t, nullptr))
        return nullptr;
    return o.release();
}

bool writeTemplates(cJSON *root, const ConfigSnapshot &s, const ConfigSnapshot *was)
{
    cJSON *templ = cJSON_GetObjectItem(root, "templ");
    // A missing or non-array "templ" gives way to a fresh array of all six templates, added or put
    // in its place.
    if (!cJSON_IsArray(templ)) {
        JsonPtr fresh(cJSON_CreateArray());
        if (!fresh)
            return false;
        for (const sTemplate &t : s.templ) {
            if (!add(fresh.get(), nullptr, templateObject(t)))
                return false;
        }
        return MemberWriter(root, false).put("templ", fresh.release(), false);
    }
    // Elements past the sixth are not read and stay as they came.
    for (int p = 0; p < kTemplateCount; ++p) {
        cJSON *element = cJSON_GetArrayItem(templ, p);
        // An object element is updated in place. Any other element is replaced by a fresh object.
        // A slot past the array's end is appended, so a two-element array gains slots 2 to 5 in
        // order.
        if (cJSON_IsObject(element)) {
            if (!writeTemplate(element, s.templ[p], was ? &was->templ[p] : nullptr))
                return false;
        } else if (element) {
            cJSON *o = templateObject(s.templ[p]);
            if (!o || !cJSON_ReplaceItemInArray(templ, p, o)) {
                cJSON_Delete(o);
                return false;
            }
        } else if (!add(templ, nullptr, templateObject(s.templ[p]))) {
            return false;
        }
    }
    return true;
}

// Fills root: a fresh object, or a copy of the loaded document with was the
// state shown right after loading it.
bool buildDocument(cJSON *root, const ConfigSnapshot &s, const ConfigSnapshot *was)
{
    // The end pointer stops one byte short so the NUL always fits. The offset is written with one
    // decimal, the form zoneIndexNear reads back.
    char timeO[32];
    const auto res = std::to_chars(timeO, timeO + sizeof timeO - 1,
                                   double(zoneValue(s.timeOffsetIndex)),
                                   std::chars_format::fixed, 1);
    *res.ptr = '\0';

    // True only when a loaded snapshot exists and the member is equal in both; a fresh document
    // therefore writes everything.
    auto same = [&s, was](auto ConfigSnapshot::*m) { return was && s.*m == was->*m; };
    MemberWriter w(root, false);   // top-level names are matched without regard to case
    // "settings", "nbtem" and "crc" pass true, so a loaded value of the right type stays. Only a
    // missing or mistyped one is written anew.
    bool ok = w.string("settings", kConfigVersion, true)
        && w.number("language", s.language, same(&ConfigSnapshot::language))
        && w.number("kbdType", s.kbdType, same(&ConfigSnapshot::kbdType))
        && w.number("msRes", s.msRes, same(&ConfigSnapshot::msRes))
        && w.number("timeA", s.timeAuto ? 1 : 0, same(&ConfigSnapshot::timeAuto))
        && w.string("timeO", timeO, same(&ConfigSnapshot::timeOffsetIndex))
        && w.number("timeF", s.timeFmt, same(&ConfigSnapshot::timeFmt))
        && w.number("dateF", s.dateFmt, same(&ConfigSnapshot::dateFmt))
        && w.number("bright", s.bright, same(&ConfigSnapshot::bright))
        && w.number("netType", s.netType, same(&ConfigSnapshot::netType))
        && w.string("ipAddr", s.ipAddr, same(&ConfigSnapshot::ipAddr))
        && w.string("ipGw", s.ipGw, same(&ConfigSnapshot::ipGw))
        && w.string("ipMask", s.ipMask, same(&ConfigSnapshot::ipMask))
        && w.number("wcS", (s.wc1 ? 1 : 0) + (s.wc2 ? 2 : 0), same(&ConfigSnapshot::wc1) && same(&ConfigSnapshot::wc2))
        && w.string("wcN1", s.wcN1, same(&ConfigSnapshot::wcN1))
        && w.string("wcN2", s.wcN2, same(&ConfigSnapshot::wcN2))
        && w.number("unitE", s.unitE, same(&ConfigSnapshot::unitE))
        && w.number("unitT", s.unitT, same(&ConfigSnapshot::unitT))
        && w.number("unitP", s.unitP, same(&ConfigSnapshot::unitP))
        && w.number("printOut", s.printOut, same(&ConfigSnapshot::printOut))
        && w.number("m4serie", s.measPerSerieIndex == 0 ? 5 : 10, same(&ConfigSnapshot::measPerSerieIndex))
        && w.number("pressT", s.pressTimeS * 1000, same(&ConfigSnapshot::pressTimeS))
        && w.number("pressP", s.pressure, same(&ConfigSnapshot::pressure))
        && w.number("actMB", s.actMB, same(&ConfigSnapshot::actMB))
        && w.number("actU", s.actU, same(&ConfigSnapshot::actU))
        && w.number("actT", s.actT, same(&ConfigSnapshot::actT));
    if (!ok)
        return false;

    // The measuring ranges carry nothing the tool edits: a loaded "mb" stays.
    if (!w.has("mb")) {
        cJSON *mb = cJSON_CreateArray();
        if (!add(root, "mb", mb))
            return false;
        for (int i = 0; i < 4; ++i) {
            if (!add(mb, nullptr, cJSON_CreateObject()))
                return false;
        }
    }

    char key[16];
    for (int p = 0; p < kUserCount; ++p) {
        // The keys run "u0name" to "u7name", and below "l0glue" to "l3glue".
        std::snprintf(key, sizeof key, "u%dname", p);
        if (!w.field(key, s.users[p], was ? was->users[p] : nullptr, kUserWidth))
            return false;
    }
    for (int p = 0; p < kGlueCount; ++p) {
        std::snprintf(key, sizeof key, "l%dglue", p);
        if (!w.field(key, s.glue[p], was ? was->glue[p] : nullptr, kGlueWidth))
            return false;
    }
    // A fresh document gets "crc" 0; a loaded numeric "crc" is kept as it was.
    return w.number("nbtem", kTemplateCount, true) && writeTemplates(root, s, was)
        && w.number("crc", 0, true);
}

} // namespace

// Cleared first, so every early return leaves it null.
ConfigStatus parseConfigText(const QByteArray &text, cJSON **root)
{
    *root = nullptr;
    // The size test comes before the nesting scan, so an oversized text is never scanned.
    if (text.size() > kMaxConfigBytes)
        return ConfigStatus::TooLarge;
    if (!nestingWithin(text, kMaxConfigDepth))
        return ConfigStatus::TooDeep;
    *root = cJSON_ParseWithLength(text.constData(), size_t(text.size()));
    return *root ? ConfigStatus::Ok : ConfigStatus::NotJson;
}

ConfigStatus readConfig(const cJSON *root, ConfigDoc &doc)
{
    // Reset first, so a refused document leaves only doc.version set, when "settings" was a text.
    doc = ConfigDoc();
    const cJSON *settings = topLevel(root, "settings");
    if (!settings)
        return ConfigStatus::NoSettings;
    if (!cJSON_IsString(settings) || !settings->valuestring)
        return ConfigStatus::SettingsNotString;
    doc.version = QByteArray(settings->valuestring);
    if (doc.version != kConfigVersion)
        return ConfigStatus::OtherVersion;

    doc.language = capped(numberOf(topLevel(root, "language")), 7);
    doc.kbdType = numberOf(topLevel(root, "kbdType"));
    doc.msRes = numberOf(topLevel(root, "msRes"));
    if (auto v = numberOf(topLevel(root, "timeA")))
        doc.timeAuto = *v != 0;
    if (auto v = stringOf(topLevel(root, "timeO")))
        doc.timeOffsetIndex = zoneIndexNear(atofC(v->replace(',', '.')));
    doc.timeFmt = numberOf(topLevel(root, "timeF"));
    doc.dateFmt = numberOf(topLevel(root, "dateF"));
    doc.bright = numberOf(topLevel(root, "bright"));
    doc.netType = numberOf(topLevel(root, "netType"));
    doc.ipAddr = stringOf(topLevel(root, "ipAddr"));
    doc.ipGw = stringOf(topLevel(root, "ipGw"));
    doc.ipMask = stringOf(topLevel(root, "ipMask"));
    doc.wcSelect = numberOf(topLevel(root, "wcS"));
    doc.wcN1 = stringOf(topLevel(root, "wcN1"));
    doc.wcN2 = stringOf(topLevel(root, "wcN2"));
    doc.unitE = capped(numberOf(topLevel(root, "unitE")), 2);
    doc.unitT = capped(numberOf(topLevel(root, "unitT")), 1);
    doc.unitP = capped(numberOf(topLevel(root, "unitP")), 2);
    doc.printOut = numberOf(topLevel(root, "printOut"));
    // A present "m4serie" that is no number gives 0; an absent one stays unset.
    if (const cJSON *m = topLevel(root, "m4serie"))
        doc.measPerSerie = numberOf(m).value_or(0);
    doc.actMB = numberOf(topLevel(root, "actMB"));
    if (auto v = numberOf(topLevel(root, "pressT")))
        doc.pressTimeS = *v / 1000;
    doc.pressure = numberOf(topLevel(root, "pressP"));
    doc.actU = numberOf(topLevel(root, "actU"));
    doc.actT = numberOf(topLevel(root, "actT"));
    // "mb", "ledOn", "nbtem" and "crc" are accepted and carry nothing we keep.

    char key[16];
    for (int p = 0; p < kUserCount; ++p) {
        std::snprintf(key, sizeof key, "u%dname", p);
        doc.users[p] = fieldStringOf(topLevel(root, key), kUserWidth);
    }
    for (int p = 0; p < kGlueCount; ++p) {
        std::snprintf(key, sizeof key, "l%dglue", p);
        doc.glue[p] = fieldStringOf(topLevel(root, key), kGlueWidth);
    }

    int p = 0;
    // Elements are taken in order and at most six are read. templateCount counts every walked
    // element, even one that carries nothing, so eight elements give 6.
    for (const cJSON *e = firstElement(topLevel(root, "templ")); e && p < kTemplateCount; e = e->next)
        doc.templ[p++] = readTemplate(e);
    doc.templateCount = p;
    return ConfigStatus::Ok;
}

ConfigStatus readConfigText(const QByteArray &text, ConfigDoc &doc)
{
    doc = ConfigDoc();
    cJSON *raw = nullptr;
    const ConfigStatus parsed = parseConfigText(text, &raw);
    if (parsed != ConfigStatus::Ok)
        return parsed;
    // Owned here, so the tree is freed whatever readConfig returns.
    JsonPtr root(raw);
    return readConfig(root.get(), doc);
}

sTemplate appliedTemplate(sTemplate t, const TemplateDoc &e)
{
    // Only the members the element carries overwrite t; the rest keep t's values, such as those of
    // defaultTemplate().
    if (e.name)
        storeText(t.name, int(sizeof t.name), *e.name);
    if (e.sorte)
        storeText(t.sorte, int(sizeof t.sorte), *e.sorte);
    if (e.wcT1)
        storeText(t.wcT1, int(sizeof t.wcT1), *e.wcT1);
    if (e.wcT2)
        storeText(t.wcT2, int(sizeof t.wcT2), *e.wcT2);
    if (e.userId)
        t.userId = *e.userId;
    if (e.glueId)
        t.glueId = *e.glueId;
    if (e.MB)
        t.MB = *e.MB;
    if (e.MD)
        t.MD = *e.MD;
    if (e.nbMeasure4Serie)
        t.nbMeasure4Serie = *e.nbMeasure4Serie;
    if (e.pressTime)
        t.pressTime = *e.pressTime;
    if (e.pressure)
        t.pressure = *e.pressure;
    return t;
}

sTemplate defaultTemplate()
{
    // Value-initialised, so every byte after each "empty" is NUL and the numbers not set below are
    // 0.
    sTemplate t{};
    std::strcpy(t.name, "empty");
    std::strcpy(t.sorte, "empty");
    std::strcpy(t.wcT1, "empty");
    std::strcpy(t.wcT2, "empty");
    t.nbMeasure4Serie = 5;
    t.pressTime = 3;
    t.pressure = 4000;
    return t;
}

QByteArray cutUtf8(const QByteArray &text, int maxBytes)
{
    if (maxBytes <= 0)
        return QByteArray();
    if (text.size() <= maxBytes)
        return text;
    int cut = maxBytes;
    // Step back over continuation bytes so the cut lands before a lead byte.
    while (cut > 0 && (static_cast<unsigned char>(text.at(cut)) & 0xC0) == 0x80)
        --cut;
    return text.left(cut);
}

void storeText(char *field, int width, const QByteArray &utf8)
{
    const QByteArray cut = cutUtf8(utf8, width - 1);
    // The whole field is cleared first, so no old bytes remain past the new text, and the last
    // byte always stays NUL.
    std::memset(field, 0, size_t(width));
    std::memcpy(field, cut.constData(), size_t(cut.size()));
}

QByteArray fieldText(const char *field, int width)
{
    return QByteArray(field, int(fieldLength(field, size_t(width))));
}

QString backupPathFor(const QString &path)
{
    // Both separators count. With neither, slash is -1, dir is empty and name is the whole path.
    const int slash = int(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))));
    const QString dir = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    // A dot at position 0 is not a suffix, so ".profile" gives ".profile.bak".
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // A leading dot marks a hidden name, not a suffix.
    QString backup = (dot > 0 ? name.left(dot) : name) + QStringLiteral(".bak");
    // An opened "x.bak" or "x.BAK" would map to itself, so ".bak" is appended instead:
    // "x.bak.bak".
    if (backup.compare(name, Qt::CaseInsensitive) == 0)
        backup = name + QStringLiteral(".bak");
    return dir + backup;
}

LoadedConfig keepLoaded(cJSON *root, const ConfigSnapshot &shown)
{
    // Copies of the result share the one tree, which is deleted with the last copy.
    return LoadedConfig{std::shared_ptr<cJSON>(root, JsonDeleter()), shown};
}

char *printConfig(const ConfigSnapshot &s, const LoadedConfig *loaded)
{
    const bool fromLoaded = loaded && loaded->tree;
    // The kept tree is deep-copied, so building never changes it and later prints start from the
    // document as loaded.
    JsonPtr root(fromLoaded ? cJSON_Duplicate(loaded->tree.get(), true) : cJSON_CreateObject());
    if (!root || !buildDocument(root.get(), s, fromLoaded ? &loaded->shown : nullptr)) {
        std::fputs("Failed to create settings.\n", stderr);
        return nullptr;
    }
    // The copy in root is freed on return; only the printed text goes to the caller.
    char *text = cJSON_Print(root.get());
    if (!text)
        std::fputs("Json Failed to print settings.\n", stderr);
    return text;
}

} // namespace krv
