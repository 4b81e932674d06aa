#pragma once
// The look of the tab pages, given to each page just before it is first shown:
// its background sheet and, on the configuration and series pages, the sheets
// of its captions, fields, boxes and buttons.

class QCheckBox;
class QWidget;

// Does nothing for a page that has its style already.
void applyPageStyle(QWidget *page);

// A box such as "geladen" or "gespeichert" tells what the tool did; a tick by
// hand would tell something untrue. It stays a check box, named for screen
// readers, but takes neither clicks nor the keyboard focus.
void showAsIndicator(QCheckBox *box);
