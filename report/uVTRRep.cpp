/*
 * Implements the report, its bands and the property tables through which templates are read and
 * written. TVTRRep owns the bands in m_bands and keeps a second list of plain pointers,
 * m_bandList, in working order; RebuildBandList sorts that list and LayoutBands then arranges the
 * bands. Lengths live in the unit records Page and Size, whose changes arrive in LengthChanged,
 * where the pixel sizes are derived from them. The flags m_applyingSize and m_resizing stop a
 * pixel change from coming back as a length change. While a template loads, the sorting is held
 * back until Loaded.
 */
#include "uVTRRep.h"

#include "uVTRPrintable.h"

#include "uEventClasses.h"
#include "uVTRPrintable.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <memory>

// Indexed by TVTRBandType, and also the texts the BandType property is streamed with. A new type
// needs its entry at the same position here, in Captions and in Stems, and a higher upper bound in
// both qBound calls.
const QStringList VTRBandTypeNames = {
    "rbTitle", "rbPageHeader", "rbDetail", "rbPageFooter", "rbSummary", "rbGroupHeader",
    "rbGroupFooter", "rbSubDetail", "rbColumnHeader", "rbOverlay", "rbChild"};

namespace {
const QStringList DetailBandTypeNames = {"rbNoneDetail", "rbGruppenHeader", "rbGruppenDetail",
                                         "rbGruppenFooter"};
// Same order as the Styles table in TVTRFrame::PaintIt, since both are indexed by the frame's
// Style.
const QStringList PenStyleNames = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot",
                                   "psClear", "psInsideFrame"};
const QStringList ReportOptionNames = {"FirstPageHeader", "LastPageFooter", "ListenReport",
                                       "Compression"};
const QStringList FontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
const QStringList FontPitchNames = {"fpDefault", "fpVariable", "fpFixed"};
} // namespace

QString VTRBandTypeCaption(TVTRBandType Type)
{
    static const char *const Captions[] = {"Title", "Page Header", "Detail", "Page Footer",
                                           "Summary", "Group Header", "Group Footer", "Sub Detail",
                                           "Column Header", "Overlay", "Child"};
    // A value outside 0 to 10 is pulled to the nearest end, so the array is never read beyond its
    // eleven entries: 12 gives "Child", -1 gives "Title".
    return QString::fromLatin1(Captions[qBound(0, int(Type), 10)]);
}

QString VTRBandNameStem(TVTRBandType Type)
{
    static const char *const Stems[] = {
        "TitleBand", "PageHeaderBand", "DetailBand", "PageFooterBand", "SummaryBand",
        "GroupHeaderBand", "GroupFooterBand", "SubDetailBand", "ColumnHeaderBand", "OverlayBand",
        "ChildBand"};
    return QString::fromLatin1(Stems[qBound(0, int(Type), 10)]);
}

const QList<TIdentEntry> &VTRColorIdents()
{
    // Plain colours hold red in the lowest byte, then green, then blue: 0x000080 is a dark red,
    // 0xFF0000 is blue. The entries with bits set in the top byte are symbolic colours without
    // red, green and blue parts of their own; TVTRFrame::PaintIt tells the two kinds apart by that
    // byte.
    static const QList<TIdentEntry> Table = {
        {0x000000, "clBlack"},   {0x000080, "clMaroon"},  {0x008000, "clGreen"},
        {0x008080, "clOlive"},   {0x800000, "clNavy"},    {0x800080, "clPurple"},
        {0x808000, "clTeal"},    {0x808080, "clGray"},    {0xC0C0C0, "clSilver"},
        {0x0000FF, "clRed"},     {0x00FF00, "clLime"},    {0x00FFFF, "clYellow"},
        {0xFF0000, "clBlue"},    {0xFF00FF, "clFuchsia"}, {0xFFFF00, "clAqua"},
        {0xFFFFFF, "clWhite"},   {qint32(0x80000005), "clWindow"},
        {qint32(0x80000008), "clWindowText"},            {qint32(0x8000000F), "clBtnFace"},
        {qint32(0x1FFFFFFF), "clNone"},                  {qint32(0x20000000), "clDefault"}};
    return Table;
}


// ---------------------------------------------------------------------------------------------
// Font, frame, printer settings
// ---------------------------------------------------------------------------------------------

const TClassInfo &TVTRFont::StaticClassInfo()
{
    using P = TProps<TVTRFont>;
    // Size is a second view of Height and is therefore not stored; a template carries Height
    // alone. Assigning Size goes through SetSize, which overwrites Height.
    static const TClassInfo info(
        "TFont", nullptr,
        {
            P::Integer("Charset", &TVTRFont::Charset).Idents({{0, "ANSI_CHARSET"}, {1, "DEFAULT_CHARSET"}, {2, "SYMBOL_CHARSET"}}),
            P::Integer("Color", &TVTRFont::Color).Idents(VTRColorIdents()),
            P::Integer("Height", &TVTRFont::Height),
            P::String("Name", &TVTRFont::Name),
            P::Enum("Pitch", &TVTRFont::Pitch, FontPitchNames).Default(0),
            P::Integer("Size", &TVTRFont::Size, &TVTRFont::SetSize).NotStored(),
            P::Set("Style", &TVTRFont::Style, FontStyleNames),
        });
    return info;
}

int TVTRFont::Size() const
{
    // A negative Height means a positive point size, hence the sign change. With 96 pixels per
    // inch a Height of -13 is 9.75 points and reads as 10; a positive Height of 13 reads as -10,
    // which is why ReportFontSize takes the absolute value.
    return -int(std::lround(Height * 72.0 / PixelsPerInch));
}

void TVTRFont::SetSize(int Points)
{
    // Rounds to whole pixels, so not every size has a height of its own. With 96 pixels per inch
    // 10 points are 13.33 pixels and become -13.
    Height = -int(std::lround(Points * PixelsPerInch / 72.0));
}

