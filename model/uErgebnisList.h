#pragma once
// Result list of one system calculation: one row per designed design-rain step, sorted by the
// result value, so that the last row is the governing one.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TCustomVersickerung;

// One row of a result list.
class TErgebnis
{
public:
    int Index = 0;         // number of rows when the row was added
    double Ergebnis = 0;   // result value of the step (negative values are stored as 0)
    double R = 0;          // intensity l/(s*ha)
    double D = 0;          // duration min
    double N = 0;          // frequency 1/a
    double Wert4 = 0, Wert5 = 0, Wert6 = 0, Wert7 = 0, Wert8 = 0;
    double Restwert = -1;
    double Wert9 = 0;      // (A * R * 1e-7 + Z) / (D * 60)

    // Kind 0..10: Ergebnis, R, D, N, Wert4..Wert8, Wert9, Restwert; any other kind 0.
    double GetWert(int Kind) const;
};

class TErgebnisList
{
public:
    explicit TErgebnisList(TCustomVersickerung *Owner = nullptr);
    ~TErgebnisList();
    TErgebnisList(const TErgebnisList &) = delete;
    TErgebnisList &operator=(const TErgebnisList &) = delete;

    // Adds a row under its sort text; a row whose sort text is already present is not kept
    // (the returned pointer is then nullptr). In an optimiser's trial copy the rows are sorted
    // when first asked for, and nullptr is returned for every row.
    TErgebnis *AddErgebnis(double A, double Z, double Restwert, double Ergebnis, double R, double D,
                           double N, double Wert4, double Wert5, double Wert6, double Wert7,
                           double Wert8);
    void Clear();
    int Count() const;

    // Row accessors by sorted position; -1 means the last (governing) row.
    const TErgebnis *Row(int Position) const;
    QString SortText(int Position) const;
    double GetErgebnis(int Position = -1) const;
    double GetR(int Position = -1) const;
    double GetD(int Position = -1) const;
    double GetN(int Position = -1) const;
    int GetIndex(int Position = -1) const;
    double GetWert(int Position, int Kind) const;

    // 0 no row, 1 unambiguous maximum, 2 maximum at an edge of the steps or frequencies differ.
    quint8 GoverningStatus() const;

    TCustomVersickerung *Owner() const { return m_owner; }

private:
    struct Entry
    {
        QString Key; // empty until asked for when the row was sorted without it
        std::unique_ptr<TErgebnis> Row;
    };
    // Rows of an optimiser's trial copy wait here unsorted: such a run asks only for its status
    // and the governing row, which are found without writing a sort text for every row.
    bool Deferred() const;
    void Settle() const;
    void SettleByValue() const;
    bool InsertSorted(std::unique_ptr<TErgebnis> Row) const;
    static const QString &KeyOf(Entry &E);

    TCustomVersickerung *m_owner;
    mutable std::vector<Entry> m_rows; // sorted by Key (ordinal)
    mutable std::vector<std::unique_ptr<TErgebnis>> m_pending; // in the order added
};
