/*
 * Gives every caption in a list a keyboard access key. Captions that already carry a '&' key keep
 * it; each of the others gets its first letter not yet taken, case-insensitively, marked with '&'.
 * withoutAccessKey removes the markers again.
 */
#include "accesskeys.h"

#include <QSet>

namespace krv {

namespace {

// The key a caption already has: the character after a single '&'.
QChar existingKey(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;   // "&&" is a literal ampersand
            continue;
        }
        return caption[i + 1].toLower();
    }
    return QChar();
}

} // namespace

QStringList withAccessKeys(const QStringList &captions)
{
    // Existing keys are collected first, so new keys avoid them even when they appear later in the
    // list. For example, {"Open", "&Options"} gives "O&pen", because o is already taken.
    QSet<QChar> used;
    for (const QString &c : captions) {
        const QChar key = existingKey(c);
        if (!key.isNull())
            used.insert(key);
    }
    QStringList out;
    out.reserve(captions.size());
    for (const QString &c : captions) {
        if (!existingKey(c).isNull()) {
            out << c;
            continue;
        }
        QString marked = c;
        for (qsizetype i = 0; i < c.size(); ++i) {
            const QChar ch = c[i];
            // A caption whose letters are all taken stays unmarked.
            if (ch == QLatin1Char('&') || !ch.isLetter() || used.contains(ch.toLower()))
                continue;
            used.insert(ch.toLower());
            marked.insert(i, QLatin1Char('&'));
            break;
        }
        out << marked;
    }
    return out;
}

QString withoutAccessKey(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Each '&' that has a following character is dropped and that character kept, so "&&"
        // becomes a single '&'; a trailing '&' stays.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

} // namespace krv
