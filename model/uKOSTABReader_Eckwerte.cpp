// Heavy-rain table from twelve corner values: the KOSTRA procedure of 1997 with
// double-logarithmic interpolation of u(D) and w(D), hN(D;T) = u(D) + w(D) · ln T.

#include "uKOSTABReader.h"

#include "uEventClasses.h"
#include "uRainFormat.h"

#include <cmath>

using namespace RainFormat;

namespace {

// The computed tables use 166.6 (not 166.67) to turn a depth over D minutes into l/(s·ha).
constexpr double kSpende = 166.6;

// Computes the rows for one return period. Rows is only appended to, so a new object is made for
// each T. Callers fill it by position as {Corner, WithDuration, {}}, which fixes the order of the
// first three members.
struct TBerechnung
{
    // Held by reference, so the corner array must outlive the computation. Each duration takes two
    // places, 1 a at the even index and 100 a after it: E[6] and E[7] belong to 1440 min.
    const TCornerValues &E;
    bool WithDuration;
    QStringList Rows;
    bool Failed = false;

    static QString F4(double V) { return QString::number(V, 'f', 4); }

    void Fail(const QString &Text)
    {
        Failed = true;
        EventHandler()->AddEvent(QStringLiteral("TKOSTABReader.BerechneSNT"), Text, LOG_ERR);
    }

    // The negated test also turns away NaN, which a plain X <= 0 would let through. Step ends in
    // an open bracket that is closed after the value, as in "ln(-1.0000)".
    bool Ln(double X, const char *Step, double &Out)
    {
        if (!(X > 0) || !std::isfinite(X)) {
            Fail(QString::fromUtf8(Step) + F4(X) + QStringLiteral(")"));
            return false;
        }
        Out = std::log(X);
        return true;
    }

    // The result is tested, not the argument: exp overflows to infinity above about 709.78, while
    // a very negative X gives 0 and passes.
    bool Exp(double X, const char *Step, double &Out)
    {
        Out = std::exp(X);
        if (!std::isfinite(Out)) {
            Fail(QString::fromUtf8(Step) + F4(X) + QStringLiteral(")"));
            return false;
        }
        return true;
    }

    // rN is taken from the unrounded hN: 10 mm in 15 min give 166.6 / 15 * 10 = 111.07, shown with
    // one decimal. Without the duration, the two fields of six characters form one cell of the
    // printed table.
    void AddD(double D, double hN)
    {
        const double rN = kSpende / D * hN;
        const QString h = PadLeft(FormatFixed(hN, 1), 6);
        const QString r = PadLeft(FormatFixed(rN, 1), 6);
        if (WithDuration)
            Rows << PadLeft(QString::number(qint64(std::nearbyint(D))), 6) +
                        QStringLiteral("-|-") + h + QStringLiteral("-|-") + r;
        else
            Rows << h + r;
    }

    // Ranges 1 and 2: anchors D1 < D2 with the corner values at index I (1 a) and I + 1 (100 a)
    // for D1 and I + 2, I + 3 for D2. Returns hN of the last duration (for range 6).
    bool Bereich1und2(double D1, double D2, int I, double T, const std::vector<int> &Durations,
                      double *LastHN = nullptr)
    {
        const double h11 = E[size_t(I)], h1100 = E[size_t(I + 1)];
        const double h21 = E[size_t(I + 2)], h2100 = E[size_t(I + 3)];
        // Since ln 1 = 0, the 1 a depth is u itself, and w is the rise to the 100 a depth divided
        // by 4.605. Depths of 10 and 33.03 mm give w = 5.0. The logarithm of w is needed below, so
        // at both anchors the 100 a depth has to exceed the 1 a depth.
        double ln100 = std::log(100.0);
        // Step 2
        const double w1 = (h1100 - h11) / ln100;
        const double w2 = (h2100 - h21) / ln100;
        double lnh21, lnh11, lnD1, lnD2, lnw1, lnw2, lnT;
        // Step 3
        if (!Ln(h21, "KOSTABReader.BerechneSNT::BerechneBereich1und2/Step 3, ln(", lnh21) ||
            !Ln(h11, "KOSTABReader.BerechneSNT::BerechneBereich1und2/Step 3, ln(", lnh11) ||
            !Ln(D1, "KOSTABReader.BerechneSNT::BerechneBereich1und2/Step 3, ln(", lnD1) ||
            !Ln(D2, "KOSTABReader.BerechneSNT::BerechneBereich1und2/Step 3, ln(", lnD2) ||
            !Ln(w1, "KOSTABReader.BerechneSNT::BerechneBereich1und2/Step 2, ln(", lnw1) ||
            !Ln(w2, "KOSTABReader.BerechneSNT::BerechneBereich1und2/Step 2, ln(", lnw2) ||
            !Ln(T, "KOSTABReader.BerechneSNT::Calc_D(", lnT))
            return false;
        // bu and cu describe the straight line through both anchors in logarithmic scales. With 10
        // mm at 15 min and 20 mm at 60 min, bu = ln 2 / ln 4 = 0.5, so u(30) = 14.14 mm.
        const double bu = (lnh21 - lnh11) / (lnD2 - lnD1);
        const double cu = lnh11 - lnD1 * bu;
        const double bw = (lnw2 - lnw1) / (lnD2 - lnD1);
        const double cw = lnw1 - lnD1 * bw;
        // The durations need not lie between the anchors: 5 and 10 min in range 1 extend the line
        // below 15 min.
        for (int D : Durations) {
            double lnD, u, w;
            if (!Ln(D, "KOSTABReader.BerechneSNT::Calc_D(", lnD) ||
                !Exp(cu + bu * lnD, "KOSTABReader.BerechneSNT::Get_uD exp(", u) ||
                !Exp(cw + bw * lnD, "KOSTABReader.BerechneSNT::Get_wD exp(", w))
                return false;
            // Below T = 1 the logarithm is negative: T = 0.5 takes 0.693 w off u.
            const double hN = u + w * lnT;
            if (LastHN)
                *LastHN = hN;
            else
                AddD(D, hN);
        }
        return true;
    }

