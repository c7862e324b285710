// The element page of the crate and tunnel types with the trench size the elements need, the
// explanatory picture of each option page, and the grid description of a diagnosis run.
#include "VersickerungEditorTest.h"

#include "Udalmek.h"
#include "Udalmek_Versickerung.h"
#include "Utanlage.h"
#include "uCisternoV.h"
#include "uFehler.h"
#include "uOB5Cls.h"
#include "uVersickerungItem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

namespace {
// Fixture for the editor's option page, worked through its widgets as a user would. SetUp points
// the picture folder at the shipped help data and swaps the desktop's document opener for a
// recorder; TearDown undoes both. A test calls Open() before Pick, ChooseElement or a read of the
// page, since Ui() goes through m_editor without a null check.
class TElementeSchaubildTest : public TVersickerungEditorTest
{
protected:
    void SetUp() override
    {
        TVersickerungEditorTest::SetUp();
        TOB5RegistryInfo *s = ProgramControl()->RegistryInfo();
        // HilfePfad is not among the settings TEditorTest keeps in TSaved, so this fixture has to
        // save and restore it itself.
        m_hilfe = s->HilfePfad;
        s->HilfePfad = QStringLiteral(OB_SOURCE_DATA) + QStringLiteral("/Hilfe/");
        // The opener is shared by all editors and the replacement captures this fixture. Without
        // the saved one put back in TearDown, a later double click would call into a destroyed
        // test.
        m_open = TAnlageBear::OpenDocumentUrl;
        TAnlageBear::OpenDocumentUrl = [this](const QUrl &Url) {
            // True tells the editor that the document was opened, while no desktop program starts.
            m_opened.append(Url);
            return true;
        };
    }
    void TearDown() override
    {
        // The editor goes first, while the recorder and the settings it may use are still in
        // place. CloseEditor drops its changes, so no question to save appears.
        CloseEditor(m_editor);
        TAnlageBear::OpenDocumentUrl = m_open;
        ProgramControl()->RegistryInfo()->HilfePfad = m_hilfe;
        TVersickerungEditorTest::TearDown();
    }
    TVersickerungUi *Ui() const { return m_editor->VersUi(); }
    // Finds the entry by the type number kept as item data, so the order of the box does not
    // matter. The ASSERT leaves only this helper: with an unknown type the test goes on with the
    // old page.
    void Pick(int Typ)
    {
        QComboBox *box = Ui()->CBAnlage;
        const int index = box->findData(Typ);
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
        // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so it
        // is sent by hand.
        emit box->activated(index);
    }
    // Index 0 is the entry for own dimensions where the type offers one; the catalogue's elements
    // follow from 1.
    void ChooseElement(int Index)
    {
        Ui()->CBDGindabmess->setCurrentIndex(Index);
        emit Ui()->CBDGindabmess->activated(Index);
    }
    // Order: length, width, height in metres, then the storage coefficient in percent.
    QStringList Edits() const
    {
        return {Ui()->eDGTanklaenge->text(), Ui()->eDGTankbreite->text(), Ui()->eDGTankhoehe->text(),
                Ui()->eDGs_bauelement->text()};
    }
    QStringList ElementItems() const
    {
        QStringList t;
        for (int i = 0; i < Ui()->CBDGindabmess->count(); ++i)
            t.append(Ui()->CBDGindabmess->itemText(i));
        return t;
    }
    QString m_hilfe;
    std::function<bool(const QUrl &)> m_open;
    // Every address handed to the opener, in order; empty means nothing was opened.
    QList<QUrl> m_opened;
};
} // namespace

