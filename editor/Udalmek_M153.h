#pragma once
// The DWA-M 153 page of the system editor: points of the receiving water, of influences from the
// air and the treatment measures of the active infiltration design, and the switch that asks for
// the assessment. The assessment itself is the domain's; the page writes its inputs into the
// design and lists the evaluation.

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TAnlageBear;
class TExtComboBox;

// The lookups of a point box (water body, air, area load): the selected item's parts.
int M153BoxPunkte(const TExtComboBox *Box);
int M153BoxTyp(const TExtComboBox *Box);
QString M153BoxTypbezeichner(const TExtComboBox *Box); // "0" when nothing is selected
QString M153BoxAnzeige(const TExtComboBox *Box);       // "-" when nothing is selected
// Selects the first item with the stored code and points (after clearing the selection); the
// box's change signal fires for both steps. False when there is none.
bool M153BoxSelect(TExtComboBox *Box, int Typ, int Punkte);

class TM153Page : public QWidget
{
public:
    explicit TM153Page(TAnlageBear *Editor);

    // Takes the point boxes the editor fills from its parameter tables and places them.
    void AttachBoxes(TExtComboBox *Gewaesser, TExtComboBox *Luft);
    // Fills the three measure boxes from the treatment table.
    void FillBehandlungBoxes();

    // The design into the page and back.
    void ShowM153Page();
    void StoreM153Page();
    void StorePoints();
    void ShowM153Behandlung();

    void CBM153BemessungClick();
    void CBGewaesserPunkteChange(bool FromBox);
    void CBLuftPunkteChange();
    void CBM153BehandlungsmassnahmeChange(int Index);
    void BtM153GotoAuClick();
    // Colours the hint to the catchment page red when the design lacks effective areas.
    void UpdateLabel63();

    QCheckBox *CBM153Bemessung = nullptr;
    QGroupBox *GBM153 = nullptr, *GBM153A = nullptr, *GBM153B = nullptr, *GBM153L = nullptr;
    TExtComboBox *CBGewaesserPunkte = nullptr, *CBLuftPunkte = nullptr;
    QLineEdit *eGewaesserPunkte = nullptr, *eLuftPunkte = nullptr;
    QPlainTextEdit *MGewaesserInfo = nullptr;
    QPushButton *BtM153GotoAu = nullptr;
    std::array<QComboBox *, 3> CBM153Behandlungsmassnahme{};
    std::array<QLineEdit *, 3> eM153TypD{}, eM153Di{};
    QLabel *Label64 = nullptr, *Label63 = nullptr;

private:
    TAnlageBear *m_editor;
    bool m_showing = false;
};