    // Ranges 3 to 5: one duration with its two corner values at I and I + 1.
    bool Bereich3(double D, int I, double T, double *HN = nullptr)
    {
        // This duration has its own corner values, so nothing is interpolated over D and T is the
        // only input that can fail.
        double lnT;
        if (!Ln(T, "KOSTABReader.BerechneSNT::BerechneBereich3, ln(", lnT))
            return false;
        const double u = E[size_t(I)];
        const double w = (E[size_t(I + 1)] - E[size_t(I)]) / std::log(100.0);
        const double hN = u + w * lnT;
        if (HN)
            *HN = hN;
        else
            AddD(D, hN);
        return true;
    }

    // The ranges in the order 1, 2, 6, 3, 4, 5; Range tells which one failed.
    bool Run(double T, int &Range)
    {
        // Range 2 also starts at 60 min. In the printed table a second 60 min row would shift the
        // later rows against their labels, so it is added here only when rows carry their
        // duration.
        std::vector<int> r1{5, 10, 15, 20, 30, 45};
        if (WithDuration)
            r1.push_back(60);
        // Set before each range is computed, so that after a false return it names the one that
        // failed.
        Range = 1;
        if (!Bereich1und2(15, 60, 0, T, r1))
            return false;
        Range = 2;
        if (!Bereich1und2(60, 720, 2, T, {60, 90, 120, 180, 240, 360, 540, 720}))
            return false;
        Range = 6;
        // Both depths come back through pointers and add no rows, as ranges 2 and 3 supply those.
        // 1080 min gets their mean: 40 and 50 mm give 45. Range 6 runs before range 3 to keep the
        // durations ascending.
        double h720 = 0, h1440 = 0;
        if (!Bereich1und2(60, 720, 2, T, {720}, &h720) || !Bereich3(1440, 6, T, &h1440))
            return false;
        AddD(1080, (h720 + h1440) / 2);
        Range = 3;
        if (!Bereich3(1440, 6, T))
            return false;
        Range = 4;
        if (!Bereich3(2880, 8, T))
            return false;
        Range = 5;
        return Bereich3(4320, 10, T);
    }
};

QString Repeat(char C, int N) { return QString(N, QLatin1Char(C)); }

} // namespace

std::optional<QStringList> GenerateList(const TCornerValues &Corner, double T)
{
    TBerechnung b{Corner, true, {}};
    int range = 0;
    if (!b.Run(T, range)) {
        EventHandler()->AddEvent(QStringLiteral("GenerateList(") + QString::number(T, 'f', 2) +
                                     QStringLiteral(")"),
                                 QStringLiteral("Die Tabelle konnte aus den Eckwerten nicht "
                                                "berechnet werden."),
                                 LOG_ERR);
        return std::nullopt;
    }
    return b.Rows;
}

