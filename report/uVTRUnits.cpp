/*
 * Converts the lengths of pages, bands and printed elements between native tenths of a millimetre
 * and the unit in use, and holds the paper formats. TVTRUnitBase keeps the numbers in one vector:
 * SetValue converts through ToNative, and SetNativeValue then stores the result and tells the
 * owner. TVTRPage adds a paper format that locks width and length, while the band and element
 * records add only their property tables. Loading fills the vector directly and ends in
 * ValuesLoaded, so no notice goes out for a single entry.
 */
#include "uVTRUnits.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <cmath>

// A name's position is its TVTRPaperSize value, so a new format has to go in at the same place in
// the enum, in this list and in the table of VTRPaperDimension.
const QStringList VTRPaperSizeNames = {
    "Default", "Letter", "LetterSmall", "Tabloid", "Ledger", "Legal", "Statement", "Executive",
    "A3", "A4", "A4Small", "A5", "B4", "B5", "Folio", "Quarto", "Size10X14", "Size11X17", "Note",
    "Env9", "Env10", "Env11", "Env12", "Env14", "CSheet", "DSheet", "ESheet", "Custom"};

TVTRPaperDimension VTRPaperDimension(int PaperSize)
{
    static const TVTRPaperDimension Table[] = {
        {0, 0},           {215.9, 279.4}, {215.9, 279.4}, {279.4, 431.8}, {431.8, 279.4},
        {215.9, 355.6},   {139.7, 215.9}, {190.5, 254.0}, {297.0, 420.0}, {210.0, 297.0},
        {210.0, 297.0},   {148.0, 210.0}, {250.0, 354.0}, {182.0, 257.0}, {215.9, 330.2},
        {215.0, 275.0},   {254.0, 355.6}, {279.4, 431.8}, {215.9, 279.0}, {98.43, 225.4},
        {104.8, 241.3},   {114.3, 263.5}, {101.6, 279.4}, {127.0, 292.1}, {100.0, 100.0},
        {100.0, 100.0},   {100.0, 100.0}, {0, 0}};
    // The table has one row per enum value, for example A4 = 9 with 210 x 297. A number outside it
    // would read past the array, so it yields {0, 0}, as Default and Custom do.
    if (PaperSize < 0 || PaperSize > Custom)
        return {0, 0};
    return Table[PaperSize];
}

// Only the US system gives Inches; a locale with UK imperial units starts in MM.
TVTRUnit VTRDefaultUnit()
{
    // The locale's measurement system is read once per run, as the engine did at start.
    static const TVTRUnit Unit =
        QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? Inches : MM;
    return Unit;
}

double VTRScreenPixelsPerInch()
{
    // Screens exist only under a QGuiApplication. With no application, or a plain
    // QCoreApplication, the cast gives null and 96 is used, as it is for a screen that reports no
    // positive resolution.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *S = QGuiApplication::primaryScreen())
            return S->logicalDotsPerInchX() > 0 ? S->logicalDotsPerInchX() : 96.0;
    return 96.0;
}

// ---------------------------------------------------------------------------------------------
// TVTRUnitBase
// ---------------------------------------------------------------------------------------------

const TClassInfo &TVTRUnitBase::StaticClassInfo()
{
    static const TClassInfo info("TVTRUnitBase", nullptr, {});
    return info;
}

// All lengths start at 0 and the owner is not told. m_savedUnit may copy m_unit because m_unit is
// declared before it.
TVTRUnitBase::TVTRUnitBase(int Count, TVTRLengthOwner *Owner)
    : m_values(size_t(Count), 0.0),
      m_unit(VTRDefaultUnit()),
      m_savedUnit(m_unit),
      m_ppi(VTRScreenPixelsPerInch()),
      m_owner(Owner)
{
}

namespace {
// Millimetres per character cell of a font of S points.
double CharWidth(double S) { return 80.0 / S / 2.54; }
double CharHeight(double S) { return 145.3 / S / 2.54; }
} // namespace

