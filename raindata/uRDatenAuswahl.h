#pragma once
// Choice of the design rain of an infiltration variant (or of the trench part of a swale-trench
// element): a heavy-rain table with return periods and a range of durations, a local rain
// series with a range of durations, or the Reinhold value r15(1) with a frequency n. Also the
// assistant's first question about the rain data and the preset of the rain-data open dialog.

#include "Urwform.h"
#include "uVCLToolsData.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class RWFormControl;
class TComboEdit;
class TCustomVersickerung;
class TProjekt;
class TRainTabControl;
class TVersickerungItem;
class TVTOpenDialog;

// Kinds a caller can exclude.
enum : int { rdaNoReinhold = 1, rdaNoRegenreihe = 2, rdaNoSNT = 4 };

struct TRDatenAuswahlExecParams
{
    QString R15Text;
    TProjekt *Projekt = nullptr;
    TVersickerungItem *Variante = nullptr;
    bool Rigole = false;
    TCustomVersickerung *System = nullptr; // the swale-trench element in trench mode
    int Options = 0;                       // rdaNoReinhold | rdaNoRegenreihe | rdaNoSNT
    double LDS = 0;
    double UDS = 0;
};

class TRDatenAuswahl : public TRWForm
{
public:
    explicit TRDatenAuswahl(QWidget *Owner = nullptr);
    ~TRDatenAuswahl() override;
    QString ClassName() const override { return QStringLiteral("TRDatenAuswahl"); }
    void SetExecParams(const std::any &Params) override;
    bool ValidateInput() override;
    void FormCloseQuery(bool &CanClose) override;
    void SetModified(bool Value) override;

    const TRDatenAuswahlExecParams &Params() const { return m_params; }
    TRainTabControl *RainTabControl() const { return m_rain.get(); }
    // The places table (place name @ r15(1)); tests may fill it.
    TSLComponent SLRTN;

    QRadioButton *CBSNT = nullptr, *CBRLinie = nullptr, *CBReinhold = nullptr;
    QGroupBox *GBSNT = nullptr, *GBRLinie = nullptr, *GBReinhold = nullptr, *GBDSRange = nullptr;
    QComboBox *CBSNTabelle = nullptr;
    QListWidget *CLBWiederkehr = nullptr;
    QPlainTextEdit *MKOSTABInfo = nullptr;
    QComboBox *CBRRWahl = nullptr;
    TComboEdit *EVsR = nullptr;
    QComboBox *CVsOrt = nullptr;
    QComboBox *EVsn = nullptr;
    QComboBox *CBVonDauerstufe = nullptr, *CBBisDauerstufe = nullptr;
    QPlainTextEdit *MTipps = nullptr;
    QPushButton *BtOk = nullptr, *BtAbbruch = nullptr;
    QProgressBar *PB1 = nullptr;
    RWFormControl *RControl = nullptr;

    void SelectNiederschlagstyp();
    void LoadSelectedTable();
    void SelectDurations(double Lower, double Upper);
    void BtOkClick();
    void BtAbbruchClick();

private:
    void FillTableList();
    void FillSeriesList();
    void LoadSeriesDurations();
    void LoadPlaces();
    void UpdateGroups();
    void Preselect(int Kind);
    void WriteToVariant();
    void WriteToRigole(TCustomVersickerung *System);
    QStringList CheckedPeriods() const;
    double SelectedDuration(QComboBox *Box) const;

    TRDatenAuswahlExecParams m_params;
    std::unique_ptr<TRainTabControl> m_rain;
    QList<QWidget *> m_locked; // stay disabled whatever group is active
};

TRDatenAuswahl *ExecRDatenAuswahl(QWidget *Owner, const TRDatenAuswahlExecParams &Params,
                                  TRWValidateEvent OnValidate);

class TSelectNDataBearForm : public TRWForm
{
public:
    explicit TSelectNDataBearForm(QWidget *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TSelectNDataBearForm"); }
    void SetExecParams(const std::any &Params) override;
    bool ValidateInput() override { return true; }

    QWidget *PExisting = nullptr, *PLoad = nullptr, *PSNT = nullptr;
    QRadioButton *RBExisting = nullptr, *RBLoad = nullptr, *RBSNT = nullptr;
    QLabel *LExisting = nullptr, *LExisting2 = nullptr, *LLoad = nullptr, *LLoad2 = nullptr,
           *LSNT = nullptr, *LSNT2 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;
};

TSelectNDataBearForm *ExecSelectNDataBear(QWidget *Owner, TRainTabControl *Control,
                                          TRWValidateEvent OnValidate);

// Presets the open dialog for rain data files.
void PrepareRainDataOpenDialog(const QString &FileName, const QString &BaseName, int FilterIndex,
                               TVTOpenDialog &Dialog);

// The filter of the rain data open dialogs (indexes 1 to 7).
QString RainDataOpenFilter();
