#pragma once
// The storage simulation page of the system editor: the tank's parameters, the switching band of
// a tunnel tank, the retention check, the simulated duration and rain surcharge, the comparison
// of five tank sizes and the result list of the last run. The editor window binds it to the
// project and runs the simulation (Udalmek_Speicher.cpp).

#include "uSpeicherRules.h"

#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QMenu;
class QSlider;
class QSpinBox;
class QToolButton;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAnlageBear;

class TSpeicherPage : public QWidget
{
public:
    explicit TSpeicherPage(TAnlageBear *Editor);

    // The rows of the tank-size list and back.
    QList<TTankZeile> TankZeilen() const;
    void SetTankZeilen(const QList<TTankZeile> &Zeilen);
    // Row 2 takes the useful volume and "---" results (the volume was changed).
    void GewaehlteZeileAktualisieren();
    // Clears the list to five empty rows (button "Zurücksetzen").
    void BtLeerenClick();
    // Sets the result list from rows of caption and value.
    void AddErgebnisZeilen(const QList<TErgebnisZeile> &Zeilen);

    // The results window and the help offer of the editor, where it has them.
    std::function<void(QTreeWidget *List, const QString &Title)> ShowResults;
    std::function<void(bool Success)> CountResult;

    QSpinBox *ESpg = nullptr, *ESPI = nullptr, *EKoZu = nullptr;
    QCheckBox *cbnachspeisen = nullptr, *CBGartenBw = nullptr, *CBRWNTankoptionen = nullptr, *CBRWNCheckRRS = nullptr,
              *CB0Wasserbedarf = nullptr, *CB0WasserbedarfSkip = nullptr;
    QPushButton *BtRWNTankoptionen = nullptr, *BtLeeren = nullptr;
    QDoubleSpinBox *seRWNRRSDrossel = nullptr;
    QLabel *LRWNRRS1 = nullptr, *LRWNRRS2 = nullptr, *LDauer = nullptr, *LRain = nullptr, *Label3 = nullptr;
    QToolButton *sbtnRWNRRSAss = nullptr, *sbtnRWNRRSSelect = nullptr, *SpeedButton2 = nullptr, *SpeedButton5 = nullptr;
    QGroupBox *GroupBox6 = nullptr, *GBRWSZuschlag = nullptr;
    QSlider *SBDauer = nullptr, *SBRain = nullptr;
    QTreeWidget *LVVergl = nullptr, *LVSpeicher = nullptr;
    QMenu *VGPopupMenu = nullptr;
    QAction *Speichergrenvorgabeberechnen1 = nullptr, *Datengitterleeren1 = nullptr;
    // The surcharge group is highlighted after rain data were reloaded for a run.
    bool ZuschlagMarkiert = false;
    void SetZuschlagMarkiert(bool On);

private:
    void LVVerglEdited(QTreeWidgetItem *Item);
    TAnlageBear *m_editor;
    bool m_filling = false;
};