const TClassInfo &TVTRFrame::StaticClassInfo()
{
    using P = TProps<TVTRFrame>;
    static const TClassInfo info(
        "TVTRFrame", nullptr,
        {
            P::Integer("Color", &TVTRFrame::Color).Idents(VTRColorIdents()).Default(clBlack),
            P::Boolean("DrawTop", &TVTRFrame::DrawTop).Default(false),
            P::Boolean("DrawBottom", &TVTRFrame::DrawBottom).Default(false),
            P::Boolean("DrawLeft", &TVTRFrame::DrawLeft).Default(false),
            P::Boolean("DrawRight", &TVTRFrame::DrawRight).Default(false),
            P::Enum("Style", &TVTRFrame::Style, PenStyleNames).Default(psSolid),
            P::Integer("Width", &TVTRFrame::Width).Default(1),
        });
    return info;
}

bool TVTRFrame::ReadDefinedProperty(const QString &Name, TComponentReader &Reader)
{
    // An obsolete property of old templates: read and dropped.
    if (Name.compare(QLatin1String("Mode"), Qt::CaseInsensitive) == 0) {
        // The value has to be taken from the reader even though nobody wants it; otherwise the
        // next read would start at this value and not at the following property. Returning true
        // says that the property is dealt with.
        Reader.ReadIdent();
        return true;
    }
    return false;
}

int TVTRFrame::Thickness(double Scale) const
{
    // A width of -1 is a hairline: one device pixel whatever the scale.
    if (Width == -1)
        return 1;
    // Width counts points, 72 to the inch, and is turned into tenths of a millimetre, 254 to the
    // inch, before scaling. Width 1 at scale 1 is 3.53 and gives 4 lines. At scale 0.1 it is 0.35
    // and rounds to 0, which the next check lifts to 1 so that a thin frame does not vanish. Width
    // 0 stays 0 and draws nothing.
    const int T = int(std::lround(Width / 72.0 * 254.0 * Scale));
    if (T <= 0 && Width > 0)
        return 1;
    return T;
}

void TVTRFrame::PaintIt(QPainter &Painter, const QRect &Rect, double ScaleX, double ScaleY) const
{
    static const Qt::PenStyle Styles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,
                                          Qt::DashDotLine,    Qt::DashDotDotLine, Qt::NoPen,
                                          Qt::SolidLine};
    // Symbolic colours have bits in the top byte and are drawn black, because their lower bytes
    // are no colour values. For the others the red part is the lowest byte, the reverse of Qt's
    // usual RGB number.
    const QColor C = (Color & 0xFF000000) ? QColor(Qt::black)
                                          : QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
    Painter.save();
    QPen Pen(C);
    // The pen stays one pixel wide and thickness comes from repeated lines below, so the dash
    // pattern does not grow with the frame's width.
    Pen.setWidth(1);
    Pen.setStyle(Styles[qBound(0, int(Style), 6)]);
    Painter.setPen(Pen);
    Painter.setBrush(QBrush(C));
    // The vertical edges grow sideways and take the horizontal scale, the horizontal edges grow up
    // or down and take the vertical one. The two counts differ when the device has different
    // resolutions in the two directions.
    const int H = Thickness(ScaleX);
    const int V = Thickness(ScaleY);
    const int L = Rect.left(), R = Rect.right(), T = Rect.top(), B = Rect.bottom();
    // Each pass moves one pixel inward, so a thick frame grows into the rectangle and not over its
    // neighbours. With three lines, a top at 100 fills rows 100, 101 and 102, and a bottom at 200
    // fills 200, 199 and 198.
    if (DrawTop)
        for (int i = 0; i < V; ++i)
            Painter.drawLine(L, T + i, R, T + i);
    if (DrawBottom)
        for (int i = 0; i < V; ++i)
            Painter.drawLine(L, B - i, R, B - i);
    if (DrawLeft)
        for (int i = 0; i < H; ++i)
            Painter.drawLine(L + i, T, L + i, B);
    if (DrawRight)
        for (int i = 0; i < H; ++i)
            Painter.drawLine(R - i, T, R - i, B);
    Painter.setBrush(Qt::NoBrush);
    Painter.restore();
}

const TClassInfo &TVTRPrinterSettings::StaticClassInfo()
{
    using P = TProps<TVTRPrinterSettings>;
    static const TClassInfo info(
        "TVTRPrinterSettings", nullptr,
        {
            P::Integer("Copies", &TVTRPrinterSettings::Copies).Default(1),
            P::Boolean("Duplex", &TVTRPrinterSettings::Duplex).Default(false),
            P::Integer("FirstPage", &TVTRPrinterSettings::FirstPage).Default(0),
            P::Integer("LastPage", &TVTRPrinterSettings::LastPage).Default(0),
            P::Integer("OutputBin", &TVTRPrinterSettings::OutputBin).Default(0),
        });
    return info;
}

const TClassInfo &TVTRRepPrinterSettings::StaticClassInfo()
{
    // Adds no property of its own; the table of the base class applies under a separate class
    // name.
    static const TClassInfo info("TVTRRepPrinterSettings", &TVTRPrinterSettings::StaticClassInfo(), {});
    return info;
}

// ---------------------------------------------------------------------------------------------
// Base panel
// ---------------------------------------------------------------------------------------------

const TClassInfo &TVTRBasePanel::StaticClassInfo()
{
    using P = TProps<TVTRBasePanel>;
    static const TClassInfo info(
        "TVTRBasePanel", &TComponent::StaticClassInfo(),
        {
            P::Integer("Left", &TVTRBasePanel::Left),
            P::Integer("Top", &TVTRBasePanel::Top),
            P::Integer("Width", &TVTRBasePanel::Width, &TVTRBasePanel::SetWidth),
            P::Integer("Height", &TVTRBasePanel::Height, &TVTRBasePanel::SetHeight),
            P::Integer("Cursor", &TVTRBasePanel::Cursor).Idents({{0, "crDefault"}}).Default(0),
            P::String("Hint", &TVTRBasePanel::Hint),
            P::Integer("HelpContext", &TVTRBasePanel::HelpContext).Default(0),
            P::Object("Frame", &TVTRBasePanel::Frame),
        });
    return info;
}

