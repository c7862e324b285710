// Labels: composition of leading text, value, unit and trailing text; line breaking by width,
// paragraph and word; expression labels with masks, aggregates and failing expressions; the
// stored form of labels.

#include "uVTRPrintable.h"
#include "uVTRPrinter.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

class Labels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterReportClasses();
        RegisterPrintableClasses();
        Detail = Rep.CreateBand(rbDetail);
        Detail->Size.SetNativeValue(TVTRBandSize::dHeight, 200);
    }

    template <class T = TVTRLabel>
    T *Place(TVTRCustomBand *Band = nullptr)
    {
        auto E = std::make_unique<T>();
        T *Raw = E.get();
        VTRPlaceElement(Rep, Band ? Band : Detail, std::move(E));
        return Raw;
    }

    // One pass of the detail band per record; Captions gets what each label held after printing.
    void Run(int Records = 1)
    {
        Rep.OnNeedRecord = [Records, this](TVTRRep &, bool &More, bool First) {
            if (!First)
                More = Rep.GetDetailNumber() <= Records;
        };
        TVTRPrinter P;
        Rep.Printer = &P;
        Rep.GenerateReport(false, 0);
        Rep.Printer = nullptr;
    }

    TVTRRep Rep;
    TVTRBand *Detail = nullptr;
};

TEST_F(Labels, ComposesLeadingTextValueUnitAndTrailingText)
{
    struct TCase
    {
        QString Fuehrend, Einheit, Folgend, Expected;
    };
    const TCase Cases[] = {
        {"Länge", "m", "gesamt", "Länge 12,5 m gesamt"},
        {"   ", "m", "", "12,5 m"},             // only blanks add nothing, not even a blank
        {"", "", "  ", "12,5"},
        {"Fläche ", " m²", "", "Fläche  12,5  m²"}, // the untrimmed text is used
    };
    for (const TCase &C : Cases) {
        TVTRLabel *L = Place();
        L->SetCaption(QStringLiteral("Catalogue text"));
        L->SetFuehrenderText(C.Fuehrend);
        L->SetEinheit(C.Einheit);
        L->SetFolgenderText(C.Folgend);
        L->OnPrintHandler = [](TVTRPrintable &, QPainter *, const QRect &, int, int, QString &Value,
                               QString &, QString &, QString &, bool &) { Value = QStringLiteral("12,5"); };
        QString Printed;
        Detail->Handlers.AfterPrint = [&](TVTRCustomBand &, bool) { Printed = L->Caption(); };
        Run();
        EXPECT_EQ(Printed, C.Expected);
        // After the run the template's caption is back.
        EXPECT_EQ(L->Caption(), QStringLiteral("Catalogue text"));
        L->Enabled = false;
    }
}

TEST_F(Labels, HandlerMayChangeTheTextsAndVetoTheOutput)
{
    TVTRLabel *L = Place();
    L->SetFuehrenderText(QStringLiteral("Volumen"));
    L->SetEinheit(QStringLiteral("m³"));
    QString Arrived;
    L->OnPrintHandler = [&](TVTRPrintable &, QPainter *, const QRect &, int, int, QString &Value,
                            QString &Fuehrend, QString &, QString &Einheit, bool &Allow) {
        Arrived = Fuehrend + QLatin1Char('|') + Einheit;
        Value = QStringLiteral("3,2");
        Einheit = QStringLiteral(" l");
        Allow = false;
    };
    QString Printed;
    Detail->Handlers.AfterPrint = [&](TVTRCustomBand &, bool) { Printed = L->Caption(); };
    Run();
    EXPECT_EQ(Arrived, QStringLiteral("Volumen | m³"));
    // A vetoed label keeps its composed text until the run ends.
    EXPECT_EQ(Printed, QStringLiteral("Volumen 3,2 l"));
}

