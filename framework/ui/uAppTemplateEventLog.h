#pragma once
// Event-log viewer: a log file of the event log as a sortable table with a level filter, and
// the change of the event log's level.

#include "uEventClasses.h"

#include <QDialog>
#include <QString>

#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TVTOpenDialog;

// Level names as the viewer lists them, index = level.
QString EventLogLevelCaption(quint8 Level);

// Sort key of a log row: date "dd.mm.yyyy" and time "hh:nn:ss:zzz" as "yyyymmddhhnnsszzz";
// seventeen zeros when either cannot be read.
QString EventLogSortKey(const QString &Date, const QString &Time);

// Where the viewer's send button sends a request with the log: the support mail address and the
// files to attach (";"-separated). Without an address the button is not offered.
struct TEventLogMail
{
    QString Recipient;
    QString Attachments;
};

// The subject of that request: "Anfrage und Anwendungsprotokoll zu " and, in double quotes, the
// program's title, a blank and its version.
QString EventLogMailSubject(const QString &Title, const QString &Version);
// Its body: the place for the user's request.
QString EventLogMailBody();

class TEventLogFrm : public QDialog
{
public:
    // Columns of the table.
    enum { colTyp, colDatum, colUhrzeit, colQuelle, colSitzung, colBenutzer, colComputer,
           colKommentar, colKategorie, colID, colCount };

    // Shows the log of Name (FileName empty: the file of today in its log folder) and loads it.
    TEventLogFrm(QWidget *Owner, const QString &Name, const QString &FileName = QString());
    // A viewer made by the form machinery alone: loads 100 ms after creation the log file that
    // the program's first parameter names (with the extension ".log"), else the dialog's file.
    explicit TEventLogFrm(QWidget *Owner);

    // The default log file of a program name for today.
    static QString DefaultLogFile(const QString &Name);

    void LoadLog(const QString &FileName);
    // Makes Column the sort column after flipping the direction, and sorts (a header click).
    void ClickColumn(int Column);
    // Sets the event log's level from the radio item with that index (0 to 7).
    void SetLevelFromItem(int Index);
    void OpenLogFile();
    // Offers the send button for that mail (empty recipient: not offered).
    void SetMail(const TEventLogMail &Mail);
    // The send button: prepares the mail with the log in the user's mail program.
    void SendRequest();

    QComboBox *CBErrorLevel = nullptr;
    QPushButton *Button1 = nullptr;
    QTreeWidget *LV = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QProgressBar *Animate1 = nullptr;
    QPushButton *BtClose = nullptr, *BtSenden = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *LevelItems[8] = {};
    TVTOpenDialog *OD = nullptr;

    // The sort direction: below 0 ascending, otherwise descending.
    int SortDirection() const { return m_direction; }
    int SortColumn() const { return m_sortColumn; }

private:
    void Build();
    void SortRows();
    void ShowSelected();
    QString LogFolder() const;

    QString m_name;
    TEventLogMail m_mail;
    int m_sortColumn = colDatum;
    int m_direction = -1;
    bool m_loading = false;
};

// Creates the viewer for the program name and shows it modally; with a recipient in Mail it
// offers to send a request with the log.
void ShowEventLog(const QString &Name, QWidget *Owner, const TEventLogMail &Mail = {});
