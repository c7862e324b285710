// The full design report of the commercial example project (every shipped sheet) printed to PDF
// by the report engine with the print data filler, against drawing the same pages' texts, lines,
// frames and pictures straight onto a QPdfWriter with QPainter. The plain drawing is recorded once
// from the engine's own output, so both sides put the same marks on the same pages.

#include "BenchFair.h"

#include "Utanlage.h"
#include "uOB5Cls.h"
#include "uOB5PrintControl.h"
#include "uVTRComposite.h"
#include "uVTRManager.h"
#include "uVTRPrintable.h"
#include "uVTRPrinter.h"
#include "uVersickerungItem.h"

#include <QDir>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextItem>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The recording surface, the recording output device, the direct QPdfWriter and the report's PDF
// device share this value. Recorded coordinates are device pixels at this resolution, so changing
// it for only one of them would shift or scale the marks.
constexpr int Aufloesung = 300;

// One mark on a page as the engine drew it, in device pixels.
struct TZeichen
{
    // Art decides which other members carry data: Text uses P, T, Font and Stift; Linie uses L and
    // Stift; Rechteck uses R, Stift and Pinsel; Bild uses R and Image. The recorder fills the
    // struct by position, so the member order must match its initialiser lists.
    enum TArt { Text, Linie, Rechteck, Bild } Art;
    QPointF P;
    QLineF L;
    QRectF R;
    QString T;
    QFont Font;
    QPen Stift;
    QBrush Pinsel;
    QImage Image;
};
using TSeite = std::vector<TZeichen>;

// A paint engine that keeps what is drawn instead of drawing it.
class TAufzeichner : public QPaintEngine
{
public:
    // With all features claimed, QPainter passes transforms on as state instead of applying them
    // first, so the draw methods below map coordinates themselves.
    TAufzeichner() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // Starts with one empty page, so back() is valid before the first page is announced.
    std::vector<TSeite> Seiten{1};

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Only the parts flagged dirty are copied; the others keep their last value, which later marks
    // still depend on.
    void updateState(const QPaintEngineState &S) override
    {
        if (S.state() & DirtyTransform)
            m_t = S.transform();
        if (S.state() & DirtyPen)
            m_stift = S.pen();
        if (S.state() & DirtyBrush)
            m_pinsel = S.brush();
    }
    // The position is mapped to device pixels at once, because the replay draws without a
    // transform.
    void drawTextItem(const QPointF &P, const QTextItem &Item) override
    {
        TZeichen Z{TZeichen::Text, m_t.map(P), {}, {}, Item.text(), Item.font(), m_stift, {}, {}};
        Seiten.back().push_back(Z);
    }
    void drawLines(const QLineF *Lines, int N) override
    {
        for (int i = 0; i < N; ++i)
            Seiten.back().push_back({TZeichen::Linie, {}, m_t.map(Lines[i]), {}, {}, {}, m_stift, {}, {}});
    }
    void drawRects(const QRectF *Rects, int N) override
    {
        for (int i = 0; i < N; ++i)
            Seiten.back().push_back({TZeichen::Rechteck, {}, {}, m_t.mapRect(Rects[i]), {}, {}, m_stift, m_pinsel, {}});
    }
    // A polygon is kept only as its bounding box: a triangle (0,0), (10,0), (0,20) is replayed as
    // a 10 by 20 rectangle with the same pen and brush.
    void drawPolygon(const QPointF *Points, int N, PolygonDrawMode) override
    {
        Seiten.back().push_back({TZeichen::Rechteck, {}, {}, m_t.map(QPolygonF(QList<QPointF>(Points, Points + N))).boundingRect(),
                                 {}, {}, m_stift, m_pinsel, {}});
    }
    // Converted to QImage so that pixmaps and images share one kind of mark and one drawing call
    // in the replay.
    void drawPixmap(const QRectF &R, const QPixmap &Pm, const QRectF &) override
    {
        Seiten.back().push_back({TZeichen::Bild, {}, {}, m_t.mapRect(R), {}, {}, {}, {}, Pm.toImage()});
    }
    void drawImage(const QRectF &R, const QImage &I, const QRectF &, Qt::ImageConversionFlags) override
    {
        Seiten.back().push_back({TZeichen::Bild, {}, {}, m_t.mapRect(R), {}, {}, {}, {}, I});
    }

private:
    QTransform m_t;
    QPen m_stift;
    QBrush m_pinsel;
};

// A paint device without pixels: QPainter gets the recorder as its engine, and the metrics
// describe an A4 portrait page at Aufloesung.
class TAufzeichnungsFlaeche : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &m_engine; }
    TAufzeichner &Engine() { return m_engine; }
    // A4 at 300 dpi: 210 / 25.4 * 300 is about 2480, and 297 / 25.4 * 300 about 3508. These must
    // change together with Aufloesung.
    int W = 2480, H = 3508;

