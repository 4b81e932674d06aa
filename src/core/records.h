#pragma once
// Plain records shared by the window, the documents and the device link.
// Layouts follow what the instrument and its files use: fixed-width byte
// texts, narrow integers, no padding surprises for the 9- and 20-byte headers.

#include <cstdint>
#include <cstring>

// Where a document loader takes its text from.
enum eFileSource : int { SOURCE_NONE = 0, SOURCE_FILE = 1, SOURCE_NET = 2 };

// Transfer phases of the device link.
enum ipvalue : int {
    IP_VALUE_NONE = 0,
    IP_VALUE_ON = 1,
    IP_VALUE_OFF = 2,
    IP_VALUE_TOGGLE = 3,
    IP_VALUE_MAX = 100
};

// Frame header of the device link: three raw bytes and six ASCII digits.
#pragma pack(push, 1)
struct ipheader_t {
    uint8_t cmd;
    uint8_t device;
    uint8_t value;
    char len[6];
};
#pragma pack(pop)
static_assert(sizeof(ipheader_t) == 9, "frame header is 9 bytes on the wire");

// One measurement template of the configuration.
struct sTemplate {
    char name[22];
    char sorte[16];
    char wcT1[16];
    char wcT2[16];
    uint16_t nbMeasure4Serie;
    uint16_t pressTime;
    uint16_t pressure;   // mBar
    uint8_t userId;
    uint8_t glueId;
    uint8_t MB;
    uint8_t MD;
};

struct dgValues {
    uint32_t timer;
    float angle;
};

// One single measurement of a series.
struct sProbe {
    dgValues valuesMeasure;
    float omegaP62;
    float omegaM26;
    float ekina;     // J/m²
    float epota;     // J/m²
    float epotmaxa;
};

constexpr int kMaxSeries = 100;
constexpr int kMaxProbes = 10;

// One measurement series. Texts are UTF-8 as received, NUL padded, and may
// fill their field completely without a terminator.
struct sSerie {
    char serName[32];
    char date[16];
    char time[16];
    char sorte[16];
    char note[16];
    char wcName[2][16];
    char wcText[2][16];
    uint8_t wcSelect;
    char userName[16];
    char glueLabel[22];
    uint8_t MB;
    uint8_t md_dc;
    uint16_t pressTime;   // s
    uint16_t pressDruck;  // mBar
    float temperature;    // °C
    float humidity;       // %
    bool prepared;
    uint16_t nbOfProbes;
    uint16_t nbDelProbes;
    sProbe probe[kMaxProbes];
    float ekinAverage;
    float epotAverage;
    float ekinDeviation;
    float epotDeviation;
    float epotMin;
    float epotMax;
    float ekinMin;
    float ekinMax;
};

struct sSerieBlock {
    uint32_t crc;
    uint16_t nbSeries;
    sSerie serie[kMaxSeries];
};

// Header at the front of every firmware image, little-endian.
#pragma pack(push, 1)
struct update_header {
    char sign[4];
    uint32_t loadAddr;
    uint32_t size;
    uint32_t crc;
    uint16_t version;
    uint8_t imgtype;
    uint8_t dummy;
};
#pragma pack(pop)
typedef update_header updateheader_t;
static_assert(sizeof(updateheader_t) == 20, "image header is 20 bytes");

namespace krv {

// Length of a fixed-width text field: up to the first NUL or the field's end.
inline size_t fieldLength(const char *field, size_t width)
{
    const void *nul = std::memchr(field, 0, width);
    return nul ? static_cast<size_t>(static_cast<const char *>(nul) - field) : width;
}

} // namespace krv
