#include "connectbyname.h"

#include <QHash>
#include <QMetaMethod>
#include <QObject>
#include <QtGlobal>

namespace {

// The signal of sender a slot named on_<object>_<signalName> takes: the one
// with the slot's own parameters, else the first of that name whose
// parameters the slot can take.
int signalFor(const QObject *sender, const QByteArray &signalName, const QMetaMethod &slot)
{
    const QMetaObject *mo = sender->metaObject();
    QByteArray exact = signalName + '(';
    for (int p = 0; p < slot.parameterCount(); ++p) {
        if (p > 0)
            exact += ',';
        exact += slot.parameterTypeName(p);
    }
    exact += ')';
    const int index = mo->indexOfSignal(QMetaObject::normalizedSignature(exact.constData()).constData());
    if (index >= 0)
        return index;
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name() == signalName && QMetaObject::checkConnectArgs(m, slot))
            return i;
    }
    return -1;
}

} // namespace

int connectSlotsByObjectName(QObject *receiver)
{
    // The first object of a name is the one connected, as in Qt's own walk.
    QHash<QString, QObject *> byName;
    const QList<QObject *> children = receiver->findChildren<QObject *>();
    for (QObject *o : children) {
        const QString name = o->objectName();
        if (!name.isEmpty() && !byName.contains(name))
            byName.insert(name, o);
    }
    if (!receiver->objectName().isEmpty() && !byName.contains(receiver->objectName()))
        byName.insert(receiver->objectName(), receiver);

    int connected = 0;
    const QMetaObject *mo = receiver->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod slot = mo->method(i);
        const QByteArray name = slot.name();
        if (slot.methodType() != QMetaMethod::Slot || !name.startsWith("on_")
            || qstrcmp(slot.tag(), "KRV_PAGE_CONNECTS") == 0)
            continue;
        // Object names may hold underscores themselves: try every cut, the
        // longest signal name last.
        bool done = false;
        for (qsizetype cut = name.lastIndexOf('_'); cut > 3 && !done; cut = name.lastIndexOf('_', cut - 1)) {
            QObject *sender = byName.value(QString::fromLatin1(name.mid(3, cut - 3)));
            if (!sender)
                continue;
            const int signal = signalFor(sender, name.mid(cut + 1), slot);
            if (signal < 0)
                continue;
            done = bool(QObject::connect(sender, sender->metaObject()->method(signal), receiver, slot));
        }
        if (done)
            ++connected;
        else
            qWarning("connectSlotsByObjectName: No matching signal for %s", slot.methodSignature().constData());
    }
    return connected;
}
