#include "seriesdoc.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include <QDebug>
#include <QString>

#include <cjson/cJSON.h>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Value of a decimal number that std::from_chars refused as out of range:
// its decimal magnitude tells overflow from underflow.
float outOfRange(const char *p, const char *end, bool negative)
{
    long intDigits = 0;
    long zerosAfterPoint = 0;
    bool seenNonZero = false;
    bool afterPoint = false;
    long exponent = 0;
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '.') {
            afterPoint = true;
        } else if (isDigit(c)) {
            if (c != '0')
                seenNonZero = true;
            if (!afterPoint && seenNonZero)
                ++intDigits;
            else if (afterPoint && !seenNonZero)
                ++zerosAfterPoint;
        } else {  // exponent
            ++p;
            bool negExp = false;
            if (p < end && (*p == '+' || *p == '-'))
                negExp = (*p++ == '-');
            for (; p < end; ++p)
                exponent = std::min(exponent * 10 + (*p - '0'), 1000000L);
            if (negExp)
                exponent = -exponent;
            break;
        }
    }
    const long magnitude = (intDigits > 0 ? intDigits : -zerosAfterPoint) + exponent;
    // Beyond the float range the instrument sent no value we can hold: not
    // set, which every display and file leaves empty. Below it, zero.
    if (magnitude > 0)
        return std::numeric_limits<float>::quiet_NaN();
    return negative ? -0.0f : 0.0f;
}

} // namespace

