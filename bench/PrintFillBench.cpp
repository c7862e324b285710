// Filling every print field of the shipped example projects' full reports (every field as a label,
// the result-row bands and a rich text holding every placeholder in all three bracket forms),
// against one design run of the same project's active design.

#include "BenchRatio.h"

#include "Utanlage.h"
#include "uOB5PrintControl.h"
#include "uOB5PrintFields.h"
#include "uRainTabControl.h"
#include "uVersickerungItem.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TProjekt> Beispiel(const char *Name)
{
    auto p = std::make_unique<TProjekt>();
    QString message;
    const QString datei = QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/") + QString::fromLatin1(Name);
    if (!p->LoadProjekt(datei, message))
        return nullptr;
    return p;
}

void Berechne(TProjekt &P)
{
    TVersickerungItem *v = P.AktiveVariante();
    TCustomVersickerung *s = v->GetActiveSystem();
    s->Berechne(false, true, v->GetSNTDauerstufen(), {});
}

QString Platzhaltertext()
{
    QString t = QStringLiteral("{\\rtf1 ");
    for (int id = PrintFieldFirst; id <= PrintFieldLast; ++id)
        t += QStringLiteral("<%%1%> [%if%1 [%%1%] %1fi%] (%%1%)\\par ").arg(id);
    return t + QLatin1Char('}');
}

void Bericht(TOB5PrintControl &C, TProjekt &P, const QString &Rtf)
{
    C.BeginJob(&P, 7);
    for (int i = 0; i < P.VersickerungsItems()->GetItemCount(); ++i) {
        P.SelectVersickerungItem(i);
        TPrintElementInfo e;
        e.IsLabel = true;
        for (int id = PrintFieldFirst; id <= PrintFieldLast; ++id) {
            e.Id = id;
            QString v, f, g, u;
            bool allow = true;
            C.PrintEvent(e, v, f, g, u, allow);
            benchmark::DoNotOptimize(v);
        }
        for (int tag = 1; tag <= 7; ++tag) {
            TFillerBandOption o = TFillerBandOption::Print;
            int n = 0;
            C.BeforePrintBand(TFillerBandKind::GroupDetail, true, tag, -1, o, n);
            for (int row = 0; row < n; ++row) {
                int m = 0;
                C.BeforePrintBand(TFillerBandKind::GroupDetail, true, tag, row, o, m);
                for (int id : {30146, 30165, 30173, 30184, 30185, 30186, 30211, 30424}) {
                    e.Id = id;
                    QString v, f, g, u;
                    bool allow = true;
                    C.PrintEvent(e, v, f, g, u, allow);
                }
            }
        }
        TPrintElementInfo rtf;
        rtf.Id = PrintFieldRichText;
        QString text = Rtf, f, g, u;
        bool allow = true;
        C.PrintEvent(rtf, text, f, g, u, allow);
        benchmark::DoNotOptimize(text);
    }
    P.SelectVersickerungItem(0);
}

void BM_Bemessungslauf(benchmark::State &State)
{
    auto p = Beispiel("Beispiel Gewerbegrundstueck.OB5");
    if (!p) {
        State.SkipWithError("Beispielprojekt nicht lesbar");
        return;
    }
    for (auto _ : State)
        Berechne(*p);
}
BENCHMARK(BM_Bemessungslauf)->Unit(benchmark::kMicrosecond);

void BM_AlleDruckfelderBeispiele(benchmark::State &State)
{
    auto a = Beispiel("Beispiel Einfamilienhaus.OB5");
    auto b = Beispiel("Beispiel Gewerbegrundstueck.OB5");
    if (!a || !b) {
        State.SkipWithError("Beispielprojekt nicht lesbar");
        return;
    }
    for (TProjekt *p : {a.get(), b.get()})
        for (int i = 0; i < p->VersickerungsItems()->GetItemCount(); ++i) {
            p->SelectVersickerungItem(i);
            Berechne(*p);
        }
    const QString rtf = Platzhaltertext();
    TOB5PrintControl c;
    for (auto _ : State) {
        Bericht(c, *a, rtf);
        Bericht(c, *b, rtf);
    }
}
BENCHMARK(BM_AlleDruckfelderBeispiele)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter("BM_Bemessungslauf");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