TEST_F(TElementeSchaubildTest, CrateElementsComeFromTheCatalogueAndGiveTheTrenchSize)
{
    // Format: id=name~length~width~height~storage coefficient, with an optional form at the end.
    // The comment line and the empty line must not become entries, which the three expected items
    // below confirm.
    WriteSystemFile("Elemente.dat", {"// Beispielelemente",
                                     "1=Block A~1,2~0,8~0,66~0,95",
                                     "",
                                     "2=Block B~0,6~0,6~0,4~0,9~Blatt|cubert.OBV"});
    TAnlageBear *e = Open();
    Pick(viSG);
    EXPECT_EQ(ElementItems(), QStringList({QStringLiteral(" - Individuell - "), QStringLiteral("Block A"),
                                           QStringLiteral("Block B")}));
    EXPECT_EQ(Ui()->NBAP->currentWidget()->objectName(), QStringLiteral("DG"));
    // Three elements side by side (row 2) of 0,8 m and two on top of each other (row 1) of 0,66 m:
    // 3 x 0,8 = 2,40 m wide, 2 x 0,66 = 1,32 m high.
    ChooseElement(1);
    // The coefficient is a fraction in the file and a percentage on the page: 0,95 becomes 95,0.
    EXPECT_EQ(Edits(), QStringList({"1,200", "0,800", "0,660", "95,0"}));
    EXPECT_TRUE(Ui()->eDGTankbreite->isReadOnly());
    // Grid rows count from 0 here, so item(0, 1) is the number on top of each other and item(1, 1)
    // the number side by side. The memo has to follow the change of the cell without a further
    // call.
    Ui()->APGrid->item(0, 1)->setText(QStringLiteral("2"));
    Ui()->APGrid->item(1, 1)->setText(QStringLiteral("3"));
    EXPECT_EQ(Ui()->DGMemo->toPlainText(), QStringLiteral("Errechnete erforderliche Rigolenbreite: 2,40 m\n"
                                                          "Errechnete erforderliche Rigolenhöhe: 1,32 m"));
    EXPECT_TRUE(e->Modified());

    // The chosen element is what the design keeps.
    ASSERT_TRUE(e->StoreVersickerungPage(viSG, true));
    auto *c = dynamic_cast<TCisternoV *>(e->Projekt()->AktiveVariante()->System(viSG));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->indabmess);
    // The id is the number before the equals sign in the catalogue; here it happens to equal the
    // index in the box.
    EXPECT_EQ(c->indabmessid, 1);
    EXPECT_EQ(c->Zusatztext1, QStringLiteral("Block A"));
    EXPECT_DOUBLE_EQ(c->Tankbreite, 0.8);
    // Back to a fraction: the page shows 95,0, the design keeps 0.95.
    EXPECT_DOUBLE_EQ(c->s_bauelement, 0.95);

    // Own dimensions: the first entry makes the edits editable; a typed width refreshes the size.
    ChooseElement(0);
    EXPECT_FALSE(Ui()->eDGTankbreite->isReadOnly());
    // Emptied first, since the typed keys would otherwise join the 0,800 left from Block A.
    Ui()->eDGTankbreite->clear();
    QTest::keyClicks(Ui()->eDGTankbreite, QStringLiteral("0,5"));
    // Only the memo's first line, the width, is compared: 3 x 0,5 = 1,50 with the 3 still from the
    // grid.
    EXPECT_EQ(Ui()->DGMemo->toPlainText().section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("Errechnete erforderliche Rigolenbreite: 1,50 m"));

    // Shown again after another type: the element kept is selected by its id, here the own one.
    Pick(viFV);
    Pick(viSG);
    EXPECT_EQ(Ui()->CBDGindabmess->currentText(), QStringLiteral(" - Individuell - "));
    // Typed as 0,5 and shown as 0,500: the text is formatted anew from the stored value.
    EXPECT_EQ(Ui()->eDGTankbreite->text(), QStringLiteral("0,500"));
    EXPECT_FALSE(Ui()->eDGTankbreite->isReadOnly());
    ChooseElement(2);
    Pick(viFV);
    Pick(viSG);
    EXPECT_EQ(Ui()->CBDGindabmess->currentText(), QStringLiteral("Block B"));
    // The form at the end of Block B's line does not disturb the values before it: 0,9 still gives
    // 90,0.
    EXPECT_EQ(Edits(), QStringList({"0,600", "0,600", "0,400", "90,0"}));
    EXPECT_TRUE(Ui()->eDGTankbreite->isReadOnly());
}

