// Every shipped template, printed with each example project, keeps its ink where it belongs: each
// band draws only inside its own rectangle, no band but the page footer reaches into the footer's
// place at the bottom of the page, and nothing is drawn outside the printable area (the page
// inside its margins). A band that does not fit moves to the next page instead of running over
// the footer and off the paper.
//
// The pages go to a paint device that records the rectangle of every drawing operation in
// device pixels of 0.1 mm (254 dpi), so positions compare directly with the engine's.

#include "VorlagenDruck.h"

#include "BeispielRegen.h"

#include "uDach.h"
#include "uMuldenRigolenV.h"
#include "uPumpe.h"
#include "uRainTabControl.h"
#include "uRinneRohrAbfluss.h"
#include "uSchachtV.h"
#include "uStrassenVersickerung.h"
#include "uVersickerungItem.h"

#include <QRegularExpression>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>

#include <climits>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A paint engine that draws nothing and notes where each operation would put ink.
class TTintenEngine : public QPaintEngine
{
public:
    TTintenEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &S) override
    {
        if (S.state() & QPaintEngine::DirtyTransform)
            m_transform = S.transform();
        if (S.state() & QPaintEngine::DirtyPen)
            m_pen = S.pen();
    }
    void drawPath(const QPainterPath &Path) override { Merke(Path.boundingRect(), true); }
    void drawPolygon(const QPointF *Points, int Count, PolygonDrawMode) override
    {
        QPolygonF Vieleck;
        for (int I = 0; I < Count; ++I)
            Vieleck << Points[I];
        Merke(Vieleck.boundingRect(), true);
    }
    void drawPixmap(const QRectF &R, const QPixmap &, const QRectF &) override { Merke(R, false); }
    void drawImage(const QRectF &R, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        Merke(R, false);
    }
    void drawTextItem(const QPointF &P, const QTextItem &T) override
    {
        Merke(QRectF(P.x(), P.y() - T.ascent(), T.width(), T.ascent() + T.descent()), false);
    }

    // The ink since the last call, in device pixels.
    std::vector<QRectF> Nimm() { return std::exchange(m_ink, {}); }

private:
    void Merke(const QRectF &R, bool MitStift)
    {
        QRectF D = m_transform.mapRect(R);
        if (MitStift && m_pen.style() != Qt::NoPen) {
            // Half the pen width lies outside the geometry.
            const double Halb = m_pen.widthF() * m_transform.m11() / 2;
            D.adjust(-Halb, -Halb, Halb, Halb);
        }
        m_ink.push_back(D);
    }
    QTransform m_transform;
    QPen m_pen;
    std::vector<QRectF> m_ink;
};