// Lays out the whole text first, with bare labels in the 18 rows, then appends one cell per return
// period to each row. List may be Buffer itself. On code 9 List keeps the unfinished text, while
// CornerValues and TableKind are not changed.
int TKOSTABReader::CreateFromBuffer(const TCornerValues &Corner, QStringList &List,
                                    QString &Message)
{
    Message.clear();
    List.clear();
    List << QStringLiteral("Niederschlagshöhen und -spenden, erzeugt mit Ombrix") << Repeat('=', 106)
         << QString()
         << QStringLiteral("    T    I      0,5         1,0         2,0         5,0        10,0  "
                           "      20,0        50,0       100,0")
         << QStringLiteral("      n  I      2,0         1,0         0,5         0,2         0,1  "
                           "       0,05        0,02        0,01")
         << Repeat('-', 106) << QStringLiteral("         I")
         << QStringLiteral("    D    I    hN    rN    hN    rN    hN    rN    hN    rN    hN    rN"
                           "    hN    rN    hN    rN    hN    rN")
         << QStringLiteral("         I");
    const int firstRow = int(List.size());
    // Each label is ten characters wide like the heading; eight cells of 12 bring a row to 106,
    // the length of the rules.
    static const char *const labels[18] = {
        " 5,0 min I", "10,0 min I", "15,0 min I", "20,0 min I", "30,0 min I", "45,0 min I",
        "60,0 min I", "90,0 min I", " 2,0 h   I", " 3,0 h   I", " 4,0 h   I", " 6,0 h   I",
        " 9,0 h   I", "12,0 h   I", "18,0 h   I", "24,0 h   I", "48,0 h   I", "72,0 h   I"};
    for (const char *l : labels)
        List << QString::fromLatin1(l);
    AppendKostraLegend(List);
    List << Repeat('-', 106)
         << QStringLiteral("Berechnung gemäß dem KOSTRA-Verfahren von 1997 mit doppeltlogarithmischer "
                           "Berechnung von u(D) und w(D).")
         << QStringLiteral("Für die behördliche Aktualität des hier zur Berechnung verwendeten "
                           "Algorithmus kann keine Gewähr ")
         << QStringLiteral("übernommen werden, da der behördliche Rechenweg Änderungen unterliegen "
                           "kann, für dessen")
         << QStringLiteral("aktualisierte Anwendung in der Software Weiterentwicklung und "
                           "regelmäßige Aktualisierung maßgeblich sind.")
         << Repeat('-', 106) << QStringLiteral("Folgende Eckwerte wurden zur Errechnung angegeben:")
         << QStringLiteral("   Wiederkehrzeit -> | T = 1a | T = 100a")
         << QStringLiteral("---------------------|--------|---------");
    static const char *const steps[6] = {"Dauerstufe D = 15min | ", "Dauerstufe D = 60min | ",
                                         "Dauerstufe D = 12 h  | ", "Dauerstufe D = 24 h  | ",
                                         "Dauerstufe D = 48 h  | ", "Dauerstufe D = 72 h  | "};
    for (int i = 0; i < 6; ++i)
        List << QString::fromLatin1(steps[i]) + PadLeft(FormatFixed(Corner[size_t(2 * i)], 2), 6) +
                    QStringLiteral(" | ") + PadLeft(FormatFixed(Corner[size_t(2 * i + 1)], 2), 6);
    List << Repeat('-', 106)
         << QStringLiteral("Starkniederschlagstabelle erzeugt mit Ombrix - ") + ProduktWebAdresse
         << Repeat('-', 106);

    // The order must match the T columns of the heading, because cells are appended from left to
    // right.
    static const double periods[8] = {0.5, 1, 2, 5, 10, 20, 50, 100};
    for (double T : periods) {
        TBerechnung b{Corner, false, {}};
        int range = 0;
        if (!b.Run(T, range) || b.Rows.size() != 18) {
            EventHandler()->AddEvent(QStringLiteral("GenerateList(") + QString::number(T, 'f', 2) +
                                         QStringLiteral(")[") + QString::number(range) +
                                         QStringLiteral("]"),
                                     QStringLiteral("Die Tabelle konnte aus den Eckwerten nicht "
                                                    "berechnet werden."),
                                     LOG_ERR);
            Message = GetKOSTABResultText(9);
            LastError = Message;
            return 9;
        }
        for (int i = 0; i < 18; ++i)
            List[firstRow + i] += b.Rows.at(i);
    }
    // LoadBufferFromRainFile passes Buffer as List, and then the text is already in place.
    if (&List != &Buffer)
        Buffer = List;
    // Stored only after all eight periods succeeded; SaveToRainFile writes these twelve values
    // instead of rows when TableKind is 1.
    CornerValues = Corner;
    TableKind = 1;
    // The columns are read back from the printed text, so they hold depths with one decimal, and
    // the parser's code becomes the result.
    return ParseBuffer();
}
