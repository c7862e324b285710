// Lengths in 0.1 mm, their five units, the page setup with its paper table and the stored
// "Values" lists.

#include "uVTRUnits.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

class TFontOwner : public TVTRLengthOwner
{
public:
    double Size = 10.0;
    int Changes = 0;
    double ReportFontSize() const override { return Size; }
    void LengthChanged(TVTRUnitBase &, int) override { ++Changes; }
};

TEST(Units, ConvertsNativeLengthsIntoEveryUnit)
{
    TFontOwner Owner;
    TVTRPrintableSize Size(&Owner);
    Size.SetPixelsPerInch(96);
    Size.SetUnits(MM);
    Size.SetValue(TVTRPrintableSize::dWidth, 31.5);
    Size.SetValue(TVTRPrintableSize::dHeight, 10.0);
    EXPECT_DOUBLE_EQ(Size.NativeValue(TVTRPrintableSize::dWidth), 315.0);

    Size.SetUnits(Characters);
    // 10 pt: 80 / 10 / 2.54 mm per character across, 145.3 / 10 / 2.54 mm down.
    EXPECT_NEAR(Size.Width(), 31.5 / (80.0 / 10 / 2.54), 1e-12);
    EXPECT_GT(Size.Width(), 10.0);
    EXPECT_NEAR(Size.Height(), 10.0 / (145.3 / 10 / 2.54), 1e-12);
    Owner.Size = -20.0; // the absolute point size counts
    EXPECT_NEAR(Size.Width(), 31.5 / (80.0 / 20 / 2.54), 1e-12);

    Size.SetUnits(Inches);
    EXPECT_DOUBLE_EQ(Size.Width(), 31.5 / 25.4);
    Size.SetUnits(Native);
    EXPECT_DOUBLE_EQ(Size.Width(), 315.0);

    Size.SetNativeValue(TVTRPrintableSize::dLeft, 254.0);
    Size.SetUnits(Pixels);
    EXPECT_DOUBLE_EQ(Size.Left(), 96.0);
    Size.SetZoom(200);
    EXPECT_DOUBLE_EQ(Size.Left(), 192.0);
    Size.SetValue(TVTRPrintableSize::dLeft, 96.0);
    EXPECT_DOUBLE_EQ(Size.NativeValue(TVTRPrintableSize::dLeft), 127.0);
}

TEST(Units, PixelSwitchRemembersTheUnitOnce)
{
    TVTRBandSize Size;
    Size.SetUnits(Inches);
    Size.SetPixels();
    Size.SetPixels(); // no nesting: the second switch keeps Inches as the unit to return to
    EXPECT_EQ(Size.Units(), Pixels);
    Size.RestoreUnit();
    EXPECT_EQ(Size.Units(), Inches);
    Size.RestoreUnit();
    EXPECT_EQ(Size.Units(), Inches);
}

TEST(PageSetup, StartsInMillimetresOnA4WithTenMillimetreMargins)
{
    TVTRPage Page;
    EXPECT_EQ(Page.Units(), MM);
    EXPECT_EQ(Page.PaperSize(), A4);
    EXPECT_DOUBLE_EQ(Page.Width(), 210.0);
    EXPECT_DOUBLE_EQ(Page.Length(), 297.0);
    EXPECT_DOUBLE_EQ(Page.TopMargin(), 10.0);
    EXPECT_DOUBLE_EQ(Page.BottomMargin(), 10.0);
    EXPECT_DOUBLE_EQ(Page.LeftMargin(), 10.0);
    EXPECT_DOUBLE_EQ(Page.RightMargin(), 10.0);
    EXPECT_DOUBLE_EQ(Page.ColumnSpace(), 0.0);
    EXPECT_EQ(Page.Columns(), 1);
    EXPECT_TRUE(Page.Ruler());
}

TEST(PageSetup, LandscapeSwapsTheTableDimensions)
{
    TVTRPage Page;
    Page.SetOrientation(poLandscape);
    Page.SetPaperSize(A4);
    EXPECT_DOUBLE_EQ(Page.Width(), 297.0);
    EXPECT_DOUBLE_EQ(Page.Length(), 210.0);
    Page.SetOrientation(poPortrait);
    EXPECT_DOUBLE_EQ(Page.Width(), 210.0);
    EXPECT_DOUBLE_EQ(Page.Length(), 297.0);
    Page.SetPaperSize(Letter);
    EXPECT_DOUBLE_EQ(Page.Width(), 215.9);
    EXPECT_DOUBLE_EQ(Page.Length(), 279.4);
}

TEST(PageSetup, LengthAndWidthAreWritableOnlyForCustom)
{
    TVTRPage Page;
    Page.SetDimension(TVTRPage::dLength, 100.0);
    Page.SetDimension(TVTRPage::dWidth, 100.0);
    EXPECT_DOUBLE_EQ(Page.Length(), 297.0);
    EXPECT_DOUBLE_EQ(Page.Width(), 210.0);
    Page.SetPaperSize(Custom);
    // Custom keeps the current dimensions ...
    EXPECT_DOUBLE_EQ(Page.Length(), 297.0);
    // ... and takes new ones.
    Page.SetDimension(TVTRPage::dLength, 100.0);
    Page.SetDimension(TVTRPage::dWidth, 50.0);
    EXPECT_DOUBLE_EQ(Page.Length(), 100.0);
    EXPECT_DOUBLE_EQ(Page.Width(), 50.0);
    // Margins are always writable.
    Page.SetPaperSize(A5);
    Page.SetDimension(TVTRPage::dTopMargin, 25.0);
    EXPECT_DOUBLE_EQ(Page.TopMargin(), 25.0);
}