class TTintenGeraet : public QPaintDevice
{
public:
    void SetPaper(int W, int L)
    {
        m_w = W;
        m_l = L;
    }
    QPaintEngine *paintEngine() const override { return &m_engine; }
    TTintenEngine &Engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric M) const override
    {
        switch (M) {
        case PdmWidth: return m_w;
        case PdmHeight: return m_l;
        case PdmWidthMM: return m_w / 10;
        case PdmHeightMM: return m_l / 10;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 254;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable TTintenEngine m_engine;
    int m_w = 2100, m_l = 2970;
};

// The engine's output device over the recording paint device; tells of every page change.
class TTintenAusgabe : public TVTROutputDevice
{
public:
    std::function<void()> Seitenende;
    bool BeginDocument(const QString &) override
    {
        m_painter = std::make_unique<QPainter>(&m_geraet);
        return true;
    }
    bool NewDevicePage() override
    {
        if (Seitenende)
            Seitenende();
        ++m_seite;
        return true;
    }
    bool EndDocument() override
    {
        if (Seitenende)
            Seitenende();
        m_painter.reset();
        return true;
    }
    void AbortDocument() override { m_painter.reset(); }
    QPainter *Painter() override { return m_painter.get(); }
    int ResolutionX() const override { return 254; }
    int ResolutionY() const override { return 254; }
    void SetPaper(int Width, int Length) override { m_geraet.SetPaper(Width, Length); }
    TTintenEngine &Engine() { return m_geraet.Engine(); }
    int Seite() const { return m_seite; }

private:
    TTintenGeraet m_geraet;
    std::unique_ptr<QPainter> m_painter;
    int m_seite = 1;
};

bool IstSeitenfuss(const TVTRCustomBand *B)
{
    for (int Tiefe = 0; B && Tiefe < 100; ++Tiefe) {
        if (B->BandType() == rbPageFooter)
            return true;
        const auto *C = dynamic_cast<const TVTRChildBand *>(B);
        if (!C)
            return false;
        B = C->ParentBand();
    }
    return false;
}

QString Text(const QRectF &R)
{
    return QStringLiteral("(%1, %2)-(%3, %4)").arg(R.left(), 0, 'f', 0).arg(R.top(), 0, 'f', 0).arg(R.right(), 0, 'f', 0)
        .arg(R.bottom(), 0, 'f', 0);
}

// Prints one template alone and returns every place where ink lies outside where it belongs.
QStringList Fehlstellen(TProjekt &P, const QString &Vorlage)
{
    TOB5PrintControl C;
    C.BeginJob(&P, 7);
    TReportManager M;
    C.ConnectReportManager(M);
    if (!M.AddVorlage(VorlagenOrdner() + Vorlage, poPortrait, 210, 297, 9, 0, -1))
        return {QStringLiteral("nicht geladen")};
    TVTRRep &R = *M.Vorlagen().front();
    QStringList Fehler;
    TTintenAusgabe Ausgabe;
    // Device pixels are tenths of a millimetre from the paper edge.
    const auto Rand = [&] {
        const TVTRUnit Alt = R.GetUnits();
        R.SetUnits(Native);
        const QRectF Flaeche(QPointF(R.Page.NativeValue(TVTRPage::dLeftMargin), R.Page.NativeValue(TVTRPage::dTopMargin)),
                             QPointF(R.Page.NativeValue(TVTRPage::dWidth) - R.Page.NativeValue(TVTRPage::dRightMargin),
                                     R.Page.NativeValue(TVTRPage::dLength) - R.Page.NativeValue(TVTRPage::dBottomMargin)));
        R.SetUnits(Alt);
        return Flaeche;
    };
    const QRectF Druckbereich = Rand();
    // Lines and glyph boxes may stand out by a fraction of a millimetre.
    constexpr double Toleranz = 3;
    const auto Innerhalb = [&](const QRectF &Ink, const QRectF &Raum) {
        return Ink.left() >= Raum.left() - Toleranz && Ink.right() <= Raum.right() + Toleranz
               && Ink.top() >= Raum.top() - Toleranz && Ink.bottom() <= Raum.bottom() + Toleranz;
    };
    const TVTRCustomBand *Aktuell = nullptr;
    // Ink of the current band on pages it already left: only the page rules apply to it.
    const auto Seitenregeln = [&](const std::vector<QRectF> &Ink, const TVTRCustomBand *Band) {
        const double FussOben = Druckbereich.bottom() - R.FooterHeight;
        for (const QRectF &I : Ink) {
            const QString Wer = Band ? Band->ComponentName() : QStringLiteral("Seitenschmuck");
            if (!Innerhalb(I, Druckbereich))
                Fehler << QStringLiteral("S.%1 %2: %3 außerhalb des Druckbereichs %4")
                              .arg(Ausgabe.Seite()).arg(Wer, Text(I), Text(Druckbereich));
            else if (!(Band && IstSeitenfuss(Band)) && I.bottom() > FussOben + Toleranz)
                Fehler << QStringLiteral("S.%1 %2: %3 über dem Seitenfuß (ab %4)")
                              .arg(Ausgabe.Seite()).arg(Wer, Text(I)).arg(FussOben);
        }
    };
    Ausgabe.Seitenende = [&] { Seitenregeln(Ausgabe.Engine().Nimm(), Aktuell); };
    for (TVTRCustomBand *B : R.BandList()) {
        B->Handlers.BeforePrint = [&](TVTRCustomBand &Band, bool &) {
            Seitenregeln(Ausgabe.Engine().Nimm(), nullptr);
            Aktuell = &Band;
        };
        B->Handlers.AfterPrint = [&](TVTRCustomBand &Band, bool Gedruckt) {
            const std::vector<QRectF> Ink = Ausgabe.Engine().Nimm();
            Seitenregeln(Ink, &Band);
            if (Gedruckt)
                for (const QRectF &I : Ink)
                    if (!Innerhalb(I, QRectF(Band.PrintRect)))
                        Fehler << QStringLiteral("S.%1 %2: %3 außerhalb des Bandes %4")
                                      .arg(Ausgabe.Seite()).arg(Band.ComponentName(), Text(I), Text(QRectF(Band.PrintRect)));
            Aktuell = nullptr;
        };
    }
    TVTRPrinter Device;
    Device.SetDestination(TVTRPrinter::dsPrinter);
    Device.SetOutputDevice(&Ausgabe);
    TVTRCompositeReport &Job = M.ReportList();
    Job.Reports = M.Vorlagen();
    Job.Generate(Device);
    if (!Device.ErrorText().isEmpty())
        Fehler << Device.ErrorText();
    for (TVTRCustomBand *B : R.BandList()) {
        B->Handlers.BeforePrint = nullptr;
        B->Handlers.AfterPrint = nullptr;
    }
    return Fehler;
}

// A text of 200 characters: words of several lengths with German letters, and a closing
// bracket last, as a place name of a rain file ends.
QString Lang(const QString &Anfang)
{
    QString T = Anfang + QStringLiteral(":");
    const QStringList Woerter = {QStringLiteral("Grundstücksentwässerung"), QStringLiteral("an"),
                                 QStringLiteral("der"), QStringLiteral("Straßenbauverwaltung"),
                                 QStringLiteral("(Rasterfeld"), QStringLiteral("49125)"), QStringLiteral("Überlänge")};
    for (int I = 0; T.size() < 199; ++I)
        T += QLatin1Char(' ') + Woerter[I % Woerter.size()];
    return T.left(199) + QLatin1Char(')');
}

// A copy of the shipped example rain data in Ordner whose place name is Ort (the file keeps
// windows-1252); gives the copy's file name.
QString RegendateiMitOrt(const QString &Ordner, const QString &Ort)
{
    QFile Quelle(BeispielRegendatei());
    if (!Quelle.open(QIODevice::ReadOnly))
        return {};
    QByteArray Daten = Quelle.readAll();
    static const QRegularExpression Zeile(QStringLiteral("INFO~Ort=[^\r\n]*"));
    const QString Alt = Zeile.match(QString::fromLatin1(Daten)).captured(0);
    if (Alt.isEmpty())
        return {};
    Daten.replace(Alt.toLatin1(), (QStringLiteral("INFO~Ort=") + Ort).toLatin1());
    const QString Ziel = QDir(Ordner).filePath(QStringLiteral("Langer-Ort.rna"));
    QFile Kopie(Ziel);
    if (!Kopie.open(QIODevice::WriteOnly) || Kopie.write(Daten) != Daten.size())
        return {};
    return Ziel;
}

// Every text of the project that a user types or a file gives, 200 characters long: the client,
// the planner, the file number, the variants, the systems' places, soils, series and notes, the
// areas, consumers, pipe runs and draw-off points and the discharge calculations.
void FuelleFreieTexte(TProjekt &P)
{
    TKlient &K = *P.Klient();
    K.Anrede = Lang(QStringLiteral("Anrede"));
    K.Vorname = Lang(QStringLiteral("Vorname"));
    K.SetName(Lang(QStringLiteral("Name")));
    K.Zusatz = Lang(QStringLiteral("Zusatz"));
    K.Strasse = Lang(QStringLiteral("Straße"));
    K.PLZ = Lang(QStringLiteral("PLZ"));
    K.Ort = Lang(QStringLiteral("Ort"));
    K.Telefon = Lang(QStringLiteral("Telefon"));
    K.Telefax = Lang(QStringLiteral("Telefax"));
    K.Bemerkung = QStringList{Lang(QStringLiteral("Bemerkung"))};
    K.Bauherr = Lang(QStringLiteral("Bauherr"));
    K.Standort = Lang(QStringLiteral("Standort"));
    P.Planung()->Techniker = Lang(QStringLiteral("Bearbeiter"));
    P.Planung()->SetName(Lang(QStringLiteral("Planungsbüro")));
    P.Aktenzeichen = Lang(QStringLiteral("Aktenzeichen"));
    TVersickerungsItems *Items = P.VersickerungsItems();
    for (int I = 0; I < Items->GetItemCount(); ++I) {
        TVersickerungItem *V = Items->GetItem(I);
        V->VAName = Lang(QStringLiteral("Anlage"));
        for (TCustomVersickerung *S : V->Systeme()) {
            S->Ortsname = Lang(QStringLiteral("Ortsname"));
            S->Bodenart = Lang(QStringLiteral("Bodenart"));
            S->RTNLstNam = Lang(QStringLiteral("Regenreihe"));
            S->Zusatztext1 = Lang(QStringLiteral("Zusatzinformation"));
            if (auto *Schacht = dynamic_cast<TSchachtV *>(S))
                Schacht->FilterschichtBodenArt = Lang(QStringLiteral("Filterschicht"));
            if (auto *MR = dynamic_cast<TMuldenRigolenV *>(S)) {
                MR->RTNNameRigole = Lang(QStringLiteral("Regenreihe der Rigole"));
                MR->OrtsnameRigole = Lang(QStringLiteral("Ort der Rigole"));
            }
            if (auto *Rinne = dynamic_cast<TCustomStrassenVersickerung *>(S))
                Rinne->RauheitMaterial = Lang(QStringLiteral("Material"));
        }
    }
    for (const auto &D : P.Daecher())
        D->Bezeichner = Lang(QStringLiteral("Fläche"));
    for (const auto &V : P.Verbraucher()) {
        V->Bezeichner = Lang(QStringLiteral("Verbrauchertyp"));
        V->UserBezeich = Lang(QStringLiteral("Verbraucher"));
    }
    for (const auto &S : P.Pumpe()->Straenge()) {
        S->Bezeichner = Lang(QStringLiteral("Strang"));
        for (const auto &A : S->ArmaturenList())
            A->Bezeichner = Lang(QStringLiteral("Entnahmestelle"));
    }
    for (const auto &A : P.RinneRohrAbfluesse())
        A->bezeichner = Lang(QStringLiteral("Abflussberechnung"));
}

class Druckbereich : public TVorlagenDruckTest
{
protected:
    void SetUp() override
    {
        TVorlagenDruckTest::SetUp();
        if (IsSkipped())
            return;
        // The example rain data where the first start of the program puts them: the examples
        // find them there by the name they keep.
        const QString Ordner = TRainTabControl::Folders().Regenspenden;
        ASSERT_TRUE(QDir().mkpath(Ordner));
        const QString Ziel = QDir(Ordner).filePath(QStringLiteral("Beispiel-Niederschlagsdaten.rna"));
        if (!QFileInfo::exists(Ziel)) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(OB_BIN_DIR "/data/Regenspenden/Beispiel-Niederschlagsdaten.rna"), Ziel));
        }
    }

    // A shipped example as the first start installs it, its active design calculated.
    void LadeBeispiel(TProjekt &P, const char *Beispiel)
    {
        QString Meldung;
        ASSERT_TRUE(P.LoadProjekt(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/") + QString::fromUtf8(Beispiel),
                                  Meldung))
            << Meldung.toStdString();
        // As the system editor opens a project: its rain data by the name it keeps.
        P.RainTabControl()->SetFileName(P.Regenfilename);
        ASSERT_TRUE(P.RainTabControl()->ReadRainInfo());
        ASSERT_EQ(QFileInfo(P.RainTabControl()->FileName).fileName(), QStringLiteral("Beispiel-Niederschlagsdaten.rna"));
    }

    static void Berechne(TProjekt &P)
    {
        TVersickerungItem *V = P.AktiveVariante();
        ASSERT_TRUE(V->GetActiveSystem()->Berechne(false, true, BeispielBemessungsregen(V), {}));
        P.VersickerungBerechnet = true;
    }

    static QStringList Vorlagen()
    {
        return QDir(VorlagenOrdner()).entryList({QStringLiteral("*.obv"), QStringLiteral("*.OBV")}, QDir::Files,
                                                QDir::Name);
    }

    static void PruefeAlle(TProjekt &P)
    {
        for (const QString &Vorlage : Vorlagen()) {
            const QStringList Fehler = Fehlstellen(P, Vorlage);
            EXPECT_TRUE(Fehler.isEmpty()) << Vorlage.toStdString() << ":\n"
                                          << Fehler.mid(0, 8).join(QLatin1Char('\n')).toStdString();
        }
    }
};

