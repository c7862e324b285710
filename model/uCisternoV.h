#pragma once
// Manufacturer tank, tunnel, crate and grid-box systems built from elements.
//
// Each type fills the trench geometry of TRigolenV (b, h, s) from its element data, lets the
// trench design compute the length, and turns the length into element counts. The element data
// come from the type's defaults file "<class name>.DAT" in the system data folder; a value that
// file lacks is written back, but an element without its dimensions is never designed.

#include "uRigolenV.h"

class TCisternoV : public TRigolenV
{
public:
    OB_STORED_CLASS
    explicit TCisternoV(TProjekt *Owner);
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    quint8 Optimize(bool UseTable, const QStringList &Dauerstufen,
                    const QStringList &DauerstufenRigole, QStringList &Vorschlaege) override;
    bool Berechne(bool Suggest, bool UseTable, const QStringList &Dauerstufen,
                  const QStringList &DauerstufenRigole) override;
    QStringList LoadVorgaben() override;
    // Clears the messages, re-reads the element data unless indabmess, then the geometry.
    bool PrepareCalculation() override;
    void GetParamText(TVersickStrRequest &Request, QString &Text) override;
    // Rows and layers at least 1; b, h and s from the element.
    void BerechneGeometrie();
    // Element count and system volume from the computed length; false, with a level-3 message,
    // when no whole number of elements holds the count.
    bool BerechneAnzahl();
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TCisternoV>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("TCisterno-V"); }
    int RecordCount() const override { return 1; }

    // stored fields (record order)
    double TankLaenge = 0.325;
    double Tankbreite = 2.4;
    double Tankhoehe = 0.6;
    int Tankstapel = 1;
    int Tankreihen = 1;
    QString ElementTyp;
    double s_bauelement = 0;
    bool indabmess = false;
    int indabmessid = 0;

    // not stored
    QString Beschreibung;   // element description from the defaults file
    int Tankanzahl = 0;     // required number of elements
    double Systemvolumen = 0; // m³

protected:
    // The grid box reads its own file after its construction.
    TCisternoV(TProjekt *Owner, bool LoadDefaults);
    // Level-3 messages for element dimensions that cannot be designed; true when all are usable.
    bool PruefeElement();
};

class TSorbexTunnel : public TRigolenV
{
public:
    OB_STORED_CLASS
    explicit TSorbexTunnel(TProjekt *Owner);
    quint8 Optimize(bool UseTable, const QStringList &Dauerstufen,
                    const QStringList &DauerstufenRigole, QStringList &Vorschlaege) override;
    bool Berechne(bool Suggest, bool UseTable, const QStringList &Dauerstufen,
                  const QStringList &DauerstufenRigole) override;
    QStringList LoadVorgaben() override;
    bool PrepareCalculation() override;
    double GetQuerschnittsflaeche() override;
    double GetSpeichervolumen() override;
    void GetParamText(TVersickStrRequest &Request, QString &Text) override;
    // Data checks, block values and the trench geometry; false with messages when unusable.
    bool BereiteVor();
    // Number of rows for the current length (or volume); with Apply the element count of the
    // volume mode is stored in N.
    int Reihen(bool Apply);
    // Element count and its checks; false with the message when the system does not fit.
    bool PruefeAnzahl();
    // The number of element rows (start and end caps: one each per row).
    int BerechneElementanzahl() { return Reihen(false); }
    // Built length of the system in mm: the longest row with its elements and both end caps.
    double GetSystemlaenge();
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TSorbexTunnel>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("TSorbexTunnel"); }
    int RecordCount() const override { return 1; }

    // stored fields (record order)
    double SysMaxLen = 0;
    bool VolumenAbhaengig = false;
    bool BeachteKiesbett = true;
    double sKiesbett = 33;
    double b_kiesbett = 0;
    double kalotte_laenge_im_kiesbett = 0;
    double h_kiesbett = 0;
    double b_tunnel = 0;
    double h_tunnel = 0;
    double s_tunnel = 0;

    // element data from the defaults file (not stored)
    double Le = 0, Ve = 0, VeKopie = 0;     // tunnel element length m, volume l
    double bk = 0, hk = 0, Lk = 0;          // end cap width, height, length m
    double Vk = 0, VkKopie = 0;             // end cap volume l
    int N = 0;                              // number of tunnel elements
    // block values
    double Vb = 0, VKies = 0, VKiesEff = 0, sg = 0, VEffBlock = 0;
    double VKalotte = 0, VKiesKalotte = 0, VKiesEffKalotte = 0, VEffKalotte = 0;
    // System volume of elements and caps in m³ (rows * 2 * Vk + N * Ve) / 1000.
    double Systemvolumen(bool Kopien);

private:
    // Elements for the length L, rounded up.
    int ElementeFuerLaenge() const;
    QStringList m_fehlendeVorgaben;
};

class TSorbexKasten : public TRoRilV
{
public:
    OB_STORED_CLASS
    explicit TSorbexKasten(TProjekt *Owner);
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TSorbexKasten>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("TSorbexKasten"); }
    int RecordCount() const override { return 1; }
    QStringList LoadVorgaben() override;
    // Clears the messages, re-reads the element data and checks them.
    bool PrepareCalculation() override;
    // The pipe-trench design, refused when the element data are unusable.
    bool Berechne(bool Suggest, bool UseTable, const QStringList &Dauerstufen,
                  const QStringList &DauerstufenRigole) override;

private:
    QStringList m_fehlendeVorgaben;
};

class TSorbexGitterbox : public TCisternoV
{
public:
    OB_STORED_CLASS
    explicit TSorbexGitterbox(TProjekt *Owner);
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TSorbexGitterbox>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("TSorbexGitterbox"); }
    int RecordCount() const override { return 1; }
};