TVTRBasePanel::TVTRBasePanel(TComponent *Owner) : TComponent(Owner) {}

// ---------------------------------------------------------------------------------------------
// Bands
// ---------------------------------------------------------------------------------------------

const TClassInfo &TVTRCustomBand::StaticClassInfo()
{
    using P = TProps<TVTRCustomBand>;
    using B = TVTRCustomBand;
    // Some properties are written on a condition: Color when it differs from clBtnFace, Font when
    // the band does not take its parent's. HasChild is not stored, because a child band is a
    // component of its own in the template and the answer follows from its ParentBand.
    static const TClassInfo info(
        "TVTRCustomBand", &TVTRBasePanel::StaticClassInfo(),
        {
            P::Event("AfterPrint", &B::AfterPrint),
            P::Boolean("AlignToBottom", &B::AlignToBottom).Default(false),
            P::Event("BeforePrint", &B::BeforePrint),
            P::Integer("Color", &B::Color).Idents(VTRColorIdents()).Stored([](const B &b) {
                return b.Color != clBtnFace;
            }),
            P::Boolean("Enabled", &B::Enabled).Default(true),
            P::Object("Font", &B::Font).Stored([](const B &b) { return !b.ParentFont; }),
            P::Boolean("ForceNewColumn", &B::ForceNewColumn).Default(false),
            P::Boolean("ForceNewPage", &B::ForceNewPage).Default(false),
            P::Boolean("HasChild", &B::HasChild, &B::SetHasChild).NotStored(),
            P::Boolean("ParentFont", &B::ParentFont).Default(true),
            P::Object("Size", &B::Size),
            P::Integer("GruppenTag", &B::GruppenTag).Default(0),
            P::Enum("DetailBandType", &B::DetailBandType, DetailBandTypeNames).Default(rbNoneDetail),
        });
    return info;
}

TVTRCustomBand::TVTRCustomBand(TComponent *Owner) : TVTRBasePanel(Owner)
{
    // From here on changes of Size are reported to this band, so the flag below has to be set
    // before the first value is written. Otherwise LengthChanged would compute m_height from a
    // record that is still being filled.
    Size.SetLengthOwner(this);
    m_height = 40;
    // The height of a new band in the report's unit follows its pixel height.
    Size.SetPixels();
    m_applyingSize = true;
    Size.SetValue(TVTRBandSize::dHeight, 40);
    m_applyingSize = false;
    Size.RestoreUnit();
}

TVTRCustomBand::~TVTRCustomBand()
{
    // The report keeps plain pointers to its bands, so a band that dies on its own takes itself
    // off the list. RemoveBand has already cleared m_report, and a report in destruction has
    // emptied the list, so neither case needs this.
    if (m_report && !m_report->m_destroying) {
        auto &L = m_report->m_bandList;
        L.erase(std::remove(L.begin(), L.end(), this), L.end());
    }
}

TVTRChildBand *TVTRCustomBand::GetChildBand() const
{
    if (!m_report)
        return nullptr;
    // The link is stored in the child alone, so the parent has to search for it. If several
    // children name this band, the first in the list counts.
    for (TVTRCustomBand *B : m_report->BandList())
        if (auto *C = dynamic_cast<TVTRChildBand *>(B); C && C->ParentBand() == this)
            return C;
    return nullptr;
}

void TVTRCustomBand::SetHasChild(bool Value)
{
    // Child bands of a template arrive as components of their own; creating one here during
    // loading would double them.
    if (!m_report || IsLoading())
        return;
    TVTRChildBand *Child = GetChildBand();
    if (Value && !Child) {
        m_report->CreateChildBand(this);
    } else if (!Value && Child) {
        // A grandchild stays in the chain: it continues this band from now on.
        if (TVTRChildBand *Grand = Child->GetChildBand())
            Grand->m_parentBand = this;
        m_report->FreeBand(Child);
    }
}

void TVTRCustomBand::SetHeight(qint32 H)
{
    if (IsLoading()) {
        // Pixel bounds of a template are not applied; the lengths decide after loading.
        if (H != 40)
            m_loadedHeight = H;
        return;
    }
    m_height = H;
    if (!m_applyingSize) {
        // A resized band writes its new height back in pixels.
        Size.SetPixels();
        m_applyingSize = true;
        // The record is left alone when it already rounds to the same pixel height. A length of
        // 40.3 pixels thus keeps its fraction when 40 is assigned and does not drift through
        // repeated rounding.
        if (std::lround(Size.Height()) != H)
            Size.SetValue(TVTRBandSize::dHeight, H);
        m_applyingSize = false;
        // Pairs with SetPixels above: the record works in pixels just for this write and then
        // returns to the unit it had before.
        Size.RestoreUnit();
    }
}

void TVTRCustomBand::Loaded()
{
    TComponent::Loaded();
    // The lengths come first. The pixel height remembered by SetHeight is used just when the
    // height still is the initial 40 afterwards, so a template that has no usable length keeps its
    // pixel height.
    Size.SetParentSizes();
    if (m_height == 40 && m_loadedHeight != 40)
        m_height = m_loadedHeight;
}

double TVTRCustomBand::ReportFontSize() const
{
    return m_report ? m_report->ReportFontSize() : 10.0;
}

void TVTRCustomBand::LengthChanged(TVTRUnitBase &Record, int Index)
{
    // Skips foreign records and changes this band is making itself. Without the second test,
    // SetHeight would have the pixel value it just stored replaced by one converted back from
    // Size.
    if (&Record != &Size || m_applyingSize)
        return;
    // A negative index stands for all values at once; ApplyZoom uses it to have both pixel sizes
    // computed anew.
    if (Index == TVTRBandSize::dHeight || Index < 0) {
        const double Native = Size.NativeValue(TVTRBandSize::dHeight);
        m_height = int(std::lround(Size.FromNative(Pixels, false, Native)));
    }
    if (Index == TVTRBandSize::dWidth || Index < 0) {
        const double Native = Size.NativeValue(TVTRBandSize::dWidth);
        // A width of zero or less says nothing about the band, so the pixel width it already has
        // is kept.
        if (Native > 0)
            m_width = int(std::lround(Size.FromNative(Pixels, true, Native)));
    }
    if (m_report && !IsLoading())
        m_report->LayoutBands();
}

