/*
 * Decides whether typed text may serve as the instrument's address. Text whose dot-separated parts
 * are all digits must form a valid dotted quad. Any other text must be a chain of host-name labels
 * whose last label starts with a letter.
 */
#include "address.h"

#include <QStringList>

namespace krv {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool allDigits(const QString &s)
{
    for (const QChar c : s) {
        if (!isDigit(c))
            return false;
    }
    // An empty part is not all digits, so "1..2" counts as a name and then fails isLabel on its
    // empty label.
    return !s.isEmpty();
}

bool isDottedQuad(const QStringList &parts)
{
    if (parts.size() != 4)
        return false;
    bool allZero = true, allFull = true;
    for (const QString &p : parts) {
        if (!allDigits(p) || p.size() > 3 || (p.size() > 1 && p.startsWith(u'0')))
            return false;   // "010" would read as octal in some resolvers
        const int v = p.toInt();
        if (v > 255)
            return false;
        allZero = allZero && v == 0;
        allFull = allFull && v == 255;
    }
    return !allZero && !allFull;
}

bool isLabel(const QString &label)
{
    if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
        return false;
    for (const QChar c : label) {
        if (!isLetter(c) && !isDigit(c) && c != u'-')
            return false;
    }
    return true;
}

} // namespace

bool isValidInstrumentAddress(const QString &text)
{
    // 253 bounds the whole text, dots included; each label is bounded separately by isLabel.
    if (text.isEmpty() || text.size() > 253)
        return false;
    const QStringList labels = text.split(u'.');
    bool numeric = true;
    for (const QString &l : labels)
        numeric = numeric && allDigits(l);
    // A single all-digit label such as "12345" lands here and fails, because it has one part, not
    // four.
    if (numeric)
        return isDottedQuad(labels);
    for (const QString &l : labels) {
        if (!isLabel(l))
            return false;
    }
    // A top-level label never begins with a digit, so "10.0.0.1x" is a
    // mistyped address rather than a name.
    if (labels.size() > 1)
        return isLetter(labels.last().front());
    return true;
}

} // namespace krv