// The values of the catalogue keep every digit the catalogue editor writes (a storage coefficient
// of 0,0004 is 0,04 %) and are what the run takes; the storage coefficient is taken in the range
// the catalogue editor takes, from 0,000001 (0,0001 %) to 1 (100 %).
TEST_F(TElementeSchaubildTest, CatalogueValuesKeepTheirDigitsInTheCataloguesRange)
{
    WriteSystemFile("Elemente.dat", {"//Id=Bezeichner~Länge~Breite~Höhe~SK~Formular",
                                     "1=Feinblock~0,1234~0,800~0,660~0,0004",
                                     "2=Kleinster Anteil~1,200~0,800~0,660~0,000001"});
    TAnlageBear *e = Open();
    // The page stored as the run stores it; whether the storage coefficient is refused.
    const auto skRefused = [e] {
        // Cleared before storing so that an older message cannot count as a refusal, and again
        // afterwards to leave nothing for the next check.
        e->ClearFehler();
        e->StoreVersickerungPage(viSG, false);
        bool refused = false;
        // Only this exact message counts; complaints about other inputs of the page do not make
        // the result true.
        for (const TFehlerEntry &f : e->Fehler().Entries())
            refused = refused || f.Meldung == QStringLiteral("Für \"Porenanteil (Speicherkoeffizient) in Prozent\" "
                                                             "wurde ein ungültiger Wert angegeben.");
        e->ClearFehler();
        return refused;
    };
    Pick(viSG);
    ChooseElement(1);
    // Three decimals are the least shown for a length, and a fourth is kept: 0,1234 stays whole.
    // The coefficient 0,0004 x 100 gives 0,04.
    EXPECT_EQ(Edits(), QStringList({"0,1234", "0,800", "0,660", "0,04"}));
    EXPECT_FALSE(skRefused());
    auto *c = dynamic_cast<TCisternoV *>(e->Projekt()->AktiveVariante()->System(viSG));
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->TankLaenge, 0.1234);
    // Compared with a tolerance, as the way through percent and back need not give the very same
    // double.
    EXPECT_NEAR(c->s_bauelement, 0.0004, 1e-15);
    // Shown again from the design: the same digits.
    Pick(viFV);
    Pick(viSG);
    EXPECT_EQ(Ui()->CBDGindabmess->currentText(), QStringLiteral("Feinblock"));
    EXPECT_EQ(Edits(), QStringList({"0,1234", "0,800", "0,660", "0,04"}));
    ChooseElement(2);
    EXPECT_EQ(Ui()->eDGs_bauelement->text(), QStringLiteral("0,0001"));
    EXPECT_FALSE(skRefused());
    // c was fetched before the element changed: storing the page writes into the same system
    // object.
    EXPECT_NEAR(c->s_bauelement, 0.000001, 1e-15);

    // Typed by hand in percent: the catalogue's range, no more and no less.
    const struct
    {
        // Typed text in percent. 100,1 is 1,001 and lies above 1; 0,00004 is 0,0000004 and lies
        // below 0,000001; the limits 0,0001 and 100 themselves are accepted.
        const char *Prozent;
        bool Refused;
    } cases[] = {{"95", false},     {"0,0001", false}, {"100", false}, {"100,1", true},
                 {"0,00004", true}, {"0", true},       {"-5", true}};
    // Own dimensions unlock the edits; with a catalogue element they are read-only and the keys
    // would change nothing.
    ChooseElement(0);
    for (const auto &k : cases) {
        SCOPED_TRACE(k.Prozent);
        Ui()->eDGs_bauelement->clear();
        QTest::keyClicks(Ui()->eDGs_bauelement, QString::fromUtf8(k.Prozent));
        EXPECT_EQ(skRefused(), k.Refused);
    }
}

TEST_F(TElementeSchaubildTest, WithoutElementTablesTheCrateOffersOnlyOwnDimensionsAndTheTunnelNothing)
{
    Open();
    Pick(viSG);
    EXPECT_EQ(ElementItems(), QStringList({QStringLiteral(" - Individuell - ")}));
    EXPECT_FALSE(Ui()->eDGTanklaenge->isReadOnly());
    Pick(viCI);
    EXPECT_EQ(Ui()->NBAP->currentWidget()->objectName(), QStringLiteral("DG"));
    // The tunnel shares the page DG with the crate, but without a table its box is empty and the
    // edits stay locked.
    EXPECT_TRUE(ElementItems().isEmpty());
    EXPECT_TRUE(Ui()->eDGTanklaenge->isReadOnly());
    // The tunnel type's dimensions are its system's.
    auto *c = dynamic_cast<TCisternoV *>(m_editor->Projekt()->AktiveVariante()->System(viCI));
    ASSERT_NE(c, nullptr);
    // Compared with the system's own value, so the test does not depend on the default length.
    EXPECT_EQ(Ui()->eDGTanklaenge->text(), FloatToStrF(c->TankLaenge, 5, 3));
    EXPECT_FALSE(Ui()->DGMemo->toPlainText().isEmpty());
}

