#pragma once
// The window's two dialogs around a configuration send: the question with
// what the send changes on the instrument, and the list of the backups kept
// before earlier sends.

#include <QDialog>
#include <QStringList>

class ConfigPutTask;
class QCheckBox;
class QListWidget;
class QTreeWidget;

// "Konfiguration senden": the changes (or "Keine Abweichung von vask KRV."),
// "Senden" accepts, "Abbrechen" rejects; the check box tells whether to ask
// next time (preference "ShowSendDiff").
class SendChangesDialog : public QDialog
{
    Q_OBJECT

public:
    SendChangesDialog(const QStringList &changes, QWidget *parent = nullptr);
    bool showNextTime() const;

    // Opens the dialog window-modal without waiting (the task's signal may
    // come from a socket handler) and answers task when it closes; the
    // check box goes into the preference "ShowSendDiff". The dialog deletes
    // itself.
    static SendChangesDialog *askFor(ConfigPutTask *task, const QStringList &changes, QWidget *parent);

private:
    QListWidget *m_list;
    QCheckBox *m_showNextTime;
};

// "Sicherungen": the backups of one instrument, newest first (date, time,
// file); "Laden" accepts with the chosen file.
class BackupsDialog : public QDialog
{
    Q_OBJECT

public:
    BackupsDialog(const QString &folder, const QByteArray &serial, QWidget *parent = nullptr);
    // The file chosen with "Laden"; empty before.
    QString chosenFile() const { return m_chosen; }

private:
    QTreeWidget *m_list;
    QString m_chosen;
};
