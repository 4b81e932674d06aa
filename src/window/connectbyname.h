#pragma once
// The form's slots named on_<object>_<signal> connected to the signals of the
// window's children, as Qt's own connect-by-name does, but by looking each
// object up by name once instead of comparing every child with every slot.
class QObject;

// Put before a slot named on_<object>_<signal> whose page connects that
// widget to its own handler: the slot stays (it forwards to the page) but is
// not connected by name, so the handler runs once per signal.
#ifndef Q_MOC_RUN
#define KRV_PAGE_CONNECTS
#endif

// Returns the number of slots connected. A slot that finds no object or no
// compatible signal is reported with a warning, as Qt reports it.
int connectSlotsByObjectName(QObject *receiver);