TEST_F(TElementeSchaubildTest, EachTypeShowsItsPicture)
{
    // The shipped picture of each type's option page, decoded; the shaft and the swale-trench
    // choose theirs by an option.
    struct TCase
    {
        int Typ;
        const char *File;
    };
    const TCase cases[] = {
        {viFV, "image_fv.jpg"}, {viMV, "image_mv.jpg"}, {viRV, "image_rv.jpg"},  {viRR, "image_rr.jpg"},
        {viSV, "image_sva.jpg"}, {viPS, "image_ps.jpg"}, {viCI, "image_dg.jpg"}, {viGD, "image_gd.jpg"},
        {viRS, "image_ed.jpg"}, {viMR, "image_mr.jpg"}, {viVB, "image_vb.jpg"},  {viRH, "image_rrr.jpg"},
        {viSK, "image_dk.jpg"}, {viST, "image_dt.jpg"}, {viSG, "image_dg.jpg"}, {viMS, "image_ms.jpg"},
        {viBS, "image_bs.jpg"},
    };
    Open();
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.File);
        Pick(c.Typ);
        EXPECT_TRUE(Ui()->ISchaubild->isVisible());
        // The tooltip carries the full path of the picture, which shows the file chosen; the crate
        // and the type viCI share one.
        EXPECT_TRUE(Ui()->ISchaubild->toolTip().endsWith(QStringLiteral("/images/") + c.File));
        // A size above zero proves that the file was decoded, not merely named.
        EXPECT_GT(Ui()->ISchaubild->pixmap().width(), 0);
        EXPECT_GT(Ui()->ISchaubild->pixmap().height(), 0);
    }
    Pick(viSV);
    Ui()->CBSchachtTypB->setCurrentIndex(1);
    emit Ui()->CBSchachtTypB->activated(1);
    EXPECT_TRUE(Ui()->ISchaubild->toolTip().endsWith(QStringLiteral("image_svb.jpg")));
    Pick(viMR);
    // setChecked reports the change by its own signal, so nothing is sent by hand as for the combo
    // box above.
    Ui()->CBMRVBauform->setChecked(true);
    EXPECT_TRUE(Ui()->ISchaubild->toolTip().endsWith(QStringLiteral("image_mr2.jpg")));

    // A double click opens the picture with the desktop.
    const QString file = Ui()->ISchaubild->toolTip();
    QTest::mouseDClick(Ui()->ISchaubild, Qt::LeftButton);
    // Must stop here on failure, as first() on an empty list is not allowed.
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened.first(), QUrl::fromLocalFile(file));
}