TEST(PageSetup, IgnoresColumnCountsBelowOne)
{
    TVTRPage Page;
    Page.SetColumns(0);
    Page.SetColumns(-3);
    EXPECT_EQ(Page.Columns(), 1);
    Page.SetColumns(3);
    EXPECT_EQ(Page.Columns(), 3);
}

struct TPaperCase
{
    TVTRPaperSize Size;
    double Width, Length;
};

class PaperTable : public ::testing::TestWithParam<TPaperCase>
{
};

TEST_P(PaperTable, GivesThePortraitDimensions)
{
    TVTRPage Page;
    Page.SetPaperSize(GetParam().Size);
    EXPECT_EQ(Page.PaperSize(), GetParam().Size);
    EXPECT_DOUBLE_EQ(Page.Width(), GetParam().Width);
    EXPECT_DOUBLE_EQ(Page.Length(), GetParam().Length);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PaperTable, ::testing::Values(
    TPaperCase{Ledger, 431.8, 279.4}, TPaperCase{A3, 297.0, 420.0}, TPaperCase{A5, 148.0, 210.0},
    TPaperCase{B4, 250.0, 354.0}, TPaperCase{Quarto, 215.0, 275.0}, TPaperCase{Note, 215.9, 279.0},
    TPaperCase{Env9, 98.43, 225.4}, TPaperCase{Env14, 127.0, 292.1},
    TPaperCase{ESheet, 100.0, 100.0}));

// A stored object that carries a page, as a report does.
class TPageHolder : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TPageHolder(TComponent *Owner = nullptr) : TComponent(Owner) {}
    TVTRPage Page;
};

const TClassInfo &TPageHolder::StaticClassInfo()
{
    using P = TProps<TPageHolder>;
    static const TClassInfo info("TPageHolder", &TComponent::StaticClassInfo(),
                                 {P::Object("Page", &TPageHolder::Page)});
    return info;
}

TEST(PageSetup, StoresItsLengthsAsNativeValuesInTheirOrder)
{
    TPageHolder Holder;
    Holder.Page.SetPaperSize(Custom);
    const double Expected[7] = {11, 222, 33, 144, 55, 66, 7}; // mm, in "Values" order
    for (int i = 0; i < 7; ++i)
        Holder.Page.SetDimension(i, Expected[i]);
    QBuffer Buffer;
    Buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(WriteComponentRecord(Buffer, Holder));
    const QByteArray Data = Buffer.data();

    // "Page.Values": a list of seven native extended floats, nothing else of the page's lengths.
    const qsizetype At = Data.indexOf("Page.Values");
    ASSERT_GT(At, 0);
    EXPECT_EQ(Data.indexOf("Page.Width"), -1);
    EXPECT_EQ(Data.indexOf("Page.TopMargin"), -1);
    qsizetype P = At + qsizetype(strlen("Page.Values"));
    ASSERT_EQ(quint8(Data[P++]), quint8(TValueType::vaList));
    for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(quint8(Data[P++]), quint8(TValueType::vaExtended));
        EXPECT_DOUBLE_EQ(ExtendedToDouble(reinterpret_cast<const unsigned char *>(Data.constData() + P)),
                         Expected[i] * 10)
            << i;
        P += 10;
    }
    EXPECT_EQ(quint8(Data[P]), quint8(TValueType::vaNull));

    // Read back into a page of another size: PaperSize comes first, the stored lengths win.
    TPageHolder Copy;
    Copy.Page.SetPaperSize(A3);
    Buffer.seek(0);
    ASSERT_TRUE(ReadComponentRecord(Buffer, Copy));
    EXPECT_EQ(Copy.Page.PaperSize(), Custom);
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(Copy.Page.GetDimension(i), Expected[i]) << i;
}

TEST(PageSetup, StoredLengthsWinOverTheTableOfTheStoredPaperSize)
{
    // A template that says A4 but carries other lengths (an older page setup).
    TPageHolder Holder;
    Holder.Page.SetOrientation(poLandscape);
    Holder.Page.SetPaperSize(A4);
    Holder.Page.SetNativeValue(TVTRPage::dWidth, 1230.0);
    Holder.Page.SetNativeValue(TVTRPage::dLength, 770.0);
    QBuffer Buffer;
    Buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(WriteComponentRecord(Buffer, Holder));
    TPageHolder Read;
    Buffer.seek(0);
    ASSERT_TRUE(ReadComponentRecord(Buffer, Read));
    EXPECT_EQ(Read.Page.PaperSize(), A4);
    EXPECT_EQ(Read.Page.Orientation(), poLandscape);
    EXPECT_DOUBLE_EQ(Read.Page.Width(), 123.0);
    EXPECT_DOUBLE_EQ(Read.Page.Length(), 77.0);
}

} // namespace