bool TVTRCustomBand::ReadDefinedProperty(const QString &Name, TComponentReader &Reader)
{
    // Obsolete properties of old templates: read and dropped.
    for (const char *Obsolete : {"Align", "Ruler", "LinkBand"})
        if (Name.compare(QLatin1String(Obsolete), Qt::CaseInsensitive) == 0) {
            Reader.ReadIdent();
            return true;
        }
    // A name that is not known here goes to the base class; a result of true means that the value
    // has been read from the stream.
    return TVTRBasePanel::ReadDefinedProperty(Name, Reader);
}

void TVTRCustomBand::ApplyUnits(TVTRUnit Unit)
{
    Size.SetUnits(Unit);
    // The unit goes on to the children that implement TVTRUnitsClient; others hold no lengths that
    // would have to follow.
    for (const auto &C : StreamChildren())
        if (auto *U = dynamic_cast<TVTRUnitsClient *>(C.get()))
            U->SetReportUnits(Unit);
}

void TVTRCustomBand::ApplyZoom(int Z)
{
    Zoom = Z;
    Size.SetZoom(Z);
    // The lengths themselves do not change with the zoom, just their pixel equivalents. This call
    // derives those again and, for a band on a report that is not loading, arranges the bands as
    // well.
    LengthChanged(Size, -1);
    for (const auto &C : StreamChildren())
        if (auto *U = dynamic_cast<TVTRUnitsClient *>(C.get()))
            U->SetReportZoom(Z);
}

const TClassInfo &TVTRBand::StaticClassInfo()
{
    using P = TProps<TVTRBand>;
    static const TClassInfo info(
        "TVTRBand", &TVTRCustomBand::StaticClassInfo(),
        {P::Enum("BandType", &TVTRBand::BandType, &TVTRBand::SetBandType, VTRBandTypeNames)});
    return info;
}

void TVTRBand::SetBandType(TVTRBandType Type)
{
    // A value outside the enumeration is ignored and the old type stays.
    if (Type < rbTitle || Type > rbChild)
        return;
    m_bandType = Type;
    // The type decides the band's place in the list, so the order is rebuilt before the layout. A
    // band not yet on a report just stores the type, which is how CreateBand uses this method.
    if (m_report && !IsLoading()) {
        m_report->RebuildBandList();
        m_report->LayoutBands();
    }
}

const TClassInfo &TVTRChildBand::StaticClassInfo()
{
    using P = TProps<TVTRChildBand>;
    static const TClassInfo info(
        "TVTRChildBand", &TVTRCustomBand::StaticClassInfo(),
        {P::Component("ParentBand", &TVTRChildBand::ParentBand, [](TVTRChildBand &C, TComponent *V) {
            auto *Band = dynamic_cast<TVTRCustomBand *>(V);
            if (V && !Band)
                return false;
            C.SetParentBand(Band);
            return true;
        })});
    return info;
}

bool TVTRChildBand::SetParentBand(TVTRCustomBand *Band)
{
    // Climbs from the new parent through its own parents and refuses the link if it meets this
    // band. If B is a child of A, giving A the parent B leads from B back to A and is rejected,
    // with a message in design mode. The climb ends at the first band that is no child band. A
    // null parent skips the loop and detaches the band.
    for (TVTRCustomBand *P = Band; P;) {
        if (P == this) {
            if (m_report && m_report->DesignMode)
                m_report->ShowDesignMessage(QStringLiteral("Circular linking not allowed"));
            return false;
        }
        auto *C = dynamic_cast<TVTRChildBand *>(P);
        P = C ? C->m_parentBand : nullptr;
    }
    m_parentBand = Band;
    if (m_report && !IsLoading())
        m_report->RebuildBandList();
    return true;
}

const TClassInfo &TVTRGroup::StaticClassInfo()
{
    using P = TProps<TVTRGroup>;
    static const TClassInfo info(
        "TVTRGroup", &TVTRCustomBand::StaticClassInfo(),
        {
            P::String("Expression", &TVTRGroup::Expression),
            P::Component("FooterBand", &TVTRGroup::FooterBand, [](TVTRGroup &G, TComponent *V) {
                auto *Band = dynamic_cast<TVTRBand *>(V);
                if (V && !Band)
                    return false;
                G.SetFooterBand(Band);
                return true;
            }),
            P::Component("Master", &TVTRGroup::Master, [](TVTRGroup &G, TComponent *V) {
                return G.SetMaster(V);
            }),
        });
    return info;
}

void TVTRGroup::SetFooterBand(TVTRBand *Band)
{
    // A band becomes a group footer by being assigned here, whatever type it had. Clearing the
    // footer leaves the former band's type as it is. RebuildBandList then places the footer after
    // the detail band.
    m_footerBand = Band;
    if (Band)
        Band->SetBandType(rbGroupFooter);
    if (m_report && !IsLoading())
        m_report->RebuildBandList();
}

bool TVTRGroup::SetMaster(TComponent *Master)
{
    // Accepts a report or null; anything else is refused and the old master stays. The master
    // decides which report counts the group as its own, since RebuildBandList compares it with
    // itself.
    if (Master && !dynamic_cast<TVTRRep *>(Master))
        return false;
    m_master = Master;
    if (m_report && !IsLoading())
        m_report->RebuildBandList();
    return true;
}