TEST_F(TElementeSchaubildTest, AMissingOrDamagedPictureIsHidden)
{
    // A help folder with a single picture: image_fv.jpg is missing, image_mv.jpg is damaged.
    const QString hilfe = Path("Hilfe/");
    QDir().mkpath(hilfe + QStringLiteral("images"));
    QFile damaged(hilfe + QStringLiteral("images/image_mv.jpg"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Begins like a JPEG but holds no image, so the file is found and only decoding fails. The
    // space after \xE0 ends the hex escape.
    damaged.write("\xFF\xD8\xFF\xE0 kein Bild");
    damaged.close();
    ProgramControl()->RegistryInfo()->HilfePfad = hilfe;
    TAnlageBear *e = Open();
    Pick(viFV);
    // The result tells the two cases apart: true for a missing file, false for one that cannot be
    // decoded. The picture is hidden in both.
    EXPECT_TRUE(e->SelectSchaubild());
    EXPECT_FALSE(Ui()->ISchaubild->isVisible());
    Pick(viMV);
    EXPECT_FALSE(e->SelectSchaubild());
    EXPECT_FALSE(Ui()->ISchaubild->isVisible());
    EXPECT_TRUE(Ui()->ISchaubild->toolTip().isEmpty());
    // Nothing to open after a double click.
    QTest::mouseDClick(Ui()->GroupBox8, Qt::LeftButton);
    // The hidden picture cannot be clicked, so its handler is also called directly.
    e->ISchaubildClick();
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(TElementeSchaubildTest, GridDescriptionListsThePageInputsAndIsOnlyWrittenForDiagnosis)
{
    TAnlageBear *e = Open();
    Pick(viRV);
    const QString log = ProgramControl()->RegistryInfo()->GetPersonalFolder() + QStringLiteral("log/");
    EXPECT_EQ(e->GetAnlagentypKurzname(), QStringLiteral("rigolenversickerung"));
    // Without the parameter DEBUG a double click on the grid writes nothing.
    QTest::mouseDClick(Ui()->APGrid->viewport(), Qt::LeftButton, {},
                       Ui()->APGrid->visualItemRect(Ui()->APGrid->item(0, 0)).center());
    // Needs a log folder without this file: a leftover would fail here, and as descriptions are
    // appended it would also upset the line checks below.
    EXPECT_FALSE(QFile::exists(log + QStringLiteral("grid_rigolenversickerung.html")));

    // Called directly, the description is written even without DEBUG, and the path of the file is
    // returned.
    const QString file = e->WriteGridDocumentation();
    EXPECT_EQ(file, log + QStringLiteral("grid_rigolenversickerung.html"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Empty lines are dropped, so the positions and counts below refer to lines with text only.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList expected{
        QStringLiteral("<br>&nbsp;<br>Eingaben im Datengitter"),
        QStringLiteral("<li /> Sohlbreite der Rigole [bR,m]"),
        QStringLiteral("<li /> Nutzbare Höhe der Rigole [hR,m]"),
        QStringLiteral("<li /> Porenanteil des Füllmaterials [s,%]"),
        QStringLiteral("<br>&nbsp;<br>Besonderheiten der gewählten Versickerungsanlage"),
        QStringLiteral("<br>&nbsp;<br>Sonstige Einstellungen"),
        QStringLiteral("<li />&nbsp;Zuschlagsfaktor"),
        QStringLiteral("<br>&nbsp;<br>Niederschlagsdaten zur Bemessung"),
        QStringLiteral("<li />&nbsp;REINHOLDsche Regendaten"),
        QStringLiteral("<li />&nbsp;Ortsspezifische Regenreihen"),
        QStringLiteral("<li />&nbsp;KOSTRA-Daten"),
        QStringLiteral("<br>&nbsp;<br>Auffangflächen, Zuflüsse"),
    };
    // The expected list is only the beginning of the file; its lines are compared in order and
    // without their indentation.
    ASSERT_GE(lines.size(), expected.size());
    QStringList trimmed;
    for (const QString &l : lines.mid(0, expected.size()))
        trimmed.append(l.trimmed());
    EXPECT_EQ(trimmed, expected);
    // From here on the position is free, but the whole line has to match, indentation included.
    EXPECT_TRUE(lines.contains(QStringLiteral("<li />&nbsp;Angeschlossene befestigte Fläche Au [m²]")));
    EXPECT_TRUE(lines.contains(QStringLiteral("<br>&nbsp;<br>Eigenschaften des versickerungsfähigen Untergrundes")));
    // Closed so that the same QFile can be opened again and read from the start.
    f.close();

    // A second description is appended after a separator.
    e->WriteGridDocumentation();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList again = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // With n lines in the first description there are n, one separator and n again; counted from 0
    // the separator stands at index n.
    EXPECT_EQ(again.size(), 2 * lines.size() + 1);
    EXPECT_EQ(again.value(lines.size()), QStringLiteral("<hr><b></b>"));

    // The same call also writes the hints of the page's controls, one line each as name=hint.
    QFile hints(log + QStringLiteral("hintlist_rigolenversickerung.txt"));
    ASSERT_TRUE(hints.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(hints.readAll())
                    .contains(QStringLiteral("CBAnlage=Wählen Sie den gewünschten Versickerungstyp aus")));
}

TEST_F(TElementeSchaubildTest, PageWithElementsAndPictureLooksRight)
{
    WriteSystemFile("Elemente.dat", {"1=Block A~1,2~0,8~0,66~0,95"});
    TAnlageBear *e = Open();
    // A fixed size keeps the saved pictures comparable between runs.
    e->resize(1100, 760);
    Pick(viSG);
    ChooseElement(1);
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    // The picture is for the eye; the test itself checks only that the drawing and the memo are
    // visible.
    Grab(e, QStringLiteral("elemente_schaubild"));
    EXPECT_TRUE(Ui()->ISchaubild->isVisible());
    EXPECT_TRUE(Ui()->DGMemo->isVisible());
}
