#include "searchresultdelegate.h"

#include <QCoreApplication>
#include <QPainter>
#include <QtPdf/QPdfSearchModel>

SearchResultDelegate::SearchResultDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void SearchResultDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // The model's display text holds the hit with its context, the hit itself
    // between <b> and </b>. The hit is centred in the room right of the page
    // label, with as much context on either side as fits.
    const QString displayText = index.data(Qt::DisplayRole).toString();
    const int boldBegin = int(displayText.indexOf(QLatin1String("<b>"), 0, Qt::CaseInsensitive)) + 3;
    const int boldEnd = int(displayText.indexOf(QLatin1String("</b>"), boldBegin, Qt::CaseInsensitive));
    if (boldBegin <= 2 || boldEnd <= boldBegin) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The model counts pages from 0; readers, the thumbnails and the page
    // footers count from 1.
    const QString pageLabel =
        QCoreApplication::translate("MainWindow", "Page %1: ").arg(index.data(int(QPdfSearchModel::Role::Page)).toInt() + 1);
    const QString boldText = displayText.mid(boldBegin, boldEnd - boldBegin);
    const QString suffix = displayText.mid(boldEnd + 4);
    const QString prefix = displayText.left(boldBegin - 3);

    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(option.rect, option.palette.highlight());
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));

    const QFont defaultFont = painter->font();
    const QFontMetrics fm(defaultFont);
    const int pageLabelWidth = fm.horizontalAdvance(pageLabel);
    const int yOffset = (option.rect.height() - fm.height()) / 2 + fm.ascent();
    const int y = option.rect.top() + yOffset;
    painter->drawText(0, y, pageLabel);

    QFont boldFont = defaultFont;
    boldFont.setBold(true);
    const int boldWidth = QFontMetrics(boldFont).horizontalAdvance(boldText);
    const int prefixSuffixWidth = (option.rect.width() - pageLabelWidth - boldWidth) / 2;
    painter->setFont(boldFont);
    painter->drawText(pageLabelWidth + prefixSuffixWidth, y, boldText);
    painter->setFont(defaultFont);

    const QString shownSuffix = fm.elidedText(suffix, Qt::ElideRight, prefixSuffixWidth);
    painter->drawText(pageLabelWidth + prefixSuffixWidth + boldWidth, y, shownSuffix);
    const QString shownPrefix = fm.elidedText(prefix, Qt::ElideLeft, prefixSuffixWidth);
    painter->drawText(pageLabelWidth + prefixSuffixWidth - fm.horizontalAdvance(shownPrefix), y, shownPrefix);
    painter->restore();
}
