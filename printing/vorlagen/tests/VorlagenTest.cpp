// The shipped print templates as the build wrote them: every sheet the sheet table names is there,
// loads without a notice, asks only for catalogue fields and stays inside the printable width; the
// descriptions of the print dialog; and what the generator does with a faulty source.

#include "VorlagenDruck.h"

#include "uOB5Cls.h"
#include "uOB5PrintFields.h"
#include "uVTRRichText.h"
#include "uVTRShapes.h"
#include "uVorlagenBau.h"
#include "uWindowMessages.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

// Every template a print request can name: the sheet table's rows, the default sheet list of a
// catalogue element and the designer's empty template.
QStringList AlleVorlagen()
{
    QStringList Dateien;
    for (const QString &Zeile : TOB5RegistryInfo::DefaultSheets()) {
        const QString Datei = Zeile.section(QLatin1Char(';'), -1).trimmed();
        if (!Datei.isEmpty() && !Dateien.contains(Datei, Qt::CaseInsensitive))
            Dateien << Datei;
    }
    for (const QString &Datei : {QStringLiteral("cubert.OBV"), QStringLiteral("Vers-Auffangfl.OBV"),
                                 QStringLiteral("VORLAGE.OBV"), QStringLiteral("Regenrueckhalteraum.obv")})
        if (!Dateien.contains(Datei, Qt::CaseInsensitive))
            Dateien << Datei;
    return Dateien;
}

// Ids of the placeholders and blocks of a rich text, in all three bracket forms.
std::vector<int> PlatzhalterIds(const QString &Text)
{
    static const QRegularExpression Muster(
        QStringLiteral("[<\\[(]%(?:if)?(\\d+)|(\\d+)fi%[>\\])]"), QRegularExpression::CaseInsensitiveOption);
    std::vector<int> Ids;
    for (auto It = Muster.globalMatch(Text); It.hasNext();) {
        const auto M = It.next();
        Ids.push_back((M.captured(1).isEmpty() ? M.captured(2) : M.captured(1)).toInt());
    }
    return Ids;
}

TEST(Vorlagen, EverySheetLoadsAsksOnlyCatalogueFieldsAndFitsThePage)
{
    RegisterReportClasses();
    TRecordingMessageReceiver Hauptfenster;
    const QStringList Dateien = AlleVorlagen();
    ASSERT_GE(Dateien.size(), 70);
    for (const QString &Datei : Dateien) {
        SCOPED_TRACE(Datei.toStdString());
        TReportManager M;
        M.LoadVorlage(VorlagenOrdner() + Datei);
        TVTRRep *Rep = M.CurrentReport();
        ASSERT_NE(Rep, nullptr) << "fehlt oder nicht lesbar";
        EXPECT_TRUE(M.HiddenForm().SkippedProperties.isEmpty())
            << M.HiddenForm().SkippedProperties.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Rep->Page.PaperSize(), A4);
        EXPECT_FALSE(Rep->ReportTitle.isEmpty());

        // Native lengths (0.1 mm): nothing may reach into the right margin.
        const double Nutzbar = Rep->Page.NativeValue(TVTRPage::dWidth) - Rep->Page.NativeValue(TVTRPage::dLeftMargin)
                               - Rep->Page.NativeValue(TVTRPage::dRightMargin);
        std::map<int, std::set<int>> Gruppen;
        for (TVTRCustomBand *B : Rep->BandList()) {
            if (B->DetailBandType != rbNoneDetail) {
                EXPECT_GE(B->GruppenTag, 1);
                EXPECT_LE(B->GruppenTag, 7);
                Gruppen[B->GruppenTag].insert(B->DetailBandType);
            }
            for (TVTRPrintable *E : VTRBandElements(*B)) {
                EXPECT_LE(E->NLeft() + E->NWidth(), Nutzbar + 0.5) << E->ComponentName().toStdString();
                if (auto *R = dynamic_cast<TVTRRichText *>(E)) {
                    const QString Text = R->Lines.join(QLatin1Char('\n'));
                    for (int Id : PlatzhalterIds(Text))
                        EXPECT_FALSE(PrintFieldCaption(Id).isEmpty()) << "Platzhalter " << Id;
                    EXPECT_TRUE(R->GetFilename().isEmpty()) << "Text gehört in die Vorlage";
                } else if (dynamic_cast<TVTRCustomLabel *>(E) && E->Tag() != PrintFieldNone) {
                    EXPECT_FALSE(PrintFieldCaption(E->Tag()).isEmpty()) << "Feld " << E->Tag();
                }
            }
        }
        // A list shows only with its header, rows and end band of one group.
        for (const auto &[Tag, Arten] : Gruppen)
            EXPECT_EQ(Arten.size(), 3u) << "Gruppe " << Tag;
    }
    EXPECT_TRUE(Hauptfenster.RecordsOf(OBMessage::ShowMessage).isEmpty());
}

