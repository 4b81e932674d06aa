/*
 * Builds the configuration tab's state for a loaded document and turns a document back into the
 * bytes the tab writes. configFormDefaults gives the start snapshot, and snapshotAfterLoading lays
 * each member a parsed ConfigDoc carries over an earlier snapshot. rewriteConfig chains the steps:
 * parse the text, keep the tree with keepLoaded, read it into a ConfigDoc, build the snapshot,
 * then print it together with the kept loaded state.
 */
#include "configsave.h"

#include <cjson/cJSON.h>
#include <cstring>

namespace krv {

ConfigSnapshot configFormDefaults()
{
    ConfigSnapshot s;
    s.language = 1;
    s.timeOffsetIndex = 15;
    s.bright = 80;
    s.msRes = 80;
    s.pressTimeS = 5;
    return s;
}

ConfigSnapshot snapshotAfterLoading(const ConfigDoc &d, const ConfigSnapshot &before)
{
    ConfigSnapshot s = before;
    // Copies a value into a field only when the document carries it, so an absent member leaves
    // the earlier shown value in place.
    auto take = [](auto &field, const auto &value) {
        if (value)
            field = *value;
    };
    take(s.language, d.language);
    take(s.kbdType, d.kbdType);
    take(s.msRes, d.msRes);
    take(s.timeAuto, d.timeAuto);
    take(s.timeOffsetIndex, d.timeOffsetIndex);
    take(s.timeFmt, d.timeFmt);
    take(s.dateFmt, d.dateFmt);
    take(s.bright, d.bright);
    take(s.netType, d.netType);
    take(s.ipAddr, d.ipAddr);
    take(s.ipGw, d.ipGw);
    take(s.ipMask, d.ipMask);
    // wcSelect is a bit mask: bit 0 ticks wc1 and bit 1 ticks wc2, so 3 ticks both, 2 ticks only
    // wc2, and higher bits are ignored.
    if (d.wcSelect) {
        s.wc1 = (*d.wcSelect & 1) != 0;
        s.wc2 = (*d.wcSelect & 2) != 0;
    }
    take(s.wcN1, d.wcN1);
    take(s.wcN2, d.wcN2);
    take(s.unitE, d.unitE);
    take(s.unitT, d.unitT);
    take(s.unitP, d.unitP);
    take(s.printOut, d.printOut);
    // Only the value 5 selects list entry 0; any other value the document carries selects entry 1.
    if (d.measPerSerie)
        s.measPerSerieIndex = *d.measPerSerie == 5 ? 0 : 1;
    take(s.actMB, d.actMB);
    take(s.pressTimeS, d.pressTimeS);
    take(s.pressure, d.pressure);
    take(s.actU, d.actU);
    take(s.actT, d.actT);

    // Loading empties the operators and tapes first: a name the document
    // lacks is not kept from before.
    std::memset(s.users, 0, sizeof s.users);
    std::memset(s.glue, 0, sizeof s.glue);
    for (int p = 0; p < kUserCount; ++p)
        if (d.users[p])
            storeText(s.users[p], kUserWidth, *d.users[p]);
    for (int p = 0; p < kGlueCount; ++p)
        if (d.glue[p])
            storeText(s.glue[p], kGlueWidth, *d.glue[p]);
    // Positions below the document's template count are built from the earlier template and the
    // document's element; every later position becomes the default template.
    for (int p = 0; p < kTemplateCount; ++p)
        s.templ[p] = p < d.templateCount ? appliedTemplate(before.templ[p], d.templ[p]) : defaultTemplate();
    return s;
}

ConfigRewrite rewriteConfig(const QByteArray &text, const QString *shownAddress)
{
    ConfigRewrite r;
    cJSON *raw = nullptr;
    r.status = parseConfigText(text, &raw);
    if (r.status != ConfigStatus::Ok)
        return r;
    LoadedConfig loaded = keepLoaded(raw, ConfigSnapshot());
    r.status = readConfig(loaded.tree.get(), r.doc);
    if (r.status != ConfigStatus::Ok)
        return r;
    // Uses the default argument, so the snapshot is built on the form's start values, as in a
    // fresh tab.
    loaded.shown = snapshotAfterLoading(r.doc);
    ConfigSnapshot now = loaded.shown;
    // The address replaces ipAddr only in the printed copy; loaded.shown keeps the document's own
    // value.
    if (shownAddress)
        now.ipAddr = shownAddress->toUtf8();
    if (char *printed = printConfig(now, &loaded)) {
        r.text = QByteArray(printed);
        // The printed text is allocated by cJSON and is released with cJSON_free once it has been
        // copied into the QByteArray.
        cJSON_free(printed);
    } else {
        // Could not be built: reported like a document that is no JSON.
        r.status = ConfigStatus::NotJson;
    }
    return r;
}

} // namespace krv
