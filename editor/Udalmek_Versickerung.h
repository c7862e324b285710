#pragma once
// Controls of the editor's infiltration page and local-conditions sheet. The window owns the
// widgets through their Qt parents; this holder keeps their addresses, the page logic and the
// run state.

#include "uFehler.h"
#include "uDGIndabmess.h"
#include "uVersickerungPage.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QTabWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QWidget;
class TExtComboBox;

struct TVersickerungUi
{
    explicit TVersickerungUi(TProjekt *Projekt) : Page(Projekt) {}

    TVersickerungPage Page;
    int LastTyp = -1;       // the type last shown; -1 none
    bool Syncing = false;   // controls are being set from the page data
    bool CancelRequested = false;
    QList<int> TypCodes;    // codes of the CBAnlage items, by index
    TFehler LastFindings;   // the findings of the last run as they were shown

    // infiltration page
    QGroupBox *Anlapara = nullptr, *GBVersBesonderheiten = nullptr, *Respara = nullptr;
    QComboBox *CBAnlage = nullptr;
    QTableWidget *APGrid = nullptr;
    QLabel *Label67 = nullptr, *Label68 = nullptr;
    QStackedWidget *NBAP = nullptr;
    QTreeWidget *LVVersickerung = nullptr;
    QPushButton *BtVersAbbrechen = nullptr;
    QLabel *LVersStatus = nullptr;
    QWidget *PFaktoren = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    // throttle
    QLabel *LDrAbfluss2 = nullptr, *LMRVDRAbflVisible = nullptr;
    QCheckBox *CBMRUeberlauf = nullptr;
    QLineEdit *eMRVQDR = nullptr;
    QComboBox *CBMRVQDR = nullptr;
    // option pages
    QCheckBox *CBFVASVorhanden = nullptr, *CBMVAlternativ = nullptr, *CBRV_RVHoehe = nullptr,
              *CBRR_RVHoehe = nullptr, *RBGWT2SVAlternativGW = nullptr, *RBGWT1SohleGW = nullptr,
              *CBEDUseAs = nullptr, *CBMRAlternativ = nullptr, *CBzAnhandAAsVorgabe = nullptr,
              *CBMRVBauform = nullptr, *CBMRV_RVHoehe = nullptr, *CBDTKiesbett = nullptr;
    std::array<QRadioButton *, 2> RGRRQuerschnittsform{};
    std::array<QRadioButton *, 7> CBEDRSArt{};
    QRadioButton *RBMRVKreisrund = nullptr, *RBMRVSonstig = nullptr;
    QComboBox *CBSchachtTypB = nullptr, *CBEDTyp = nullptr, *CBDTBerechTyp = nullptr,
              *CBMSAlsStrassenmulde = nullptr, *CBMSSpitzrinne = nullptr, *CBDGindabmess = nullptr;
    QWidget *SVPanel = nullptr, *SVPanelGWA = nullptr, *Panel16 = nullptr;
    QLineEdit *EkfSVFilterschicht = nullptr, *eSVHGW = nullptr, *eRauheitMS = nullptr, *eRauheitBS = nullptr,
              *eDGTanklaenge = nullptr, *eDGTankbreite = nullptr, *eDGTankhoehe = nullptr,
              *eDGs_bauelement = nullptr;
    QLabel *LSVHGW = nullptr, *Label79 = nullptr;
    QPlainTextEdit *MPSText = nullptr, *MDTText = nullptr;
    QToolButton *SpeedButton3 = nullptr;

    // local-conditions sheet
    QGroupBox *GBUntergrund = nullptr, *RTNPara = nullptr, *GBDNRigolenbemessung = nullptr, *PAnlage = nullptr;
    QLabel *Label31 = nullptr, *Label40 = nullptr, *Label54 = nullptr, *Label30 = nullptr,
           *LVernetzungszufluss = nullptr;
    QLineEdit *EVsKf = nullptr, *EVskfRigole = nullptr, *ekfSeitenflaechen = nullptr, *EVsAred = nullptr,
              *eVernetzungszufluss = nullptr, *ENDTypName = nullptr;
    QStackedWidget *NBKF = nullptr;
    QWidget *PkfSeitenflaechen = nullptr;
    QPlainTextEdit *MkfsWarnung = nullptr, *MkfuWarnung = nullptr, *MNDDaten = nullptr, *MRNDDaten = nullptr;
    QToolButton *BtRRWahl = nullptr, *BtRRComfortSelect2 = nullptr, *BtRRRigoleWahl = nullptr,
                *BtARedSelect = nullptr;
    QListWidget *LBAred = nullptr;

    // designs of the project
    QTabWidget *NBVersHaupt = nullptr;
    QTreeWidget *TVSAnlage = nullptr;
    QToolButton *SPBVersickerungRetentionumbenennen1 = nullptr, *SBtAddVAClick = nullptr, *SBtDelVA = nullptr;
    QMenu *PMVers = nullptr;
    QAction *BtAddVA = nullptr, *VersickerungRetentionumbenennen1 = nullptr, *BtDelVA = nullptr;
    QGroupBox *GBVADetails = nullptr;
    QLabel *LVADetails = nullptr;

    // element dimensions (page "DG") and the explanatory picture
    QPlainTextEdit *DGMemo = nullptr;
    QLabel *Label88 = nullptr, *Label9 = nullptr, *Label89 = nullptr, *Label90 = nullptr, *Label91 = nullptr;
    std::vector<TDGIndabmess> DGElements; // the element of each CBDGindabmess item, by index
    QGroupBox *GroupBox8 = nullptr;
    QLabel *ISchaubild = nullptr;
};