TEST(Vorlagen, TheDesignSheetsListTheirRowsAndTheGoverningResult)
{
    RegisterReportClasses();
    // Sheets of a design whose result depends on the rain duration carry the rows of the design
    // steps (group 5) with the result title as a column heading.
    for (const QString &Datei : {QStringLiteral("Rigolenversickerung.obv"), QStringLiteral("Muldenversickerung.obv"),
                                 QStringLiteral("Schachtversickerung.obv"), QStringLiteral("Regenreihen.obv")}) {
        SCOPED_TRACE(Datei.toStdString());
        THiddenform Form;
        ASSERT_TRUE(VTRReadTemplate(VorlagenOrdner() + Datei, Form));
        std::set<int> Felder;
        for (TVTRCustomBand *B : Form.Report()->BandList())
            if (B->GruppenTag == 5)
                for (TVTRPrintable *E : VTRBandElements(*B))
                    Felder.insert(E->Tag());
        for (int Id : {30184, 30185, 30186, 30211, 30212})
            EXPECT_TRUE(Felder.count(Id)) << Id;
    }
}

// A name, place, address or remark of any length wraps at its label's width on every sheet; a
// label in a row of its own (not the page header or title block, whose places are fixed) grows
// with its lines.
TEST(Vorlagen, FreeTextFieldsWrapInsideTheirColumnOnEverySheet)
{
    RegisterReportClasses();
    const QStringList Dateien = AlleVorlagen();
    int Felder = 0;
    for (const QString &Datei : Dateien) {
        SCOPED_TRACE(Datei.toStdString());
        THiddenform Form;
        ASSERT_TRUE(VTRReadTemplate(VorlagenOrdner() + Datei, Form));
        for (TVTRCustomBand *B : Form.Report()->BandList()) {
            const bool Fest = B->BandType() == rbPageHeader || B->BandType() == rbTitle;
            for (TVTRPrintable *E : VTRBandElements(*B)) {
                auto *L = dynamic_cast<TVTRCustomLabel *>(E);
                if (!L || !PrintFieldHoldsFreeText(E->Tag()))
                    continue;
                ++Felder;
                EXPECT_FALSE(L->AutoSize) << E->ComponentName().toStdString() << " Feld " << E->Tag();
                EXPECT_TRUE(L->WordWrap) << E->ComponentName().toStdString() << " Feld " << E->Tag();
                if (!Fest) {
                    EXPECT_TRUE(L->AutoStretch) << E->ComponentName().toStdString() << " Feld " << E->Tag();
                }
            }
        }
    }
    EXPECT_GT(Felder, 100);
}

// Mean difference of two pictures' grey values (0 to 255) after scaling both to one size; the
// templates keep their pictures as JPEG, so equal pictures differ by a little noise.
double BildAbstand(const QImage &A, const QImage &B)
{
    const QSize Groesse(120, 80);
    const QImage a = A.scaled(Groesse).convertToFormat(QImage::Format_Grayscale8);
    const QImage b = B.scaled(Groesse).convertToFormat(QImage::Format_Grayscale8);
    double Summe = 0;
    for (int y = 0; y < Groesse.height(); ++y)
        for (int x = 0; x < Groesse.width(); ++x)
            Summe += std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x]));
    return Summe / (Groesse.width() * Groesse.height());
}

// The two shaft types work differently (type A through the wall, type B through a filter at the
// bottom): each schematic sheet shows its own type's cross-section, not the other one's.
TEST(Vorlagen, EachShaftSketchShowsItsOwnType)
{
    RegisterReportClasses();
    const QString Bilder = QStringLiteral(OB_SOURCE_DATA "/Hilfe/images/");
    const QImage TypA(Bilder + QStringLiteral("image_sva.jpg")), TypB(Bilder + QStringLiteral("image_svb.jpg"));
    ASSERT_FALSE(TypA.isNull());
    ASSERT_FALSE(TypB.isNull());
    const struct
    {
        const char *Vorlage;
        const QImage &Eigenes, &Anderes;
    } Faelle[] = {{"sbSVA.obv", TypA, TypB}, {"sbSVB.obv", TypB, TypA}};
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Vorlage);
        TReportManager M;
        M.LoadVorlage(VorlagenOrdner() + QString::fromUtf8(F.Vorlage));
        ASSERT_NE(M.CurrentReport(), nullptr);
        QImage Bild;
        for (TVTRCustomBand *B : M.CurrentReport()->BandList())
            for (TVTRPrintable *E : VTRBandElements(*B))
                if (auto *I = dynamic_cast<TVTRImage *>(E))
                    Bild = I->Picture().Image;
        ASSERT_FALSE(Bild.isNull());
        EXPECT_EQ(Bild.size(), F.Eigenes.size());
        EXPECT_LT(BildAbstand(Bild, F.Eigenes), 4.0);
        EXPECT_GT(BildAbstand(Bild, F.Anderes), 4.0);
    }
}