TEST_F(Labels, BreaksLinesAtParagraphsAndWords)
{
    TVTRLabel *L = Place();
    const auto W = [&](const QString &S) { return Rep.TextWidth(L->EffectiveFont(), S); };

    // Carriage return and line feed give two lines, a lone line feed is dropped.
    L->SetCaption(QStringLiteral("Erste\r\nZweite"));
    EXPECT_EQ(L->Lines(), (QStringList{"Erste", "Zweite"}));
    L->SetCaption(QStringLiteral("Erste\nZweite"));
    EXPECT_EQ(L->Lines(), (QStringList{"ErsteZweite"}));

    L->AutoSize = false;
    const int Width = qMax(W("Mulde "), qMax(W("Rigole "), W("Schacht"))) + 1;
    ASSERT_GT(W("Mulde Rigole "), Width);
    L->SetWidth(Width);
    struct TCase
    {
        QString Caption;
        bool WordWrap;
        QStringList Expected;
    };
    const TCase Cases[] = {
        {"Mulde Rigole Schacht", true, {"Mulde ", "Rigole ", "Schacht"}},
        {"Mulde-Rigole", true, {"Mulde-", "Rigole"}}, // a hyphen ends a word and stays with it
        // Without word wrap the overflowing word is dropped and the last open line not closed.
        {"Mulde Rigole Schacht", false, {"Mulde "}},
    };
    for (const TCase &C : Cases) {
        L->WordWrap = C.WordWrap;
        L->SetCaption(C.Caption);
        EXPECT_EQ(L->Lines(), C.Expected) << C.Caption.toStdString();
    }

    // A single word wider than the label is cut at the label's width; the rest is not printed.
    L->WordWrap = true;
    L->SetWidth(W(QStringLiteral("Versick")));
    L->SetCaption(QStringLiteral("Versickerungsanlage"));
    ASSERT_EQ(L->Lines().size(), 1);
    const QString Cut = L->Lines().first();
    EXPECT_FALSE(Cut.isEmpty());
    EXPECT_TRUE(QStringLiteral("Versickerungsanlage").startsWith(Cut));
    EXPECT_LT(W(Cut), L->Width());
    EXPECT_GE(W(QStringLiteral("Versickerungsanlage").left(Cut.size() + 1)), L->Width());
}

TEST_F(Labels, AutoSizeFitsTheWidthAndKeepsTheRightEdgeOfRightAlignedLabels)
{
    TVTRLabel *L = Place();
    L->SetCaption(QStringLiteral("Abfluss"));
    EXPECT_EQ(L->Width(), Rep.TextWidth(L->EffectiveFont(), QStringLiteral("Abfluss")));
    L->SetLeft(400);
    L->SetAlignment(taRightJustify);
    const int Right = L->Left() + L->Width();
    L->SetCaption(QStringLiteral("Abflussbeiwert"));
    EXPECT_EQ(L->Width(), Rep.TextWidth(L->EffectiveFont(), QStringLiteral("Abflussbeiwert")));
    EXPECT_EQ(L->Left() + L->Width(), Right);
    // A centred label keeps its centre (up to the halving of the difference).
    L->SetAlignment(taCenter);
    const int Centre2 = 2 * L->Left() + L->Width();
    L->SetCaption(QStringLiteral("Q"));
    EXPECT_NEAR(2 * L->Left() + L->Width(), Centre2, 1);
}

TEST_F(Labels, ASelfSizingLabelShowsItsDesignTextOnTheSurfaceAndEndsInsideItsBand)
{
    // On the design surface a label is as wide as the text drawn there (its design text and one
    // "W" of room); elsewhere as wide as its caption; until it prints never past its band's edge.
    const QString Lang(120, QLatin1Char('W'));
    const struct
    {
        bool Entwurf;
        const char *Vor, *Titel, *Einheit;
        const char *Gemessen; // the text whose width the label takes; null: up to the band's edge
    } Faelle[] = {
        {false, "Q =", "Abfluss", "l/s", "Abfluss"},
        {true, "Q =", "Abfluss", "l/s", "Q = <Abfluss> l/sW"},
        {true, "Zulauftiefe", "", "", "Zulauftiefe W"},
        {false, "", "", "", ""},
        {true, "", "Abfluss", "", "<Abfluss>W"},
        {false, "", nullptr, "", nullptr},
        {true, "", nullptr, "", nullptr},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Gemessen ? F.Gemessen : "lang");
        Rep.DesignMode = F.Entwurf;
        TVTRLabel *L = Place();
        L->Size.SetNativeValue(TVTRPrintableSize::dLeft, 1000);
        L->SetFuehrenderText(QString::fromUtf8(F.Vor));
        L->SetEinheit(QString::fromUtf8(F.Einheit));
        L->SetCaption(F.Titel ? QString::fromUtf8(F.Titel) : Lang);
        if (F.Gemessen)
            EXPECT_NEAR(L->Width(), Rep.TextWidth(L->EffectiveFont(), QString::fromUtf8(F.Gemessen)), 1);
        else
            EXPECT_NEAR(L->NLeft() + L->NWidth(), Detail->NativeWidth(), 0.5);
        EXPECT_LE(L->NLeft() + L->NWidth(), Detail->NativeWidth() + 0.5);
    }
    Rep.DesignMode = false;
}

