#pragma once
// The look of the tab pages, given to each page just before it is first shown:
// its background sheet and, on the configuration and series pages, the sheets
// of its captions, fields, boxes and buttons.

class QWidget;

// Does nothing for a page that has its style already.
void applyPageStyle(QWidget *page);
