#pragma once
// The text of a PDF as a reader extracts it, page by page (Qt PDF's own
// extraction), and its page sizes in points.

#include <QBuffer>
#include <QByteArray>
#include <QEventLoop>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>

namespace pdftext {

struct Pages {
    QStringList text;
    QList<QSizeF> size;
};

inline Pages read(const QByteArray &pdf)
{
    Pages out;
    QByteArray copy = pdf;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    if (doc.status() != QPdfDocument::Status::Ready)
        return out;
    for (int i = 0; i < doc.pageCount(); ++i) {
        out.text << doc.getAllText(i).text();
        out.size << doc.pagePointSize(i);
    }
    return out;
}

// The time a report was made ("dd.MM.yyyy hh:mm:ss") removed, so that two
// reports of the same series can be compared.
inline QStringList withoutReportTime(QStringList pages)
{
    static const QRegularExpression stamp(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d"));
    for (QString &p : pages)
        p.remove(stamp);
    return pages;
}

} // namespace pdftext
