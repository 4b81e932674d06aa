#pragma once
// Catches the diagnostic lines written while it lives, with debug lines on
// whatever the environment says, and puts back what was there before.

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <functional>

namespace krvtest {

class DiagnosticLog
{
public:
    // Each line is also handed to onLine as it is written.
    explicit DiagnosticLog(std::function<void(const QString &)> onLine = {})
    {
        s_current = this;
        m_onLine = std::move(onLine);
        s_previousFilter = QLoggingCategory::installFilter([](QLoggingCategory *c) {
            if (s_previousFilter)   // not yet known while the filter is being installed
                s_previousFilter(c);
            if (qstrcmp(c->categoryName(), "default") == 0)
                c->setEnabled(QtDebugMsg, true);
        });
        m_previousHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &msg) {
            s_current->lines << msg;
            if (s_current->m_onLine)
                s_current->m_onLine(msg);
        });
    }
    ~DiagnosticLog()
    {
        qInstallMessageHandler(m_previousHandler);
        QLoggingCategory::installFilter(s_previousFilter);
        s_current = nullptr;
    }
    DiagnosticLog(const DiagnosticLog &) = delete;
    DiagnosticLog &operator=(const DiagnosticLog &) = delete;

    QStringList lines;

private:
    std::function<void(const QString &)> m_onLine;
    QtMessageHandler m_previousHandler = nullptr;
    static inline DiagnosticLog *s_current = nullptr;
    static inline QLoggingCategory::CategoryFilter s_previousFilter = nullptr;
};

} // namespace krvtest
