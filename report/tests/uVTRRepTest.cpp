// Report object model: band switches, band order, child chains, circular links, zoom, frames
// and the stored form of a report with its bands.

#include "uVTRRep.h"

#include "uStdMeldungRecorder.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class ReportModel : public ::testing::Test
{
protected:
    void SetUp() override { RegisterReportClasses(); }
};

std::vector<TVTRBandType> Types(const TVTRRep &Rep)
{
    std::vector<TVTRBandType> R;
    for (TVTRCustomBand *B : Rep.BandList())
        R.push_back(B->BandType());
    return R;
}

TEST_F(ReportModel, StartsWithTheDocumentedDefaults)
{
    TVTRRep Rep;
    EXPECT_EQ(Rep.Options, FirstPageHeader | LastPageFooter);
    EXPECT_EQ(Rep.GetUnits(), MM);
    EXPECT_EQ(Rep.Zoom, 100);
    EXPECT_TRUE(Rep.SnapToGrid);
    EXPECT_FALSE(Rep.PrintIfEmpty());
    EXPECT_EQ(Rep.Font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(Rep.Font.Size(), 10);
    EXPECT_EQ(Rep.Page.PaperSize(), A4);
    EXPECT_EQ(Rep.PrinterSettings.Copies, 1);
    EXPECT_EQ(Rep.PrinterSettings.PrinterIndex, -1);
    const double Ppi = Rep.Page.PixelsPerInch();
    EXPECT_EQ(Rep.Width(), std::lround(2100 / (254.0 / Ppi)));
    EXPECT_EQ(Rep.Height(), std::lround(2970 / (254.0 / Ppi)));
    EXPECT_TRUE(Rep.BandList().empty());
}

TEST_F(ReportModel, IgnoresZoomOutsideOneToThreeHundred)
{
    TVTRRep Rep;
    for (int Z : {0, -5, 301}) {
        Rep.SetZoom(Z);
        EXPECT_EQ(Rep.Zoom, 100) << Z;
    }
    Rep.SetZoom(300);
    EXPECT_EQ(Rep.Zoom, 300);
    EXPECT_EQ(Rep.Page.Zoom(), 300);
}

TEST_F(ReportModel, GroupSwitchCreatesAndFreesAllThreeGroupBands)
{
    TVTRRep Rep;
    Rep.Bands.SetHasBand(TVTRRepBands::bGruppe, true);
    ASSERT_EQ(Rep.BandList().size(), 3u);
    std::vector<TVTRDetailBandType> Details;
    for (TVTRCustomBand *B : Rep.BandList()) {
        EXPECT_EQ(B->BandType(), rbDetail);
        Details.push_back(B->DetailBandType);
    }
    std::sort(Details.begin(), Details.end());
    EXPECT_EQ(Details, (std::vector<TVTRDetailBandType>{rbGruppenHeader, rbGruppenDetail, rbGruppenFooter}));
    EXPECT_TRUE(Rep.Bands.GetHasBand(TVTRRepBands::bGruppe));

    // Only all three together count.
    Rep.FreeBand(Rep.Bands.GetBand(TVTRRepBands::bGruppenDetail));
    EXPECT_FALSE(Rep.Bands.GetHasBand(TVTRRepBands::bGruppe));
    Rep.Bands.SetHasBand(TVTRRepBands::bGruppe, true);
    EXPECT_EQ(Rep.BandList().size(), 3u);
    EXPECT_TRUE(Rep.Bands.GetHasBand(TVTRRepBands::bGruppe));

    Rep.Bands.SetHasBand(TVTRRepBands::bGruppe, false);
    EXPECT_TRUE(Rep.BandList().empty());
}

TEST_F(ReportModel, SwitchingOnAnExistingBandChangesNothing)
{
    TVTRRep Rep;
    TVTRBand *Title = Rep.CreateBand(rbTitle);
    Rep.Bands.SetHasBand(TVTRRepBands::bTitle, true);
    EXPECT_EQ(Rep.BandList().size(), 1u);
    EXPECT_EQ(Rep.Bands.GetBand(TVTRRepBands::bTitle), Title);
    EXPECT_TRUE(Rep.Bands.GetHasBand(TVTRRepBands::bTitle));
    Rep.Bands.SetHasBand(TVTRRepBands::bSummary, true);
    EXPECT_TRUE(Rep.Bands.GetHasBand(TVTRRepBands::bSummary));
    // Any index outside 1 to 10 stands for the summary band; 5 for none.
    EXPECT_EQ(Rep.Bands.GetBand(42), Rep.Bands.GetBand(TVTRRepBands::bSummary));
    EXPECT_EQ(Rep.Bands.GetBand(TVTRRepBands::bNone), nullptr);
    Rep.Bands.SetHasBand(TVTRRepBands::bTitle, false);
    EXPECT_FALSE(Rep.Bands.GetHasBand(TVTRRepBands::bTitle));
}

TEST_F(ReportModel, OrdersTheBandListForPrinting)
{
    TVTRRep Rep;
    TVTRBand *Overlay = Rep.CreateBand(rbOverlay);
    TVTRBand *Summary = Rep.CreateBand(rbSummary);
    TVTRBand *Footer = Rep.CreateBand(rbPageFooter);
    TVTRBand *Detail = Rep.CreateBand(rbDetail);
    TVTRChildBand *DetailChild = Rep.CreateChildBand(Detail);
    TVTRBand *GroupFooter = Rep.CreateBand(rbDetail);
    TVTRGroup *Group = Rep.CreateGroup();
    Group->SetFooterBand(GroupFooter);
    TVTRBand *Title = Rep.CreateBand(rbTitle);
    TVTRChildBand *TitleChild = Rep.CreateChildBand(Title);
    TVTRChildBand *TitleGrandChild = Rep.CreateChildBand(TitleChild);
    TVTRBand *Header = Rep.CreateBand(rbPageHeader);
    TVTRBand *Column = Rep.CreateBand(rbColumnHeader);

    EXPECT_EQ(Group->Master(), &Rep);
    EXPECT_EQ(GroupFooter->BandType(), rbGroupFooter);
    const std::vector<TVTRCustomBand *> Expected = {
        Header, Title, TitleChild, TitleGrandChild, Column, Group, Detail, DetailChild,
        GroupFooter, Summary, Footer, Overlay};
    EXPECT_EQ(Rep.BandList(), Expected);

    // A changed type moves the band.
    Overlay->SetBandType(rbPageHeader);
    EXPECT_EQ(Rep.BandList().at(1), Overlay);

    // Bands are stacked in that order, from the top margin down.
    Rep.Page.SetPixels();
    int Y = int(std::lround(Rep.Page.TopMargin()));
    Rep.Page.RestoreUnit();
    ASSERT_GT(Y, 0);
    for (TVTRCustomBand *B : Rep.BandList()) {
        EXPECT_EQ(B->Top, Y);
        Y += B->Height();
    }
}

TEST_F(ReportModel, RotationMovesTheFirstEntriesToTheEnd)
{
    TVTRRep Rep;
    TVTRBand *Header = Rep.CreateBand(rbPageHeader);
    TVTRBand *Detail = Rep.CreateBand(rbDetail);
    TVTRBand *Footer = Rep.CreateBand(rbPageFooter);
    Rep.RotationCount = 1;
    Rep.RebuildBandList();
    EXPECT_EQ(Rep.BandList(), (std::vector<TVTRCustomBand *>{Detail, Footer, Header}));
}

TEST_F(ReportModel, FreeingAChildKeepsTheGrandchildOnTheBand)
{
    TVTRRep Rep;
    TVTRBand *Band = Rep.CreateBand(rbDetail);
    Band->SetHasChild(true);
    TVTRChildBand *Child = Band->GetChildBand();
    ASSERT_NE(Child, nullptr);
    EXPECT_TRUE(Band->HasChild());
    Child->SetHasChild(true);
    TVTRChildBand *Grand = Child->GetChildBand();
    ASSERT_NE(Grand, nullptr);

    Band->SetHasChild(false);
    EXPECT_EQ(Band->GetChildBand(), Grand);
    EXPECT_EQ(Grand->ParentBand(), Band);
    EXPECT_EQ(Rep.BandList(), (std::vector<TVTRCustomBand *>{Band, Grand}));
}

TEST_F(ReportModel, RefusesCircularParentLinks)
{
    TStdMeldungRecorder Recorder;
    TVTRRep Rep;
    TVTRBand *Band = Rep.CreateBand(rbDetail);
    TVTRChildBand *A = Rep.CreateChildBand(Band);
    TVTRChildBand *B = Rep.CreateChildBand(A);
    TVTRChildBand *C = Rep.CreateChildBand(B);

    EXPECT_FALSE(A->SetParentBand(C));
    EXPECT_FALSE(A->SetParentBand(A));
    EXPECT_EQ(A->ParentBand(), Band);
    EXPECT_EQ(Recorder.Count(), 0); // silent outside design mode

    Rep.DesignMode = true;
    EXPECT_FALSE(B->SetParentBand(C));
    ASSERT_EQ(Recorder.Count(), 1);
    EXPECT_EQ(Recorder.Last().Meldung, QStringLiteral("Circular linking not allowed"));
    EXPECT_TRUE(C->SetParentBand(Band));
}

TEST_F(ReportModel, NamesNewChildBandsWithTheFirstFreeNumberInDesignMode)
{
    TVTRRep Rep;
    TVTRBand *Band = Rep.CreateBand(rbDetail);
    Band->SetHasChild(true);
    EXPECT_TRUE(Band->GetChildBand()->ComponentName().isEmpty());
    Band->SetHasChild(false);

    Rep.DesignMode = true;
    TVTRBand *Other = Rep.CreateBand(rbTitle);
    Other->SetComponentName(QStringLiteral("ChildBand1"));
    Band->SetHasChild(true);
    EXPECT_EQ(Band->GetChildBand()->ComponentName(), QStringLiteral("ChildBand2"));
}

TEST_F(ReportModel, GroupAcceptsOnlyAReportAsMaster)
{
    TVTRRep Rep;
    TVTRGroup *Group = Rep.CreateGroup();
    TVTRBand *Band = Rep.CreateBand(rbDetail);
    EXPECT_FALSE(Group->SetMaster(Band));
    EXPECT_EQ(Group->Master(), &Rep);
    // A freed footer band is no longer referenced.
    Group->SetFooterBand(Band);
    Rep.FreeBand(Band);
    EXPECT_EQ(Group->FooterBand(), nullptr);
}

TEST_F(ReportModel, UnitsReachPageAndBands)
{
    TVTRRep Rep;
    TVTRBand *Band = Rep.CreateBand(rbDetail);
    Band->Size.SetUnits(MM);
    Band->Size.SetValue(TVTRBandSize::dHeight, 25.4);
    Rep.SetUnits(Inches);
    EXPECT_DOUBLE_EQ(Rep.Page.Width(), 210.0 / 25.4);
    EXPECT_DOUBLE_EQ(Band->Size.Height(), 1.0);
    // One inch is the screen resolution in pixels.
    EXPECT_EQ(Band->Height(), std::lround(Band->Size.PixelsPerInch()));
    // Characters follow the report font.
    Rep.SetUnits(Characters);
    EXPECT_NEAR(Band->Size.Height(), 25.4 / (145.3 / 10 / 2.54), 1e-12);
}

TEST_F(ReportModel, CustomPaperFollowsAResizedReport)
{
    TVTRRep Rep;
    Rep.SetWidth(500);
    EXPECT_DOUBLE_EQ(Rep.Page.Width(), 210.0); // A4 stays A4
    Rep.Page.SetPaperSize(Custom);
    Rep.SetWidth(Rep.Page.PixelsPerInch() * 4);
    EXPECT_NEAR(Rep.Page.Width(), 101.6, 1e-9);
}

TEST_F(ReportModel, FrameDrawsEnabledSidesInward)
{
    QImage Image(50, 40, QImage::Format_RGB32);
    Image.fill(Qt::white);
    TVTRFrame Frame;
    Frame.DrawTop = true;
    Frame.DrawLeft = true;
    Frame.Width = 3; // 3 pt = 10.58 tenths of a millimetre
    const double Scale = 96.0 / 254.0;
    EXPECT_EQ(Frame.Thickness(Scale), 4);
    {
        QPainter P(&Image);
        Frame.PaintIt(P, QRect(0, 0, 50, 40), Scale, Scale);
    }
    EXPECT_EQ(Image.pixelColor(25, 3), QColor(Qt::black));
    EXPECT_EQ(Image.pixelColor(25, 4), QColor(Qt::white));
    EXPECT_EQ(Image.pixelColor(3, 20), QColor(Qt::black));
    EXPECT_EQ(Image.pixelColor(4, 20), QColor(Qt::white));
    EXPECT_EQ(Image.pixelColor(49, 20), QColor(Qt::white)); // right side off
    // Thin frames still draw one pixel; -1 is always one pixel.
    Frame.Width = 1;
    EXPECT_EQ(Frame.Thickness(0.01), 1);
    Frame.Width = -1;
    EXPECT_EQ(Frame.Thickness(10), 1);
}

QByteArray WriteReport(const TVTRRep &Rep)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::ReadWrite);
    EXPECT_TRUE(WriteComponentRecord(Buffer, Rep));
    return Buffer.data();
}

