#pragma once
// The configuration document: reading a JSON text into a plain record of what
// it carries, and printing a document from a snapshot of the tab and model.
// Texts are UTF-8 throughout: in the document, in the model's fixed-width
// fields (cut only at character boundaries) and on screen. A document text
// that is not valid UTF-8 was written as Latin-1 by an older tool and is
// read as such.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "records.h"
#include "units.h"

struct cJSON;

namespace krv {

inline constexpr char kConfigVersion[] = "KRV2023";
// Documents are a few kilobytes; anything near these limits is not ours.
constexpr qsizetype kMaxConfigBytes = 1024 * 1024;
constexpr int kMaxConfigDepth = 64;

constexpr int kUserCount = 8;
constexpr int kGlueCount = 4;
constexpr int kTemplateCount = 6;
constexpr int kUserWidth = 16;
constexpr int kGlueWidth = 22;

enum class ConfigStatus {
    Ok,
    TooLarge,          // more than kMaxConfigBytes
    TooDeep,           // nested deeper than kMaxConfigDepth
    NotJson,
    NoSettings,        // no "settings" member (or the root is no object)
    SettingsNotString,
    OtherVersion,      // "settings" is a text other than "KRV2023"
};

// One "templ" element; a member is set only when the element carries it with
// the right JSON type. Values are already narrowed and clamped.
struct TemplateDoc {
    std::optional<QByteArray> name, sorte, wcT1, wcT2;   // cut to field width
    std::optional<uint8_t> userId, glueId, MB, MD;
    std::optional<uint16_t> nbMeasure4Serie, pressTime, pressure;
};

// Everything an accepted document carries. Selector values are raw indexes;
// a selector given an index it lacks shows no selection.
struct ConfigDoc {
    QByteArray version;                 // the "settings" text
    std::optional<int> language;        // > 7 becomes 0
    std::optional<int> kbdType, msRes;
    std::optional<bool> timeAuto;
    std::optional<int> timeOffsetIndex; // zone within 0.05 h of "timeO", else UTC
    std::optional<int> timeFmt, dateFmt, bright, netType;
    std::optional<QByteArray> ipAddr, ipGw, ipMask;
    std::optional<int> wcSelect;        // bit 0: text 1, bit 1: text 2
    std::optional<QByteArray> wcN1, wcN2;
    std::optional<int> unitE;           // > 2 becomes 0
    std::optional<int> unitT;           // > 1 becomes 0
    std::optional<int> unitP;           // > 2 becomes 0
    std::optional<int> printOut;
    std::optional<int> measPerSerie;    // as written; a non-number counts as 0
    std::optional<int> actMB;
    std::optional<int> pressTimeS;      // "pressT" / 1000
    std::optional<int> pressure;        // mBar
    std::optional<int> actU, actT;
    std::optional<QByteArray> users[kUserCount];  // cut to 15 bytes
    std::optional<QByteArray> glue[kGlueCount];   // cut to 21 bytes
    int templateCount = 0;              // elements walked, at most 6
    TemplateDoc templ[kTemplateCount];
};

// Checks size and nesting, then parses. On Ok *root owns the tree (release
// it with cJSON_Delete); otherwise *root is null.
ConfigStatus parseConfigText(const QByteArray &text, cJSON **root);
// Reads what the parsed root carries. Ok only for the version "KRV2023";
// doc.version holds the tag whenever "settings" is a text.
ConfigStatus readConfig(const cJSON *root, ConfigDoc &doc);
// Both steps.
ConfigStatus readConfigText(const QByteArray &text, ConfigDoc &doc);

// t with the members a "templ" element carries applied.
sTemplate appliedTemplate(sTemplate t, const TemplateDoc &e);

// The template used for every slot a document does not supply.
sTemplate defaultTemplate();

// The longest prefix of text of at most maxBytes that ends on a UTF-8
// character boundary.
QByteArray cutUtf8(const QByteArray &text, int maxBytes);
// Stores text in a fixed-width field: cut to width - 1 bytes, NUL padded.
void storeText(char *field, int width, const QByteArray &utf8);
// The text of a fixed-width field.
QByteArray fieldText(const char *field, int width);

// Backup beside the opened file: its own suffix replaced by "bak"
// ("dir/config.jsn" -> "dir/config.bak", "dir/config" -> "dir/config.bak").
// Never the opened file itself.
QString backupPathFor(const QString &path);

// What a document is written from: widget states and the model.
struct ConfigSnapshot {
    int language = 0;
    int kbdType = 0;
    int msRes = 0;
    bool timeAuto = false;
    int timeOffsetIndex = kZoneIndexUtc;
    int timeFmt = 0;
    int dateFmt = 0;
    int bright = 0;
    int netType = 0;
    QByteArray ipAddr, ipGw, ipMask;
    bool wc1 = false;
    bool wc2 = false;
    QByteArray wcN1, wcN2;
    int unitE = 0;
    int unitT = 0;
    int unitP = 0;
    int printOut = 0;
    int measPerSerieIndex = 0;          // 0 writes 5, anything else 10
    int pressTimeS = 0;
    int pressure = 0;
    int actMB = 0;
    int actU = 0;
    int actT = 0;
    char users[kUserCount][kUserWidth]{};
    char glue[kGlueCount][kGlueWidth]{};
    sTemplate templ[kTemplateCount]{};
};

// A document as it was loaded, kept whole, and the tab and model as they
// stood right after loading it.
struct LoadedConfig {
    std::shared_ptr<cJSON> tree;
    ConfigSnapshot shown;
};
// Keeps root (parsed by parseConfigText) with the state shown after loading it.
LoadedConfig keepLoaded(cJSON *root, const ConfigSnapshot &shown);

// The document text as cJSON_Print formats it, allocated by cJSON (release
// with cJSON_free); null, with a line on stderr, when it cannot be built.
// With a loaded document, that document is written back: members the tool
// does not know stay as they came, in their place, and a known member keeps
// its loaded value unless the tab or model now holds another one than
// right after loading. Members the loaded document lacks are added.
char *printConfig(const ConfigSnapshot &s, const LoadedConfig *loaded = nullptr);

} // namespace krv