float replace2float(const char *text)
{
    if (!text || std::strstr(text, "nan"))
        return 0.0f;
    // The longest leading decimal number, read without the process locale:
    // Qt sets the locale from the environment, and atof would stop at '.'
    // under a comma locale.
    const char *p = text;
    while (isSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = (*p++ == '-');
    const char *start = p;
    int mantissaDigits = 0;
    while (isDigit(*p)) {
        ++p;
        ++mantissaDigits;
    }
    if (*p == '.') {
        ++p;
        while (isDigit(*p)) {
            ++p;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return 0.0f;
    if (*p == 'e' || *p == 'E') {
        const char *q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (isDigit(*q)) {
            while (isDigit(*q))
                ++q;
            p = q;
        }
    }
    float value = 0.0f;
    const auto res = std::from_chars(start, p, value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range)
        return outOfRange(start, p, negative);
    if (res.ec != std::errc())
        return 0.0f;
    return negative ? -value : value;
}

void replace2name(char *text, char find, char put)
{
    if (!text)
        return;
    for (char *p = text; *p; ++p) {
        if (*p == find)
            *p = put;
    }
}

namespace krv {
namespace {

// Longest prefix of text of at most n bytes that ends on a UTF-8 character
// boundary: a character that does not fit whole is left out.
size_t utf8Prefix(const char *text, size_t n)
{
    const size_t len = strnlen(text, n + 1);
    if (len <= n)
        return len;
    size_t cut = n;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

// A document text as the records hold it: UTF-8. The instrument marks a
// text it never set with the byte 0xFF, which reads as empty; any other
// text that is no UTF-8 was written as Latin-1.
QByteArray documentText(const char *text)
{
    if (static_cast<unsigned char>(text[0]) == 0xFF)
        return QByteArray();
    QByteArray bytes(text);
    if (!bytes.isValidUtf8())
        bytes = QString::fromLatin1(bytes).toUtf8();
    return bytes;
}

template <size_t N>
void storeText(const cJSON *obj, const char *key, char (&field)[N])
{
    const cJSON *item = cJSON_GetObjectItem(obj, key);
    if (cJSON_IsString(item) && item->valuestring) {
        const QByteArray text = documentText(item->valuestring);
        // cut to the field, NUL padded, no terminator when full
        const size_t n = utf8Prefix(text.constData(), N);
        std::memcpy(field, text.constData(), n);
        std::memset(field + n, 0, N - n);
    }
}

// A rejected text goes to the log as its first bytes only.
QByteArray logHead(const char *text)
{
    constexpr size_t kHead = 200;
    const size_t len = strnlen(text, kHead + 1);
    return len > kHead ? QByteArray(text, kHead) + "..." : QByteArray(text, qsizetype(len));
}

void storeFloat(const cJSON *obj, const char *key, float &field)
{
    const cJSON *item = cJSON_GetObjectItem(obj, key);
    if (cJSON_IsString(item) && item->valuestring)
        field = replace2float(item->valuestring);
}

bool numberOf(const cJSON *obj, const char *key, int &out)
{
    const cJSON *item = cJSON_GetObjectItem(obj, key);
    if (!cJSON_IsNumber(item))
        return false;
    out = item->valueint;  // cJSON saturates values outside int
    return true;
}

// Value of an energy key of a probe element, exactly matched by name.
bool probeValue(const cJSON *element, const char *key, float &out)
{
    const cJSON *item = cJSON_GetObjectItemCaseSensitive(element, key);
    if (!cJSON_IsString(item) || !item->valuestring)
        return false;
    out = replace2float(item->valuestring);
    return true;
}

void readUnits(const cJSON *root, SeriesUnits &units)
{
    units.hasE = numberOf(root, "unitE", units.unitE);
    units.hasT = numberOf(root, "unitT", units.unitT);
    units.hasP = numberOf(root, "unitP", units.unitP);
}

// Parses and checks the document kind; root stays owned by the caller.
SeriesDocStatus checkDocument(const char *text, cJSON *&root, QByteArray &kind, const char *errLine)
{
    root = nullptr;
    if (text && strnlen(text, size_t(kMaxSeriesBytes) + 1) > size_t(kMaxSeriesBytes)) {
        qDebug().noquote() << errLine << "too large:" << logHead(text);
        return SeriesDocStatus::TooLarge;
    }
    root = text ? cJSON_Parse(text) : nullptr;
    if (!root)
        return SeriesDocStatus::NotJson;
    const cJSON *series = cJSON_GetObjectItem(root, "series");
    if (!cJSON_IsString(series) || !series->valuestring) {
        qDebug().noquote() << errLine << logHead(text);
        return SeriesDocStatus::NoKind;
    }
    kind = QByteArray(series->valuestring);
    return std::strcmp(series->valuestring, "KRV2023") == 0 ? SeriesDocStatus::Accepted
                                                             : SeriesDocStatus::OtherKind;
}

const cJSON *seriesArray(const cJSON *root)
{
    const cJSON *arr = cJSON_GetObjectItem(root, "seriex");
    return cJSON_IsArray(arr) ? arr : nullptr;
}

} // namespace

bool storeSerie(const cJSON *obj, sSerie &rec)
{
    storeText(obj, "name", rec.serName);
    storeText(obj, "date", rec.date);
    storeText(obj, "time", rec.time);
    storeText(obj, "sorte", rec.sorte);
    storeText(obj, "note", rec.note);
    storeText(obj, "wcN1", rec.wcName[0]);
    storeText(obj, "wcN2", rec.wcName[1]);
    storeText(obj, "wcT1", rec.wcText[0]);
    storeText(obj, "wcT2", rec.wcText[1]);
    storeText(obj, "uname", rec.userName);
    storeText(obj, "glue", rec.glueLabel);
    storeFloat(obj, "temp", rec.temperature);
    storeFloat(obj, "hum", rec.humidity);
    storeFloat(obj, "ekinav", rec.ekinAverage);
    storeFloat(obj, "epotav", rec.epotAverage);
    storeFloat(obj, "ekindev", rec.ekinDeviation);
    storeFloat(obj, "epotdev", rec.epotDeviation);

    int v = 0;
    if (numberOf(obj, "wcS", v))
        rec.wcSelect = static_cast<uint8_t>(v);
    if (numberOf(obj, "mb", v))
        rec.MB = static_cast<uint8_t>(v);
    if (numberOf(obj, "md", v))
        rec.md_dc = static_cast<uint8_t>(v);
    if (numberOf(obj, "pressT", v))
        rec.pressTime = static_cast<uint16_t>(v / 1000);  // ms in the document
    if (numberOf(obj, "pressP", v))
        rec.pressDruck = static_cast<uint16_t>(v <= 199 ? 4000 : v);  // below the valve's range: default

    rec.epotMin = 2000.0f;
    rec.epotMax = 0.0f;
    rec.ekinMin = 2000.0f;
    rec.ekinMax = 0.0f;
    // The records hold kMaxProbes measurements; a larger count would make
    // the displays and exports disagree about how many there are.
    rec.nbOfProbes = numberOf(obj, "nbprobes", v) ? static_cast<uint16_t>(std::clamp(v, 0, kMaxProbes)) : 0;

    const cJSON *probex = cJSON_GetObjectItem(obj, "probex");
    if (cJSON_IsArray(probex)) {
        int j = 0;
        const cJSON *element = nullptr;
        cJSON_ArrayForEach(element, probex) {
            // The extremes cover every element; only the first kMaxProbes are
            // kept, beyond them an element counts only with its own value.
            float ekin = 0.0f, epot = 0.0f;
            bool haveEkin, haveEpot;
            if (j < kMaxProbes) {
                sProbe &p = rec.probe[j];
                probeValue(element, "ekina", p.ekina);  // absent: the earlier value counts
                probeValue(element, "epota", p.epota);
                ekin = p.ekina;
                epot = p.epota;
                haveEkin = haveEpot = true;
            } else {
                haveEkin = probeValue(element, "ekina", ekin);
                haveEpot = probeValue(element, "epota", epot);
            }
            if (haveEkin) {
                if (rec.ekinMin > ekin)
                    rec.ekinMin = ekin;
                if (ekin > rec.ekinMax)
                    rec.ekinMax = ekin;
            }
            if (haveEpot) {
                if (rec.epotMin > epot)
                    rec.epotMin = epot;
                if (epot > rec.epotMax)
                    rec.epotMax = epot;
            }
            ++j;
        }
    }
    rec.nbDelProbes = numberOf(obj, "delprobes", v) ? static_cast<uint16_t>(v) : 0;
    return probex != nullptr;
}

SeriesReadResult readSeriesDocument(const char *text, sSerieBlock &block)
{
    SeriesReadResult r;
    cJSON *root = nullptr;
    r.status = checkDocument(text, root, r.kind, "JSN: ERR read series !");
    if (r.status == SeriesDocStatus::Accepted) {
        int nbser = 0;
        if (numberOf(root, "nbser", nbser))
            qDebug() << "JSN: nbser" << nbser;
        readUnits(root, r.units);
        if (const cJSON *arr = seriesArray(root)) {
            const cJSON *element = nullptr;
            cJSON_ArrayForEach(element, arr) {
                ++r.elements;
                if (r.stored == kMaxSeries)
                    continue;  // counted, not stored
                storeSerie(element, block.serie[r.stored]);
                r.lastRecord = r.stored++;
            }
        }
        block.nbSeries = static_cast<uint16_t>(r.stored);
        r.dropped = r.elements - r.stored;
    }
    cJSON_Delete(root);
    return r;
}

// ---- reading while the document arrives ------------------------------------

namespace {
// Deeper than any series document goes; deeper text is read whole, where the
// parser's own nesting bound decides.
constexpr int kStreamDepthLimit = 64;
// Stands in for a series already read when the rest of the document is
// parsed; no key of a series document starts with a control character.
constexpr char kStandInKey[] = "\001krv";

bool isSeriesKey(const char *key, qsizetype length)
{
    // Matched as cJSON_GetObjectItem matches: without regard to case.
    static const char name[] = "seriex";
    if (length != 6)
        return false;
    for (int i = 0; i < 6; ++i)
        if (std::tolower(static_cast<unsigned char>(key[i])) != name[i])
            return false;
    return true;
}
} // namespace

SeriesDocStream::SeriesDocStream(const sSerieBlock &base)
    : m_base(std::make_unique<sSerieBlock>(base)), m_work(std::make_unique<sSerieBlock>(base))
{
}

SeriesDocStream::~SeriesDocStream() = default;

void SeriesDocStream::feed(const QByteArray &text)
{
    if (m_state == State::GivenUp)
        return;
    m_text += text;
    if (m_text.size() > kMaxSeriesBytes) {
        m_state = State::GivenUp;
        return;
    }
    scan();
}

void SeriesDocStream::scan()
{
    // Follows only the structure: strings, brackets, the root's keys and the
    // elements of the series array. The parser judges everything else.
    const char *t = m_text.constData();
    const qsizetype n = m_text.size();
    for (; m_pos < n && m_state != State::Done && m_state != State::GivenUp; ++m_pos) {
        const char c = t[m_pos];
        if (c == '\0') {   // the parser reads the text only up to here
            m_state = State::GivenUp;
            return;
        }
        if (m_inString) {
            if (m_escape) {
                m_escape = false;
            } else if (c == '\\') {
                m_escape = true;
                m_keyEscaped = true;
            } else if (c == '"') {
                m_inString = false;
                if (m_stringIsKey && !m_keyEscaped && !m_seriesKeySeen
                    && isSeriesKey(t + m_keyStart, m_pos - m_keyStart)) {
                    m_seriesKeySeen = true;
                    m_state = State::AfterSeriesKey;
                }
            }
            continue;
        }
        if (static_cast<unsigned char>(c) <= ' ')
            continue;   // what the parser skips between tokens
        if (m_depth == 0 && c != '{') {
            m_state = State::GivenUp;   // no object at the root
            return;
        }
        if (m_state == State::AfterSeriesKey && m_depth == 1 && c != ':') {
            if (c != '[') {
                m_state = State::GivenUp;   // the series are no array
                return;
            }
            m_state = State::InSeries;
        } else if (m_state == State::InSeries && m_depth == 2 && c != '{' && c != ',' && c != ']') {
            m_state = State::GivenUp;   // an element that is no object
            return;
        }
        switch (c) {
        case '"':
            m_inString = true;
            m_stringIsKey = m_depth == 1 && m_expectKey;
            m_keyEscaped = false;
            m_keyStart = m_pos + 1;
            m_expectKey = false;
            break;
        case '{':
        case '[':
            if (m_state == State::InSeries && m_depth == 2)
                m_elementStart = m_pos;
            if (++m_depth > kStreamDepthLimit) {
                m_state = State::GivenUp;
                return;
            }
            m_expectKey = m_depth == 1;
            break;
        case '}':
        case ']':
            --m_depth;
            if (m_state == State::InSeries && m_depth == 2 && m_elementStart >= 0) {
                if (!readElement(m_elementStart, m_pos + 1)) {
                    m_state = State::GivenUp;
                    return;
                }
                m_elementStart = -1;
            } else if (m_state == State::InSeries && m_depth == 1) {
                m_state = State::Done;   // the rest is parsed whole at the end
            } else if (m_depth < 1) {
                m_state = State::GivenUp;
                return;
            }
            break;
        case ',':
            m_expectKey = m_depth == 1;
            break;
        default:
            break;
        }
    }
}

bool SeriesDocStream::readElement(qsizetype start, qsizetype end)
{
    const char *from = m_text.constData() + start;
    const char *parsedTo = nullptr;
    cJSON *element = cJSON_ParseWithLengthOpts(from, size_t(end - start), &parsedTo, false);
    const bool whole = element && parsedTo == from + (end - start);
    if (whole && m_slices.size() < kMaxSeries)
        storeSerie(element, m_work->serie[m_slices.size()]);
    cJSON_Delete(element);
    if (!whole)
        return false;
    m_slices.append({start, end});
    return true;
}

bool SeriesDocStream::finishEarly(const QByteArray &doc, SeriesReadResult &r)
{
    if (m_state != State::Done || doc != m_text)
        return false;
    // The document with a small stand-in for each series read already: it
    // is valid exactly when the document is, and names the same units.
    QByteArray rest;
    rest.reserve(m_text.size());
    qsizetype at = 0;
    for (int i = 0; i < m_slices.size(); ++i) {
        rest.append(m_text.constData() + at, m_slices[i].start - at);
        rest.append("{\"\\u0001krv\":").append(QByteArray::number(i)).append('}');
        at = m_slices[i].end;
    }
    rest.append(m_text.constData() + at, m_text.size() - at);

    cJSON *root = nullptr;
    QByteArray kind;
    bool taken = false;
    if (checkDocument(rest.constData(), root, kind, "JSN: ERR read series !") == SeriesDocStatus::Accepted) {
        // The array the document's reader takes must be the one read here.
        const cJSON *arr = seriesArray(root);
        taken = arr && cJSON_GetArraySize(arr) == m_slices.size();
        int i = 0;
        const cJSON *element = nullptr;
        if (taken) {
            cJSON_ArrayForEach(element, arr) {
                const cJSON *standIn = cJSON_IsObject(element) ? element->child : nullptr;
                if (!standIn || !standIn->string || std::strcmp(standIn->string, kStandInKey) != 0
                    || !cJSON_IsNumber(standIn) || standIn->valueint != i++) {
                    taken = false;
                    break;
                }
            }
        }
        if (taken) {
            r.status = SeriesDocStatus::Accepted;
            r.kind = kind;
            int nbser = 0;
            if (numberOf(root, "nbser", nbser))
                qDebug() << "JSN: nbser" << nbser;
            readUnits(root, r.units);
            r.elements = int(m_slices.size());
            r.stored = std::min(r.elements, kMaxSeries);
            r.dropped = r.elements - r.stored;
            r.lastRecord = r.stored - 1;
            m_work->nbSeries = static_cast<uint16_t>(r.stored);
        }
    }
    cJSON_Delete(root);
    return taken;
}

SeriesReadResult SeriesDocStream::finish(const QByteArray &doc, sSerieBlock &block)
{
    SeriesReadResult r;
    if (!finishEarly(doc, r)) {
        *m_work = *m_base;
        r = readSeriesDocument(doc.constData(), *m_work);
    }
    if (r.status == SeriesDocStatus::Accepted)
        block = *m_work;
    return r;
}

// The record a pushed series goes into when k records are taken: with the
// block full, the oldest series gives way first (told in r), never a silent
// overwrite of the newest.
static int pushedSlot(sSerieBlock &block, int k, SeriesReadResult &r)
{
    if (k < kMaxSeries)
        return k;
    r.droppedOldest = true;
    r.droppedName = fieldBytes(block.serie[0].serName);
    std::memmove(&block.serie[0], &block.serie[1], sizeof(sSerie) * (kMaxSeries - 1));
    return kMaxSeries - 1;
}

SeriesReadResult readOneSerieDocument(const char *text, sSerieBlock &block)
{
    SeriesReadResult r;
    cJSON *root = nullptr;
    r.status = checkDocument(text, root, r.kind, "JSN: ERR read serie !");
    if (r.status == SeriesDocStatus::Accepted) {
        readUnits(root, r.units);
        int k = std::min<int>(block.nbSeries, kMaxSeries);
        if (const cJSON *arr = seriesArray(root)) {
            const cJSON *element = nullptr;
            cJSON_ArrayForEach(element, arr) {
                ++r.elements;
                k = pushedSlot(block, k, r);
                if (!storeSerie(element, block.serie[k]))
                    qDebug() << "JSN: no probe in array";
                ++r.stored;
                r.lastRecord = k;
                block.nbSeries = static_cast<uint16_t>(k + 1);
            }
        }
    }
    cJSON_Delete(root);
    return r;
}

OneSerieDocument parseOneSerieDocument(const char *text)
{
    auto records = std::make_shared<sSerieBlock>();
    std::memset(records.get(), 0, sizeof(sSerieBlock));
    OneSerieDocument doc;
    doc.read = readOneSerieDocument(text, *records);
    if (doc.read.status == SeriesDocStatus::Accepted)
        doc.records = std::move(records);
    return doc;
}

SeriesReadResult storeOneSerie(const OneSerieDocument &doc, sSerieBlock &block)
{
    SeriesReadResult r = doc.read;
    if (r.status != SeriesDocStatus::Accepted || !doc.records)
        return r;
    r.lastRecord = -1;
    int k = std::min<int>(block.nbSeries, kMaxSeries);
    const int n = std::min<int>(doc.records->nbSeries, kMaxSeries);
    for (int i = 0; i < n; ++i) {
        k = pushedSlot(block, k, r);
        block.serie[k] = doc.records->serie[i];
        r.lastRecord = k;
        block.nbSeries = static_cast<uint16_t>(++k);
    }
    return r;
}

} // namespace krv