TEST_F(ReportModel, StoresAndRestoresReportAndBands)
{
    TVTRRep Rep;
    Rep.SetComponentName(QStringLiteral("Bericht"));
    Rep.ReportTitle = QStringLiteral("Versickerung");
    Rep.Description = QStringList{QStringLiteral("Zeile 1"), QStringLiteral("Zeile 2")};
    Rep.Options = FirstPageHeader | Compression;
    Rep.Page.SetOrientation(poLandscape);
    Rep.Page.SetPaperSize(A5);
    Rep.Page.SetDimension(TVTRPage::dTopMargin, 15);
    Rep.PrinterSettings.Copies = 2;
    TVTRBand *Detail = Rep.CreateBand(rbDetail);
    Detail->SetComponentName(QStringLiteral("Detail"));
    Detail->Size.SetUnits(MM);
    Detail->Size.SetValue(TVTRBandSize::dHeight, 30);
    Detail->Frame.DrawBottom = true;
    Detail->GruppenTag = 7;
    TVTRChildBand *Child = Rep.CreateChildBand(Detail);
    Child->SetComponentName(QStringLiteral("ChildBand1"));
    TVTRBand *Footer = Rep.CreateBand(rbDetail);
    Footer->SetComponentName(QStringLiteral("GruppenFuss"));
    TVTRGroup *Group = Rep.CreateGroup();
    Group->SetComponentName(QStringLiteral("Gruppe"));
    Group->SetExpression(QStringLiteral("COUNT"));
    Group->SetFooterBand(Footer);

    const QByteArray Data = WriteReport(Rep);
    EXPECT_GT(Data.indexOf("Size.Values"), 0);
    EXPECT_GT(Data.indexOf("Page.Values"), 0);
    EXPECT_EQ(Data.indexOf("HasChild"), -1);
    EXPECT_EQ(Data.indexOf("HasTitle"), -1);

    QBuffer In;
    In.setData(Data);
    In.open(QIODevice::ReadOnly);
    std::unique_ptr<TComponent> Created;
    const TStreamResult R = ReadComponentRecord(In, Created);
    ASSERT_TRUE(R) << R.Error.toStdString();
    auto *Read = dynamic_cast<TVTRRep *>(Created.get());
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Read->ReportTitle, Rep.ReportTitle);
    EXPECT_EQ(Read->Description, Rep.Description);
    EXPECT_EQ(Read->Options, FirstPageHeader | Compression);
    EXPECT_EQ(Read->Page.PaperSize(), A5);
    EXPECT_DOUBLE_EQ(Read->Page.Width(), 210.0);
    EXPECT_DOUBLE_EQ(Read->Page.TopMargin(), 15.0);
    EXPECT_EQ(Read->PrinterSettings.Copies, 2);
    ASSERT_EQ(Types(*Read), Types(Rep));
    TVTRCustomBand *ReadDetail = Read->Bands.GetBand(TVTRRepBands::bDetail);
    ASSERT_NE(ReadDetail, nullptr);
    EXPECT_EQ(ReadDetail->ComponentName(), QStringLiteral("Detail"));
    EXPECT_DOUBLE_EQ(ReadDetail->Size.Height(), 30.0);
    EXPECT_EQ(ReadDetail->Height(), Detail->Height());
    EXPECT_TRUE(ReadDetail->Frame.DrawBottom);
    EXPECT_EQ(ReadDetail->GruppenTag, 7);
    ASSERT_NE(ReadDetail->GetChildBand(), nullptr);
    EXPECT_EQ(ReadDetail->GetChildBand()->ComponentName(), QStringLiteral("ChildBand1"));
    TVTRGroup *ReadGroup = nullptr;
    for (TVTRCustomBand *B : Read->BandList())
        if (auto *G = dynamic_cast<TVTRGroup *>(B))
            ReadGroup = G;
    ASSERT_NE(ReadGroup, nullptr);
    EXPECT_EQ(ReadGroup->Expression, QStringLiteral("COUNT"));
    ASSERT_NE(ReadGroup->FooterBand(), nullptr);
    EXPECT_EQ(ReadGroup->FooterBand()->ComponentName(), QStringLiteral("GruppenFuss"));
    EXPECT_EQ(ReadGroup->Master(), Read);
}

