#include "uVorlagenBau.h"

#include "uOB5PrintFields.h"
#include "uVTRManager.h"
#include "uVTRPrintable.h"
#include "uVTRRichText.h"
#include "uVTRShapes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <functional>
#include <map>
#include <memory>

QString TVorlagenFehler::Meldung() const
{
    return QStringLiteral("%1, Zeile %2: %3").arg(Datei).arg(Zeile).arg(Text);
}

namespace {

// Page and grid of every sheet, in millimetres.
constexpr double SeiteRand = 20.0;     // left margin (filing edge)
constexpr double SeiteRandRechts = 12.0;
constexpr double SeiteRandOben = 10.0;
constexpr double SeiteRandUnten = 10.0;
constexpr double Breite = 210.0 - SeiteRand - SeiteRandRechts; // usable width
constexpr double Zeile = 4.6;          // height of one text row at 9 pt
constexpr double WertX = 112.0;        // where values start in a section
constexpr int Grundschrift = 9;

QString RtfText(const QString &Text)
{
    // Source text is written as it stands (authors may use RTF words); characters outside ASCII
    // become \u escapes so the document stays plain 7-bit RTF.
    QString r;
    for (const QChar c : Text) {
        if (c.unicode() < 0x80)
            r += c;
        else
            r += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
    }
    return r;
}

class TBau
{
public:
    TBau(const QString &Datei, const QString &Bilderordner) : m_datei(Datei), m_bilder(Bilderordner) {}

    // One line of a source; false with Fehler set when the line is wrong.
    bool Lies(const QString &Befehl, const QStringList &Teile, QString &Fehler);
    // Writes the template; false with Fehler set.
    bool Schreibe(const QString &Zielordner, QString &Fehler);
    QString DateiName() const { return m_datei; }
    QString Beschreibung() const { return m_info.isEmpty() ? m_titel : m_info; }

private:
    void Beginne();
    TVTRLabel *Text(TVTRCustomBand *Band, double X, double Y, double W, double H, const QString &T,
                    int Punkte = 0, int Stil = 0, TAlignment A = taLeftJustify);
    // A label of one row: it sizes itself to its text (one measurement a print, where a wrapping
    // label measures word by word); several rows wrap at the label's width.
    // Only left-aligned labels: a label that sizes itself keeps its left edge.
    static void Einzeilig(TVTRCustomLabel &L, double H, TAlignment A)
    {
        L.AutoSize = H < Zeile * 1.5 && A == taLeftJustify;
        L.WordWrap = !L.AutoSize;
    }
    TVTRLabel *Wert(TVTRCustomBand *Band, double X, double Y, double W, double H, int Id,
                    const QString &Einheit, int Punkte = 0, int Stil = 0, TAlignment A = taLeftJustify,
                    bool Umbruch = false);
    TVTRShape *Linie(TVTRCustomBand *Band, double X, double Y, double W, int Staerke = 1);
    static void Setze(TVTRPrintable &E, double X, double Y, double W, double H);
    TVTRShape *Rahmen(TVTRCustomBand *Band, double X, double Y, double W, double H);
    QString Name(const QString &Stamm) { return Stamm + QString::number(++m_nummer); }
    void Schrift(TVTRCustomLabel &L, int Punkte, int Stil);
    // The band that takes the next rows: continues the chain of the current section band.
    TVTRCustomBand *NeuesBand(double Hoehe);
    void Hoehe(TVTRCustomBand *Band, double H);
    double BandHoehe(TVTRCustomBand *Band) const { return Band->Size.NativeValue(TVTRBandSize::dHeight) / 10.0; }
    void Abschnitt(const QString &Ueberschrift);
    void SchliesseRtf();
    void SummenBand();
    bool SchliesseTabelle(QString &Fehler);

