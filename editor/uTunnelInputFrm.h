#pragma once
// The tank options of a tunnel-shaped rainwater tank: its length, the switching points of the
// float switch with their volumes, whether make-up water is fed into the tank, and a fill-level
// check with a slider.

#include "Urwform.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class TSpeichersimulationTankOptionen;

class TTunnelInputFrm : public TRWForm
{
public:
    explicit TTunnelInputFrm(QWidget *Owner = nullptr);

    // The values of the options into the inputs; the useful volume is kept for the display.
    void SetData(const TSpeichersimulationTankOptionen &Optionen, int Nutzvolumen);
    // The inputs into the options (the six values and the make-up flag).
    void GetData(TSpeichersimulationTankOptionen &Optionen) const;

    // Volume in litres at a fill height in m for the length typed in; 0 without tank options.
    double VolumeAt(double HoeheM) const;
    // The volume at the slider's share of the system height.
    double VolumeAtSlider() const;
    void UpdateDisplay();

    QDoubleSpinBox *ceGrundflaecheU = nullptr, *ceGrundflaecheO = nullptr, *ceSystemhoehe = nullptr,
                   *ceSystemlaenge = nullptr, *ceHystereseOben = nullptr, *ceHystereseUnten = nullptr;
    QCheckBox *CBNachspeisung = nullptr;
    QSlider *TB = nullptr;
    QLabel *LProzent = nullptr, *LFuellstand = nullptr, *LVolumenOben = nullptr, *LVolumenUnten = nullptr;
    QPushButton *BtOk = nullptr, *BtAbbrechen = nullptr;

private:
    const TSpeichersimulationTankOptionen *m_optionen = nullptr;
    int m_nutzvolumen = 0;
};