// Horizontal matters for Characters alone, where a cell's width and height differ. Pixels scale
// with resolution and zoom: 254 native units (one inch) at 96 ppi give 96 pixels at zoom 100 and
// 48 at zoom 50. Native values pass through unchanged.
double TVTRUnitBase::FromNative(TVTRUnit Unit, bool Horizontal, double Value) const
{
    switch (Unit) {
    case MM: return Value / 10.0;
    case Inches: return Value / 254.0;
    case Pixels: return Value / (254.0 / m_ppi) * m_zoom / 100.0;
    case Characters: {
        double S = m_owner ? std::fabs(m_owner->ReportFontSize()) : 10.0;
        if (S == 0.0)
            S = 10.0;
        return Value / (Horizontal ? CharWidth(S) : CharHeight(S)) / 10.0;
    }
    case Native: break;
    }
    return Value;
}

// The inverse of FromNative: 48 pixels at 96 ppi and zoom 50 give 254 again. Both must change
// together, or a length read and written back would drift.
double TVTRUnitBase::ToNative(TVTRUnit Unit, bool Horizontal, double Value) const
{
    switch (Unit) {
    case MM: return Value * 10.0;
    case Inches: return Value * 254.0;
    // Zoom is a divisor in this direction, so zoom 0 gives length 0 instead of an infinite one.
    case Pixels: return m_zoom == 0 ? 0.0 : Value * (254.0 / m_ppi) / m_zoom * 100.0;
    case Characters: {
        double S = m_owner ? std::fabs(m_owner->ReportFontSize()) : 10.0;
        if (S == 0.0)
            S = 10.0;
        return Value * (Horizontal ? CharWidth(S) : CharHeight(S)) * 10.0;
    }
    case Native: break;
    }
    return Value;
}

// A second call keeps the unit saved by the first; otherwise Pixels itself would be saved and the
// real unit lost. One RestoreUnit therefore ends any number of SetPixels calls, and drops a unit
// set through SetUnits in between.
void TVTRUnitBase::SetPixels()
{
    if (!m_pixelsActive) {
        m_savedUnit = m_unit;
        m_pixelsActive = true;
    }
    m_unit = Pixels;
}

void TVTRUnitBase::RestoreUnit()
{
    if (m_pixelsActive) {
        m_unit = m_savedUnit;
        m_pixelsActive = false;
    }
}

void TVTRUnitBase::SetParentSizes()
{
    if (m_owner)
        m_owner->LengthChanged(*this, -1);
}

// Stores first and notifies afterwards, so the owner already reads the new length. The notice is
// sent even for an unchanged value; an index out of range is ignored.
void TVTRUnitBase::SetNativeValue(int Index, double Value)
{
    if (Index < 0 || Index >= Count())
        return;
    m_values[size_t(Index)] = Value;
    if (m_owner)
        m_owner->LengthChanged(*this, Index);
}

double TVTRUnitBase::Value(int Index) const
{
    if (Index < 0 || Index >= Count())
        return 0.0;
    return FromNative(m_unit, IsHorizontal(Index), m_values[size_t(Index)]);
}

// In MM, 21 is stored as 210. TVTRPage overrides this to guard its paper size, whereas
// SetNativeValue has no such guard.
void TVTRUnitBase::SetValue(int Index, double Value)
{
    if (Index < 0 || Index >= Count())
        return;
    SetNativeValue(Index, ToNative(m_unit, IsHorizontal(Index), Value));
}

// Writes the native numbers in index order, so the stored form does not depend on unit, zoom or
// resolution. Changing the index enums would change what stored lists mean.
void TVTRUnitBase::WriteDefinedProperties(TComponentWriter &Writer) const
{
    Writer.WritePropName(QStringLiteral("Values"));
    Writer.WriteListBegin();
    for (const double V : m_values)
        Writer.WriteFloat(V);
    Writer.WriteListEnd();
}