    QString m_datei, m_bilder;
    QString m_titel, m_norm, m_info;
    bool m_liste = false;
    int m_kopffeld = 0; // field under the sheet title in the page header (0: none)
    THiddenform m_form;
    TVTRRep *m_rep = nullptr;
    int m_nummer = 0;
    TVTRCustomBand *m_titelBand = nullptr;
    TVTRCustomBand *m_kette = nullptr;  // last band of the current chain (rows go here)
    double m_y = 0;                     // next row position in m_kette
    bool m_erstesDetail = true;
    // Rich-text paragraphs waiting for their element.
    QStringList m_rtf;
    // The table being described.
    struct TSpalte
    {
        double Breite;
        int Id;
        TAlignment Ausrichtung;
        QString Kopf;
    };
    bool m_tabelle = false;
    int m_tabellenTag = 0;
    QString m_tabellenTitel;
    std::vector<TSpalte> m_spalten;
    TVTRCustomBand *m_summe = nullptr;
};

void TBau::Schrift(TVTRCustomLabel &L, int Punkte, int Stil)
{
    if (Punkte == 0 && Stil == 0)
        return;
    L.ParentFont = false;
    L.Font.Name = QStringLiteral("Arial");
    L.Font.SetSize(Punkte ? Punkte : Grundschrift);
    L.Font.Style = Stil;
    L.Font.Color = clBlack;
}

TVTRLabel *TBau::Text(TVTRCustomBand *Band, double X, double Y, double W, double H, const QString &T,
                      int Punkte, int Stil, TAlignment A)
{
    auto L = std::make_unique<TVTRLabel>(&m_form);
    L->SetComponentName(Name(QStringLiteral("Text")));
    Einzeilig(*L, H, A);
    L->Transparent = true;
    L->SetFuehrenderText(T);
    Schrift(*L, Punkte, Stil);
    L->SetAlignment(A);
    auto *R = static_cast<TVTRLabel *>(VTRPlaceElement(*m_rep, Band, std::move(L)));
    Setze(*R, X, Y, W, H);
    return R;
}

TVTRLabel *TBau::Wert(TVTRCustomBand *Band, double X, double Y, double W, double H, int Id,
                      const QString &Einheit, int Punkte, int Stil, TAlignment A, bool Umbruch)
{
    auto L = std::make_unique<TVTRLabel>(&m_form);
    L->SetComponentName(Name(QStringLiteral("Feld")));
    L->SetTag(Id);
    // The designer shows a field by its caption; without one a label that sizes itself has no
    // width there. Printing replaces the caption by the field's value.
    L->SetCaption(PrintFieldLabelCaption(Id));
    // Free text wraps at the label's width: where the label cannot grow (page header, title
    // block) it keeps the lines that fit instead of running over its neighbours and the paper.
    Einzeilig(*L, Umbruch || PrintFieldHoldsFreeText(Id) ? 2 * Zeile : H, A);
    L->Transparent = true;
    L->SetEinheit(Einheit);
    Schrift(*L, Punkte, Stil);
    L->SetAlignment(A);
    auto *R = static_cast<TVTRLabel *>(VTRPlaceElement(*m_rep, Band, std::move(L)));
    Setze(*R, X, Y, W, H);
    return R;
}

void TBau::Setze(TVTRPrintable &E, double X, double Y, double W, double H)
{
    // After placing: a label that sizes itself may have measured its text on the way.
    E.Size.SetNativeValue(TVTRPrintableSize::dLeft, X * 10);
    E.Size.SetNativeValue(TVTRPrintableSize::dTop, Y * 10);
    E.Size.SetNativeValue(TVTRPrintableSize::dWidth, W * 10);
    E.Size.SetNativeValue(TVTRPrintableSize::dHeight, H * 10);
}

TVTRShape *TBau::Linie(TVTRCustomBand *Band, double X, double Y, double W, int Staerke)
{
    auto S = std::make_unique<TVTRShape>(&m_form);
    S->SetComponentName(Name(QStringLiteral("Linie")));
    S->Shape = HorLine;
    S->Pen.Width = Staerke;
    S->Size.SetNativeValue(TVTRPrintableSize::dLeft, X * 10);
    S->Size.SetNativeValue(TVTRPrintableSize::dTop, (Y - 0.5) * 10);
    S->Size.SetNativeValue(TVTRPrintableSize::dWidth, W * 10);
    S->Size.SetNativeValue(TVTRPrintableSize::dHeight, 10);
    return static_cast<TVTRShape *>(VTRPlaceElement(*m_rep, Band, std::move(S)));
}

TVTRShape *TBau::Rahmen(TVTRCustomBand *Band, double X, double Y, double W, double H)
{
    auto S = std::make_unique<TVTRShape>(&m_form);
    S->SetComponentName(Name(QStringLiteral("Rahmen")));
    S->Shape = Rectangle;
    S->Brush.Style = bsClear;
    S->Transparent = true;
    S->Size.SetNativeValue(TVTRPrintableSize::dLeft, X * 10);
    S->Size.SetNativeValue(TVTRPrintableSize::dTop, Y * 10);
    S->Size.SetNativeValue(TVTRPrintableSize::dWidth, W * 10);
    S->Size.SetNativeValue(TVTRPrintableSize::dHeight, H * 10);
    return static_cast<TVTRShape *>(VTRPlaceElement(*m_rep, Band, std::move(S)));
}

void TBau::Hoehe(TVTRCustomBand *Band, double H)
{
    Band->Size.SetNativeValue(TVTRBandSize::dHeight, H * 10);
}

void TBau::Beginne()
{
    if (m_rep)
        return;
    m_form.SetComponentName(QStringLiteral("Hiddenform"));
    m_form.Caption = m_titel;
    auto Rep = std::make_unique<TVTRRep>(&m_form);
    Rep->SetComponentName(QStringLiteral("VTRRep1"));
    Rep->SetUnits(MM);
    Rep->Page.SetPaperSize(A4);
    Rep->Page.SetOrientation(poPortrait);
    Rep->Page.SetDimension(TVTRPage::dLeftMargin, SeiteRand);
    Rep->Page.SetDimension(TVTRPage::dRightMargin, SeiteRandRechts);
    Rep->Page.SetDimension(TVTRPage::dTopMargin, SeiteRandOben);
    Rep->Page.SetDimension(TVTRPage::dBottomMargin, SeiteRandUnten);
    Rep->Font.Name = QStringLiteral("Arial");
    Rep->Font.SetSize(Grundschrift);
    Rep->Font.Color = clBlack;
    Rep->ReportTitle = m_titel;
    Rep->Description = QStringList{Beschreibung()};
    Rep->Options = FirstPageHeader | LastPageFooter | (m_liste ? ListenReport : 0);
    m_rep = m_form.AddReport(std::move(Rep));

    // Page header: the sheet and the project on every page.
    TVTRBand *Kopf = m_rep->CreateBand(rbPageHeader);
    Kopf->SetComponentName(QStringLiteral("Seitenkopf"));
    Hoehe(Kopf, 11);
    Text(Kopf, 0, 0.5, 100, Zeile, m_titel, 8, TVTRFont::fsBold);
    if (m_kopffeld)
        Wert(Kopf, 0, 0.5 + Zeile, 100, Zeile, m_kopffeld, {}, 8);
    auto *Projekt = Wert(Kopf, 100, 0.5, Breite - 100, Zeile, 30018, {}, 8, 0, taRightJustify);
    Projekt->SetFuehrenderText(QStringLiteral("Projekt:"));
    auto *Akte = Wert(Kopf, 100, 0.5 + Zeile, Breite - 100, Zeile, 30128, {}, 8, 0, taRightJustify);
    Akte->SetFuehrenderText(QStringLiteral("Aktenzeichen:"));
    Linie(Kopf, 0, 10.2, Breite, 1);

    // Title block on the first page: sheet title, rule, project and planning firm.
    TVTRBand *Titel = m_rep->CreateBand(rbTitle);
    Titel->SetComponentName(QStringLiteral("Titelblock"));
    m_titelBand = Titel;
    double y = 1.5;
    Text(Titel, 0, y, Breite, 7.5, m_titel, 14, TVTRFont::fsBold);
    y += 7.5;
    if (!m_norm.isEmpty()) {
        Text(Titel, 0, y, Breite, Zeile, m_norm, Grundschrift, TVTRFont::fsItalic);
        y += Zeile;
    }
    y += 2;
    const double Box = 6 * Zeile + 3;
    const double Halbe = Breite / 2 - 2;
    Rahmen(Titel, 0, y, Halbe, Box);
    Rahmen(Titel, Halbe + 4, y, Halbe, Box);
    Text(Titel, 2, y + 1, Halbe - 4, Zeile, QStringLiteral("Bauvorhaben / Auftraggeber"), 8, TVTRFont::fsBold);
    Wert(Titel, 2, y + 1 + Zeile, Halbe - 4, Zeile, 30018, {});
    Wert(Titel, 2, y + 1 + 2 * Zeile, Halbe - 4, Zeile, 30019, {});
    Wert(Titel, 2, y + 1 + 3 * Zeile, Halbe - 4, Zeile, 30020, {});
    auto *Bearb = Wert(Titel, 2, y + 1 + 4 * Zeile, Halbe - 4, Zeile, 30008, {});
    Bearb->SetFuehrenderText(QStringLiteral("Bearbeiter:"));
    auto *Datum = Wert(Titel, 2, y + 1 + 5 * Zeile, Halbe - 4, Zeile, 30014, {});
    Datum->SetFuehrenderText(QStringLiteral("Datum:"));
    Text(Titel, Halbe + 6, y + 1, Halbe - 4, Zeile, QStringLiteral("Planung"), 8, TVTRFont::fsBold);
    // The planning firm's address block, one line per row of the block.
    Wert(Titel, Halbe + 6, y + 1 + Zeile, Halbe - 4, 5 * Zeile, 30251, {});
    y += Box + 2;
    Hoehe(Titel, y);

    // Page footer: how and when the sheet was calculated and printed.
    TVTRBand *Fuss = m_rep->CreateBand(rbPageFooter);
    Fuss->SetComponentName(QStringLiteral("Seitenfuss"));
    Hoehe(Fuss, 7);
    Linie(Fuss, 0, 1, Breite, 1);
    Wert(Fuss, 0, 1.8, Breite, 4, 30016, {}, 7);

    m_kette = nullptr;
    m_y = 0;
}

void TBau::SummenBand()
{
    if (m_summe)
        return;
    TVTRBand *S = m_rep->CreateBand(rbSummary);
    S->SetComponentName(QStringLiteral("Abschluss"));
    Hoehe(S, 0.5);
    m_summe = S;
}

TVTRCustomBand *TBau::NeuesBand(double H)
{
    Beginne();
    TVTRCustomBand *B;
    if (!m_kette) {
        // The first band of a chain: the report's detail band, or after a table a plain detail
        // band that prints in its place behind the table.
        TVTRBand *D = m_rep->CreateBand(rbDetail);
        D->SetComponentName(m_erstesDetail ? QStringLiteral("Detail") : Name(QStringLiteral("Fortsetzung")));
        m_erstesDetail = false;
        B = D;
    } else {
        TVTRChildBand *C = m_rep->CreateChildBand(m_kette);
        C->SetComponentName(Name(QStringLiteral("Abschnitt")));
        B = C;
    }
    Hoehe(B, H);
    m_kette = B;
    m_y = 0;
    return B;
}

void TBau::Abschnitt(const QString &Ueberschrift)
{
    SchliesseRtf();
    TVTRCustomBand *B = NeuesBand(2);
    if (Ueberschrift.isEmpty())
        return;
    Text(B, 0, 2.5, Breite, 5, Ueberschrift, 10, TVTRFont::fsBold);
    Linie(B, 0, 7.6, Breite, 1);
    m_y = 8.6;
    Hoehe(B, m_y + 1);
}

void TBau::SchliesseRtf()
{
    if (m_rtf.isEmpty())
        return;
    const QStringList Absaetze = m_rtf;
    m_rtf.clear();
    TVTRCustomBand *B = NeuesBand(2);
    auto R = std::make_unique<TVTRRichText>(&m_form);
    R->SetComponentName(Name(QStringLiteral("Hinweis")));
    R->AutoStretch = true;
    R->Font.Name = QStringLiteral("Arial");
    R->Font.SetSize(Grundschrift);
    R->Font.Color = clBlack;
    QString Rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs%1 ").arg(Grundschrift * 2);
    Rtf += RtfText(Absaetze.join(QStringLiteral("\\par\n")));
    Rtf += QStringLiteral("\\par\n}");
    R->Lines = Rtf.split(QLatin1Char('\n'));
    const double H = Zeile * Absaetze.size();
    R->Size.SetNativeValue(TVTRPrintableSize::dLeft, 20);
    R->Size.SetNativeValue(TVTRPrintableSize::dTop, 10);
    R->Size.SetNativeValue(TVTRPrintableSize::dWidth, (Breite - 2) * 10);
    R->Size.SetNativeValue(TVTRPrintableSize::dHeight, H * 10);
    VTRPlaceElement(*m_rep, B, std::move(R));
    Hoehe(B, H + 2);
    // Rows that follow start a band of their own below the stretching text.
    m_kette = B;
    m_y = BandHoehe(B);
    NeuesBand(0.5);
}

bool TBau::SchliesseTabelle(QString &Fehler)
{
    if (!m_tabelle)
        return true;
    m_tabelle = false;
    if (m_spalten.empty()) {
        Fehler = QStringLiteral("Tabelle ohne Spalten");
        return false;
    }
    double Summe = 0;
    for (const TSpalte &S : m_spalten)
        Summe += S.Breite;
    if (Summe > Breite + 0.01) {
        Fehler = QStringLiteral("Die Spalten sind zusammen %1 mm breit, die Seite hat %2 mm").arg(Summe).arg(Breite);
        return false;
    }
    const auto Gruppe = [&](TVTRDetailBandType Art, const QString &Stamm, double H) {
        TVTRBand *B = m_rep->CreateBand(rbDetail);
        B->SetComponentName(Name(Stamm));
        B->DetailBandType = Art;
        B->GruppenTag = m_tabellenTag;
        Hoehe(B, H);
        return B;
    };
    double y = 1;
    // A heading that is a print field (the result title of the design type) may be longer than
    // its column: the headings get two rows, so that it wraps instead of being cut off.
    bool FeldKoepfe = false;
    for (const TSpalte &S : m_spalten)
        FeldKoepfe = FeldKoepfe || S.Kopf.startsWith(QLatin1Char('#'));
    const double KopfZeilen = FeldKoepfe ? 2 * Zeile : Zeile;
    const double KopfH = (m_tabellenTitel.isEmpty() ? 9 : 14) + KopfZeilen - Zeile;
    TVTRBand *Kopf = Gruppe(rbGruppenHeader, QStringLiteral("Tabellenkopf"), KopfH);
    if (!m_tabellenTitel.isEmpty()) {
        Text(Kopf, 0, 2.5, Breite, 5, m_tabellenTitel, 10, TVTRFont::fsBold);
        y = 8;
    }
    TVTRBand *Zeilen = Gruppe(rbGruppenDetail, QStringLiteral("Tabellenzeile"), Zeile + 0.4);
    double x = 0;
    for (const TSpalte &S : m_spalten) {
        // Numbers keep a little distance from the next column.
        const double Innen = S.Ausrichtung == taRightJustify ? S.Breite - 2 : S.Breite - 1;
        // A heading "#id" is a print field itself (the result title of the design type).
        bool FeldKopf = false;
        const int KopfId = S.Kopf.startsWith(QLatin1Char('#')) ? S.Kopf.mid(1).toInt(&FeldKopf) : 0;
        if (FeldKopf)
            Wert(Kopf, x + 1, y, Innen, KopfZeilen, KopfId, {}, 8, TVTRFont::fsBold, S.Ausrichtung, true);
        else
            Text(Kopf, x + 1, y, Innen, Zeile, S.Kopf, 8, TVTRFont::fsBold, S.Ausrichtung);
        // Texts wrap inside their column and the row grows with them; numbers stay on one line.
        const bool Umbruch = S.Ausrichtung == taLeftJustify;
        auto *Feld = Wert(Zeilen, x + 1, 0.3, Innen, Zeile, S.Id, {}, 0, 0, S.Ausrichtung, Umbruch);
        Feld->AutoStretch = Umbruch;
        x += S.Breite;
    }
    Linie(Kopf, 0, y + KopfZeilen + 0.4, Summe, 1);
    TVTRBand *Fuss = Gruppe(rbGruppenFooter, QStringLiteral("Tabellenende"), 3);
    Linie(Fuss, 0, 0.6, Summe, 1);
    m_spalten.clear();
    // What follows the table starts a new chain behind it.
    m_kette = nullptr;
    return true;
}

bool TBau::Lies(const QString &Befehl, const QStringList &Teile, QString &Fehler)
{
    const auto Teil = [&](int i) { return i < Teile.size() ? Teile[i] : QString(); };
    const auto Id = [&](int i, int &Wert) {
        bool ok = false;
        Wert = Teil(i).toInt(&ok);
        if (!ok || Wert < 30001 || Wert > 30466) {
            Fehler = QStringLiteral("keine Druckfeldnummer: \"%1\"").arg(Teil(i));
            return false;
        }
        return true;
    };
    const auto Mm = [&](int i, double &Wert) {
        bool ok = false;
        Wert = Teil(i).toDouble(&ok);
        if (!ok || Wert <= 0 || Wert > 280) {
            Fehler = QStringLiteral("keine Länge in mm: \"%1\"").arg(Teil(i));
            return false;
        }
        return true;
    };

    // Lines that describe the sheet itself come before its first band.
    if (Befehl == QLatin1String("titel") || Befehl == QLatin1String("norm") || Befehl == QLatin1String("info")
        || Befehl == QLatin1String("liste") || Befehl == QLatin1String("kopffeld")) {
        if (m_rep) {
            Fehler = QStringLiteral("\"%1\" gehört vor den ersten Abschnitt").arg(Befehl);
            return false;
        }
        if (Befehl == QLatin1String("titel"))
            m_titel = Teil(0);
        else if (Befehl == QLatin1String("norm"))
            m_norm = Teil(0);
        else if (Befehl == QLatin1String("info"))
            m_info = Teil(0);
        else if (Befehl == QLatin1String("kopffeld"))
            return Id(0, m_kopffeld);
        else
            m_liste = true;
        return true;
    }
    if (m_titel.isEmpty()) {
        Fehler = QStringLiteral("Die Vorlage braucht zuerst einen Titel");
        return false;
    }
    if (m_tabelle && Befehl != QLatin1String("spalte") && Befehl != QLatin1String("tabellenende")) {
        Fehler = QStringLiteral("Tabelle ohne \"tabellenende\"");
        return false;
    }
    if (Befehl != QLatin1String("rtf"))
        SchliesseRtf();

    if (Befehl == QLatin1String("abschnitt")) {
        Abschnitt(Teil(0));
        return true;
    }
    if (Befehl == QLatin1String("wert") || Befehl == QLatin1String("ergebnis")) {
        int id;
        if (!Id(0, id))
            return false;
        if (!m_kette)
            Abschnitt({});
        const int Stil = Befehl == QLatin1String("ergebnis") ? int(TVTRFont::fsBold) : 0;
        if (PrintFieldHoldsFreeText(id)) {
            // A name, place or note of any length: a row of its own that grows with the lines
            // of its value, in the rhythm of the rows around it.
            if (m_y > 0)
                Hoehe(m_kette, m_y);
            TVTRCustomBand *B = NeuesBand(Zeile);
            Text(B, 2, 0, WertX - 4, Zeile, Teil(2), 0, Stil);
            auto *L = Wert(B, WertX, 0, Breite - WertX, Zeile, id, Teil(1), 0, Stil, taLeftJustify, true);
            L->AutoStretch = true;
            NeuesBand(0.5);
            return true;
        }
        Text(m_kette, 2, m_y, WertX - 4, Zeile, Teil(2), 0, Stil);
        Wert(m_kette, WertX, m_y, Breite - WertX, Zeile, id, Teil(1), 0, Stil);
        m_y += Zeile;
        Hoehe(m_kette, m_y + 1);
        return true;
    }
    if (Befehl == QLatin1String("zeile")) {
        // A value of several lines (address blocks, tables of text) that may grow its band.
        int id;
        if (!Id(0, id))
            return false;
        if (!m_kette)
            Abschnitt({});
        double H = Zeile;
        if (!Teil(2).isEmpty() && !Mm(2, H))
            return false;
        TVTRCustomBand *B = NeuesBand(H + 0.2);
        double x = 2;
        if (!Teil(1).isEmpty()) {
            Text(B, 2, 0, WertX - 4, Zeile, Teil(1));
            x = WertX;
        }
        // Texts of any length: wrapped at the label's width, the band grows with them.
        auto *L = Wert(B, x, 0, Breite - x, H, id, {}, 0, 0, taLeftJustify, true);
        L->AutoStretch = true;
        if (Teil(3) == QLatin1String("fest")) {
            // A table laid out with blanks (the heavy-rain tables) keeps its columns only in a
            // font of one width; at 7 pt a row of 110 characters fits the page.
            L->ParentFont = false;
            L->Font.Name = QStringLiteral("Courier New");
            L->Font.SetSize(7);
            L->Font.Style = 0;
            L->Font.Color = clBlack;
        } else if (!Teil(3).isEmpty()) {
            Fehler = QStringLiteral("unbekannte Schrift \"%1\" (nur \"fest\")").arg(Teil(3));
            return false;
        }
        NeuesBand(0.5);
        return true;
    }
    if (Befehl == QLatin1String("text")) {
        if (!m_kette)
            Abschnitt({});
        // Roughly 105 characters of 9 pt Arial fit one row of the page.
        const int Reihen = int(Teil(0).size() / 105) + 1;
        Text(m_kette, 2, m_y, Breite - 2, Reihen * Zeile, Teil(0));
        m_y += Reihen * Zeile;
        Hoehe(m_kette, m_y + 1);
        return true;
    }
    if (Befehl == QLatin1String("rtf")) {
        m_rtf << Teile.join(QStringLiteral(" | "));
        return true;
    }
    if (Befehl == QLatin1String("tabelle")) {
        bool ok = false;
        m_tabellenTag = Teil(0).toInt(&ok);
        if (!ok || m_tabellenTag < 1 || m_tabellenTag > 7) {
            Fehler = QStringLiteral("Gruppe einer Tabelle ist 1 bis 7, nicht \"%1\"").arg(Teil(0));
            return false;
        }
        Beginne();
        m_tabellenTitel = Teil(1);
        m_tabelle = true;
        return true;
    }
    if (Befehl == QLatin1String("spalte")) {
        if (!m_tabelle) {
            Fehler = QStringLiteral("Spalte außerhalb einer Tabelle");
            return false;
        }
        TSpalte S;
        int id;
        if (!Mm(0, S.Breite) || !Id(1, id))
            return false;
        S.Id = id;
        S.Ausrichtung = Teil(2) == QLatin1String("r") ? taRightJustify
                        : Teil(2) == QLatin1String("m") ? taCenter : taLeftJustify;
        S.Kopf = Teil(3);
        m_spalten.push_back(S);
        return true;
    }
    if (Befehl == QLatin1String("tabellenende"))
        return SchliesseTabelle(Fehler);
    if (Befehl == QLatin1String("grafik")) {
        int id;
        double H;
        if (!Id(0, id) || !Mm(1, H))
            return false;
        Abschnitt(Teil(2));
        TVTRCustomBand *B = m_kette;
        auto *L = Wert(B, 0, m_y + 1, Breite, H, id, {});
        L->Frame.DrawTop = L->Frame.DrawBottom = L->Frame.DrawLeft = L->Frame.DrawRight = true;
        L->Transparent = true;
        m_y += H + 2;
        Hoehe(B, m_y + 1);
        return true;
    }
    if (Befehl == QLatin1String("bild")) {
        double H;
        if (!Mm(1, H))
            return false;
        const QString Pfad = QDir(m_bilder).filePath(Teil(0));
        QImage Bild(Pfad);
        if (Bild.isNull()) {
            Fehler = QStringLiteral("Bild \"%1\" nicht lesbar").arg(Pfad);
            return false;
        }
        // Templates carry pictures as bitmaps or JPEG; JPEG keeps the sheets small.
        QByteArray Daten;
        QBuffer Puffer(&Daten);
        Puffer.open(QIODevice::WriteOnly);
        if (!Bild.convertToFormat(QImage::Format_RGB32).save(&Puffer, "JPG", 92)) {
            Fehler = QStringLiteral("Bild \"%1\" nicht umwandelbar").arg(Pfad);
            return false;
        }
        if (!m_kette)
            Abschnitt({});
        TVTRCustomBand *B = NeuesBand(H + 3);
        auto I = std::make_unique<TVTRImage>(&m_form);
        I->SetComponentName(Name(QStringLiteral("Bild")));
        TVTRPicture P;
        if (!P.LoadFromData(Daten)) {
            Fehler = QStringLiteral("Bild \"%1\" nicht übernommen").arg(Pfad);
            return false;
        }
        I->SetPicture(P);
        I->Stretch = true;
        const double W = std::min(Breite, H * Bild.width() / double(Bild.height()));
        I->Size.SetNativeValue(TVTRPrintableSize::dLeft, (Breite - W) / 2 * 10);
        I->Size.SetNativeValue(TVTRPrintableSize::dTop, 15);
        I->Size.SetNativeValue(TVTRPrintableSize::dWidth, W * 10);
        I->Size.SetNativeValue(TVTRPrintableSize::dHeight, H * 10);
        VTRPlaceElement(*m_rep, B, std::move(I));
        NeuesBand(0.5);
        return true;
    }
    if (Befehl == QLatin1String("schluss")) {
        // Rows after the list (a list report repeats its detail band): the summary band.
        Beginne();
        SummenBand();
        m_kette = m_summe;
        while (m_kette->GetChildBand())
            m_kette = m_kette->GetChildBand();
        Abschnitt(Teil(0));
        return true;
    }
    if (Befehl == QLatin1String("unterschrift")) {
        Beginne();
        const bool Neu = !m_summe;
        SummenBand();
        TVTRCustomBand *B = m_summe;
        if (!Neu) {
            // Behind the rows of the summary band.
            TVTRCustomBand *Letztes = m_summe;
            while (Letztes->GetChildBand())
                Letztes = Letztes->GetChildBand();
            TVTRChildBand *C = m_rep->CreateChildBand(Letztes);
            C->SetComponentName(Name(QStringLiteral("Abschnitt")));
            B = C;
        }
        Hoehe(B, 24);
        Text(B, 0, 4, Breite, Zeile, QStringLiteral("Aufgestellt:"), 0, TVTRFont::fsBold);
        Linie(B, 0, 17, 70, 1);
        Linie(B, Breite - 70, 17, 70, 1);
        Text(B, 0, 18, 70, Zeile, QStringLiteral("Ort, Datum"), 8);
        Text(B, Breite - 70, 18, 70, Zeile, QStringLiteral("Unterschrift / Stempel"), 8);
        return true;
    }
    Fehler = QStringLiteral("unbekannter Befehl \"%1\"").arg(Befehl);
    return false;
}

bool TBau::Schreibe(const QString &Zielordner, QString &Fehler)
{
    SchliesseRtf();
    if (m_tabelle) {
        Fehler = QStringLiteral("Tabelle ohne \"tabellenende\"");
        return false;
    }
    Beginne();
    if (!m_kette && m_erstesDetail)
        NeuesBand(0.5);
    const TStreamResult R = VTRWriteTemplate(QDir(Zielordner).filePath(m_datei), m_form);
    if (!R) {
        Fehler = R.Error;
        return false;
    }
    return true;
}

// Splits "befehl a | b | c" into the command and its trimmed parts.
void Zerlege(const QString &Zeile, QString &Befehl, QStringList &Teile)
{
    const QString z = Zeile.trimmed();
    const qsizetype Leer = z.indexOf(QLatin1Char(' '));
    Befehl = (Leer < 0 ? z : z.left(Leer)).toLower();
    Teile.clear();
    if (Leer < 0)
        return;
    for (const QString &T : z.mid(Leer + 1).split(QLatin1Char('|')))
        Teile << T.trimmed();
}

} // namespace