bool TVTRGroup::ReadDefinedProperty(const QString &Name, TComponentReader &Reader)
{
    const auto Is = [&](const char *N) { return Name.compare(QLatin1String(N), Qt::CaseInsensitive) == 0; };
    if (Is("Level")) {
        // The kind of read has to match the stored value: Level is a number, the names in the next
        // test are identifiers, and DataField is a string.
        Reader.ReadInteger();
        return true;
    }
    if (Is("DataSource") || Is("HeaderBand") || Is("OnNeedData")) {
        Reader.ReadIdent();
        return true;
    }
    if (Is("DataField")) {
        // The group's field of old templates is its expression now.
        Expression = Reader.ReadString();
        return true;
    }
    return TVTRCustomBand::ReadDefinedProperty(Name, Reader);
}

// ---------------------------------------------------------------------------------------------
// Band switches
// ---------------------------------------------------------------------------------------------

const TClassInfo &TVTRRepBands::StaticClassInfo()
{
    using P = TProps<TVTRRepBands>;
    using R = TVTRRepBands;
    const auto Flag = [](int Index) {
        // The index is captured by value because the accessors live on in the static table long
        // after this function has returned.
        return std::pair{[Index](const R &b) { return b.GetHasBand(Index); },
                         [Index](R &b, bool v) { b.SetHasBand(Index, v); }};
    };
    const auto T = Flag(bTitle), PH = Flag(bPageHeader), CH = Flag(bColumnHeader),
               D = Flag(bDetail), PF = Flag(bPageFooter), S = Flag(bSummary), G = Flag(bGruppe);
    // None of these switches is stored. They are answers derived from the bands, and setting one
    // creates or deletes bands, so the bands in the template are enough.
    static const TClassInfo info(
        "TVTRRepBands", nullptr,
        {
            P::Boolean("HasTitle", T.first, T.second).NotStored(),
            P::Boolean("HasPageHeader", PH.first, PH.second).NotStored(),
            P::Boolean("HasColumnHeader", CH.first, CH.second).NotStored(),
            P::Boolean("HasDetail", D.first, D.second).NotStored(),
            P::Boolean("HasPageFooter", PF.first, PF.second).NotStored(),
            P::Boolean("HasSummary", S.first, S.second).NotStored(),
            P::Boolean("HasGruppe", G.first, G.second).NotStored(),
        });
    return info;
}

namespace {
// Translates a switch index into what GetBand looks for and SetHasBand creates. The three group
// parts are all detail bands and differ just in their detail type.
struct TBandKind
{
    TVTRBandType Type;
    TVTRDetailBandType Detail; // rbNoneDetail: any band of the type
};

TBandKind KindOf(int Index)
{
    switch (Index) {
    case TVTRRepBands::bTitle: return {rbTitle, rbNoneDetail};
    case TVTRRepBands::bPageHeader: return {rbPageHeader, rbNoneDetail};
    case TVTRRepBands::bColumnHeader: return {rbColumnHeader, rbNoneDetail};
    case TVTRRepBands::bDetail: return {rbDetail, rbNoneDetail};
    case TVTRRepBands::bPageFooter: return {rbPageFooter, rbNoneDetail};
    case TVTRRepBands::bGruppe: return {rbDetail, rbGruppenHeader};
    case TVTRRepBands::bGruppenDetail: return {rbDetail, rbGruppenDetail};
    case TVTRRepBands::bGruppenFooter: return {rbDetail, rbGruppenFooter};
    default: break;
    }
    // Reached by bSummary and by every index without a case of its own.
    return {rbSummary, rbNoneDetail};
}
} // namespace

TVTRCustomBand *TVTRRepBands::GetBand(int Index) const
{
    if (Index == bNone)
        return nullptr;
    const TBandKind K = KindOf(Index);
    // Returns the first match in list order. Since rbNoneDetail accepts any detail type, bDetail
    // is also satisfied by a detail band that belongs to a group, while bGruppenFooter needs
    // exactly its own type.
    for (TVTRCustomBand *B : m_report->BandList())
        if (B->BandType() == K.Type && (K.Detail == rbNoneDetail || B->DetailBandType == K.Detail))
            return B;
    return nullptr;
}

bool TVTRRepBands::GetHasBand(int Index) const
{
    // A group counts as present when all three parts exist; a header without its footer reads as
    // false.
    if (Index == bGruppe)
        return GetBand(bGruppe) && GetBand(bGruppenDetail) && GetBand(bGruppenFooter);
    return GetBand(Index) != nullptr;
}

