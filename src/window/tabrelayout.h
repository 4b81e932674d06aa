#pragma once
// A tab widget repaints itself whole, with every widget of the page shown,
// on each layout request that reaches it. Every new text of a label on a
// page sends one up (a label asks its layout again whatever the text), so
// a status line that counts bytes once a second repaints the whole page
// each time: some milliseconds of painting on a virtual machine, while a
// transfer waits for them. TabRelayout lets a request through only when
// something the tab widget lays out or hands on has changed (its tab bar's,
// corner widgets' or its own size hints); otherwise the label repaints
// alone.

#include <QObject>
#include <QSize>
#include <array>
#include <optional>

class QTabWidget;

class TabRelayout : public QObject
{
public:
    explicit TabRelayout(QTabWidget *tabs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Hints = std::array<QSize, 8>;
    Hints hints() const;

    QTabWidget *m_tabs;
    std::optional<Hints> m_laidOut;   // as laid out last: when shown or at the last request let through
};
