// The share charts of the storage simulation: which share each consumer's demand and each
// area's yield has, with the legend as the chart shows it.

#include "Utanlage.h"

#include "uDach.h"
#include "uSysTools.h"

namespace {

// Items of one chart: whether item k is drawn and its legend text before the share.
struct TShareSource
{
    int Count = 0;
    std::function<bool(int K, double Share)> Drawn;
    std::function<QString(int K)> Name;
    QString Separator; // between the cut name and the share
};

TShareChart LayoutShares(const QStringList &Values, const TShareSource &Source)
{
    TShareChart chart;
    const double total = Values.isEmpty() ? 0 : TTools::StrToFloatDef(Values[0], 0);
    if (total <= 0)
        return chart; // nothing to divide: no segment, never a division by zero
    const int cut = Source.Count >= 18 ? 23 : 40;
    int column = 0;
    int line = 0;
    for (int k = 0; k < Source.Count; ++k) {
        const double value = k + 1 < Values.size() ? TTools::StrToFloatDef(Values[k + 1], 0) : 0;
        const double share = value / total;
        if (!Source.Drawn(k, share))
            continue;
        if ((k + 1) % 17 == 0) {
            ++column;
            line = 0;
        }
        TShareChartItem item;
        item.Percent = share * 100;
        item.Colour = ColorByIndex(k + 1);
        item.Legend = AbbreviateText(Source.Name(k), cut) + Source.Separator +
                      FloatToStrFixed(share * 100, 1) + QLatin1Char('%');
        item.Column = column;
        item.Line = line++;
        chart.append(item);
    }
    return chart;
}

} // namespace

TShareChart TProjekt::GetVerbraucherAnteile()
{
    const int count = int(m_verbraucher.size());
    if (m_onStart)
        m_onStart(this, 0, 0, count - 1);
    if (m_onStep)
        m_onStep(this, 0);
    TShareSource source;
    source.Count = count;
    source.Drawn = [this](int K, double Share) { return m_verbraucher[K]->Anschluss && Share > 0; };
    source.Name = [this](int K) {
        const TVerbraucher &v = *m_verbraucher[K];
        return v.Bezeichner + QStringLiteral(" (") + QString::number(v.Personen) + QStringLiteral(" Personen) ");
    };
    return LayoutShares(DachErtraege, source);
}

TShareChart TProjekt::GetDachAnteile()
{
    const int count = int(m_daecher.size());
    if (m_onStart)
        m_onStart(this, 0, 0, int(m_verbraucher.size()) - 1);
    if (m_onStep)
        m_onStep(this, 0);
    TShareSource source;
    source.Count = count;
    source.Drawn = [this](int K, double) { return m_daecher[K]->Anschluss && m_daecher[K]->Flache > 0; };
    source.Name = [](int K) { return QStringLiteral("Auffangfläche ") + QString::number(K + 1); };
    source.Separator = QStringLiteral(": ");
    return LayoutShares(DachErtraege, source);
}
