/*
 * Turns the fixed series records into the texts the series display shows, into the semicolon CSV
 * of a whole block and into the key=value TXT file of one series, each in the units the caller
 * passes. Stored energies are in J/m² and each destination picks its own unit for an unknown unit
 * number: the display and the TXT file treat it as mJ/in², the CSV as J/m². CsvWriter builds the
 * CSV rows cell by cell into one buffer, so that separators, decimal commas and quoting are
 * decided per cell. Numbers become text with std::to_chars, so the process locale never changes a
 * decimal point, and a value that is not finite becomes an empty text or cell.
 */
#include "seriesexport.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <QCoreApplication>

#include "seriesdoc.h"
#include "units.h"

namespace krv {
namespace {

// Texts of the window's catalogue context; literals are written out in
// full at each call so that lupdate files them under that context.
QString mainWindowText(const char *text) { return QCoreApplication::translate("MainWindow", text); }

// Every CSV row and every TXT line ends with CR LF.
const QByteArray kEol = QByteArrayLiteral("\r\n");

// The document reader stores texts as UTF-8, so fields are decoded as UTF-8.
QString fieldText(const QByteArray &bytes) { return QString::fromUtf8(bytes); }

// The energy factors: the display maps every unknown unit to mJ/in², the
// CSV leaves it in J/m² (its unit row says so).
float displayEnergy(float v, int unitE)
{
    // Any energy unit other than J or FT converts as UNIT_ENERGIE_MJ, matching the caption
    // energyUnitCaption gives for it.
    return energyForDisplay(v, unitE == UNIT_ENERGIE_J || unitE == UNIT_ENERGIE_FT ? unitE : UNIT_ENERGIE_MJ);
}
// csvEnergyUnit maps unknown units to J/m² here, unlike displayEnergy.
float csvEnergy(float v, int unitE) { return energyForDisplay(v, csvEnergyUnit(unitE)); }
// Every caption other than °C says °F, so every other unit converts.
float shownTemperature(float celsius, int unitT)
{
    // Matches temperatureUnitCaption, which says °F for every unit other than °C.
    return temperatureForDisplay(celsius, unitT == UNIT_TEMPERATURE_C ? UNIT_TEMPERATURE_C : UNIT_TEMPERATURE_F);
}

// Energies are shown without decimals; a NaN or infinite value gives an empty text.
QByteArray energyText(float v) { return fixedText(v, 0); }

// A number of the display: "–" where the series holds no value.
QString shownNumber(const QByteArray &text)
{
    // fixedText gives an empty text for a value that is not finite, and that is what shows as the
    // dash.
    return text.isEmpty() ? QStringLiteral("\u2013") : QString::fromLatin1(text);
}

// A spreadsheet runs a cell that begins with one of these as a formula.
bool startsLikeFormula(const char *p, qsizetype n)
{
    // std::strchr also finds the string's own terminating NUL, so without the p[0] != '\0' test a
    // cell starting with a NUL byte would count as a formula; n > 0 keeps a null pointer with
    // length 0 from being read.
    return n > 0 && std::strchr("=+-@\t\r", p[0]) && p[0] != '\0';
}

// An unquoted ';' would split the cell, and a quote or line break would corrupt the row.
bool needsQuotes(const char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == ';' || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

// Appends the rows of the CSV in one buffer. Every cell is handled on its
// own: '.' becomes ',' (except where the row keeps it) and a cell holding
// ';', '"', CR or LF is quoted, so a text can no longer shift its row.
class CsvWriter
{
public:
    // Keeps a reference to out, which must outlive the writer; m_cells counts the cells written
    // since startRow and decides whether a ';' goes first.
    explicit CsvWriter(QByteArray &out) : m_out(out) {}

    // A text from the instrument: one that a spreadsheet would take for a
    // formula is written quoted behind an apostrophe, which shows it as text.
    void text(const char *p, qsizetype n, bool keepDots = false)
    {
        // Only texts get the formula guard; numbers go straight to cell(), so a negative value
        // such as "-3" stays a number.
        cell(p, n, keepDots, startsLikeFormula(p, n));
    }
    // Example without keepDots: "a.b;c" is quoted for its ';' and written as "a,b;c" in quotes; as
    // text, "=1.5" becomes the quoted '=1,5, apostrophe inside the quotes.
    void cell(const char *p, qsizetype n, bool keepDots = false, bool asText = false)
    {
        // The first cell of a row needs no separator, because the prefix from startRow already
        // ends in ';'.
        if (m_cells++)
            m_out += ';';
        const bool quoted = asText || needsQuotes(p, n);
        if (quoted)
            m_out += '"';
        if (asText)
            m_out += '\'';
        for (qsizetype i = 0; i < n; ++i) {
            const char c = p[i];
            if (c == '.' && !keepDots)
                m_out += ',';
            else if (c == '"')
                m_out += "\"\"";
            else
                m_out += c;
        }
        if (quoted)
            m_out += '"';
    }
    // This overload has no formula guard; it is used for the direction text.
    void cell(const QByteArray &text, bool keepDots = false) { cell(text.constData(), text.size(), keepDots); }
    template <size_t N>
    void field(const char (&f)[N], bool keepDots = false)
    {
        // fieldLength stops at the first NUL or at N, so a full field without a terminator is
        // never read past its end.
        text(f, static_cast<qsizetype>(fieldLength(f, N)), keepDots);
    }
    // A value the series does not hold (NaN) is an empty cell.
    void fixed(double v, int decimals)
    {
        // An empty cell still writes its separator, so the columns after it stay in place.
        if (!std::isfinite(v)) {
            cell(nullptr, 0);
            return;
        }
        char buf[400];
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        // If to_chars fails, the cell is written empty.
        cell(buf, res.ec == std::errc() ? res.ptr - buf : 0);
    }
    // 16 bytes hold any int, whose longest form, the minimum with its sign, has 11 characters.
    void number(int v)
    {
        char buf[16];
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        cell(buf, res.ptr - buf);
    }
    // A row starts with text written as it is, its ';' included.
    void startRow(const QByteArray &prefix)
    {
        // The prefix goes out as it is, without quoting or dot conversion, and resets the cell
        // count so the next cell joins directly after the prefix's ';'.
        m_out += prefix;
        m_cells = 0;
    }
    // The tail is also written raw; the measurement rows use ";" so that they end with a
    // separator.
    void endRow(const char *tail = "") { m_out += tail; m_out += kEol; }

private:
    QByteArray &m_out;
    int m_cells = 0;
};

} // namespace

// Always '.' as decimal mark, rounded to the given decimals; for example 12.34 with 1 decimal
// gives "12.3".
QByteArray fixedText(double v, int decimals)
{
    if (!std::isfinite(v))
        return QByteArray();   // not set: no "nan" or "inf" on screen or in a file
    char buf[400];  // enough for any double in fixed notation
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return QByteArray();
    return QByteArray(buf, res.ptr - buf);
}

// FT and MJ are kept and every other number writes J/m²; seriesCsv's unit row follows the same
// rule.
int csvEnergyUnit(int unitE)
{
    return unitE == UNIT_ENERGIE_FT || unitE == UNIT_ENERGIE_MJ ? unitE : UNIT_ENERGIE_J;
}

QByteArray csvEnergyText(float joulePerM2, int unitE)
{
    // The CSV writes energies without decimals, so no '.' is ever turned into ','.
    return fixedText(csvEnergy(joulePerM2, unitE), 0);
}

// Unknown units get the mJ/in² caption, which is the unit displayEnergy converts them to.
QString energyUnitCaption(int unitE)
{
    if (unitE == UNIT_ENERGIE_J)
        return QCoreApplication::translate("MainWindow", "J/m²");
    if (unitE == UNIT_ENERGIE_FT)
        return QCoreApplication::translate("MainWindow", "mft-lb/in²");
    return QCoreApplication::translate("MainWindow", "mJ/in²");
}

QString temperatureUnitCaption(int unitT)
{
    return unitT == UNIT_TEMPERATURE_C ? QCoreApplication::translate("MainWindow", "°C") : QCoreApplication::translate("MainWindow", "°F");
}

// An unknown pressure unit has no caption here, while seriesCsv and serieTxt name kPa for it.
QString pressureUnitCaption(int unitP)
{
    switch (unitP) {
    case UNIT_PRESSURE_B: return QCoreApplication::translate("MainWindow", "[bar]");
    case UNIT_PRESSURE_P: return QCoreApplication::translate("MainWindow", "[psi]");
    case UNIT_PRESSURE_K: return QCoreApplication::translate("MainWindow", "[kPa]");
    default: return QString();
    }
}

// 0 to 2 give the translated names from kDirectionText; any other value, negative ones included,
// is written as its number, so 5 gives "5".
QByteArray directionText(int md)
{
    if (md >= 0 && md <= 2)
        return mainWindowText(kDirectionText[md]).toUtf8();
    return QByteArray::number(md);
}

// The temperature is converted to the unit of its caption; humidity is shown with one decimal and
// never converted.
SerieDisplay serieDisplay(const sSerie &s, int unitE, int unitT, int unitP)
{
    SerieDisplay d;
    d.name = fieldText(fieldBytes(s.serName));
    d.date = fieldText(fieldBytes(s.date));
    d.time = fieldText(fieldBytes(s.time));
    d.temperature = shownNumber(fixedText(shownTemperature(s.temperature, unitT), 1));
    d.humidity = shownNumber(fixedText(s.humidity, 1));
    d.sorte = fieldText(fieldBytes(s.sorte));
    d.note = fieldText(fieldBytes(s.note));
    for (int i = 0; i < 2; ++i) {
        d.wcText[i] = fieldText(fieldBytes(s.wcText[i]));
        d.wcName[i] = fieldText(fieldBytes(s.wcName[i]));
        // Bit i of wcSelect marks whether additional field i is selected.
        d.wcSelected[i] = (s.wcSelect >> i) & 1;
    }
    d.user = fieldText(fieldBytes(s.userName));
    d.glue = fieldText(fieldBytes(s.glueLabel));
    // These look at the raw first byte, 0xFF being the instrument's mark of a text it never set,
    // whatever fieldText makes of the text.
    d.userUnset = static_cast<unsigned char>(s.userName[0]) == 0xFF;
    d.glueUnset = static_cast<unsigned char>(s.glueLabel[0]) == 0xFF;
    d.mb = QString::number(s.MB);
    d.direction = QString::fromUtf8(directionText(s.md_dc));
    d.pressTime = QString::number(s.pressTime);
    d.pressure = pressureText(s.pressDruck, unitP, s.MB);
    d.ekinAv = shownNumber(energyText(displayEnergy(s.ekinAverage, unitE)));
    d.epotAv = shownNumber(energyText(displayEnergy(s.epotAverage, unitE)));
    d.ekinDev = shownNumber(energyText(displayEnergy(s.ekinDeviation, unitE)));
    d.epotDev = shownNumber(energyText(displayEnergy(s.epotDeviation, unitE)));
    d.delProbes = QString::number(s.nbDelProbes);
    // Only the first nbOfProbes measurements, and at most kMaxProbes, are filled; the other
    // entries of d.ekin and d.epot keep their defaults.
    for (int j = 0; j < s.nbOfProbes && j < kMaxProbes; ++j) {
        d.ekin[j] = shownNumber(energyText(displayEnergy(s.probe[j].ekina, unitE)));
        d.epot[j] = shownNumber(energyText(displayEnergy(s.probe[j].epota, unitE)));
    }
    d.epotMin = shownNumber(energyText(displayEnergy(s.epotMin, unitE)));
    d.epotMax = shownNumber(energyText(displayEnergy(s.epotMax, unitE)));
    d.ekinMin = shownNumber(energyText(displayEnergy(s.ekinMin, unitE)));
    d.ekinMax = shownNumber(energyText(displayEnergy(s.ekinMax, unitE)));
    return d;
}

// Follows the same quoting rules as CsvWriter::text for a whole text, but keeps dots; for example
// "=SUM" becomes the quoted 'SUM with its '=' after the apostrophe.
QByteArray csvCell(const QByteArray &text)
{
    if (startsLikeFormula(text.constData(), text.size())) {
        QByteArray quoted = text;
        quoted.replace("\"", "\"\"");
        return "\"'" + quoted + '"';
    }
    if (text.indexOf(';') < 0 && text.indexOf('"') < 0 && text.indexOf('\r') < 0 && text.indexOf('\n') < 0)
        return text;
    QByteArray quoted = text;
    quoted.replace("\"", "\"\"");
    return '"' + quoted + '"';
}

// Writes a serial number row, a blank row, a heading row and a unit row, then for each valid
// series a mean row, a deviation row and one row per measurement.
QByteArray seriesCsv(const sSerieBlock &block, const SeriesExportInfo &info)
{
    QByteArray out;
    // The text ":; ; ;" puts the serial number into the fourth column.
    out += QCoreApplication::translate("MainWindow", "Serien Nr KRV").toUtf8() + ":; ; ;" + csvCell(info.serialNumber) + ';' + kEol;
    out += kEol;
    out += csvCell(QCoreApplication::translate("MainWindow", "Serie").toUtf8()) + ";Epot;Ekin;";
    static const char *const heads[] = {
        QT_TRANSLATE_NOOP("MainWindow", "Bezeichnung"),
        QT_TRANSLATE_NOOP("MainWindow", "Datum"),
        QT_TRANSLATE_NOOP("MainWindow", "Zeit"),
        QT_TRANSLATE_NOOP("MainWindow", "Klebeband"),
        QT_TRANSLATE_NOOP("MainWindow", "Bediener"),
        QT_TRANSLATE_NOOP("MainWindow", "Pressdruck"),
        QT_TRANSLATE_NOOP("MainWindow", "Presszeit"),
        QT_TRANSLATE_NOOP("MainWindow", "Temperatur"),
        QT_TRANSLATE_NOOP("MainWindow", "Luftfeuchte"),
        QT_TRANSLATE_NOOP("MainWindow", "MB"),
        QT_TRANSLATE_NOOP("MainWindow", "Ausrichtung"),
        QT_TRANSLATE_NOOP("MainWindow", "Sorte"),
        QT_TRANSLATE_NOOP("MainWindow", "Zusatz 1"),
        QT_TRANSLATE_NOOP("MainWindow", "Zusatz 2"),
        QT_TRANSLATE_NOOP("MainWindow", "Bemerkung"),
    };
    for (const char *head : heads)
        out += csvCell(mainWindowText(head).toUtf8()) + ';';
    out += kEol;

    // Units other than FT and MJ are labelled J/m2, the unit csvEnergy converts them to.
    QByteArray energyUnit = " ;[J/m2];[J/m2];";
    if (info.unitE == UNIT_ENERGIE_FT)
        energyUnit = " ;[mft-lb/in²];[mft-lb/in²];";
    else if (info.unitE == UNIT_ENERGIE_MJ)
        energyUnit = " ;[mJ/in²];[mJ/in²];";
    // Every pressure unit other than bar and psi is labelled kPa, the same choice the conversion
    // in the loop makes.
    const QByteArray pressureUnit = info.unitP == UNIT_PRESSURE_B ? "[bar]" : info.unitP == UNIT_PRESSURE_P ? "[psi]" : "[kPa]";
    const QByteArray temperatureUnit = info.unitT == UNIT_TEMPERATURE_C ? "[C]" : "[F]";
    out += energyUnit + " ; ; ; ; ;" + pressureUnit + ";[s];" + temperatureUnit + ";[%]; ; ; ; ; ; ;" + kEol;

    const QByteArray mw = QCoreApplication::translate("MainWindow", "MW").toUtf8();
    const QByteArray dev = QCoreApplication::translate("MainWindow", "St.Abw.").toUtf8();
    // The three direction names are translated once, not once per series.
    const QByteArray directions[3] = {directionText(0), directionText(1), directionText(2)};
    const int count = std::min<int>(block.nbSeries, kMaxSeries);
    out.reserve(out.size() + count * 700);
    CsvWriter w(out);
    for (int i = 0; i < count; ++i) {
        const sSerie &s = block.serie[i];
        const QByteArray n = QByteArray::number(i + 1);
        // In bar the stored value is divided by 1000: the default 4000 becomes 4.0, written "4,0"
        // by the writer.
        double pressure;
        if (info.unitP == UNIT_PRESSURE_B)
            pressure = s.pressDruck / 1000.0;
        else if (info.unitP == UNIT_PRESSURE_P)
            pressure = convertBar2Psi(s.pressDruck, s.MB);
        else
            pressure = convertBar2kPa(s.pressDruck, s.MB);

        // A row label such as "3 MW;" goes out raw, so its ';' is the first separator.
        w.startRow(n + ' ' + mw + ';');
        w.fixed(csvEnergy(s.epotAverage, info.unitE), 0);
        w.fixed(csvEnergy(s.ekinAverage, info.unitE), 0);
        w.field(s.serName);
        w.field(s.date, true);  // date and time keep their dots
        w.field(s.time, true);
        w.field(s.glueLabel);
        w.field(s.userName);
        w.fixed(pressure, 1);
        w.number(s.pressTime);
        w.fixed(shownTemperature(s.temperature, info.unitT), 1);
        w.fixed(s.humidity, 1);
        w.number(s.MB);
        // md_dc is compared against 2 as stored, and larger values go through directionText to
        // come out as their number.
        w.cell(s.md_dc <= 2 ? directions[s.md_dc] : directionText(s.md_dc));
        w.field(s.sorte);
        w.field(s.wcName[0]);
        w.field(s.wcName[1]);
        w.field(s.note);
        w.endRow();

        w.startRow(n + ' ' + dev + ';');
        w.fixed(csvEnergy(s.epotDeviation, info.unitE), 0);
        w.fixed(csvEnergy(s.ekinDeviation, info.unitE), 0);
        // Twelve empty cells skip the columns from Bezeichnung to Sorte, so the additional texts
        // land under Zusatz 1 and Zusatz 2.
        for (int c = 0; c < 12; ++c)
            w.cell(nullptr, 0);
        for (int k = 0; k < 2; ++k) {
            // An empty additional text is written as "-".
            if (s.wcText[k][0])
                w.field(s.wcText[k]);
            else
                w.cell("-", 1);
        }
        w.endRow();

        for (int j = 0; j < s.nbOfProbes && j < kMaxProbes; ++j) {
            // Measurement rows are labelled with the series number and a letter: the first
            // measurement of series 3 is "3A".
            w.startRow(n + char('A' + j) + ';');
            w.fixed(csvEnergy(s.probe[j].epota, info.unitE), 0);
            w.fixed(csvEnergy(s.probe[j].ekina, info.unitE), 0);
            w.endRow(";");
        }
    }
    return out;
}

QString seriesCsvPath(const QString &dir, const QDateTime &when)
{
    // The format string and file name parts are translated, and the caller's dir is joined
    // directly before "/series_".
    return dir + QCoreApplication::translate("MainWindow", "/series_") + when.toString(QCoreApplication::translate("MainWindow", "yyyyMMdd_hhmmss")) + QCoreApplication::translate("MainWindow", ".csv");
}

// Replaces each offending byte by '_' up to the first NUL or width; for example "v1.2:a" becomes
// "v1_2_a". The loop stops at a NUL, so strchr never gets a zero byte.
void makeNameFileSafe(char *name, size_t width)
{
    // ':' and '.' first, as the instrument's names often carry a time or a
    // version; then everything that would leave the directory or that
    // Windows refuses in a file name.
    for (size_t i = 0; i < width && name[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || std::strchr(":./\\<>\"|?*", c))
            name[i] = '_';
    }
}

QString serieTxtPath(const QString &dir, const sSerie &s, const QDateTime &when)
{
    // The file name takes a safe copy; the series keeps its name everywhere else.
    char name[sizeof s.serName];
    // Works on a copy of the full field, so a name that fills it without a terminator is still cut
    // at its width by fieldBytes.
    std::memcpy(name, s.serName, sizeof name);
    makeNameFileSafe(name, sizeof name);
    return dir + QCoreApplication::translate("MainWindow", "/vaskKRV_Series_") + when.toString(QCoreApplication::translate("MainWindow", "yyyy_MM_dd-hh_mm_ss-"))
         + fieldText(fieldBytes(name)) + QCoreApplication::translate("MainWindow", ".txt");
}

// Writes the header lines first, then the energies as tab-separated pairs, and finally one Epot
// and Ekin line per measurement.
QByteArray serieTxt(const sSerie &s, const SeriesExportInfo &info, const QDateTime &when)
{
    QByteArray out;
    auto line = [&out](const QByteArray &text) { out += text + kEol; };
    // One "key=value" line per value: a line break inside a text is written
    // as a blank, so it cannot add lines of its own.
    auto value = [](QByteArray text) { return text.replace('\r', ' ').replace('\n', ' '); };
    // Date and time are taken from when, not from the series record.
    line("Date=" + when.toString(QCoreApplication::translate("MainWindow", "yyyy/MM/dd")).toUtf8());
    line("Time=" + when.toString(QCoreApplication::translate("MainWindow", "hh:mm:ss")).toUtf8());
    line("Device=vaskKRV");
    line("S/N=" + value(info.serialNumber));
    line("FW=" + value(info.fwVersion));
    line("Temp=" + fixedText(shownTemperature(s.temperature, info.unitT), 1));
    line("RH=" + fixedText(s.humidity, 1));
    line("Range=" + QByteArray::number(s.MB));
    // An unknown energy unit is labelled mJ/in², the unit displayEnergy converts it to.
    line(QByteArray("Unit energy=")
         + (info.unitE == UNIT_ENERGIE_J ? "J/m²" : info.unitE == UNIT_ENERGIE_FT ? "mft-lb/in²" : "mJ/in²"));
    line(QByteArray("Unit pressure=")
         + (info.unitP == UNIT_PRESSURE_B ? "bar" : info.unitP == UNIT_PRESSURE_P ? "psi" : "kPa"));
    line(QByteArray("Unit temp=") + (info.unitT == UNIT_TEMPERATURE_C ? "C" : "F"));
    // Only bar is written with one decimal from thousandths; psi and kPa use QByteArray::number's
    // default formatting of the converted value.
    if (info.unitP == UNIT_PRESSURE_B)
        line("Pressure=" + fixedText(s.pressDruck / 1000.0, 1));
    else if (info.unitP == UNIT_PRESSURE_P)
        line("Pressure=" + QByteArray::number(convertBar2Psi(s.pressDruck, s.MB)));
    else
        line("Pressure=" + QByteArray::number(convertBar2kPa(s.pressDruck, s.MB)));
    line("Press time=" + QByteArray::number(s.pressTime));
    line("Job name=" + value(fieldBytes(s.serName)));
    line("Paper type=" + value(fieldBytes(s.sorte)));
    line("Comments=" + value(fieldBytes(s.note)));
    line("AddDesc1=" + value(fieldBytes(s.wcName[0])));
    line("AddDesc2=" + value(fieldBytes(s.wcName[1])));
    line("AddText1=" + value(fieldBytes(s.wcText[0])));
    line("AddText2=" + value(fieldBytes(s.wcText[1])));
    line("Operator=" + value(fieldBytes(s.userName)));
    line("Tape=" + value(fieldBytes(s.glueLabel)));
    // The direction is written as its number, unlike the translated text in the CSV.
    line("Direction=" + QByteArray::number(s.md_dc));
    line("Nrprobes=" + QByteArray::number(s.nbOfProbes));
    line("");
    // Energies in the unit the "Unit energy" line names.
    auto energy = [&info](float v) { return energyText(displayEnergy(v, info.unitE)); };
    line("Epot_av\tEpot_dev");
    line(energy(s.epotAverage) + '\t' + energy(s.epotDeviation));
    line("Ekin_av\tEkin_dev");
    line(energy(s.ekinAverage) + '\t' + energy(s.ekinDeviation));
    line("");
    line("Epot\tEkin");
    // The loop stops at kMaxProbes even if Nrprobes above says more.
    for (int j = 0; j < s.nbOfProbes && j < kMaxProbes; ++j)
        line(energy(s.probe[j].epota) + '\t' + energy(s.probe[j].ekina));
    return out;
}

} // namespace krv