TEST_F(Labels, ExpressionsPrintTheirValueThroughTheMask)
{
    struct TCase
    {
        QString Expression, Mask, Expected;
    };
    const TCase Cases[] = {
        {"2 + 3", "000", "005"},
        {"7", "", "7"},
        {"1 = 1", "", "True"},
        {"2 +", "", "2 +"}, // a failing expression prints its own text
    };
    for (const TCase &C : Cases) {
        auto *E = Place<TVTRExpr>();
        E->SetExpression(C.Expression);
        E->SetMask(C.Mask);
        QString Printed;
        Detail->Handlers.AfterPrint = [&](TVTRCustomBand &, bool) { Printed = E->Caption(); };
        Run();
        EXPECT_EQ(Printed, C.Expected) << C.Expression.toStdString();
        EXPECT_EQ(E->Caption(), C.Expression);
        E->Enabled = false;
    }
    auto *Empty = Place<TVTRExpr>();
    EXPECT_EQ(Empty->Caption(), QStringLiteral("(none)"));
}

TEST_F(Labels, AggregatesTakeEveryDetailRecord)
{
    TVTRBand *Summary = Rep.CreateBand(rbSummary);
    auto *Sum = Place<TVTRExpr>(Summary);
    Sum->SetExpression(QStringLiteral("SUM(2)"));
    QString Printed;
    Summary->Handlers.AfterPrint = [&](TVTRCustomBand &, bool) { Printed = Sum->Caption(); };
    Run(4);
    EXPECT_EQ(Printed, QStringLiteral("8"));
    // The next run starts again from zero.
    Run(2);
    EXPECT_EQ(Printed, QStringLiteral("4"));
}

TEST_F(Labels, DesignTextShowsTheTextsAroundTheCaptionAndRenamingFollowsTheName)
{
    TVTRLabel *L = Place();
    L->SetComponentName(QStringLiteral("Label1"));
    L->SetCaption(QStringLiteral("Volumen"));
    L->SetFuehrenderText(QStringLiteral("V ="));
    L->SetEinheit(QStringLiteral("m³"));
    L->SetFolgenderText(QStringLiteral("   "));
    EXPECT_EQ(L->GetDesignText(), QStringLiteral("V = <Volumen> m³"));
    L->SetTag(30120);
    EXPECT_EQ(L->DesignHint(), QStringLiteral("V = <Volumen> m³, Id: 30120"));
    // A caption of its own stays; a caption that was the name follows the name.
    L->Rename(QStringLiteral("LabelVolumen"));
    EXPECT_EQ(L->Caption(), QStringLiteral("Volumen"));
    L->SetCaption(QStringLiteral("LabelVolumen"));
    L->Rename(QStringLiteral("LabelV"));
    EXPECT_EQ(L->Caption(), QStringLiteral("LabelV"));
}

TEST_F(Labels, StoredLabelReadsBackWithTextsFontSizeAndLengths)
{
    TVTRLabel *L = Place();
    L->SetComponentName(QStringLiteral("LabelVolumen"));
    L->SetTag(30101);
    L->AutoSize = false;
    L->SetCaption(QStringLiteral("Speichervolumen"));
    L->SetFuehrenderText(QStringLiteral("V ="));
    L->SetEinheit(QStringLiteral("m³"));
    L->Size.SetNativeValue(TVTRPrintableSize::dLeft, 125);
    L->Size.SetNativeValue(TVTRPrintableSize::dWidth, 600);
    L->ParentFont = false;
    L->Font.SetSize(14);
    QBuffer Buf;
    Buf.open(QIODevice::ReadWrite);
    ASSERT_TRUE(WriteComponentRecord(Buf, Rep).Ok);
    Buf.seek(0);
    TVTRRep Copy;
    ASSERT_TRUE(TComponentReader(Buf).ReadRootComponent(Copy).Ok);
    TVTRCustomBand *B = Copy.BandList().at(0);
    const std::vector<TVTRPrintable *> Elements = VTRBandElements(*B);
    ASSERT_EQ(Elements.size(), 1u);
    auto *R = dynamic_cast<TVTRLabel *>(Elements[0]);
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(R->Tag(), 30101);
    EXPECT_EQ(R->Caption(), QStringLiteral("Speichervolumen"));
    EXPECT_EQ(R->FuehrenderText(), QStringLiteral("V ="));
    EXPECT_EQ(R->Einheit(), QStringLiteral("m³"));
    EXPECT_FALSE(R->AutoSize);
    EXPECT_EQ(R->Font.Size(), 14);
    EXPECT_DOUBLE_EQ(R->NLeft(), 125);
    EXPECT_DOUBLE_EQ(R->NWidth(), 600);
}

} // namespace