protected:
    int metric(PaintDeviceMetric M) const override
    {
        switch (M) {
        case PdmWidth: return W;
        case PdmHeight: return H;
        // Multiplied before dividing to stay in integers; each division truncates, so 2480 pixels
        // give 209 mm and 3508 give 297 mm.
        case PdmWidthMM: return W * 254 / Aufloesung / 10;
        case PdmHeightMM: return H * 254 / Aufloesung / 10;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return Aufloesung;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    // Mutable because paintEngine() is const but has to hand out a non-const pointer.
    mutable TAufzeichner m_engine;
};

// An output device of the engine that records its pages.
class TAufzeichnungsGeraet : public TVTROutputDevice
{
public:
    TAufzeichnungsFlaeche Flaeche;
    // The painter stays open across all pages until EndDocument or AbortDocument; outside that
    // span Painter() returns null.
    bool BeginDocument(const QString &) override
    {
        m_painter = std::make_unique<QPainter>(&Flaeche);
        return true;
    }
    bool NewDevicePage() override
    {
        // A page is added only when the current one has marks, so the initial empty page is used
        // first. Two calls with nothing drawn between them share one page.
        if (!Flaeche.Engine().Seiten.back().empty())
            Flaeche.Engine().Seiten.emplace_back();
        return true;
    }
    bool EndDocument() override
    {
        m_painter.reset();
        return true;
    }
    void AbortDocument() override { m_painter.reset(); }
    QPainter *Painter() override { return m_painter.get(); }
    int ResolutionX() const override { return Aufloesung; }
    int ResolutionY() const override { return Aufloesung; }
    void SetPaper(int, int) override {}

private:
    // Declared after Flaeche, so it is destroyed first and a painter still open ends before its
    // device goes away.
    std::unique_ptr<QPainter> m_painter;
};

void VerbindeFuller(TReportManager &M, TOB5PrintControl &C)
{
    C.ConnectReportManager(M);
}

// The input shared by all runs, filled once in main so that loading the project is not timed.
// Ordner must end with a slash, because template names are appended directly.
struct TBericht
{
    TProjekt Projekt;
    QStringList Vorlagen;
    QString Ordner;
};

// One print of the whole report: templates loaded and fitted, fields filled, pages rendered.
// The number of pages.
double DruckeBericht(TBericht &B, TVTROutputDevice &Ausgabe)
{
    // Declared before the manager, so it outlives the manager connected to it.
    TOB5PrintControl C;
    C.BeginJob(&B.Projekt, 7);
    TReportManager M;
    VerbindeFuller(M, C);
    for (const QString &V : B.Vorlagen)
        M.AddVorlage(B.Ordner + V, poPortrait, 210, 297, 9, 0, -1);
    TVTRCompositeReport &Job = M.ReportList();
    Job.Reports = M.Vorlagen();
    TVTRPrinter Device;
    Device.SetDestination(TVTRPrinter::dsPrinter);
    // The recorder and the PDF device both enter here, so the recording and the timed runs take
    // the same path through the engine.
    Device.SetOutputDevice(&Ausgabe);
    Job.Generate(Device);
    // The last report's page number doubles as the check value in the comparison; without reports
    // it is 0.
    return Job.Reports.empty() ? 0 : Job.Reports.back()->PageNumber;
}

// The same pages drawn directly; the number of pages.
double ZeichneDirekt(const std::vector<TSeite> &Seiten, const QString &Datei)
{
    QPdfWriter W(Datei);
    W.setResolution(Aufloesung);
    W.setPageSize(QPageSize(QPageSize::A4));
    // Without margins the origin is the page corner, as in the recording. The layout is set before
    // the painter opens, so it already holds for the first page.
    W.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter P(&W);
    // The writer opens with its first page ready, so three recorded pages need two newPage()
    // calls.
    bool Erste = true;
    for (const TSeite &S : Seiten) {
        if (!Erste)
            W.newPage();
        Erste = false;
        for (const TZeichen &Z : S) {
            switch (Z.Art) {
            case TZeichen::Text:
                P.setFont(Z.Font);
                P.setPen(Z.Stift);
                P.drawText(Z.P, Z.T);
                break;
            case TZeichen::Linie:
                P.setPen(Z.Stift);
                P.drawLine(Z.L);
                break;
            case TZeichen::Rechteck:
                P.setPen(Z.Stift);
                P.setBrush(Z.Pinsel);
                P.drawRect(Z.R);
                break;
            case TZeichen::Bild:
                P.drawImage(Z.R, Z.Image);
                break;
            }
        }
    }
    return double(Seiten.size());
}

} // namespace