TEST_F(Druckbereich, EveryShippedTemplateKeepsItsInkInsideItsBandsAndClearOfTheFooter)
{
    ASSERT_GE(Vorlagen().size(), 70);
    for (const char *Beispiel : {"Beispiel Einfamilienhaus.OB5", "Beispiel Gewerbegrundstueck.OB5"}) {
        SCOPED_TRACE(Beispiel);
        TProjekt P;
        LadeBeispiel(P, Beispiel);
        Berechne(P);
        PruefeAlle(P);
    }
}

// Names, places, addresses and remarks of any length wrap inside their column on every sheet:
// the house example with each of its free texts 200 characters long, the rain data's place too.
TEST_F(Druckbereich, FreeTextsOfTwoHundredCharactersStayInsideTheirColumns)
{
    TProjekt P;
    LadeBeispiel(P, "Beispiel Einfamilienhaus.OB5");
    FuelleFreieTexte(P);
    const QString Regen = RegendateiMitOrt(Dir.path(), Lang(QStringLiteral("Ort der Niederschlagsdaten")));
    ASSERT_FALSE(Regen.isEmpty());
    P.RainTabControl()->FileName = Regen;
    Berechne(P);
    // The table names come from the rain file and name the table the design read: long ones
    // only after the calculation.
    for (TCustomVersickerung *S : P.AktiveVariante()->Systeme()) {
        S->SNTabellenName = Lang(QStringLiteral("Starkniederschlagstabelle"));
        if (auto *MR = dynamic_cast<TMuldenRigolenV *>(S))
            MR->SNTabellenNameRigole = Lang(QStringLiteral("Tabelle der Rigole"));
    }
    PruefeAlle(P);
}