TVorlagenErgebnis BaueVorlagen(const QString &Quellordner, const QString &Bilderordner, const QString &Zielordner)
{
    TVorlagenErgebnis Ergebnis;
    QDir().mkpath(Zielordner);
    const QStringList Quellen = QDir(Quellordner).entryList({QStringLiteral("*.vlg")}, QDir::Files, QDir::Name);
    if (Quellen.isEmpty())
        Ergebnis.Fehler.push_back({Quellordner, 0, QStringLiteral("keine Vorlagenquellen gefunden")});
    std::map<QString, QString> Geschrieben; // file name (lower case) -> source
    // Shared parts ("teil"), known to every later source; sources are read in name order.
    std::map<QString, QStringList> Teilbloecke;
    for (const QString &Quelle : Quellen) {
        QFile F(QDir(Quellordner).filePath(Quelle));
        if (!F.open(QIODevice::ReadOnly)) {
            Ergebnis.Fehler.push_back({Quelle, 0, F.errorString()});
            continue;
        }
        const QStringList Zeilen = QString::fromUtf8(F.readAll()).split(QLatin1Char('\n'));
        std::unique_ptr<TBau> Bau;
        int BauZeile = 0;
        bool Kaputt = false;
        const auto Fertig = [&] {
            if (!Bau)
                return;
            QString Fehler;
            const QString Name = Bau->DateiName().toLower();
            if (Kaputt) {
                // A sheet with a wrong line is not written at all.
            } else if (Geschrieben.count(Name)) {
                Ergebnis.Fehler.push_back({Quelle, BauZeile, QStringLiteral("\"%1\" schon in %2 beschrieben")
                                                                 .arg(Bau->DateiName(), Geschrieben[Name])});
            } else if (!Bau->Schreibe(Zielordner, Fehler)) {
                Ergebnis.Fehler.push_back({Quelle, BauZeile, Fehler});
            } else {
                Geschrieben[Name] = Quelle;
                Ergebnis.Dateien << Bau->DateiName();
                Ergebnis.Beschreibungen << QFileInfo(Bau->DateiName()).completeBaseName() + QStringLiteral(".OBV=")
                                               + Bau->Beschreibung();
            }
            Bau.reset();
            Kaputt = false;
        };
        QString Teilname;   // a shared part being recorded
        std::function<void(const QString &, int, int)> Verarbeite = [&](const QString &Z, int Nr, int Tiefe) {
            QString Befehl;
            QStringList Teile;
            Zerlege(Z, Befehl, Teile);
            if (!Teilname.isEmpty()) {
                if (Befehl == QLatin1String("teilende"))
                    Teilname.clear();
                else
                    Teilbloecke[Teilname] << Z;
                return;
            }
            if (Befehl == QLatin1String("teil")) {
                Teilname = Teile.value(0);
                if (Teilname.isEmpty())
                    Ergebnis.Fehler.push_back({Quelle, Nr, QStringLiteral("Teil ohne Namen")});
                Teilbloecke[Teilname].clear();
                return;
            }
            if (Befehl == QLatin1String("einfuegen")) {
                const auto It = Teilbloecke.find(Teile.value(0));
                if (It == Teilbloecke.end() || Tiefe > 8) {
                    Ergebnis.Fehler.push_back({Quelle, Nr, QStringLiteral("unbekannter Teil \"%1\"").arg(Teile.value(0))});
                    Kaputt = true;
                    return;
                }
                const QStringList Inhalt = It->second;
                for (const QString &T : Inhalt)
                    Verarbeite(T, Nr, Tiefe + 1);
                return;
            }
            if (Befehl == QLatin1String("vorlage")) {
                Fertig();
                if (Teile.value(0).isEmpty()) {
                    Ergebnis.Fehler.push_back({Quelle, Nr, QStringLiteral("Vorlage ohne Dateinamen")});
                    return;
                }
                Bau = std::make_unique<TBau>(Teile[0], Bilderordner);
                BauZeile = Nr;
                return;
            }
            if (!Bau) {
                Ergebnis.Fehler.push_back({Quelle, Nr, QStringLiteral("Zeile vor der ersten Vorlage")});
                return;
            }
            if (Kaputt)
                return;
            QString Fehler;
            if (!Bau->Lies(Befehl, Teile, Fehler)) {
                Ergebnis.Fehler.push_back({Quelle, Nr, Fehler});
                Kaputt = true;
            }
        };
        for (int i = 0; i < Zeilen.size(); ++i) {
            const QString Z = Zeilen[i].trimmed();
            if (Z.isEmpty() || Z.startsWith(QLatin1Char('#')))
                continue;
            Verarbeite(Z, i + 1, 0);
        }
        if (!Teilname.isEmpty())
            Ergebnis.Fehler.push_back({Quelle, int(Zeilen.size()), QStringLiteral("Teil \"%1\" ohne \"teilende\"").arg(Teilname)});
        Fertig();
    }
    return Ergebnis;
}
