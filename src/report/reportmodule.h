#pragma once
// The report as a module of its own for the command krv: only
// `krv series get --pdf` needs Qt Gui, so krv links neither Qt Gui nor the
// report and loads this module when a PDF is asked for. The module brings
// the Gui application the report draws with; krv makes it in place of its
// own Core application, before anything else of Qt runs.
// The window links the report directly and never loads the module.

#include <QByteArray>
#include <QtGlobal>

class QCoreApplication;

namespace krv {
struct SeriesReportInput;

// Entry points, resolved by name; all three are C functions.
// The version of the tree the module was built from and the size of the
// input it takes: krv refuses a module that does not match both.
using ReportModuleIdentityFn = const char *(*)(quint32 *inputSize);
// The application for the whole run (offscreen platform, no display needed).
using ReportCreateApplicationFn = QCoreApplication *(*)(int *argc, char **argv);
// The report of the block; false when the PDF writer fails.
using ReportWritePdfFn = bool (*)(const SeriesReportInput *in, QByteArray *pdf);

inline constexpr char kReportIdentitySymbol[] = "krvReportModuleIdentity";
inline constexpr char kReportCreateApplicationSymbol[] = "krvReportCreateApplication";
inline constexpr char kReportWritePdfSymbol[] = "krvReportWritePdf";

} // namespace krv
