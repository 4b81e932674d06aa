// Remote mode: the pushed-connection state machine fed any sequence of
// messages and reconnects, and every series it completes taken the way the
// window takes it: read as a pushed series and written as a text file.

#include <fuzzer/FuzzedDataProvider.h>

#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "pushreceiver.h"
#include "seriesdoc.h"
#include "seriesexport.h"

namespace {

constexpr size_t kMaxMessage = 4096;

void storePushed(const QByteArray &series)
{
    auto block = std::make_unique<sSerieBlock>();
    const std::string text = series.toStdString();
    const krv::SeriesReadResult r = krv::readOneSerieDocument(text.c_str(), *block);
    if (r.lastRecord < 0)
        return;
    KRV_FUZZ_CHECK(r.lastRecord < block->nbSeries && block->nbSeries <= kMaxSeries);
    sSerie &s = block->serie[r.lastRecord];
    const QDateTime when(QDate(2024, 1, 31), QTime(14, 5, 9));
    const QString path = krv::numberedPath(krv::serieTxtPath(QStringLiteral("/remote"), s, when), 2);
    KRV_FUZZ_CHECK(path.startsWith(QStringLiteral("/remote/")));
    KRV_FUZZ_CHECK(!path.mid(8).contains(QLatin1Char('/')) && path.endsWith(QStringLiteral("-2.txt")));
    (void)krv::serieTxt(s, krv::SeriesExportInfo(), when);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    krv::PushReceiverState s;
    s.state = krv::PUSH_CONNECTED;
    while (in.remaining_bytes() > 0) {
        if (in.ConsumeIntegralInRange<int>(0, 15) == 0) {
            // The instrument dropped the connection and came back.
            s = krv::PushReceiverState();
            s.state = krv::PUSH_CONNECTED;
            continue;
        }
        const QByteArray message = QByteArray::fromStdString(in.ConsumeRandomLengthString(kMaxMessage));
        const int before = s.state;
        const krv::PushActions a = krv::receivePushed(s, message);

        KRV_FUZZ_CHECK(s.state >= krv::PUSH_CONNECTED && s.state <= krv::PUSH_RECEIVING);
        KRV_FUZZ_CHECK(s.fileLen >= 0 && s.fileLen <= krv::kMaxPushedSeriesLen);
        // What is kept never runs past the announced length by more than
        // the one message that crossed it.
        KRV_FUZZ_CHECK(s.file.size() <= qsizetype(s.fileLen) + qsizetype(kMaxMessage));
        if (a.refused) {
            KRV_FUZZ_CHECK(a.refusedLen < 0 || a.refusedLen > krv::kMaxPushedSeriesLen);
            KRV_FUZZ_CHECK(s.state == before);
        }
        if (a.seriesComplete) {
            KRV_FUZZ_CHECK(before == krv::PUSH_RECEIVING && s.state == krv::PUSH_READY);
            KRV_FUZZ_CHECK(s.file.isEmpty());
            storePushed(a.series);
        }
        (void)krv::announcedLength(message);
    }
    return 0;
}
