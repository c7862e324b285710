#pragma once
// The wizard window of the exchange tool: packs a project with its rain data into an exchange
// file (pages 0, 1, 2, 3) or unpacks a received one into a new project folder (pages 0, 5, 2, 4).

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class TDTAFile;

// The folders of the exchange, each ending in "/".
struct TDTAFolders
{
    QString Projekte;   // start folder of the project choice
    QString Export;     // exchange files written
    QString ImportRoot; // one new folder per import below it
    QString Personal;   // start folder of the exchange file choice
    // The folders of the projects of the main program in the user's documents.
    static TDTAFolders Default();
};

class TForm1 : public QWidget
{
    Q_OBJECT
public:
    // Mode is the value of the command-line parameter "mode" ("export", "import" or anything).
    explicit TForm1(const QString &Mode, const TDTAFolders &Folders = TDTAFolders::Default(),
                    QWidget *Parent = nullptr);
    ~TForm1() override;

    enum Page { pgAufgabe = 0, pgProjekt = 1, pgBeschreibung = 2, pgVersenden = 3, pgFertig = 4, pgImport = 5 };

    QLabel *PTitel = nullptr;
    QStackedWidget *NB = nullptr;
    QRadioButton *RBExport = nullptr;
    QRadioButton *RBImport = nullptr;
    QLineEdit *eProjektdatei = nullptr;
    QPushButton *BtOeffnen = nullptr;
    QLineEdit *eRAINTAB = nullptr;
    QLineEdit *eExportTitel = nullptr;
    QLineEdit *eExportAktenzeichen = nullptr;
    QLineEdit *eExportTechniker = nullptr;
    QDateEdit *eExportDatum = nullptr;
    QPlainTextEdit *eExportBemerkung = nullptr;
    QLabel *MPDAFilename = nullptr;
    QPushButton *BtOpenDTAFolder = nullptr;
    QLabel *MImportFolder = nullptr;
    QLineEdit *eDTADatei = nullptr;
    QPushButton *BtOpenPDA = nullptr;
    QPushButton *BtZurueck = nullptr;
    QPushButton *BtWeiter = nullptr;
    QPushButton *BtAbbruch = nullptr;
    QToolButton *SpBHilfe = nullptr;
    QToolButton *SpBProtokoll = nullptr;

    // File dialogs and the clock; the tests replace them. Each chooser returns an empty text
    // when the user cancels.
    std::function<QString(const QString &StartFolder)> ChooseProjectFile;
    std::function<QString(const QString &StartFolder)> ChooseSaveFile;
    std::function<QString(const QString &StartFolder)> ChooseExchangeFile;
    std::function<QDateTime()> Clock;
    // Opens the event-log viewer (tests replace it).
    std::function<void()> ShowProtokoll;

    TDTAFile *DTAFile() const { return m_dta.get(); }
    const QList<int> &PageList() const { return m_pages; }
    int Step() const { return m_step; }
    const TDTAFolders &Folders() const { return m_folders; }
    // The folder the last import created (empty before).
    QString ImportFolder() const { return m_importFolder; }
    // The exchange file the export wrote (empty before).
    QString WrittenFile() const { return m_writtenFile; }

    static QString PageCaption(int Page);

    void BtWeiterClick();
    void BtZurueckClick();
    void BtOeffnenClick();
    void BtOpenPDAClick();
    void SpBHilfeClick();
    void BtOpenDTAFolderClick();
    void UpdateButtons();

private:
    void FormCreate(const QString &Mode);
    QWidget *BuildPage(int Page);
    bool ValidatePage(int Page);
    void BuildPageList();
    void ShowStep(int Step);
    bool Export();
    bool Import();
    void Notice(const QString &Caption, const QString &Text, const QString &Auswirkung = QString(),
                const QString &Hilfe = QString());
    // Creates a new folder below the import root for this import; empty when none could be made.
    QString CreateImportFolder(QString &Shown);

    std::unique_ptr<TDTAFile> m_dta;
    TDTAFolders m_folders;
    QList<int> m_pages;
    int m_step = 0;
    bool m_written = false;
    QString m_importFolder;
    QString m_writtenFile;
};

// The three parts of the program version joined by ".".
QString ExchangeVersionText();
// The event log of the tool: service run mode at level 1, without the system log.
void SetupExchangeEventLog();
