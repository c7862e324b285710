#pragma once
// Green roof, rain retention storage and pump shaft.
//
// Stored fields and constructor defaults; the designs build on TCustomVersickerung
// (see uCustomVersickerung.h for how a type implements its design).

#include "uCustomVersickerung.h"

class TGruendach : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TGruendach(TProjekt *Owner);
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TGruendach>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("Gründach"); }
    int RecordCount() const override { return 2; }

    // stored fields (record order)
    double SubstrS = 150;
};

class TEinstaudach : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TEinstaudach(TProjekt *Owner);
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TEinstaudach>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("Regenrückhaltespeicher"); }
    int RecordCount() const override { return 2; }

    // stored fields (record order)
    int AASTyp = 0;
    double Laenge = 0;
    double Durchm = 0;
    double Breite = 0;
    int Orient = 0;
    double SonstigerQuerschnitt = 0;
    bool AsAlsAe = false;
};

class TPumpschacht : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TPumpschacht(TProjekt *Owner);
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TPumpschacht>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("Pumpschacht"); }
    int RecordCount() const override { return 2; }
    bool CanClone() const override { return false; }

    // stored fields (record order)
    double Vol = 0;
    double Qr = 0;
};