// Takes only "Values" and leaves the reader untouched for other names. A list that is too short
// leaves the remaining lengths as they were.
bool TVTRUnitBase::ReadDefinedProperty(const QString &Name, TComponentReader &Reader)
{
    if (Name.compare(QLatin1String("Values"), Qt::CaseInsensitive) != 0)
        return false;
    Reader.ReadListBegin();
    size_t I = 0;
    while (!Reader.EndOfList()) {
        const double V = Reader.ReadFloat();
        // Extra entries of a damaged file are read past; a non-finite length is not taken.
        if (I < m_values.size() && std::isfinite(V))
            m_values[I] = V;
        // Counts skipped entries too, so each later number keeps its own index: a non-finite page
        // Width (3) stays at its old value and the next entry still goes to LeftMargin (4).
        ++I;
    }
    Reader.ReadListEnd();
    ValuesLoaded();
    return true;
}

void TVTRUnitBase::ValuesLoaded() {}

// ---------------------------------------------------------------------------------------------
// TVTRPage
// ---------------------------------------------------------------------------------------------

namespace {
// The dimension is a template argument, so each property gets an accessor function of its own
// without having to pass an index.
template <int I>
double PageGet(const TVTRPage &P)
{
    return P.GetDimension(I);
}
template <int I>
void PageSet(TVTRPage &P, double V)
{
    P.SetDimension(I, V);
}
} // namespace

// The lengths are NotStored because "Values" carries them in native units. The defaults 1,
// poPortrait and true repeat the member initialisers in the header and have to change with them.
const TClassInfo &TVTRPage::StaticClassInfo()
{
    using P = TProps<TVTRPage>;
    static const TClassInfo info(
        "TVTRPage", &TVTRUnitBase::StaticClassInfo(),
        {
            P::Float("BottomMargin", &PageGet<dBottomMargin>, &PageSet<dBottomMargin>).NotStored(),
            P::Float("ColumnSpace", &PageGet<dColumnSpace>, &PageSet<dColumnSpace>).NotStored(),
            P::Integer("Columns", &TVTRPage::Columns, &TVTRPage::SetColumns).Default(1),
            P::Float("LeftMargin", &PageGet<dLeftMargin>, &PageSet<dLeftMargin>).NotStored(),
            P::Float("Length", &PageGet<dLength>, &PageSet<dLength>).NotStored(),
            P::Enum("Orientation", &TVTRPage::Orientation, &TVTRPage::SetOrientation,
                    PrinterOrientationNames)
                .Default(poPortrait),
            P::Enum("PaperSize", &TVTRPage::PaperSize, &TVTRPage::SetPaperSize, VTRPaperSizeNames),
            P::Float("RightMargin", &PageGet<dRightMargin>, &PageSet<dRightMargin>).NotStored(),
            P::Boolean("Ruler", &TVTRPage::Ruler, &TVTRPage::SetRuler).Default(true),
            P::Float("TopMargin", &PageGet<dTopMargin>, &PageSet<dTopMargin>).NotStored(),
            P::Float("Width", &PageGet<dWidth>, &PageSet<dWidth>).NotStored(),
        });
    return info;
}

// Starts in MM whatever the locale, with margins of 10 mm and A4 paper (2100 x 2970). The vector
// is written directly, so the owner gets no notice during construction.
TVTRPage::TVTRPage(TVTRLengthOwner *Owner) : TVTRUnitBase(7, Owner)
{
    SetUnits(MM);
    m_values[dBottomMargin] = 100;
    m_values[dTopMargin] = 100;
    m_values[dLeftMargin] = 100;
    m_values[dRightMargin] = 100;
    const TVTRPaperDimension A4Size = VTRPaperDimension(A4);
    m_values[dWidth] = A4Size.Width * 10;
    m_values[dLength] = A4Size.Length * 10;
}

bool TVTRPage::IsHorizontal(int Index) const
{
    return Index == dWidth || Index == dLeftMargin || Index == dRightMargin || Index == dColumnSpace;
}

