#pragma once
// Surface infiltration after DWA-A 138: the required infiltration area As.
//
// The rain of the connected area Au and of the infiltration area itself infiltrates through
// the area with the rate kf/2. The type designs for one given duration only: with the Reinhold
// formula, or with the one design-rain step whose duration equals `t`. A given, partly
// permeable paved area (`asvorg`, permeable share `sf`) can be checked against the result.

#include "uCustomVersickerung.h"

class TFlachenV : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TFlachenV(TProjekt *Owner);
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TFlachenV>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("Flächen-V"); }
    int RecordCount() const override { return 2; }

    // ---- design ----
    bool Berechne(bool Suggest, bool UseTable, const QStringList &Dauerstufen,
                  const QStringList &DauerstufenRigole) override;
    // No suggestions for this type.
    quint8 Optimize(bool UseTable, const QStringList &Dauerstufen,
                    const QStringList &DauerstufenRigole, QStringList &Vorschlaege) override;
    // Reinhold design with r151, n, kf replaced where the argument is above -0.9; Ergebnis := AAs.
    bool EvaluateWith(bool Flag, double &Ergebnis, double r151, double n, double kf,
                      double D) override;
    void GetParamText(TVersickStrRequest &Request, QString &Text) override;

    // Required area for one rain (r is r15,1 with Reinhold rain data), -1 when there is none.
    double BerechneFlaeche(double Au, double r, double n, double kf, double D);
    // AAs := BerechneFlaeche with the stored kf, then the check of a given area.
    bool BerechneAs(double &AAsValue, bool UseTable, double r, double n, double D);
    bool BerechneReinhold();
    bool BerechneTabelle(const QStringList &Dauerstufen);

    // stored fields (record order)
    double sf = 1;
    bool Pflasterung = false;
    double kff = 0;
    double asvorg = 0;
    bool ASVorgabe = false;
    double ASfug_erf = 0;
    double ASunt_erf = 0;
    double kfErf = 0;

private:
    // A permeable share outside (0, 1] counts as 1.
    void NormalizeSf();
};

// Scientific notation as the messages of the designs write it: one leading digit, Precision
// significant digits, "E", the exponent's sign and its digits ("1,0000E-4").
QString FloatToStrExponent(double Value, int Precision);