TEST(Vorlagen, TheDescriptionsNameEveryShippedTemplate)
{
    QFile F(QStringLiteral(OB_BIN_DIR "/data/System/vorlagen.dat"));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    std::map<QString, QString> Beschreibung;
    for (const QString &Zeile : QString::fromUtf8(F.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        Beschreibung[Zeile.section(QLatin1Char('='), 0, 0).toLower()] = Zeile.section(QLatin1Char('='), 1);
    const QStringList Dateien = QDir(VorlagenOrdner()).entryList({QStringLiteral("*.obv"), QStringLiteral("*.OBV")}, QDir::Files);
    ASSERT_FALSE(Dateien.isEmpty());
    for (const QString &Datei : Dateien) {
        // The print dialog looks a template up by its name and ".OBV".
        const QString Schluessel = (QFileInfo(Datei).completeBaseName() + QStringLiteral(".OBV")).toLower();
        ASSERT_TRUE(Beschreibung.count(Schluessel)) << Datei.toStdString();
        EXPECT_GE(Beschreibung[Schluessel].size(), 20) << Datei.toStdString();
    }
}

class VorlagenQuelle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterReportClasses();
        ASSERT_TRUE(Quellen.isValid() && Ziel.isValid());
    }
    void Schreibe(const QString &Name, const QString &Text)
    {
        QFile F(Quellen.filePath(Name));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Text.toUtf8());
    }
    QTemporaryDir Quellen, Ziel;
};

TEST_F(VorlagenQuelle, AFaultyLineNamesFileAndLineAndKeepsOnlyThatSheetBack)
{
    Schreibe(QStringLiteral("a.vlg"),
             QStringLiteral("teil kopf\nabschnitt Anlage\nwert 30188 | | Anlage\nteilende\n"
                            "vorlage Gut.obv\ntitel Gut\neinfuegen kopf\nwert 30071 | m² | Fläche\n"
                            "vorlage Feld.obv\ntitel Feld\nwert 29999 | m | ausserhalb\n"
                            "vorlage Liste.obv\ntitel Liste\ntabelle 5 | Zeilen\nspalte 40 | 30184 | r | D\nwert 30072 | | D\n"
                            "vorlage Breit.obv\ntitel Breit\ntabelle 1\nspalte 100 | 30148 | l | A\nspalte 100 | 30147 | r | B\ntabellenende\n"
                            "vorlage Teil.obv\ntitel Teil\neinfuegen fehlt\n"
                            "vorlage Befehl.obv\ntitel Befehl\nfarbe rot\n"
                            "vorlage Schrift.obv\ntitel Schrift\nzeile 30233 | | 60 | kursiv\n"));
    const TVorlagenErgebnis E = BaueVorlagen(Quellen.path(), Quellen.path(), Ziel.path());
    EXPECT_EQ(E.Dateien, QStringList{QStringLiteral("Gut.obv")});
    QStringList Meldungen;
    for (const TVorlagenFehler &F : E.Fehler)
        Meldungen << F.Meldung();
    const QStringList Erwartet{
        QStringLiteral("a.vlg, Zeile 11: keine Druckfeldnummer: \"29999\""),
        QStringLiteral("a.vlg, Zeile 16: Tabelle ohne \"tabellenende\""),
        QStringLiteral("a.vlg, Zeile 22: Die Spalten sind zusammen 200 mm breit, die Seite hat 178 mm"),
        QStringLiteral("a.vlg, Zeile 25: unbekannter Teil \"fehlt\""),
        QStringLiteral("a.vlg, Zeile 28: unbekannter Befehl \"farbe\""),
        QStringLiteral("a.vlg, Zeile 31: unbekannte Schrift \"kursiv\" (nur \"fest\")"),
    };
    EXPECT_EQ(Meldungen, Erwartet);
    EXPECT_EQ(QDir(Ziel.path()).entryList(QDir::Files), QStringList{QStringLiteral("Gut.obv")});

    // The sheet that was written carries the shared part and its own row.
    THiddenform Form;
    ASSERT_TRUE(VTRReadTemplate(Ziel.filePath(QStringLiteral("Gut.obv")), Form));
    std::set<int> Felder;
    for (TVTRCustomBand *B : Form.Report()->BandList())
        for (TVTRPrintable *El : VTRBandElements(*B))
            Felder.insert(El->Tag());
    EXPECT_TRUE(Felder.count(30188));
    EXPECT_TRUE(Felder.count(30071));
}

TEST_F(VorlagenQuelle, TwoSourcesDescribingOneFileAreRefused)
{
    Schreibe(QStringLiteral("a.vlg"), QStringLiteral("vorlage Blatt.obv\ntitel Eins\n"));
    Schreibe(QStringLiteral("b.vlg"), QStringLiteral("vorlage blatt.OBV\ntitel Zwei\n"));
    const TVorlagenErgebnis E = BaueVorlagen(Quellen.path(), Quellen.path(), Ziel.path());
    ASSERT_EQ(E.Fehler.size(), 1u);
    EXPECT_EQ(E.Fehler[0].Meldung(), QStringLiteral("b.vlg, Zeile 1: \"blatt.OBV\" schon in a.vlg beschrieben"));
    THiddenform Form;
    ASSERT_TRUE(VTRReadTemplate(Ziel.filePath(QStringLiteral("Blatt.obv")), Form));
    EXPECT_EQ(Form.Report()->ReportTitle, QStringLiteral("Eins"));
}

} // namespace
