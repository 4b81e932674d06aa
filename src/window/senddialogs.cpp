/*
 * Builds the two dialogs the window shows around a configuration send. SendChangesDialog lists the
 * changes a send would make, and through askFor it answers a ConfigPutTask when it closes and
 * writes its check box into the preferences. BackupsDialog lists the backup files that
 * krv::listConfigBackups finds for one serial, with the date and time read from each file name,
 * and keeps the path of the row accepted with "Laden".
 */
#include "senddialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "configbackup.h"
#include "configtasks.h"
#include "preferences.h"

SendChangesDialog::SendChangesDialog(const QStringList &changes, QWidget *parent)
    : QDialog(parent), m_list(new QListWidget(this)), m_showNextTime(new QCheckBox(this))
{
    setObjectName(QStringLiteral("sendChangesDialog"));
    setWindowTitle(QCoreApplication::translate("MainWindow", "Konfiguration senden"));
    auto *layout = new QVBoxLayout(this);
    m_list->setObjectName(QStringLiteral("listChanges"));
    // With no changes the list still shows one line, so the dialog is never blank, and the send
    // can still be accepted.
    if (changes.isEmpty())
        m_list->addItem(QCoreApplication::translate("MainWindow", "Keine Abweichung von vask KRV."));
    else
        m_list->addItems(changes);
    // The list only shows the changes. The answer is Senden or Abbrechen for the whole send, never
    // a choice of rows.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_list);
    m_showNextTime->setObjectName(QStringLiteral("checkBoxShowSendDiff"));
    m_showNextTime->setText(QCoreApplication::translate("MainWindow", "Vor dem Senden Änderungen zeigen"));
    // The box starts checked, so only unchecking it turns the preference off when the dialog
    // closes.
    m_showNextTime->setChecked(true);
    layout->addWidget(m_showNextTime);
    auto *buttons = new QDialogButtonBox(this);
    // The roles tie the buttons to accepted and rejected below, and so to the dialog's result.
    QPushButton *send = buttons->addButton(QCoreApplication::translate("MainWindow", "Senden"), QDialogButtonBox::AcceptRole);
    send->setObjectName(QStringLiteral("pushButtonSend"));
    QPushButton *cancel = buttons->addButton(QCoreApplication::translate("MainWindow", "Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("pushButtonCancel"));
    // Nothing is sent by a stray Enter.
    cancel->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 360);
}

bool SendChangesDialog::showNextTime() const
{
    return m_showNextTime->isChecked();
}

SendChangesDialog *SendChangesDialog::askFor(ConfigPutTask *task, const QStringList &changes, QWidget *parent)
{
    auto *dialog = new SendChangesDialog(changes, parent);
    // The dialog deletes itself once it closes, so the returned pointer is good only while it is
    // open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The task may be deleted while the dialog waits. The QPointer then reads null and the answer
    // is dropped.
    QPointer<ConfigPutTask> guarded(task);
    // finished comes for Senden, Abbrechen, Escape and closing the window alike. Only an Accepted
    // result counts as a yes to the send.
    connect(dialog, &QDialog::finished, dialog, [dialog, guarded](int result) {
        // Only an unchecked box writes. A checked box leaves the stored preference as it was. The
        // preferences are read first, and only showSendDiff is changed before they are written
        // back.
        if (!dialog->showNextTime()) {
            QSettings settings;
            krv::Preferences prefs = krv::readPreferences(settings);
            prefs.showSendDiff = false;
            krv::writeSendPreferences(settings, prefs);
        }
        if (guarded)
            guarded->answerSend(result == QDialog::Accepted);
    });
    // open() returns at once instead of running a nested event loop as exec() would, so the
    // caller's handler finishes before the user answers.
    dialog->open();
    return dialog;
}

BackupsDialog::BackupsDialog(const QString &folder, const QByteArray &serial, QWidget *parent)
    : QDialog(parent), m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("backupsDialog"));
    setWindowTitle(QCoreApplication::translate("MainWindow", "Sicherungen"));
    auto *layout = new QVBoxLayout(this);
    m_list->setObjectName(QStringLiteral("treeBackups"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QCoreApplication::translate("MainWindow", "Datum"), QCoreApplication::translate("MainWindow", "Zeit"), QCoreApplication::translate("MainWindow", "Datei")});
    // Captures the 8-digit date and 6-digit time before ".jsn". An optional "-N" counter may come
    // between them, and it is left out of the capture.
    static const QRegularExpression stamp(QStringLiteral("_(\\d{8}_\\d{6})(?:-\\d+)?\\.jsn$"));
    for (const QString &path : krv::listConfigBackups(folder, serial)) {
        const QString name = QFileInfo(path).fileName();
        // A name without the stamp gives an empty capture and an invalid QDateTime, so its date
        // and time cells come out empty while the file name still shows.
        const QDateTime when = QDateTime::fromString(stamp.match(name).captured(1), QStringLiteral("yyyyMMdd_hhmmss"));
        auto *item = new QTreeWidgetItem(m_list, {QLocale().toString(when.date(), QLocale::ShortFormat),
                                                  when.time().toString(QStringLiteral("HH:mm:ss")), name});
        // Column 0 carries the full path in UserRole. The visible column shows only the file name.
        item->setData(0, Qt::UserRole, path);
    }
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The first listed row is preselected so Laden works at once. The order is the one listBackups
    // returns.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    layout->addWidget(m_list);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *load = buttons->addButton(QCoreApplication::translate("MainWindow", "Laden"), QDialogButtonBox::AcceptRole);
    load->setObjectName(QStringLiteral("pushButtonLoad"));
    // With no backups Laden stays disabled, so the dialog can only be cancelled.
    load->setEnabled(m_list->topLevelItemCount() > 0);
    QPushButton *cancel = buttons->addButton(QCoreApplication::translate("MainWindow", "Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("pushButtonCancel"));
    // The dialog accepts only when a row is current. Otherwise the click does nothing, the dialog
    // stays open and m_chosen stays empty.
    connect(buttons, &QDialogButtonBox::accepted, this, [this]() {
        if (QTreeWidgetItem *item = m_list->currentItem()) {
            m_chosen = item->data(0, Qt::UserRole).toString();
            accept();
        }
    });
    // A double click goes through the Laden button, so it takes the same path. It does nothing
    // while the button is disabled.
    connect(m_list, &QTreeWidget::itemDoubleClicked, load, &QPushButton::click);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 360);
}
