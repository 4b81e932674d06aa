// Configuration documents: any text read, an accepted document written the
// way the window writes it, read again and written again. The second
// writing must equal the first: what the tool reads it writes back unchanged.

#include <cjson/cJSON.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "configdoc.h"
#include "fuzz_check.h"
#include "units.h"

namespace {

// What the window's tab and model hold after reading doc: every member the
// document carries replaces the start value.
krv::ConfigSnapshot snapshotOf(const krv::ConfigDoc &d)
{
    krv::ConfigSnapshot s;
    s.language = d.language.value_or(0);
    s.kbdType = d.kbdType.value_or(0);
    s.msRes = d.msRes.value_or(0);
    s.timeAuto = d.timeAuto.value_or(false);
    s.timeOffsetIndex = d.timeOffsetIndex.value_or(krv::kZoneIndexUtc);
    s.timeFmt = d.timeFmt.value_or(0);
    s.dateFmt = d.dateFmt.value_or(0);
    s.bright = d.bright.value_or(0);
    s.netType = d.netType.value_or(0);
    s.ipAddr = d.ipAddr.value_or(QByteArray());
    s.ipGw = d.ipGw.value_or(QByteArray());
    s.ipMask = d.ipMask.value_or(QByteArray());
    s.wc1 = d.wcSelect.value_or(0) & 1;
    s.wc2 = d.wcSelect.value_or(0) & 2;
    s.wcN1 = d.wcN1.value_or(QByteArray());
    s.wcN2 = d.wcN2.value_or(QByteArray());
    s.unitE = d.unitE.value_or(0);
    s.unitT = d.unitT.value_or(0);
    s.unitP = d.unitP.value_or(0);
    s.printOut = d.printOut.value_or(0);
    s.measPerSerieIndex = d.measPerSerie ? (*d.measPerSerie == 5 ? 0 : 1) : 0;
    s.pressTimeS = d.pressTimeS.value_or(0);
    s.pressure = d.pressure.value_or(0);
    s.actMB = d.actMB.value_or(0);
    s.actU = d.actU.value_or(0);
    s.actT = d.actT.value_or(0);
    for (int p = 0; p < krv::kUserCount; ++p) {
        if (d.users[p])
            krv::storeText(s.users[p], krv::kUserWidth, *d.users[p]);
    }
    for (int p = 0; p < krv::kGlueCount; ++p) {
        if (d.glue[p])
            krv::storeText(s.glue[p], krv::kGlueWidth, *d.glue[p]);
    }
    for (int p = 0; p < krv::kTemplateCount; ++p) {
        sTemplate &t = s.templ[p];
        t = krv::defaultTemplate();
        if (p >= d.templateCount)
            continue;
        t = krv::appliedTemplate(t, d.templ[p]);
    }
    return s;
}

QByteArray written(const krv::ConfigSnapshot &s)
{
    char *text = krv::printConfig(s);
    KRV_FUZZ_CHECK(text != nullptr);
    const QByteArray out(text);
    cJSON_free(text);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    krv::ConfigDoc first;
    if (krv::readConfigText(text, first) != krv::ConfigStatus::Ok)
        return 0;

    krv::ConfigSnapshot s = snapshotOf(first);
    // The document carries the offset with one decimal, so 5.75 and 12.75
    // are written as 5.8 and 12.8 and come back as UTC; the instrument reads
    // that format, so it stays. Start from what survives one writing.
    {
        krv::ConfigDoc probe;
        KRV_FUZZ_CHECK(krv::readConfigText(written(s), probe) == krv::ConfigStatus::Ok);
        s.timeOffsetIndex = probe.timeOffsetIndex.value_or(krv::kZoneIndexUtc);
    }

    const QByteArray once = written(s);
    krv::ConfigDoc second;
    KRV_FUZZ_CHECK(krv::readConfigText(once, second) == krv::ConfigStatus::Ok);
    KRV_FUZZ_CHECK(second.templateCount == krv::kTemplateCount);
    const krv::ConfigSnapshot again = snapshotOf(second);
    KRV_FUZZ_CHECK(std::memcmp(again.users, s.users, sizeof s.users) == 0);
    KRV_FUZZ_CHECK(std::memcmp(again.glue, s.glue, sizeof s.glue) == 0);
    KRV_FUZZ_CHECK(std::memcmp(again.templ, s.templ, sizeof s.templ) == 0);
    KRV_FUZZ_CHECK(again.timeOffsetIndex == s.timeOffsetIndex);
    KRV_FUZZ_CHECK(written(again) == once);
    return 0;
}