// A template written by an older designer generation: obsolete properties on the frame, on a
// band and on a group, a group field instead of an expression, and a band with pixel height
// only.
QByteArray OldTemplate()
{
    TComponentWriter W;
    W.WriteSignature();
    W.WriteShortText(QStringLiteral("TVTRRep"));
    W.WriteShortText(QStringLiteral("Alt"));
    W.WritePropName(QStringLiteral("Frame.Mode"));
    W.WriteIdent(QStringLiteral("fmNormal"));
    W.WriteListEnd();
    {
        W.WriteShortText(QStringLiteral("TVTRBand"));
        W.WriteShortText(QStringLiteral("Kopf"));
        W.WritePropName(QStringLiteral("Height"));
        W.WriteInteger(80);
        W.WritePropName(QStringLiteral("Align"));
        W.WriteIdent(QStringLiteral("alTop"));
        W.WritePropName(QStringLiteral("Ruler"));
        W.WriteIdent(QStringLiteral("qrrNone"));
        W.WritePropName(QStringLiteral("LinkBand"));
        W.WriteIdent(QStringLiteral("Fuss"));
        W.WritePropName(QStringLiteral("BandType"));
        W.WriteIdent(QStringLiteral("rbPageHeader"));
        W.WriteListEnd();
        W.WriteListEnd();
    }
    {
        W.WriteShortText(QStringLiteral("TVTRGroup"));
        W.WriteShortText(QStringLiteral("Gruppe"));
        W.WritePropName(QStringLiteral("Level"));
        W.WriteInteger(2);
        W.WritePropName(QStringLiteral("DataSource"));
        W.WriteIdent(QStringLiteral("Quelle"));
        W.WritePropName(QStringLiteral("HeaderBand"));
        W.WriteIdent(QStringLiteral("Kopf"));
        W.WritePropName(QStringLiteral("OnNeedData"));
        W.WriteIdent(QStringLiteral("GruppeNeedData"));
        W.WritePropName(QStringLiteral("DataField"));
        W.WriteString(QStringLiteral("Flaeche"));
        W.WriteListEnd();
        W.WriteListEnd();
    }
    W.WriteListEnd();
    return W.Data();
}