// The place of the example rain data on the sheets that print it in the value column of a row:
// printed whole, its closing bracket included, and no word of any page beyond the right margin
// (12 mm of the 595 pt wide page).
TEST_F(Druckbereich, ThePlaceOfTheRainDataWrapsInsideTheRightMargin)
{
    TProjekt P;
    LadeBeispiel(P, "Beispiel Einfamilienhaus.OB5");
    const QStringList Blaetter = {QStringLiteral("Projektinformation.obv"), QStringLiteral("Speichersimulation-mit-berlauf.obv"),
                                  QStringLiteral("Grafik-Niederschlagsgang.obv"),
                                  QStringLiteral("Grafik-Speicherverh-Niederschl.obv")};
    for (const QString &Blatt : Blaetter) {
        SCOPED_TRACE(Blatt.toStdString());
        const QString Text = Drucke(P, {Blatt}).simplified();
        EXPECT_TRUE(Text.contains(QStringLiteral("Ort der Niederschlagsdaten Beispielort (KOSTRA-DWD-2020 Rasterfeld 49125)")))
            << Text.toStdString();
        const QString Woerter = PdfTextTool::Read(Dir.filePath(QStringLiteral("bericht.pdf")), {QStringLiteral("-bbox")});
        static const QRegularExpression Seite(QStringLiteral("<page width=\"([0-9.]+)\""));
        const double Breite = Seite.match(Woerter).captured(1).toDouble();
        ASSERT_GT(Breite, 590);
        const double Rand = Breite - 12 / 25.4 * 72;
        static const QRegularExpression Wort(QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        int Anzahl = 0;
        for (auto It = Wort.globalMatch(Woerter); It.hasNext(); ++Anzahl) {
            const auto M = It.next();
            EXPECT_LE(M.captured(1).toDouble(), Rand + 0.5) << M.captured(2).toStdString();
        }
        EXPECT_GT(Anzahl, 20);
    }
}

} // namespace