int main(int argc, char **argv)
{
    BenchFair::Prepare();
    // Has to precede the application object, which picks its platform plugin on construction;
    // "offscreen" needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    RegisterReportClasses();

    TBericht B;
    B.Ordner = QCoreApplication::applicationDirPath() + QStringLiteral("/data/Drucken/");
    B.Vorlagen = QDir(B.Ordner).entryList({QStringLiteral("*.obv"), QStringLiteral("*.OBV")}, QDir::Files, QDir::Name);
    QString Meldung;
    // The project is loaded only when enough templates were found, so with too few templates the
    // message in brackets stays empty.
    if (B.Vorlagen.size() < 70
        || !B.Projekt.LoadProjekt(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Gewerbegrundstueck.OB5"), Meldung)) {
        std::fprintf(stderr, "Druckvorlagen oder Beispielprojekt fehlen (%s)\n", qPrintable(Meldung));
        return 1;
    }
    // As installed: the print folder holds the templates and the texts of the DWA-M 153 sheet.
    ProgramControl()->RegistryInfo()->DruckPfad = B.Ordner;
    TVersickerungItem *V = B.Projekt.AktiveVariante();
    // The design runs once here, outside the timing, so the timed report covers printing and not
    // the calculation.
    V->GetActiveSystem()->Berechne(false, true, V->GetSNTDauerstufen(), {});
    B.Projekt.VersickerungBerechnet = true;

    // What the engine draws, recorded once.
    TAufzeichnungsGeraet Aufnahme;
    const double Seiten = DruckeBericht(B, Aufnahme);
    // A reference into Aufnahme, which must therefore live until the last direct drawing is done.
    const std::vector<TSeite> &Aufgezeichnet = Aufnahme.Flaeche.Engine().Seiten;
    size_t Zeichen = 0;
    for (const TSeite &S : Aufgezeichnet)
        Zeichen += S.size();
    std::printf("Bericht: %zu Vorlagen, %.0f Seiten, %zu Zeichenbefehle\n", size_t(B.Vorlagen.size()), Seiten, Zeichen);

    // Setting the variable to any value prints the breakdown and leaves without the comparison.
    if (qEnvironmentVariableIsSet("OB_TEILE")) {
        // Where the time goes: loading alone, loading with filling and drawing, and the PDF.
        const auto Cpu = [] { return BenchFair::detail::CpuSeconds() * 1e3; };
        for (int r = 0; r < 5; ++r) {
            double t0 = Cpu();
            {
                // The inner scope ends before t1, so releasing the templates counts as loading
                // time.
                TReportManager M;
                for (const QString &Vl : B.Vorlagen)
                    M.AddVorlage(B.Ordner + Vl, poPortrait, 210, 297, 9, 0, -1);
            }
            double t1 = Cpu();
            // A fresh recorder per round keeps pages from piling up. This run loads the templates
            // again, so its time contains the loading: with 40 ms for loading and 100 ms here,
            // about 60 ms go to filling and drawing.
            TAufzeichnungsGeraet A2;
            DruckeBericht(B, A2);
            double t2 = Cpu();
            QTemporaryDir D;
            TVTRPdfDevice Pdf(D.filePath(QStringLiteral("t.pdf")), Aufloesung);
            DruckeBericht(B, Pdf);
            double t3 = Cpu();
            ZeichneDirekt(Aufgezeichnet, D.filePath(QStringLiteral("d.pdf")));
            double t4 = Cpu();
            std::printf("laden %.1f  ohne PDF %.1f  mit PDF %.1f  direkt %.1f ms\n", t1 - t0, t2 - t1, t3 - t2, t4 - t3);
        }
        return 0;
    }
    QTemporaryDir Dir;
    const QString BerichtPdf = Dir.filePath(QStringLiteral("bericht.pdf"));
    const QString DirektPdf = Dir.filePath(QStringLiteral("direkt.pdf"));
    const BenchFair::TVariant Direkt{"Seiten direkt mit QPainter auf QPdfWriter",
                                     [&] { return ZeichneDirekt(Aufgezeichnet, DirektPdf); }};
    const BenchFair::TVariant Bericht{"Gesamtbericht aus den Druckvorlagen als PDF", [&] {
                                          // Created inside the run, so opening and closing the PDF
                                          // device is timed, as it is for the writer on the direct
                                          // side.
                                          TVTRPdfDevice Pdf(BerichtPdf, Aufloesung);
                                          return DruckeBericht(B, Pdf);
                                      }};
    // The check values are page counts, so a report with more or fewer pages than the recording
    // makes the result invalid. A median ratio of exactly 3.0 still reaches the goal.
    BenchFair::Compare("Gesamtbericht des Beispiels Gewerbegrundstück", Direkt, Bericht, {3.0, false},
                       BenchFair::TCheck::Same, 7);
    // A missed goal does not change the exit code; only differing page counts do.
    return BenchFair::ExitCode();
}