// Default counts as a fixed size as well. Loading and SetPaperSize go round this check, the first
// through m_values and the second through SetNativeValue.
void TVTRPage::SetValue(int Index, double Value)
{
    // The paper's own dimensions are fixed unless the size is Custom.
    if ((Index == dWidth || Index == dLength) && m_paperSize != Custom)
        return;
    TVTRUnitBase::SetValue(Index, Value);
}

// Zero, negative and unchanged counts are ignored. The -2 tells the owner that the columns
// changed; it is no length index, and NativeValue would throw on it.
void TVTRPage::SetColumns(int Columns)
{
    if (Columns <= 0 || Columns == m_columns)
        return;
    m_columns = Columns;
    if (LengthOwner())
        LengthOwner()->LengthChanged(*this, -2);
}

// Applying the paper size again swaps width and length for a standard format. With Default or
// Custom only the flag changes and the lengths stay.
void TVTRPage::SetOrientation(TPrinterOrientation Orientation)
{
    m_orientation = Orientation;
    SetPaperSize(m_paperSize);
}

void TVTRPage::SetPaperSize(TVTRPaperSize PaperSize)
{
    if (PaperSize < Default || PaperSize > Custom)
        return;
    if (PaperSize != Default && PaperSize != Custom) {
        // While the two notices below go out, PaperSize() answers Custom, so an owner that sets
        // width or length in its callback is not refused. The real format is set at the end.
        m_paperSize = Custom;
        const TVTRPaperDimension D = VTRPaperDimension(PaperSize);
        const bool Landscape = m_orientation == poLandscape;
        // The table is in portrait, so landscape exchanges the two: A4 becomes 2970 wide and 2100
        // long. At the first notice the length is still the old one.
        SetNativeValue(dWidth, (Landscape ? D.Length : D.Width) * 10.0);
        SetNativeValue(dLength, (Landscape ? D.Width : D.Length) * 10.0);
    }
    m_paperSize = PaperSize;
}

void TVTRPage::ValuesLoaded()
{
    // The report's pixel size follows the stored paper at once.
    SetParentSizes();
}

// Sends -3 as its notice, even when the value is unchanged.
void TVTRPage::SetRuler(bool Ruler)
{
    m_ruler = Ruler;
    if (LengthOwner())
        LengthOwner()->LengthChanged(*this, -3);
}

// ---------------------------------------------------------------------------------------------
// Band and printable sizes
// ---------------------------------------------------------------------------------------------

namespace {
template <class T, int I>
double SizeGet(const T &S)
{
    return S.Value(I);
}
template <class T, int I>
void SizeSet(T &S, double V)
{
    S.SetValue(I, V);
}
} // namespace

const TClassInfo &TVTRBandSize::StaticClassInfo()
{
    using P = TProps<TVTRBandSize>;
    using S = TVTRBandSize;
    static const TClassInfo info(
        "TVTRBandSize", &TVTRUnitBase::StaticClassInfo(),
        {
            P::Float("Height", &SizeGet<S, dHeight>, &SizeSet<S, dHeight>).NotStored(),
            P::Float("Width", &SizeGet<S, dWidth>, &SizeSet<S, dWidth>).NotStored(),
        });
    return info;
}

// The enum must come from this class: dWidth is 3 here but 1 in TVTRBandSize.
const TClassInfo &TVTRPrintableSize::StaticClassInfo()
{
    using P = TProps<TVTRPrintableSize>;
    using S = TVTRPrintableSize;
    static const TClassInfo info(
        "TVTRPrintableSize", &TVTRUnitBase::StaticClassInfo(),
        {
            P::Float("Height", &SizeGet<S, dHeight>, &SizeSet<S, dHeight>).NotStored(),
            P::Float("Left", &SizeGet<S, dLeft>, &SizeSet<S, dLeft>).NotStored(),
            P::Float("Top", &SizeGet<S, dTop>, &SizeSet<S, dTop>).NotStored(),
            P::Float("Width", &SizeGet<S, dWidth>, &SizeSet<S, dWidth>).NotStored(),
        });
    return info;
}
