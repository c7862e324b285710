// Filling every print field of the shipped example projects' full reports (every field as a label,
// the result-row bands of every group tag and a rich text holding every placeholder in all three
// bracket forms, for every design of both projects), against one design run of the commercial
// example's active design. Both are timed in interleaved rounds; the median ratio is printed.

#include "BenchFair.h"

#include "Utanlage.h"
#include "uOB5PrintControl.h"
#include "uOB5PrintFields.h"
#include "uRainTabControl.h"
#include "uVersickerungItem.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <memory>

using namespace BenchFair;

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

double Berechne(TProjekt &P)
{
    TVersickerungItem *v = P.AktiveVariante();
    TCustomVersickerung *s = v->GetActiveSystem();
    s->Berechne(false, true, v->GetSNTDauerstufen(), {});
    return double(s->Status);
}

QString Platzhaltertext()
{
    QString t = QStringLiteral("{\\rtf1 ");
    for (int id = PrintFieldFirst; id <= PrintFieldLast; ++id)
        t += QStringLiteral("<%%1%> [%if%1 [%%1%] %1fi%] (%%1%)\\par ").arg(id);
    return t + QLatin1Char('}');
}

// The filled texts' total length: the same in every run (dates and times keep their length).
double Bericht(TOB5PrintControl &C, TProjekt &P, const QString &Rtf)
{
    double laenge = 0;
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
            laenge += v.size();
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
                    laenge += v.size();
                }
            }
        }
        TPrintElementInfo rtf;
        rtf.Id = PrintFieldRichText;
        QString text = Rtf, f, g, u;
        bool allow = true;
        C.PrintEvent(rtf, text, f, g, u, allow);
        laenge += text.size();
    }
    P.SelectVersickerungItem(0);
    C.EndJob();
    return laenge;
}

} // namespace

int main(int argc, char **argv)
{
    Prepare();
    QCoreApplication app(argc, argv);
    auto a = Beispiel("Beispiel Einfamilienhaus.OB5");
    auto b = Beispiel("Beispiel Gewerbegrundstueck.OB5");
    auto lauf = Beispiel("Beispiel Gewerbegrundstueck.OB5");
    if (!a || !b || !lauf) {
        std::printf("FEHLER: Beispielprojekt nicht lesbar\n");
        return 1;
    }
    for (TProjekt *p : {a.get(), b.get()})
        for (int i = 0; i < p->VersickerungsItems()->GetItemCount(); ++i) {
            p->SelectVersickerungItem(i);
            Berechne(*p);
        }
    const QString rtf = Platzhaltertext();
    TOB5PrintControl c;
    Compare("Druckfelder beider Beispielprojekte füllen", {"ein Bemessungslauf", [&] { return Berechne(*lauf); }},
            {"alle Druckfelder", [&] { return Bericht(c, *a, rtf) + Bericht(c, *b, rtf); }}, {0, false},
            TCheck::Own);
    return ExitCode();
}
