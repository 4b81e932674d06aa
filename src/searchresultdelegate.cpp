/*
 * Paints search result rows whose display text holds HTML bold markup. The style first draws the
 * row's background, selection and icon with the text removed, then a QTextDocument renders the
 * markup inside the item rectangle.
 */
#include "searchresultdelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

SearchResultDelegate::SearchResultDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void SearchResultDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // The model's display text already marks the hit with <b>..</b>.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString html = opt.text;
    // Clearing the text before the style draws keeps the raw tags from showing under the rendered
    // HTML.
    opt.text.clear();
    opt.widget ? opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget)
               : QStyledItemDelegate::paint(painter, opt, index);
    QTextDocument doc;
    doc.setDefaultFont(opt.font);
    doc.setHtml(html);
    painter->save();
    painter->translate(opt.rect.topLeft());
    doc.drawContents(painter, QRectF(0, 0, opt.rect.width(), opt.rect.height()));
    painter->restore();
}
