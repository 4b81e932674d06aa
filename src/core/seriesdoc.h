#pragma once
// The series document as the instrument delivers it (a whole block or one
// pushed series) and how it is stored into the fixed series records.
// Pure work: the readers report what happened, the window decides what the
// user sees.

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <memory>

#include "records.h"

struct cJSON;

// Number in a text as the C locale reads it; "nan" anywhere gives 0, a
// number beyond the float range NaN (not set).
float replace2float(const char *text);
// Replaces every occurrence of find by put, in place.
void replace2name(char *text, char find, char put);

namespace krv {

enum class SeriesDocStatus {
    NotJson,     // text is no JSON
    NoKind,      // no "series" member of type string
    OtherKind,   // "series" names another document version: nothing stored
    Accepted,    // "KRV2023": units and series taken over
    TooLarge     // longer than kMaxSeriesBytes: not read at all
};

// Room for a full block of 100 series many times over; a longer text is no
// series document of the instrument.
constexpr qsizetype kMaxSeriesBytes = 8 * 1024 * 1024;

struct SeriesUnits {
    bool hasE = false, hasT = false, hasP = false;
    int unitE = 0, unitT = 0, unitP = 0;

    // Takes over the units the document names; the others stay as they are.
    void applyTo(int &e, int &t, int &p) const
    {
        if (hasE)
            e = unitE;
        if (hasT)
            t = unitT;
        if (hasP)
            p = unitP;
    }
};

struct SeriesReadResult {
    SeriesDocStatus status = SeriesDocStatus::NotJson;
    QByteArray kind;          // the "series" text when it is a string
    SeriesUnits units;        // units found in an accepted document
    int elements = 0;         // elements of "seriex"
    int stored = 0;           // elements written into records
    int dropped = 0;          // elements left out because the block is full
    int lastRecord = -1;      // record written last, -1 when none
    bool droppedOldest = false; // pushed series: record 0 gave way
    QByteArray droppedName;   // name of the series that gave way
};

// Stores one series object into rec by the storing rules; fields whose key
// is absent or mistyped keep their value. Returns whether "probex" was there.
bool storeSerie(const cJSON *obj, sSerie &rec);

// Whole document: on acceptance replaces the block (at most kMaxSeries
// records, the rest is counted as dropped). Anything else leaves the block
// untouched.
SeriesReadResult readSeriesDocument(const char *text, sSerieBlock &block);

// A whole document read while it arrives: each series is stored as soon as
// its text is complete, so that little is left when the last part comes.
// finish() gives exactly what readSeriesDocument(doc, base) gives; whatever
// the early reading cannot vouch for (an unusual layout, a broken series, a
// NUL byte) is read whole there instead.
class SeriesDocStream
{
public:
    explicit SeriesDocStream(const sSerieBlock &base);
    ~SeriesDocStream();
    SeriesDocStream(const SeriesDocStream &) = delete;
    SeriesDocStream &operator=(const SeriesDocStream &) = delete;

    // The document so far grows by text.
    void feed(const QByteArray &text);
    // doc is the whole document; on acceptance block becomes the block read
    // over base, otherwise it is left untouched.
    SeriesReadResult finish(const QByteArray &doc, sSerieBlock &block);

    // Series elements read so far (for tests).
    int elementsRead() const { return int(m_slices.size()); }

private:
    void scan();
    bool readElement(qsizetype start, qsizetype end);
    bool finishEarly(const QByteArray &doc, SeriesReadResult &r);

    enum class State { Root, AfterSeriesKey, InSeries, Done, GivenUp };
    std::unique_ptr<sSerieBlock> m_base, m_work;
    QByteArray m_text;
    qsizetype m_pos = 0;
    State m_state = State::Root;
    int m_depth = 0;
    bool m_inString = false, m_escape = false;
    bool m_stringIsKey = false, m_keyEscaped = false, m_expectKey = false;
    qsizetype m_keyStart = 0;
    bool m_seriesKeySeen = false;
    qsizetype m_elementStart = -1;
    struct Slice { qsizetype start, end; };
    QList<Slice> m_slices;   // text of each series element, end exclusive
};

// Pushed document: appends after the valid records. With all records in use
// the oldest record gives way (records move down by one) so the pushed
// series is always the last one, which the text export writes.
SeriesReadResult readOneSerieDocument(const char *text, sSerieBlock &block);

// A pushed document read once: its series in records of their own (from
// record 0, zeroed before the reading) and what the reading found. It
// passes by value from the push server to whoever shows or keeps it.
struct OneSerieDocument {
    SeriesReadResult read;
    std::shared_ptr<const sSerieBlock> records;   // null unless accepted
    // The series stored last (the one a TXT file is written of), or null.
    const sSerie *lastSerie() const
    {
        return records && read.lastRecord >= 0 ? &records->serie[read.lastRecord] : nullptr;
    }
};
OneSerieDocument parseOneSerieDocument(const char *text);
// Appends the document's series after the valid records of block, the
// oldest giving way when all are in use, as readOneSerieDocument does; the
// result tells it for block. A document not accepted leaves block untouched.
SeriesReadResult storeOneSerie(const OneSerieDocument &doc, sSerieBlock &block);

// Text of a fixed-width field, ending at its first NUL or the field's end.
template <size_t N>
inline QByteArray fieldBytes(const char (&field)[N])
{
    return QByteArray(field, static_cast<qsizetype>(fieldLength(field, N)));
}

} // namespace krv

Q_DECLARE_METATYPE(krv::OneSerieDocument)
