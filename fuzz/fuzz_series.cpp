// Series documents: a whole block and a pushed series read from any text,
// then shown and written as the CSV table and the text file of one series.

#include <QDateTime>
#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "seriesdoc.h"
#include "seriesexport.h"

namespace {

// Records of a CSV text as a spreadsheet reads it: ';' between cells, CR LF
// between records, '"' quoting with doubled inner quotes.
QList<QList<QByteArray>> csvRecords(const QByteArray &csv)
{
    QList<QList<QByteArray>> records;
    QList<QByteArray> record;
    QByteArray cell;
    bool quoted = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted) {
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            record += cell;
            cell.clear();
        } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
            record += cell;
            cell.clear();
            records += record;
            record.clear();
            ++i;
        } else {
            cell += c;
        }
    }
    KRV_FUZZ_CHECK(!quoted);
    KRV_FUZZ_CHECK(cell.isEmpty() && record.isEmpty());   // ends with a line end
    return records;
}

void exportAll(sSerieBlock &block, const krv::SeriesReadResult &r)
{
    KRV_FUZZ_CHECK(block.nbSeries <= kMaxSeries);
    KRV_FUZZ_CHECK(r.stored + r.dropped <= r.elements || r.status != krv::SeriesDocStatus::Accepted);
    krv::SeriesExportInfo info;
    info.unitE = r.units.unitE;
    info.unitT = r.units.unitT;
    info.unitP = r.units.unitP;
    info.serialNumber = "K-0001";
    info.fwVersion = "2.1.25";
    for (int i = 0; i < block.nbSeries; ++i)
        (void)krv::serieDisplay(block.serie[i], info.unitE, info.unitT, info.unitP);
    // Whatever the names hold, each series keeps its own rows and columns.
    const QList<QList<QByteArray>> rows = csvRecords(krv::seriesCsv(block, info));
    qsizetype expected = 4;
    for (int i = 0; i < block.nbSeries; ++i)
        expected += 2 + qMin<int>(block.serie[i].nbOfProbes, kMaxProbes);
    KRV_FUZZ_CHECK(rows.size() == expected);
    qsizetype row = 4;
    for (int i = 0; i < block.nbSeries; ++i) {
        KRV_FUZZ_CHECK(rows[row].first() == QByteArray::number(i + 1) + " MW");
        KRV_FUZZ_CHECK(rows[row].size() == rows[4].size());
        KRV_FUZZ_CHECK(rows[row + 1].size() == rows[5].size());
        row += 2 + qMin<int>(block.serie[i].nbOfProbes, kMaxProbes);
    }

    if (r.lastRecord < 0)
        return;
    KRV_FUZZ_CHECK(r.lastRecord < block.nbSeries);
    sSerie &s = block.serie[r.lastRecord];
    const QDateTime when(QDate(2024, 1, 31), QTime(14, 5, 9));
    const QString path = krv::serieTxtPath(QStringLiteral("/remote"), s, when);
    // The series name must never lead out of the chosen folder.
    KRV_FUZZ_CHECK(path.startsWith(QStringLiteral("/remote/")));
    const QString file = path.mid(8);
    KRV_FUZZ_CHECK(!file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\')));
    KRV_FUZZ_CHECK(file != QStringLiteral("..") && file.endsWith(QStringLiteral(".txt")));
    KRV_FUZZ_CHECK(!krv::serieTxt(s, info, when).isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    (void)replace2float(text.c_str());

    auto block = std::make_unique<sSerieBlock>();
    const krv::SeriesReadResult whole = krv::readSeriesDocument(text.c_str(), *block);
    exportAll(*block, whole);
    // The same text pushed: once into what the whole document left, which
    // may be full, and once into an empty block.
    const krv::SeriesReadResult pushed = krv::readOneSerieDocument(text.c_str(), *block);
    exportAll(*block, pushed);
    auto fresh = std::make_unique<sSerieBlock>();
    exportAll(*fresh, krv::readOneSerieDocument(text.c_str(), *fresh));

    // The document read while it arrives, in pieces of a size the input
    // chooses: the same outcome and the same block as the whole read.
    const QByteArray doc(text.c_str());
    const qsizetype piece = size > 0 ? 1 + data[0] % 97 : 1;
    auto base = std::make_unique<sSerieBlock>();
    auto streamed = std::make_unique<sSerieBlock>();
    auto direct = std::make_unique<sSerieBlock>();
    krv::SeriesDocStream stream(*base);
    for (qsizetype at = 0; at < doc.size(); at += piece)
        stream.feed(doc.mid(at, piece));
    const krv::SeriesReadResult s = stream.finish(doc, *streamed);
    const krv::SeriesReadResult d = krv::readSeriesDocument(doc.constData(), *direct);
    KRV_FUZZ_CHECK(s.status == d.status && s.elements == d.elements && s.stored == d.stored
                   && s.dropped == d.dropped && s.lastRecord == d.lastRecord && s.kind == d.kind);
    KRV_FUZZ_CHECK(std::memcmp(streamed.get(), direct.get(), sizeof(sSerieBlock)) == 0);
    return 0;
}