void TVTRRepBands::SetHasBand(int Index, bool Value)
{
    if (Index == bNone)
        return;
    // Works part by part, so a half complete group is handled too. With just the header present,
    // true adds the detail and the footer, and false deletes the header alone.
    const std::vector<int> Kinds = Index == bGruppe ? std::vector<int>{bGruppe, bGruppenDetail, bGruppenFooter}
                                                     : std::vector<int>{Index};
    for (const int K : Kinds) {
        TVTRCustomBand *Existing = GetBand(K);
        if (Value && !Existing) {
            const TBandKind Kind = KindOf(K);
            TVTRBand *B = m_report->CreateBand(Kind.Type);
            // Can follow after the insertion, because the order of the list depends on the band
            // type and not on the detail type.
            if (Kind.Detail != rbNoneDetail)
                B->DetailBandType = Kind.Detail;
        } else if (!Value && Existing) {
            m_report->FreeBand(Existing);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Report
// ---------------------------------------------------------------------------------------------

const TClassInfo &TVTRRep::StaticClassInfo()
{
    using P = TProps<TVTRRep>;
    using R = TVTRRep;
    // Bands are not listed here as properties; GetChildren passes them to the stream as child
    // components. The Units property has no field behind it that SetUnits would write directly:
    // the setter hands the unit to the page, the bands and the elements.
    static const TClassInfo info(
        "TVTRRep", &TVTRBasePanel::StaticClassInfo(),
        {
            P::Event("AfterPrint", &R::AfterPrint),
            P::Event("AfterPreview", &R::AfterPreview),
            P::Object("Bands", &R::Bands),
            P::Event("BeforePrint", &R::BeforePrint),
            P::Event("OnPrintFinished", &R::OnPrintFinished),
            P::Event("BeforePrintBand", &R::BeforePrintBand),
            P::Strings("Description", &R::Description),
            P::Object("Font", &R::Font),
            P::Event("OnEndPage", &R::OnEndPage),
            P::Event("OnNeedData", &R::OnNeedData),
            P::Event("OnPreview", &R::OnPreview),
            P::Event("OnStartPage", &R::OnStartPage),
            P::Set("Options", &R::Options, ReportOptionNames).Default(FirstPageHeader | LastPageFooter),
            P::Object("Page", &R::Page),
            P::Boolean("PrintIfEmpty", &R::PrintIfEmpty, &R::SetPrintIfEmpty).Default(false),
            P::Object("PrinterSettings", &R::PrinterSettings),
            P::String("ReportTitle", &R::ReportTitle),
            P::Boolean("SnapToGrid", &R::SnapToGrid).Default(true),
            P::Enum("Units", &R::GetUnits, &R::SetUnits, VTRUnitNames).Default(MM),
            P::Integer("Zoom", [](const R &r) { return r.Zoom; }, &R::SetZoom).Default(100),
        });
    return info;
}

TVTRRep::TVTRRep(TComponent *Owner) : TVTRBasePanel(Owner), Bands(this), m_controller(this)
{
    Font.SetSize(10);
    // Makes the report the receiver of page changes before unit and paper are set. The pixel size
    // is computed once more at the end, from the finished page.
    Page.SetLengthOwner(this);
    Page.SetUnits(MM);
    Page.SetPaperSize(VTRDefaultPrinterPaperSize());
    UpdatePixelSize();
}

TVTRRep::~TVTRRep()
{
    // Order matters. The flag keeps the band destructors away from m_bandList, and the bands are
    // destroyed here, while the report they point to still has all its members.
    m_destroying = true;
    m_bandList.clear();
    m_bands.clear();
}

void TVTRRep::SetUnits(TVTRUnit Unit)
{
    Page.SetUnits(Unit);
    for (const auto &B : m_bands)
        B->ApplyUnits(Unit);
    SetElementsUnits(Unit);
}

void TVTRRep::SetElementsUnits(TVTRUnit Unit)
{
    // Reaches just the elements lying directly on the report; those on a band get the unit from
    // the band's ApplyUnits.
    for (const auto &C : StreamChildren())
        if (auto *U = dynamic_cast<TVTRUnitsClient *>(C.get()))
            U->SetReportUnits(Unit);
}

void TVTRRep::SetZoom(int Percent)
{
    // Accepts 1 to 300 percent; any other value leaves the zoom unchanged.
    if (Percent <= 0 || Percent > 300)
        return;
    Zoom = Percent;
    Page.SetZoom(Percent);
    for (const auto &B : m_bands)
        B->ApplyZoom(Percent);
    for (const auto &C : StreamChildren())
        if (auto *U = dynamic_cast<TVTRUnitsClient *>(C.get()))
            U->SetReportZoom(Percent);
    // Has to come after Page.SetZoom, since the page converts its lengths to pixels with the new
    // factor.
    UpdatePixelSize();
    LayoutBands();
}

void TVTRRep::PlaceBand(TVTRCustomBand *Band)
{
    // Set first, because the band needs its report for the font size and for the layout call that
    // ApplyZoom leads to. Unit and zoom follow so that the band matches the others before it is
    // sorted in.
    Band->m_report = this;
    Band->Size.SetUnits(GetUnits());
    Band->ApplyZoom(Zoom);
    // Guards against a second entry for a band that is already listed.
    if (std::find(m_bandList.begin(), m_bandList.end(), Band) == m_bandList.end())
        m_bandList.push_back(Band);
    // A group put on a report without a master is this report's group.
    if (auto *G = dynamic_cast<TVTRGroup *>(Band); G && !G->m_master)
        G->m_master = this;
    if (!IsLoading()) {
        RebuildBandList();
        LayoutBands();
    }
}

TVTRCustomBand *TVTRRep::InsertBand(std::unique_ptr<TVTRCustomBand> Band)
{
    if (!Band)
        return nullptr;
    // A band coming from another report leaves that report's pointer list first; otherwise the
    // list would keep a pointer to a band it no longer has a say in.
    if (Band->m_report && Band->m_report != this)
        Band->m_report->m_bandList.erase(std::remove(Band->m_report->m_bandList.begin(),
                                                     Band->m_report->m_bandList.end(), Band.get()),
                                         Band->m_report->m_bandList.end());
    // The plain pointer is taken before the move, which leaves Band empty.
    TVTRCustomBand *Raw = Band.get();
    m_bands.push_back(std::move(Band));
    PlaceBand(Raw);
    return Raw;
}

TVTRBand *TVTRRep::CreateBand(TVTRBandType Type)
{
    auto Band = std::make_unique<TVTRBand>(BandOwner());
    TVTRBand *Raw = Band.get();
    // Set before the insertion, so the rebuild in PlaceBand already sorts the band by its final
    // type.
    Raw->SetBandType(Type);
    InsertBand(std::move(Band));
    return Raw;
}

TVTRChildBand *TVTRRep::CreateChildBand(TVTRCustomBand *ParentBand)
{
    auto Band = std::make_unique<TVTRChildBand>(BandOwner());
    TVTRChildBand *Raw = Band.get();
    if (DesignMode)
        Raw->SetComponentName(UniqueName(QStringLiteral("ChildBand")));
    // Written directly, without the check for loops in SetParentBand: a band just created cannot
    // be anyone's parent yet. It has to be set before InsertBand so that the rebuild puts the
    // child right behind its parent.
    Raw->m_parentBand = ParentBand;
    InsertBand(std::move(Band));
    return Raw;
}

TVTRGroup *TVTRRep::CreateGroup()
{
    auto Band = std::make_unique<TVTRGroup>(BandOwner());
    TVTRGroup *Raw = Band.get();
    InsertBand(std::move(Band));
    return Raw;
}

QString TVTRRep::UniqueName(const QString &Stem) const
{
    // Names are unique within the owner, or within the report when it has none. The lowest free
    // number wins, so with ChildBand1 and ChildBand3 taken the result is ChildBand2.
    const TComponent *Form = Owner() ? Owner() : this;
    for (int N = 1;; ++N) {
        const QString Name = Stem + QString::number(N);
        if (!Form->FindComponent(Name))
            return Name;
    }
}

std::unique_ptr<TVTRCustomBand> TVTRRep::RemoveBand(TVTRCustomBand *Band)
{
    // Hands ownership to the caller, or returns null and changes nothing when the band is not one
    // of this report's.
    auto It = std::find_if(m_bands.begin(), m_bands.end(), [&](const auto &P) { return P.get() == Band; });
    if (It == m_bands.end())
        return nullptr;
    std::unique_ptr<TVTRCustomBand> Taken = std::move(*It);
    m_bands.erase(It);
    m_bandList.erase(std::remove(m_bandList.begin(), m_bandList.end(), Band), m_bandList.end());
    // References to the band go with it.
    for (const auto &B : m_bands) {
        if (auto *C = dynamic_cast<TVTRChildBand *>(B.get()); C && C->m_parentBand == Band)
            C->m_parentBand = nullptr;
        if (auto *G = dynamic_cast<TVTRGroup *>(B.get()); G && G->m_footerBand == Band)
            G->m_footerBand = nullptr;
    }
    // A detached band must not reach back to this report, neither in its destructor nor when its
    // size changes.
    Taken->m_report = nullptr;
    // Also renews the controller's header, detail, footer and group pointers, which could still
    // name the removed band.
    RebuildBandList();
    LayoutBands();
    return Taken;
}

void TVTRRep::FreeBand(TVTRCustomBand *Band)
{
    // The returned owner is dropped at once, which deletes the band; the pointer is invalid
    // afterwards. A band of another report is left alone.
    RemoveBand(Band);
}

void TVTRRep::RebuildBandList()
{
    if (IsLoading())
        return;
    // Everything below searches this copy, so bands of the same type keep their relative order
    // from one rebuild to the next, and the member is replaced just once the new list is complete.
    const std::vector<TVTRCustomBand *> Previous = m_bandList;
    std::vector<TVTRCustomBand *> List;
    const auto Listed = [&](TVTRCustomBand *B) { return std::find(List.begin(), List.end(), B) != List.end(); };
    const auto ChildOf = [&](TVTRCustomBand *B) -> TVTRCustomBand * {
        for (TVTRCustomBand *C : Previous)
            if (auto *Child = dynamic_cast<TVTRChildBand *>(C); Child && Child->ParentBand() == B)
                return Child;
        return nullptr;
    };
    // Adds a band at most once, so the steps below may overlap. The title band, for example, is
    // already placed when the controller's header band is added.
    const auto Add = [&](TVTRCustomBand *B) {
        if (!B || Listed(B))
            return;
        List.push_back(B);
        // The child chain follows its band; a chain that loops is cut where it meets itself.
        for (TVTRCustomBand *C = ChildOf(B); C && !Listed(C); C = ChildOf(C))
            List.push_back(C);
    };
    const auto First = [&](TVTRBandType T) -> TVTRCustomBand * {
        for (TVTRCustomBand *B : Previous)
            if (B->BandType() == T)
                return B;
        return nullptr;
    };
    const auto AllOf = [&](TVTRBandType T) {
        for (TVTRCustomBand *B : Previous)
            if (B->BandType() == T)
                Add(B);
    };
    AllOf(rbPageHeader);
    AllOf(rbTitle);
    AllOf(rbColumnHeader);
    // The controller works with one header, one detail and one footer band: the first of each
    // type, or null if there is none.
    m_controller.HeaderBand = First(rbTitle);
    m_controller.DetailBand = First(rbDetail);
    m_controller.FooterBand = First(rbSummary);
    m_controller.Groups.clear();
    for (TVTRCustomBand *B : Previous)
        if (auto *G = dynamic_cast<TVTRGroup *>(B); G && G->Master() == this)
            m_controller.Groups.push_back(G);
    Add(m_controller.HeaderBand);
    for (TVTRGroup *G : m_controller.Groups)
        Add(G);
    Add(m_controller.DetailBand);
    // Footers run in reverse so that groups nest: groups G1 and G2 with footers F1 and F2 give G1,
    // G2, detail, F2, F1. A group without a footer adds nothing.
    for (auto It = m_controller.Groups.rbegin(); It != m_controller.Groups.rend(); ++It)
        Add((*It)->FooterBand());
    Add(m_controller.FooterBand);
    AllOf(rbPageFooter);
    // Collects what no step above has placed, such as a second detail band or a child without a
    // parent, so that no band drops out of the list.
    for (TVTRCustomBand *B : Previous)
        Add(B);
    // Each turn moves the first band to the end: with a count of 1, A B C becomes B C A.
    for (int i = 0; i < RotationCount && !List.empty(); ++i)
        std::rotate(List.begin(), List.begin() + 1, List.end());
    m_bandList = std::move(List);
}

void TVTRRep::LayoutBands()
{
    ArrangeBands();
}

namespace {
// Text measurement asks the font system for the same fonts and texts over and over (every label
// of every page measures its lines); the answers depend only on the font's name and pixel size
// and the text, so they are kept for the run. GUI thread only, like all report generation.
QString MessSchluessel(const TVTRFont &F)
{
    // The sign of the height does not matter for the measurement, so -13 and 13 share a key, and 0
    // counts as 1. Whatever else MessMetrik applies to the font must become part of this key too,
    // or different fonts would share results.
    return F.Name + QLatin1Char('|') + QString::number(qMax(1, std::abs(F.Height)));
}

const QFontMetrics &MessMetrik(const QString &Schluessel, const TVTRFont &F)
{
    // The metrics are held by pointer, so a returned reference stays valid when the table grows
    // and moves its entries.
    static QHash<QString, std::shared_ptr<QFontMetrics>> Metriken;
    auto It = Metriken.find(Schluessel);
    if (It == Metriken.end()) {
        QFont Q(F.Name);
        // Qt accepts just pixel sizes above zero, so a height of 0 is measured as 1.
        Q.setPixelSize(qMax(1, std::abs(F.Height)));
        It = Metriken.insert(Schluessel, std::make_shared<QFontMetrics>(Q));
    }
    return **It;
}
} // namespace

int TVTRRep::TextHeight(const TVTRFont &F, const QString &) const
{
    // Fonts cannot be measured without a GUI application; callers get 0 and nothing is put in the
    // cache.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    static QHash<QString, int> Hoehen;
    const QString Schluessel = MessSchluessel(F);
    auto It = Hoehen.constFind(Schluessel);
    if (It != Hoehen.constEnd())
        return *It;
    // The height is that of the box around a capital A and does not depend on the text passed in,
    // which is why the key is the font alone.
    const int H = MessMetrik(Schluessel, F).boundingRect(QStringLiteral("A")).height();
    Hoehen.insert(Schluessel, H);
    return H;
}

int TVTRRep::TextWidth(const TVTRFont &F, const QString &Text) const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    static QHash<QString, int> Breiten;
    const QString Schluessel = MessSchluessel(F);
    // The line break separates the font key from the text, so one table can serve all fonts.
    const QString TextSchluessel = Schluessel + QLatin1Char('\n') + Text;
    auto It = Breiten.constFind(TextSchluessel);
    if (It != Breiten.constEnd())
        return *It;
    // Bounded: printed values vary from job to job.
    if (Breiten.size() > 50000)
        Breiten.clear();
    // One pixel is added to the advance width, so an empty text measures 1 and not 0.
    const int W = MessMetrik(Schluessel, F).horizontalAdvance(Text) + 1;
    Breiten.insert(TextSchluessel, W);
    return W;
}

void TVTRRep::ShowDesignMessage(const QString &Text) const
{
    StdMeldung()->ShowHinweis(QString(), Text, QString(), QString(), smfOk);
}

void TVTRRep::GetChildren(const std::function<void(const TComponent &)> &Proc) const
{
    // Walks the owning list and not m_bandList, so the order in the stream is the order of
    // insertion, untouched by sorting and rotation. Elements lying directly on the report come
    // after the bands.
    for (const auto &B : m_bands)
        Proc(*B);
    TVTRBasePanel::GetChildren(Proc);
}

TComponent *TVTRRep::InsertStreamChild(std::unique_ptr<TComponent> Child)
{
    if (auto *B = dynamic_cast<TVTRCustomBand *>(Child.get())) {
        // Gives up the old owner before the band is wrapped again under its own type; with both
        // alive the band would be deleted twice. Children that are not bands go to the base class.
        Child.release();
        return InsertBand(std::unique_ptr<TVTRCustomBand>(B));
    }
    return TVTRBasePanel::InsertStreamChild(std::move(Child));
}

void TVTRRep::Loaded()
{
    TVTRBasePanel::Loaded();
    Page.SetParentSizes();
    // The bands were inserted while the page's unit could still change, so they receive the final
    // one here. The order and layout that PlaceBand put off during loading follow.
    for (const auto &B : m_bands)
        B->Size.SetUnits(GetUnits());
    RebuildBandList();
    LayoutBands();
}

double TVTRRep::ReportFontSize() const
{
    // Always positive, even for a font with a positive Height, whose Size is negative.
    return std::abs(Font.Size());
}

void TVTRRep::UpdatePixelSize()
{
    // While the flag is set, SetWidth and SetHeight store pixels without writing them back to the
    // page. Otherwise a rounded pixel value could replace the exact paper size.
    m_resizing = true;
    m_width = int(std::lround(Page.FromNative(Pixels, true, Page.NativeValue(TVTRPage::dWidth))));
    m_height = int(std::lround(Page.FromNative(Pixels, false, Page.NativeValue(TVTRPage::dLength))));
    m_resizing = false;
}

void TVTRRep::LengthChanged(TVTRUnitBase &Record, int Index)
{
    if (&Record != &Page)
        return;
    // These values change the paper's pixel size or the room for the bands; -1 means that all of
    // them may have changed.
    if (Index == TVTRPage::dLength || Index == TVTRPage::dWidth || Index == TVTRPage::dBottomMargin
        || Index == -1) {
        UpdatePixelSize();
        LayoutBands();
    } else if (Index == -3) {
        // Index -3 passes the page's current unit on to the bands and elements.
        SetUnits(GetUnits());
    }
}

void TVTRRep::SetWidth(qint32 W)
{
    m_width = W;
    // With a standard paper just the pixel width changes and the page keeps its measures. The
    // write back is also skipped during loading and while UpdatePixelSize is at work.
    if (m_resizing || IsLoading() || Page.PaperSize() != Custom)
        return;
    // A resized report with a custom paper takes the new size as its paper.
    Page.SetPixels();
    Page.SetValue(TVTRPage::dWidth, W);
    Page.RestoreUnit();
}

void TVTRRep::SetHeight(qint32 H)
{
    m_height = H;
    if (m_resizing || IsLoading() || Page.PaperSize() != Custom)
        return;
    // Same path as in SetWidth, with the paper's length in place of its width.
    Page.SetPixels();
    Page.SetValue(TVTRPage::dLength, H);
    Page.RestoreUnit();
}

void RegisterReportClasses()
{
    // Covers the report and the three concrete band classes; a new band class that templates may
    // contain needs its entry here as well.
    RegisterClass<TVTRRep>();
    RegisterClass<TVTRBand>();
    RegisterClass<TVTRGroup>();
    RegisterClass<TVTRChildBand>();
    RegisterPrintableClasses();
}
