#pragma once
// Puts the process into a locale that writes decimals with a comma, the way
// an operator's German desktop does: QLocale's default and the C library's
// LC_NUMERIC. When de_DE is not installed it is compiled into a temporary
// folder with localedef and found through LOCPATH.

#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <memory>

class CommaLocale
{
public:
    CommaLocale()
    {
        m_oldNumeric = std::setlocale(LC_NUMERIC, nullptr);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        if (!trySet()) {
            m_dir = std::make_unique<QTemporaryDir>();
            QProcess localedef;
            localedef.start(QStringLiteral("localedef"),
                            {QStringLiteral("-c"), QStringLiteral("-i"), QStringLiteral("de_DE"),
                             QStringLiteral("-f"), QStringLiteral("UTF-8"),
                             m_dir->filePath(QStringLiteral("de_DE.UTF-8"))});
            if (localedef.waitForFinished(60000)) {
                qputenv("LOCPATH", QFile::encodeName(m_dir->path()));
                trySet();
            }
        }
    }
    ~CommaLocale()
    {
        std::setlocale(LC_NUMERIC, m_oldNumeric.constData());
        QLocale::setDefault(QLocale::c());
    }
    // True when the C library itself now reads and writes decimal commas.
    bool cLibraryActive() const
    {
        const lconv *lc = std::localeconv();
        return lc && lc->decimal_point && lc->decimal_point[0] == ',';
    }

private:
    bool trySet()
    {
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_NUMERIC, name))
                return cLibraryActive();
        }
        return false;
    }
    QByteArray m_oldNumeric;
    std::unique_ptr<QTemporaryDir> m_dir;
};