TEST_F(ReportModel, ReadsOldTemplatesAndDropsObsoleteProperties)
{
    QBuffer In;
    In.setData(OldTemplate());
    In.open(QIODevice::ReadOnly);
    TVTRRep Rep;
    const TStreamResult R = ReadComponentRecord(In, Rep);
    ASSERT_TRUE(R) << R.Error.toStdString();
    ASSERT_EQ(Rep.BandList().size(), 2u);
    TVTRCustomBand *Kopf = Rep.Bands.GetBand(TVTRRepBands::bPageHeader);
    ASSERT_NE(Kopf, nullptr);
    // No stored lengths: the stored pixel height is taken instead of the default 40.
    EXPECT_EQ(Kopf->Height(), 80);
    auto *Group = dynamic_cast<TVTRGroup *>(Rep.BandList().at(1));
    ASSERT_NE(Group, nullptr);
    EXPECT_EQ(Group->Expression, QStringLiteral("Flaeche"));
    // Nothing of the dropped properties is written again.
    const QByteArray Again = WriteReport(Rep);
    for (const char *Gone : {"Mode", "Align", "LinkBand", "Level", "DataSource", "HeaderBand",
                             "OnNeedData", "DataField"})
        EXPECT_EQ(Again.indexOf(Gone), -1) << Gone;
}

} // namespace
