#pragma once
// The illustration viewer: an explanatory HTML page with drawings for the current dialog page or
// system type, looked up by a key in the index file SCHAUBILDER.DAT and shown in a tool window.
//
// SCHAUBILDER.DAT holds name=value lines: a page key and the page's file name relative to the
// help folder. The viewer only reads it; a page that is missing is reported in the viewer and in
// the event log, and the index stays as it is.

#include <QDialog>
#include <QTextBrowser>

#include <functional>

class QLabel;
class QPushButton;
class QAction;

// The browser: it refuses to wander off to the help's index pages from inside a page.
class TSchaubildBrowser : public QTextBrowser
{
public:
    explicit TSchaubildBrowser(QWidget *Parent = nullptr) : QTextBrowser(Parent) {}
    // The page file the viewer opened (without anchor); navigation to it is always allowed.
    QString PageFile;
    // True when navigating to Target is allowed.
    bool AllowNavigation(const QString &Target) const;

protected:
    void doSetSource(const QUrl &Name, QTextDocument::ResourceType Type) override;
};

class TSchaubildFrm : public QDialog
{
public:
    explicit TSchaubildFrm(QWidget *Owner = nullptr);

    QLabel *PTitel = nullptr;
    TSchaubildBrowser *Display = nullptr;
    QPushButton *BtHome = nullptr;
    QPushButton *BtBack = nullptr;
    QPushButton *BtForward = nullptr;
    QPushButton *BtPrint = nullptr;
    QPushButton *BtSearch = nullptr;
    QLabel *LGewaehr = nullptr;
    QPushButton *BtBackground = nullptr;
    QPushButton *BtClose = nullptr;
    QAction *Hintergrund1 = nullptr;

    // Where the index file and the help folder are; filled from the program settings when the
    // viewer is created (empty when they cannot be had).
    QString DatFileName;
    QString HilfePfad;

    // Called after the window was closed (the owner forgets its viewer) and when it is sent to
    // the background.
    std::function<void(TSchaubildFrm *Sender)> OnClosed;
    std::function<void(TSchaubildFrm *Sender)> OnBackground;

    // Opens the page for a key "leading part;page key;anchor". Failures are logged, never raised;
    // returns whether the page was found.
    bool SetHomeFileKey(const QString &Key);
    QString HomeFileKey() const { return m_key; }
    QString PageFile() const { return Display->PageFile; }
    bool Busy() const { return m_busy; }

    void BtHomeClick();
    void BtBackClick();
    void BtForwardClick();
    void BtPrintClick();
    void BtSearchClick();
    void BtBackgroundClick();

protected:
    void closeEvent(QCloseEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    void reject() override;

private:
    void Fail(const QString &Context, const QString &Message);
    QString m_key;
    bool m_busy = false;
    bool m_shownOnce = false;
};

// Whether File is an HTML page (".htm", ".html") that exists, in any spelling.
bool IsExistingHtmlPage(const QString &File);

// Shows the HTML page File in the program's own viewer (the illustration viewer) beside the window
// of Window, with Title above the page; one such viewer per window, reused while it is open. Gives
// the viewer, or nullptr when File is no HTML page that exists. Used where no program of the
// system opens a page.
TSchaubildFrm *ShowPageInOwnViewer(QObject *Window, const QString &File, const QString &Title);

// The effect and help texts of a notice about a page that the own viewer shows instead.
QString OwnViewerEffectText();
QString OwnViewerHelpText();
