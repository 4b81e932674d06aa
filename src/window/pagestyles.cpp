/*
 * Gives the tab pages their style sheets when asked. applyPageStyle sets a grey background sheet
 * on any page passed to it. For the pages whose object names are tab_conf and tab_serie, it also
 * walks a table of sheet groups and sets each group's sheet on the child widgets named in it. A
 * page that already has a sheet of its own counts as done, so a repeated call costs one check.
 * showAsIndicator turns a check box into a display that the user cannot tick.
 */
#include "pagestyles.h"

#include <QCheckBox>
#include <QWidget>
#include <initializer_list>

namespace {

// The style sheets of the configuration and series pages' own widgets. The
// form leaves them out: a widget under a style sheet costs about twenty times
// as much to polish as one without, and every widget of the window is polished
// when it is first shown. These two pages are hidden at start, so their widgets
// get their sheets just before the page is first shown.
constexpr char kCaption[] = "QLabel { background-color: rgb(230, 246, 255)}";
constexpr char kField[] = "background-color: rgb(255, 255, 255); color : black;";
constexpr char kBox[] = "background-color: transparent; border: 1px solid grey;border-radius: 5px;";
constexpr char kBlueButton[] = "QPushButton { background-color: rgb(31, 90, 153);color: rgb(255, 255, 255)}";
constexpr char kGreyButton[] = "QPushButton { background-color: rgb(95,107,120);color: rgb(255, 255, 255)}";
// Same rule as kGreyButton with a trailing newline; a widget given it holds exactly this text as
// its sheet.
constexpr char kGreyButtonNl[] = "QPushButton { background-color: rgb(95,107,120);color: rgb(255, 255, 255)}\n";
constexpr char kGreenButtonNl[] = "QPushButton { background-color: rgb(47,133,90);color: rgb(255, 255,  255)}\n";
constexpr char kSeriesSpin[] = "QSpinBox { background-color: rgb(255, 255, 255)}\n";

// One sheet and the object names of the widgets that get it; a widget name may appear in only one
// group per page, since a later group would find its sheet already set and skip it.
struct SheetGroup {
    const char *sheet;
    std::initializer_list<const char *> widgets;
};

// The order of groups does not matter for a widget's result, because the names of different groups
// do not overlap.
const SheetGroup kConfigPage[] = {
    {kBlueButton,
     {
      "pushButtonGetSettings_3", "pushButtonGetSettings_2"}},
    {kGreyButton,
     {
      "pushButtonSetSettings_3", "pushButtonSetSettings_2"}},
    {kBox,
     {
      "frameDevice", "frameMeasure", "frameTemplate"}},
    {"#widgetDevice { background-color: transparent; }",
     {
      "widgetDevice"}},
    {kCaption,
     {
      "label_sprache", "label_zeit_offset", "label_zeit_format", "label_zeit_format_2",
      "label_zeit_auto", "label_unit_temp", "label_unit_press", "label_unit_energy", "label_bright",
      "label_kbd", "label_ms", "label_lan_type", "label_ip_addr", "label_ip_gw", "label_ip_mask",
      "label_user", "label_glue", "label_presszeit", "label_pressdruck", "label_print",
      "label_meas_per_serie", "label_act_user", "label_mb_aktuell", "label_act_template", "label_wild1",
      "label_wild2", "label_templ", "label_templ_name", "label_templ_kb", "label_templ_mb",
      "label_templ_md", "label_presszeit_v", "label_pressdruck_v", "label_meas_per_serie_2",
      "label_templ_sorte", "label_templ_wild1", "label_templ_wild3"}},
    {kField,
     {
      "spinBoxLcdBright", "spinBoxMouseRes", "plainTextIpAddress", "plainTextIpGw", "plainTextIpMask",
      "spinBoxUser", "plainTextUser", "spinBoxGlue", "plainTextGlue", "spinBoxPressTime",
      "plainTextPressDruck", "plainTextWc1", "plainTextWc2", "plainTextTemplName", "spinBoxTemplPressT",
      "plainTextTemplPressD", "plainTextTemplSorte", "plainTextTemplWc1", "plainTextTemplWc2"}},
    {"#widgetMeasure { background-color: transparent; }",
     {
      "widgetMeasure"}},
    {"#widgetTemplate { background-color: transparent; }",
     {
      "widgetTemplate"}},
};

const SheetGroup kSeriesPage[] = {
    {kBox,
     {
      "frame_7", "frame_8"}},
    {"#widgetSerie { background-color: transparent; }",
     {
      "widgetSerie"}},
    {kCaption,
     {
      "label_serie", "label_serie_name", "label_serie_sorte", "label_serie_note", "label_serie_wc1",
      "label_serie_wc2", "label_serie_date", "label_serie_time", "label_serie_klima",
      "label_serie_user", "label_serie_glue", "label_serie_mddc", "label_serie_mb_2",
      "label_serie_presst", "label_serie_pdruck", "label_delprobe", "label_epot_3", "label_ekin_3",
      "label_pendel_epotav", "label_pendel_var", "label_Min", "label_Max"}},
    {kSeriesSpin,
     {
      "spinBoxSerie"}},
    {"#widgetMeasurements { background-color: transparent; }",
     {
      "widgetMeasurements"}},
    {kBlueButton,
     {
      "pushButtonGetSeries_3", "pushButtonGetSeries_2"}},
    {kGreenButtonNl,
     {
      "pushButtonSaveSeries"}},
    {kGreyButtonNl,
     {
      "pushButtonClearSeries_2"}},
};

// N is taken from the array, so each page table is walked whole with no separate count to keep in
// step.
template <size_t N>
void applyGroups(QWidget *page, const SheetGroup (&groups)[N])
{
    for (const SheetGroup &g : groups) {
        for (const char *name : g.widgets) {
            // findChild searches all descendants, not just direct children, and returns the first
            // match; a name that is absent from the page gives null and is passed over.
            auto *w = page->findChild<QWidget *>(QLatin1String(name));
            // A sheet the tool gave the widget since (a green button after a
            // load) stays.
            if (w && w->styleSheet().isEmpty())
                w->setStyleSheet(QLatin1String(g.sheet));
        }
    }
}

} // namespace

// The page's own sheet is set before the groups, so a second call on tab_conf returns at the first
// check without touching its widgets again.
void applyPageStyle(QWidget *page)
{
    if (!page || !page->styleSheet().isEmpty())
        return;
    // A QWidget selector on the page cascades to every descendant widget; the groups' ID rules
    // such as #widgetDevice override it with a transparent background.
    page->setStyleSheet(QStringLiteral("QWidget{ background-color: rgb(240,240,244)}"));
    const QString name = page->objectName();
    // Any other page name gets only the background sheet.
    if (name == QLatin1String("tab_conf"))
        applyGroups(page, kConfigPage);
    else if (name == QLatin1String("tab_serie"))
        applyGroups(page, kSeriesPage);
}

void showAsIndicator(QCheckBox *box)
{
    // Without focus, Tab skips the box and the space key cannot toggle it.
    box->setFocusPolicy(Qt::NoFocus);
    // Clicks pass through to whatever lies beneath, so a mouse click cannot toggle it either;
    // setChecked from code still works.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The accessible name is copied from the text the box has at this call and does not follow
    // later changes of the text.
    box->setAccessibleName(box->text());
}
