#include "uErgebnisList.h"

#include "Utanlage.h"
#include "uSysTools.h"

#include <algorithm>

double TErgebnis::GetWert(int Kind) const
{
    switch (Kind) {
    case 0: return Ergebnis;
    case 1: return R;
    case 2: return D;
    case 3: return N;
    case 4: return Wert4;
    case 5: return Wert5;
    case 6: return Wert6;
    case 7: return Wert7;
    case 8: return Wert8;
    case 9: return Wert9;
    case 10: return Restwert;
    default: return 0;
    }
}

TErgebnisList::TErgebnisList(TCustomVersickerung *Owner) : m_owner(Owner) {}

TErgebnisList::~TErgebnisList() = default;

TErgebnis *TErgebnisList::AddErgebnis(double A, double Z, double Restwert, double Ergebnis,
                                      double R, double D, double N, double Wert4, double Wert5,
                                      double Wert6, double Wert7, double Wert8)
{
    auto row = std::make_unique<TErgebnis>();
    row->Index = Count();
    row->Ergebnis = Ergebnis < 0 ? 0.0 : Ergebnis;
    row->R = R;
    row->D = D;
    row->N = N;
    row->Wert4 = Wert4;
    row->Wert5 = Wert5;
    row->Wert6 = Wert6;
    row->Wert7 = Wert7;
    row->Wert8 = Wert8;
    row->Restwert = Restwert;
    // A step of no duration has no mean inflow; the value stays 0 rather than inf.
    const double secs = D * 60.0;
    row->Wert9 = secs != 0.0 ? (A * R * 1e-7 + Z) / secs : 0.0;

    const QString key = FormatSortKey(row->Ergebnis);
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), key,
                               [](const Entry &e, const QString &k) { return e.Key < k; });
    if (it != m_rows.end() && it->Key == key)
        return nullptr; // duplicates are ignored: the first row with this value stays
    TErgebnis *result = row.get();
    m_rows.insert(it, Entry{key, std::move(row)});
    return result;
}

void TErgebnisList::Clear()
{
    m_rows.clear();
}

const TErgebnis *TErgebnisList::Row(int Position) const
{
    if (Position == -1)
        Position = Count() - 1;
    if (Position < 0 || Position >= Count())
        return nullptr;
    return m_rows[size_t(Position)].Row.get();
}

QString TErgebnisList::SortText(int Position) const
{
    if (Position == -1)
        Position = Count() - 1;
    if (Position < 0 || Position >= Count())
        return QString();
    return m_rows[size_t(Position)].Key;
}

double TErgebnisList::GetErgebnis(int Position) const
{
    const TErgebnis *r = Row(Position);
    return r ? r->Ergebnis : -1.0;
}

double TErgebnisList::GetR(int Position) const
{
    const TErgebnis *r = Row(Position);
    return r ? r->R : -1.0;
}

double TErgebnisList::GetD(int Position) const
{
    const TErgebnis *r = Row(Position);
    return r ? r->D : -1.0;
}

double TErgebnisList::GetN(int Position) const
{
    const TErgebnis *r = Row(Position);
    return r ? r->N : -1.0;
}

int TErgebnisList::GetIndex(int Position) const
{
    const TErgebnis *r = Row(Position);
    return r ? r->Index : -1;
}

double TErgebnisList::GetWert(int Position, int Kind) const
{
    const TErgebnis *r = Row(Position);
    return r ? r->GetWert(Kind) : -1.0;
}

quint8 TErgebnisList::GoverningStatus() const
{
    const int count = Count();
    if (count == 0)
        return 0;
    if (count == 1)
        return 2;
    const TErgebnis *last = Row(-1);
    const int i = last->Index;
    // The maximum at the last step added lies at the edge of the steps: the true maximum may
    // lie beyond it.
    if (i >= count - 1)
        return 2;
    if (i > 0) {
        const TErgebnis *before = Row(count - 2);
        return FloatToStrF(last->N, 8, 3) == FloatToStrF(before->N, 8, 3) ? 1 : 2;
    }
    return 2;
}
