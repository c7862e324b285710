/*
 * Draws small cross-sections of drainage structures and encodes images as JPEG in memory. Each
 * picture function creates a TZeichner, paints from back to front with its helpers or directly
 * through its painter, and ends with Fertig, which closes the painter and hands out the image.
 * What is drawn later covers what lies beneath, so the order of calls is part of the picture: soil
 * first, then cut-outs, water and walls, with dimensions and labels mostly last.
 * ZeichneSchaubilder collects the images under short names, and EncodeJpeg runs libjpeg with an
 * error handler that jumps back instead of ending the process.
 */
#include "uSchaubildZeichner.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cmath>

namespace {
// Canvas size in pixels. The pictures place most of their shapes by plain numbers chosen for 360 x
// 250, so another size would need those changed too.
constexpr int W = 360;
constexpr int H = 250;

// The palette shared by the pictures: Mass colours dimension lines with their labels, Regen the
// rain strokes, flow arrows and water levels, Linie outlines and ordinary text.
const QColor Erde(226, 205, 165);
const QColor ErdeStrich(176, 146, 104);
const QColor KiesFarbe(214, 214, 210);
const QColor KiesKorn(140, 140, 135);
const QColor Wasser(160, 205, 240);
const QColor Beton(188, 188, 188);
const QColor Gras(92, 156, 72);
const QColor Mass(30, 60, 140);
const QColor Regen(70, 120, 200);
const QColor Linie(40, 40, 40);

// One picture being drawn: title band on top, the drawing below.
class TZeichner
{
public:
    explicit TZeichner(const QString &Titel) : m_bild(W, H, QImage::Format_RGB32)
    {
        // A new QImage has undefined pixels, so the background has to be filled before anything
        // else.
        m_bild.fill(Qt::white);
        // The painter is opened in the body, when both members exist, and stays open until Fertig.
        p.begin(&m_bild);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRectF(0, 0, W, 22), QColor(232, 238, 246));
        p.setPen(QColor(200, 210, 225));
        p.drawLine(QPointF(0, 22), QPointF(W, 22));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Linie);
        p.drawText(QRectF(8, 0, W - 16, 22), Qt::AlignVCenter | Qt::AlignLeft, Titel);
        // Replaces the bold title font; labels that follow use this size unless a picture changes
        // it.
        SetzeSchrift(11);
    }
    QImage Fertig()
    {
        // The painter must be closed before the object goes away, because m_bild is destroyed
        // before p. Nothing can be drawn after this call.
        p.end();
        return m_bild;
    }

    // Open to the picture functions for shapes that have no helper. They share one rule with the
    // helpers: after a filled shape the brush goes back to NoBrush, since BetonFlaeche and
    // KiesFlaeche draw their outlines with the current brush and would otherwise paint over their
    // own fill. The pen is not restored, so each drawing step sets its own.
    QPainter p;

    // Sets a size in pixels, not points; Text relies on that when it derives the subscript size
    // from pixelSize().
    void SetzeSchrift(int Pixel)
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(Pixel);
        p.setFont(f);
    }

    // Soil with hatching, below the ground line.
    void Boden(const QRectF &R)
    {
        p.fillRect(R, Erde);
        p.save();
        // The slanted lines reach beyond the rectangle and are cut here; restore() lifts the clip
        // again, without which later shapes would show only inside the soil.
        p.setClipRect(R);
        p.setPen(QPen(ErdeStrich, 0.8));
        // Each line rises at 45 degrees, so the start lies one height to the left to fill the
        // upper left corner too. For a soil area 360 wide and 120 high x runs from -120 to 357,
        // which gives 54 lines.
        for (double x = R.left() - R.height(); x < R.right(); x += 9)
            p.drawLine(QPointF(x, R.bottom()), QPointF(x + R.height(), R.top()));
        p.restore();
    }
    // Draws the ground line with blades of grass every 7 pixels. Pictures with a hollow or paving
    // call it twice, for the left and the right part, and leave the gap free. From 0 to 110 the
    // blades stand at 3, 10 and so on to 108.
    void Gelaende(double Y, double X1 = 0, double X2 = W)
    {
        p.setPen(QPen(Linie, 1.6));
        p.drawLine(QPointF(X1, Y), QPointF(X2, Y));
        p.setPen(QPen(Gras, 1.4));
        for (double x = X1 + 3; x < X2; x += 7)
            p.drawLine(QPointF(x, Y), QPointF(x + 2, Y - 4));
    }
    // Gravel fill of any shape.
    void KiesFlaeche(const QPainterPath &Form)
    {
        p.save();
        p.fillPath(Form, KiesFarbe);
        p.setClipPath(Form);
        p.setPen(QPen(KiesKorn, 0.9));
        p.setBrush(Qt::NoBrush);
        const QRectF r = Form.boundingRect();
        // A fixed start value makes the scatter of the grains the same in each run, so an
        // unchanged picture is drawn the same way again.
        unsigned zufall = 12345;
        for (double y = r.top() + 3; y < r.bottom(); y += 7)
            for (double x = r.left() + 3; x < r.right(); x += 8) {
                // A linear congruential step; the unsigned overflow wraps around and is intended.
                // Bits from 16 up shift the grain by -2 to 2 pixels, bits from 8 up give a
                // horizontal radius of 2 to 4.
                zufall = zufall * 1103515245u + 12345u;
                const double dx = double((zufall >> 16) % 5) - 2.0;
                const double d = 2.0 + double((zufall >> 8) % 3);
                p.drawEllipse(QPointF(x + dx, y), d, d * 0.8);
            }
        // The clip ends before the outline is drawn, as it would cut off the outer half of the
        // line.
        p.restore();
        p.setPen(QPen(Linie, 1.4));
        p.drawPath(Form);
    }
    // The rectangular case; grains and outline come from KiesFlaeche.
    void Kies(const QRectF &R)
    {
        QPainterPath path;
        path.addRect(R);
        KiesFlaeche(path);
    }
    // Fills without an outline, so that the walls or the slope drawn afterwards form the edge.
    void WasserFlaeche(const QPolygonF &Form)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(Wasser);
        p.drawPolygon(Form);
        p.setBrush(Qt::NoBrush);
    }
    // Marks a water level: the line, a white triangle in the middle whose tip ends one pixel above
    // it, and a short stroke 3 pixels below. That stroke lies in the water, so the water area has
    // to be painted first.
    void Wasserspiegel(double X1, double X2, double Y)
    {
        p.setPen(QPen(Regen, 1.2));
        p.drawLine(QPointF(X1, Y), QPointF(X2, Y));
        const double xm = (X1 + X2) / 2;
        QPolygonF dreieck;
        dreieck << QPointF(xm - 5, Y - 8) << QPointF(xm + 5, Y - 8) << QPointF(xm, Y - 1);
        p.setBrush(Qt::white);
        p.drawPolygon(dreieck);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(xm - 4, Y + 3), QPointF(xm + 4, Y + 3));
    }
    void BetonFlaeche(const QRectF &R)
    {
        // Fill and outline are separate steps, and drawRect would use a brush that was left set.
        p.fillRect(R, Beton);
        p.setPen(QPen(Linie, 1.2));
        p.drawRect(R);
    }

    // Text with "{...}" as subscript, placed by its left, middle or right end and its middle.
    void Text(QPointF At, const QString &T, Qt::Alignment A = Qt::AlignLeft, const QColor &Farbe = Linie)
    {
        if (T.isEmpty())
            return;
        // A run of text in one height; Tief marks a subscript.
        struct TTeil { QString Text; bool Tief; };
        QList<TTeil> teile;
        QString laufend;
        bool tief = false;
        for (QChar c : T) {
            // The braces switch the height and are not printed: "A{u}" becomes "A" in normal
            // height and "u" as a subscript. They do not nest, as any closing brace leads back to
            // normal. Empty runs, such as the one before a leading brace, are dropped.
            if (c == QLatin1Char('{') || c == QLatin1Char('}')) {
                if (!laufend.isEmpty())
                    teile.append({laufend, tief});
                laufend.clear();
                tief = c == QLatin1Char('{');
            } else {
                laufend += c;
            }
        }
        if (!laufend.isEmpty())
            teile.append({laufend, tief});
        const QFont normal = p.font();
        QFont klein = normal;
        // Three quarters in whole numbers, but not below 7 pixels: 11 gives 8 and 10 gives 7.
        klein.setPixelSize(std::max(7, normal.pixelSize() * 3 / 4));
        const QFontMetricsF mn(normal), mk(klein);
        double breite = 0;
        // The full width has to be known before drawing, because centred and right-aligned text
        // starts to the left of At. A text 40 wide, centred at 180, starts at 160.
        for (const TTeil &t : teile)
            breite += t.Tief ? mk.horizontalAdvance(t.Text) : mn.horizontalAdvance(t.Text);
        double x = At.x();
        if (A & Qt::AlignHCenter)
            x -= breite / 2;
        else if (A & Qt::AlignRight)
            x -= breite;
        // At.y() is the middle of the line, while drawText expects the baseline. With an ascent of
        // 10 and a descent of 2 the baseline lies 4 pixels below the middle.
        const double grund = At.y() + (mn.ascent() - mn.descent()) / 2;
        // A white ground keeps labels readable over hatching.
        p.fillRect(QRectF(x - 2, At.y() - mn.height() / 2, breite + 4, mn.height()), QColor(255, 255, 255, 215));
        p.setPen(Farbe);
        for (const TTeil &t : teile) {
            if (t.Tief) {
                p.setFont(klein);
                // The subscript hangs one descent and one pixel lower, then x moves on by the
                // width in its own smaller font.
                p.drawText(QPointF(x, grund + mn.descent() + 1), t.Text);
                x += mk.horizontalAdvance(t.Text);
            } else {
                p.setFont(normal);
                p.drawText(QPointF(x, grund), t.Text);
                x += mn.horizontalAdvance(t.Text);
            }
        }
        // Without this a text ending in a subscript would leave the small font set, and the next
        // label would shrink from there.
        p.setFont(normal);
    }

    // The line runs from A to B and the tip sits at B, so the order of the points is the direction
    // of flow.
    void Pfeil(QPointF A, QPointF B, const QColor &Farbe = Linie, double Dicke = 1.3)
    {
        p.setPen(QPen(Farbe, Dicke));
        p.drawLine(A, B);
        Spitze(A, B, Farbe);
    }
    // Only the direction from A to B matters, not the distance. The two rear corners lie 7 pixels
    // behind B, turned by 0.4 radians to either side: for A (0, 0) and B (10, 0) they are at about
    // (3.6, 2.7) and (3.6, -2.7).
    void Spitze(QPointF A, QPointF B, const QColor &Farbe)
    {
        const double w = std::atan2(B.y() - A.y(), B.x() - A.x());
        QPolygonF s;
        s << B << B - QPointF(std::cos(w - 0.4) * 7, std::sin(w - 0.4) * 7)
          << B - QPointF(std::cos(w + 0.4) * 7, std::sin(w + 0.4) * 7);
        p.setPen(Qt::NoPen);
        p.setBrush(Farbe);
        p.drawPolygon(s);
        p.setBrush(Qt::NoBrush);
    }
    // Dimension line between two points with arrowheads and ticks; the label beside its middle.
    void MassH(double X1, double X2, double Y, const QString &T, bool Oben = true)
    {
        p.setPen(QPen(Mass, 1));
        p.drawLine(QPointF(X1, Y), QPointF(X2, Y));
        p.drawLine(QPointF(X1, Y - 5), QPointF(X1, Y + 5));
        p.drawLine(QPointF(X2, Y - 5), QPointF(X2, Y + 5));
        // The helper points lie 10 pixels inside the dimension, so both tips point outwards to the
        // ticks.
        Spitze(QPointF(X1 + 10, Y), QPointF(X1, Y), Mass);
        Spitze(QPointF(X2 - 10, Y), QPointF(X2, Y), Mass);
        // An empty T draws the dimension without a label, because Text returns at once; Elemente
        // uses this to place longer wording itself.
        Text(QPointF((X1 + X2) / 2, Oben ? Y - 9 : Y + 10), T, Qt::AlignHCenter, Mass);
    }
    // The upright counterpart of MassH. Rechts chooses the side of the label: 7 pixels to the
    // right and left-aligned, or 7 to the left and right-aligned, so that the text grows away from
    // the line.
    void MassV(double X, double Y1, double Y2, const QString &T, bool Rechts = true)
    {
        p.setPen(QPen(Mass, 1));
        p.drawLine(QPointF(X, Y1), QPointF(X, Y2));
        p.drawLine(QPointF(X - 5, Y1), QPointF(X + 5, Y1));
        p.drawLine(QPointF(X - 5, Y2), QPointF(X + 5, Y2));
        Spitze(QPointF(X, Y1 + 10), QPointF(X, Y1), Mass);
        Spitze(QPointF(X, Y2 - 10), QPointF(X, Y2), Mass);
        Text(QPointF(Rechts ? X + 7 : X - 7, (Y1 + Y2) / 2), T, Rechts ? Qt::AlignLeft : Qt::AlignRight, Mass);
    }
    // A leader from a label to a point.
    void Hinweis(QPointF Punkt, QPointF Beschriftung, const QString &T, Qt::Alignment A = Qt::AlignLeft)
    {
        p.setPen(QPen(Linie, 0.8));
        p.drawLine(Punkt, Beschriftung);
        p.setBrush(Linie);
        p.drawEllipse(Punkt, 1.8, 1.8);
        p.setBrush(Qt::NoBrush);
        // The label starts 3 pixels past the end of the leader, just enough for its white ground
        // to begin beyond the line. With AlignRight it lies to the left of that end.
        Text(Beschriftung + QPointF(A & Qt::AlignRight ? -3 : 3, 0), T, A);
    }
    void Regenschauer(double X1, double X2, double Y1, double Y2)
    {
        p.setPen(QPen(Regen, 1.1));
        int i = 0;
        // Every second column starts 6 pixels lower, which breaks up the rows. Y2 limits where a
        // stroke starts, so the last one can reach up to 7 pixels further down.
        for (double x = X1; x < X2; x += 12, ++i)
            for (double y = Y1 + (i % 2) * 6; y < Y2; y += 13)
                p.drawLine(QPointF(x, y), QPointF(x - 3, y + 7));
    }
    // Infiltration into the soil: short arrows downwards (or sideways) and the kf label.
    void Versickerung(double X1, double X2, double Y, double Laenge = 16)
    {
        // The step is the span divided by a rounded count, so that arrows stand at both ends: 140
        // to 320 is 180 wide, 180 / 28 rounds to 6, the step is 30 and 7 arrows appear. The extra
        // 0.1 keeps the last one despite rounding errors. X2 must be greater than X1, since a span
        // of zero gives a step of zero and the loop would not end.
        for (double x = X1; x <= X2 + 0.1; x += (X2 - X1) / std::max(1.0, std::round((X2 - X1) / 28)))
            Pfeil(QPointF(x, Y), QPointF(x, Y + Laenge), Regen, 1.2);
    }
    void Seitlich(double X, double Y1, double Y2, bool NachLinks)
    {
        // The same spacing from top to bottom, with about 24 pixels between arrows: 155 to 188
        // gives one step and so two arrows. Y2 must be greater than Y1 here as well.
        for (double y = Y1; y <= Y2 + 0.1; y += (Y2 - Y1) / std::max(1.0, std::round((Y2 - Y1) / 24)))
            Pfeil(QPointF(X, y), QPointF(X + (NachLinks ? -14 : 14), y), Regen, 1.2);
    }
    void Rohr(QPointF Mitte, double R, bool Gelocht = false)
    {
        // Two circles 3 pixels apart form the wall. The white fill hides what lies behind, so a
        // pipe in gravel is drawn after the gravel.
        p.setPen(QPen(Linie, 1.6));
        p.setBrush(Qt::white);
        p.drawEllipse(Mitte, R, R);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(Mitte, R - 3, R - 3);
        if (Gelocht) {
            p.setBrush(Linie);
            for (int i = 0; i < 8; ++i) {
                // Eight holes at steps of 45 degrees, on a radius in the middle of the wall.
                const double w = i * M_PI / 4;
                p.drawEllipse(Mitte + QPointF(std::cos(w) * (R - 1.5), std::sin(w) * (R - 1.5)), 1.1, 1.1);
            }
            p.setBrush(Qt::NoBrush);
        }
    }
    // A roof from which the connected area drains, with its downpipe.
    void Dach(double X, double Y, double Breite)
    {
        // X and Y are the upper left corner of the whole house: 18 pixels of roof above 30 pixels
        // of wall, the wall set in by 6 on each side. The label sits in the middle of the wall at
        // Y + 33.
        QPolygonF d;
        d << QPointF(X, Y + 18) << QPointF(X + Breite / 2, Y) << QPointF(X + Breite, Y + 18);
        p.setPen(QPen(Linie, 1.4));
        p.setBrush(QColor(200, 110, 90));
        p.drawPolygon(d);
        p.setBrush(QColor(245, 240, 230));
        p.drawRect(QRectF(X + 6, Y + 18, Breite - 12, 30));
        p.setBrush(Qt::NoBrush);
        Text(QPointF(X + Breite / 2, Y + 33), QStringLiteral("A{u}"), Qt::AlignHCenter);
    }

private:
    // Declared after p and therefore destroyed before it, which is why Fertig has to end the
    // painter.
    QImage m_bild;
};

// ---- the pictures

QImage Flaechenversickerung()
{
    TZeichner z(QStringLiteral("Flächenversickerung"));
    // The y of the ground line, as in the other sections. Since y grows downwards, g - 6 lies
    // above the ground and g + 40 in the soil.
    const double g = 130;
    z.Boden(QRectF(0, g, W, H - g));
    z.Gelaende(g, 0, 110);
    z.Dach(20, 60, 80);
    z.Pfeil(QPointF(100, 112), QPointF(128, 124), Regen);
    // Paving with open joints.
    for (double x = 120; x < 330; x += 21) {
        // Stones 18 wide at a spacing of 21 leave joints of 3 pixels. Ten stones fit, from 120 to
        // 327; the joint between 138 and 141 is the one the label below points to at 139.
        z.p.setPen(QPen(Linie, 1));
        z.p.setBrush(QColor(205, 185, 175));
        z.p.drawRect(QRectF(x, g - 6, 18, 6));
    }
    z.p.setBrush(Qt::NoBrush);
    z.Gelaende(g, 330, W);
    z.Regenschauer(130, 330, 58, 100);
    z.Text(QPointF(230, 48), QStringLiteral("Bemessungsregen, Dauer D"), Qt::AlignHCenter);
    z.MassH(120, 330, 112, QStringLiteral("Versickerungsfläche A{s}"));
    z.Hinweis(QPointF(139, g - 3), QPointF(175, 160), QStringLiteral("Fuge: Fugenanteil s{F}"));
    z.Versickerung(140, 320, g + 40);
    z.Text(QPointF(230, 215), QStringLiteral("Untergrund: k{f}"), Qt::AlignHCenter);
    return z.Fertig();
}

QImage Muldenversickerung()
{
    TZeichner z(QStringLiteral("Muldenversickerung"));
    const double g = 110;
    z.Boden(QRectF(0, g, W, H - g));
    QPolygonF mulde;
    // The hollow is cut out of the soil in white first, then the water is laid in, and the outline
    // follows so that neither covers it.
    mulde << QPointF(110, g) << QPointF(150, g + 42) << QPointF(270, g + 42) << QPointF(310, g);
    z.p.setPen(Qt::NoPen);
    z.p.setBrush(Qt::white);
    z.p.drawPolygon(mulde);
    QPolygonF wasser;
    // The upper corners lie on the slopes: at 20 of 42 pixels depth the left side has moved 40 *
    // 20 / 42 = 19 pixels inwards, from 110 to 129, and the right one from 310 to 291. A different
    // water level needs new x values here and in the level and dimension lines below.
    wasser << QPointF(129, g + 20) << QPointF(150, g + 42) << QPointF(270, g + 42) << QPointF(291, g + 20);
    z.WasserFlaeche(wasser);
    z.p.setPen(QPen(Linie, 1.6));
    // An open line, so no stroke runs across the top of the hollow.
    z.p.drawPolyline(mulde);
    z.Wasserspiegel(129, 291, g + 20);
    z.Gelaende(g, 0, 110);
    z.Gelaende(g, 310, W);
    z.Dach(15, 40, 70);
    z.Pfeil(QPointF(85, 95), QPointF(128, 112), Regen);
    z.MassH(129, 291, 62, QStringLiteral("Versickerungsfläche A{s}"));
    z.p.setPen(QPen(Mass, 0.8, Qt::DashLine));
    // The dashed lines carry the dimension at the top down to the edges of the water, because the
    // width is measured there and not at the rim.
    z.p.drawLine(QPointF(129, 68), QPointF(129, g + 20));
    z.p.drawLine(QPointF(291, 68), QPointF(291, g + 20));
    z.MassV(322, g + 20, g + 42, QStringLiteral("z"));
    z.Hinweis(QPointF(210, g + 32), QPointF(235, g + 70), QStringLiteral("belebte Bodenzone"));
    z.Versickerung(160, 260, g + 48);
    z.Text(QPointF(210, 228), QStringLiteral("Untergrund: k{f}"), Qt::AlignHCenter);
    return z.Fertig();
}

// A trench in cross-section, optionally with a pipe; returns nothing, draws in z.
void Rigole(TZeichner &z, bool MitRohr)
{
    const double g = 80;
    z.Boden(QRectF(0, g, W, H - g));
    z.Gelaende(g);
    // The gravel body. Pipe, dimensions and arrows are placed relative to it, so moving it moves
    // them along; the 35 pixels above it are the cover.
    const QRectF r(120, g + 35, 130, 85);
    z.p.fillRect(QRectF(r.left(), g, r.width(), 35), QColor(200, 170, 125));
    z.Kies(r);
    z.p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
    z.p.drawRect(r.adjusted(-3, -3, 3, 3));
    z.Text(QPointF(185, g + 16), QStringLiteral("Abdeckung"), Qt::AlignHCenter);
    // With a pipe, a perforated one lies in the centre and the inflow arrow meets the trench at
    // its height. Without one, a plain inlet pipe stands outside on the left and its arrow ends
    // within the gravel near the top.
    if (MitRohr) {
        z.Rohr(r.center(), 17, true);
        z.Hinweis(r.center() + QPointF(12, -12), QPointF(262, g + 20), QStringLiteral("Rohr d{a}/d{i}"));
        z.Pfeil(QPointF(20, r.center().y()), QPointF(r.left() - 2, r.center().y()), Linie);
        z.Text(QPointF(22, r.center().y() - 12), QStringLiteral("Zulauf"));
    } else {
        z.Rohr(QPointF(70, r.top() + 14), 9);
        z.Pfeil(QPointF(82, r.top() + 14), QPointF(r.left() + 18, r.top() + 14), Regen);
        z.Text(QPointF(60, r.top() - 6), QStringLiteral("Zulauf"), Qt::AlignHCenter);
    }
    z.Hinweis(QPointF(r.left() + 25, r.bottom() - 18), QPointF(100, r.bottom() - 6),
              QStringLiteral("Porenanteil s"), Qt::AlignRight);
    z.MassH(r.left(), r.right(), r.bottom() + 26, QStringLiteral("Sohlbreite b{R}"), false);
    z.MassV(r.right() + 30, r.top(), r.bottom(), QStringLiteral("Höhe h{R}"));
    z.Versickerung(r.left() + 15, r.right() - 15, r.bottom() + 3, 12);
    z.Seitlich(r.left() - 4, r.top() + 40, r.bottom() - 12, true);
    z.Text(QPointF(60, H - 14), QStringLiteral("Untergrund: k{f}"), Qt::AlignHCenter);
}

QImage Rigolenversickerung()
{
    TZeichner z(QStringLiteral("Rigolenversickerung (Länge L)"));
    Rigole(z, false);
    return z.Fertig();
}

QImage RohrRigole()
{
    TZeichner z(QStringLiteral("Rohr-Rigolen-Versickerung (Länge L)"));
    Rigole(z, true);
    return z.Fertig();
}

// A shaft in cross-section; type B infiltrates through its base only.
QImage Schacht(bool TypB)
{
    TZeichner z(TypB ? QStringLiteral("Schachtversickerung Typ B: nur über die Sohlfläche")
                     : QStringLiteral("Schachtversickerung Typ A: Seiten- und Sohlfläche"));
    const double g = 55;
    z.Boden(QRectF(0, g, W, H - g));
    z.Gelaende(g);
    // l and r are the inner faces of the walls, w is their thickness and sohle the level of the
    // base.
    const double l = 140, r = 240, w = 10, sohle = 190;
    // Painted before the white interior, which then covers its middle. What remains of the area
    // from 108 to 272 is 22 pixels of gravel beside each wall and 18 below the base.
    if (!TypB)
        z.Kies(QRectF(l - w - 22, 130, (r - l) + 2 * w + 44, sohle - 130 + 18));
    z.p.fillRect(QRectF(l, g, r - l, sohle - g), Qt::white);
    QPolygonF wasser;
    wasser << QPointF(l, 120) << QPointF(r, 120) << QPointF(r, sohle) << QPointF(l, sohle);
    z.WasserFlaeche(wasser);
    z.Wasserspiegel(l, r, 120);
    if (TypB) {
        // In type B the lowest 22 pixels of the water give way to the filter layer; the sand layer
        // of 24 pixels lies below the base and reaches under the walls.
        z.p.fillRect(QRectF(l, sohle - 22, r - l, 22), Qt::white);
        z.Kies(QRectF(l, sohle - 22, r - l, 22));
        z.p.fillRect(QRectF(l - w, sohle, r - l + 2 * w, 24), QColor(236, 222, 180));
        z.p.setPen(QPen(Linie, 1.2));
        z.p.drawRect(QRectF(l - w, sohle, r - l + 2 * w, 24));
        z.MassV(r + w + 14, sohle - 22, sohle, QStringLiteral("h{Filter}"));
        z.MassV(r + w + 14, sohle, sohle + 24, QStringLiteral("h{Sand}"));
        z.Versickerung(l + 10, r - 10, sohle + 26, 12);
    } else {
        // The sideways arrows start 2 pixels outside the walls, within the gravel. Type B has
        // none.
        z.Seitlich(l - w - 2, 145, 185, true);
        z.Seitlich(r + w + 2, 145, 185, false);
        z.Versickerung(l + 10, r - 10, sohle + 20, 12);
    }
    // Perforated rings below the inflow (type A), closed rings for type B.
    z.p.setBrush(Beton);
    z.p.setPen(QPen(Linie, 1.2));
    // The walls come after water and gravel so that their edges stay visible. Both types use the
    // same rectangles; the openings are added afterwards for type A only.
    z.p.drawRect(QRectF(l - w, g, w, sohle - g));
    z.p.drawRect(QRectF(r, g, w, sohle - g));
    z.p.setBrush(Qt::NoBrush);
    if (!TypB)
        for (double y = 140; y < sohle - 4; y += 12) {
            // Openings at 140, 152, 164 and 176, set in by 2 pixels so that a rim of wall remains
            // on either side.
            z.p.fillRect(QRectF(l - w + 2, y, w - 4, 4), Wasser);
            z.p.fillRect(QRectF(r + 2, y, w - 4, 4), Wasser);
        }
    z.p.setBrush(Beton);
    // The cover lies on the ground line and overhangs the walls by 4 pixels on each side.
    z.p.drawRect(QRectF(l - w - 4, g - 6, r - l + 2 * w + 8, 6));
    z.p.setBrush(Qt::NoBrush);
    z.Rohr(QPointF(70, 95), 8);
    z.p.setPen(QPen(Linie, 1.4));
    // The inlet pipe starts at the right edge of the circle, 70 + 8, and its axis at 95 is the
    // lower end of h{Rohr}.
    z.p.drawLine(QPointF(78, 91), QPointF(l - w, 91));
    z.p.drawLine(QPointF(78, 99), QPointF(l - w, 99));
    z.Pfeil(QPointF(95, 95), QPointF(l + 14, 95), Regen);
    z.MassV(30, g, 95, QStringLiteral("h{Rohr}"));
    z.MassH(l, r, 74, QStringLiteral("d{i}"));
    z.Hinweis(QPointF(r + 5, 112), QPointF(300, 100), QStringLiteral("d{w}"));
    z.Text(QPointF(60, H - 14), QStringLiteral("Untergrund: k{f}"), Qt::AlignHCenter);
    if (TypB) {
        z.p.setPen(QPen(Regen, 1.2, Qt::DashLine));
        z.p.drawLine(QPointF(0, 242), QPointF(W, 242));
        z.Text(QPointF(330, 234), QStringLiteral("GW"), Qt::AlignHCenter, Regen);
    }
    return z.Fertig();
}

QImage Pumpschacht()
{
    TZeichner z(QStringLiteral("Pumpe für Pumpschacht"));
    const double g = 60;
    z.Boden(QRectF(0, g, W, H - g));
    z.Gelaende(g);
    const double l = 140, r = 230, sohle = 210;
    z.p.fillRect(QRectF(l, g, r - l, sohle - g), Qt::white);
    QPolygonF wasser;
    wasser << QPointF(l, 160) << QPointF(r, 160) << QPointF(r, sohle) << QPointF(l, sohle);
    z.WasserFlaeche(wasser);
    z.Wasserspiegel(l, r, 160);
    // The side walls go down 10 pixels past the base and the floor slab closes the corners over
    // them.
    z.BetonFlaeche(QRectF(l - 10, g, 10, sohle - g + 10));
    z.BetonFlaeche(QRectF(r, g, 10, sohle - g + 10));
    z.BetonFlaeche(QRectF(l - 10, sohle, r - l + 20, 10));
    // Pump and pressure pipe.
    z.p.setBrush(QColor(90, 120, 170));
    z.p.setPen(QPen(Linie, 1.2));
    z.p.drawRoundedRect(QRectF(165, 182, 28, 28), 4, 4);
    z.p.setBrush(Qt::NoBrush);
    // The pressure pipe rises from the top of the pump to 90 and then runs to the right. It is
    // drawn after the wall it passes through and would otherwise be hidden there.
    z.p.setPen(QPen(Linie, 3));
    z.p.drawLine(QPointF(179, 182), QPointF(179, 90));
    z.p.drawLine(QPointF(179, 90), QPointF(300, 90));
    z.Pfeil(QPointF(260, 90), QPointF(330, 90), Regen, 2);
    z.Text(QPointF(280, 75), QStringLiteral("Druckleitung"), Qt::AlignHCenter);
    z.Hinweis(QPointF(193, 196), QPointF(270, 200), QStringLiteral("Pumpe"));
    z.Rohr(QPointF(70, 120), 8);
    z.Pfeil(QPointF(80, 120), QPointF(l - 12, 120), Regen);
    z.Text(QPointF(70, 100), QStringLiteral("Zulauf"), Qt::AlignHCenter);
    z.Text(QPointF(20, 235), QStringLiteral("Regenspende und Dauerstufe: Systemvorgaben"));
    return z.Fertig();
}

QImage Gruendach()
{
    TZeichner z(QStringLiteral("Gründach-Retention"));
    z.Regenschauer(60, 300, 40, 80);
    z.Text(QPointF(180, 32), QStringLiteral("Bemessungsregen, Dauer D"), Qt::AlignHCenter);
    const double x1 = 40, x2 = 300;
    // The layers join without a gap: plants 96 to 104, substrate to 138, drainage gravel to 154,
    // then the slab to 174. The frame's height of 58 is the sum of the first three, so a changed
    // thickness has to be carried into the following ones.
    z.p.fillRect(QRectF(x1, 96, x2 - x1, 8), Gras);
    z.p.fillRect(QRectF(x1, 104, x2 - x1, 34), QColor(150, 110, 70));
    z.Kies(QRectF(x1, 138, x2 - x1, 16));
    z.BetonFlaeche(QRectF(x1 - 10, 154, x2 - x1 + 20, 20));
    z.p.setPen(QPen(Linie, 1.2));
    z.p.drawRect(QRectF(x1, 96, x2 - x1, 58));
    z.p.setPen(QPen(Gras.darker(130), 1.5));
    for (double x = x1 + 6; x < x2; x += 14)
        z.p.drawLine(QPointF(x, 96), QPointF(x + 3, 86));
    z.Hinweis(QPointF(120, 121), QPointF(150, 200), QStringLiteral("Substrat: Wasserrückhaltekapazität"));
    z.Hinweis(QPointF(90, 146), QPointF(90, 218), QStringLiteral("Dränschicht"));
    z.Text(QPointF(170, 164), QStringLiteral("Dachdecke"), Qt::AlignHCenter);
    z.Pfeil(QPointF(x2 + 10, 146), QPointF(345, 146), Regen);
    z.Text(QPointF(330, 132), QStringLiteral("Abfluss"), Qt::AlignHCenter);
    return z.Fertig();
}

QImage Speicher()
{
    TZeichner z(QStringLiteral("Regenrückhaltespeicher"));
    const double l = 100, r = 270, oben = 70, sohle = 200;
    z.p.fillRect(QRectF(l, oben, r - l, sohle - oben), Qt::white);
    QPolygonF wasser;
    wasser << QPointF(l, 110) << QPointF(r, 110) << QPointF(r, sohle) << QPointF(l, sohle);
    z.WasserFlaeche(wasser);
    z.Wasserspiegel(l, r, 110);
    z.BetonFlaeche(QRectF(l - 10, oben, 10, sohle - oben + 10));
    z.BetonFlaeche(QRectF(r, oben, 10, sohle - oben + 10));
    z.BetonFlaeche(QRectF(l - 10, sohle, r - l + 20, 10));
    z.Rohr(QPointF(50, 90), 8);
    z.Pfeil(QPointF(60, 90), QPointF(l + 10, 90), Regen);
    z.Text(QPointF(45, 70), QStringLiteral("Zufluss"), Qt::AlignHCenter);
    // Throttle outflow at the base.
    z.p.setPen(QPen(Linie, 1.4));
    z.p.drawLine(QPointF(r + 10, 188), QPointF(340, 188));
    z.p.drawLine(QPointF(r + 10, 198), QPointF(340, 198));
    z.p.setBrush(Linie);
    QPolygonF drossel;
    // The throttle hangs between the two lines of the outlet at 188 and 198: a wedge whose tip at
    // 192 narrows the opening.
    drossel << QPointF(r + 22, 188) << QPointF(r + 30, 192) << QPointF(r + 38, 188);
    z.p.drawPolygon(drossel);
    z.p.setBrush(Qt::NoBrush);
    z.Pfeil(QPointF(r + 42, 193), QPointF(345, 193), Regen);
    z.Text(QPointF(312, 214), QStringLiteral("Drossel q{dr}"), Qt::AlignHCenter);
    z.Text(QPointF(185, 150), QStringLiteral("Speichervolumen V"), Qt::AlignHCenter);
    z.p.setPen(QPen(Linie, 1.4));
    // The overflow leaves at 80, above the drawn water level of 110 and below the rim at 70.
    z.p.drawLine(QPointF(r + 10, 80), QPointF(330, 80));
    z.Pfeil(QPointF(300, 80), QPointF(345, 80), Regen);
    z.Text(QPointF(312, 64), QStringLiteral("Notüberlauf"), Qt::AlignHCenter);
    return z.Fertig();
}

QImage MuldenRigole(bool MitRohr)
{
    TZeichner z(MitRohr ? QStringLiteral("Mulden-Rigolen-Versickerung mit Rohr-Rigole")
                        : QStringLiteral("Mulden-Rigolen-Versickerung"));
    const double g = 75;
    z.Boden(QRectF(0, g, W, H - g));
    QPolygonF mulde;
    mulde << QPointF(100, g) << QPointF(125, g + 22) << QPointF(235, g + 22) << QPointF(260, g);
    z.p.setPen(Qt::NoPen);
    z.p.setBrush(Qt::white);
    z.p.drawPolygon(mulde);
    QPolygonF wasser;
    // The upper corners follow the slope: at 10 of 22 pixels depth it has moved 25 * 10 / 22 = 11
    // pixels inwards, which gives 111 and 249.
    wasser << QPointF(111, g + 10) << QPointF(125, g + 22) << QPointF(235, g + 22) << QPointF(249, g + 10);
    z.WasserFlaeche(wasser);
    z.p.setPen(QPen(Linie, 1.6));
    z.p.drawPolyline(mulde);
    z.Wasserspiegel(111, 249, g + 10);
    z.Gelaende(g, 0, 100);
    z.Gelaende(g, 260, W);
    z.MassH(100, 260, g - 20, QStringLiteral("Muldenbreite b{M}, Fläche A{s}"));
    z.MassV(275, g + 10, g + 22, QStringLiteral("z"));
    // The topsoil fills the 18 pixels between the bottom of the hollow at g + 22 and the gravel at
    // g + 40.
    z.p.fillRect(QRectF(125, g + 22, 110, 18), QColor(200, 170, 125));
    z.Text(QPointF(180, g + 31), QStringLiteral("Oberboden"), Qt::AlignHCenter);
    const QRectF r(130, g + 40, 100, 80);
    z.Kies(r);
    if (MitRohr) {
        z.Rohr(r.center(), 15, true);
        z.Hinweis(r.center() + QPointF(11, -11), QPointF(262, g + 48), QStringLiteral("Rohr d{a}/d{i}"));
    }
    z.Hinweis(QPointF(r.left() + 14, r.bottom() - 12), QPointF(105, r.bottom() - 22), QStringLiteral("Porenanteil s"),
              Qt::AlignRight);
    z.MassH(r.left(), r.right(), r.bottom() + 30, QStringLiteral("Sohlbreite b{R}"), false);
    z.MassV(r.right() + 35, r.top(), r.bottom(), QStringLiteral("h{R}"));
    z.Versickerung(r.left() + 12, r.right() - 12, r.bottom() + 3, 12);
    z.Text(QPointF(55, H - 14), QStringLiteral("Untergrund: k{f}"), Qt::AlignHCenter);
    return z.Fertig();
}

QImage Versickerungsbecken()
{
    TZeichner z(QStringLiteral("Versickerungsbecken"));
    const double g = 90;
    // The soil ends at 250 and leaves the right side free for the plan view.
    z.Boden(QRectF(0, g, 250, H - g));
    QPolygonF becken;
    becken << QPointF(20, g) << QPointF(70, g + 50) << QPointF(180, g + 50) << QPointF(230, g);
    z.p.setPen(Qt::NoPen);
    z.p.setBrush(Qt::white);
    z.p.drawPolygon(becken);
    QPolygonF wasser;
    // The slopes fall at 45 degrees, 50 pixels across and 50 down, so at a depth of 20 the water
    // edge has also moved 20 inwards, from 20 to 40 and from 230 to 210.
    wasser << QPointF(40, g + 20) << QPointF(70, g + 50) << QPointF(180, g + 50) << QPointF(210, g + 20);
    z.WasserFlaeche(wasser);
    z.p.setPen(QPen(Linie, 1.6));
    z.p.drawPolyline(becken);
    z.Wasserspiegel(40, 210, g + 20);
    z.MassV(225, g + 20, g + 50, QStringLiteral("z"), false);
    z.MassH(70, 180, g + 72, QStringLiteral("b{S}"), false);
    z.Text(QPointF(30, g + 36), QStringLiteral("1:m"), Qt::AlignHCenter);
    z.Versickerung(80, 170, g + 54, 12);
    z.Text(QPointF(125, 228), QStringLiteral("Versickerungsrate q{s}, k{f}"), Qt::AlignHCenter);
    // Plan of the base.
    z.Text(QPointF(305, 50), QStringLiteral("Draufsicht"), Qt::AlignHCenter);
    z.p.setPen(QPen(Linie, 1.2));
    z.p.setBrush(QColor(236, 244, 250));
    z.p.drawRect(QRectF(270, 80, 70, 110));
    z.p.setBrush(Wasser);
    // The inner rectangle is the base whose width and length are dimensioned. It is 46 pixels wide
    // here and 110 in the section, so the two views do not share a scale.
    z.p.drawRect(QRectF(282, 92, 46, 86));
    z.p.setBrush(Qt::NoBrush);
    z.MassH(282, 328, 205, QStringLiteral("b{S}"), false);
    z.MassV(262, 92, 178, QStringLiteral("l{S}"), false);
    return z.Fertig();
}

QImage Regenrueckhalteraum()
{
    TZeichner z(QStringLiteral("Regenrückhalteraum im Kanalnetz"));
    z.p.setPen(QPen(Linie, 1.6));
    // Sewer with upstream relief structures.
    z.p.drawLine(QPointF(10, 120), QPointF(150, 120));
    z.p.drawLine(QPointF(10, 132), QPointF(150, 132));
    // Smaller labels for the crowded left side; the size is set back to 11 before the basin is
    // drawn.
    z.SetzeSchrift(10);
    z.Pfeil(QPointF(20, 126), QPointF(70, 126), Regen);
    z.Text(QPointF(112, 110), QStringLiteral("Fließzeit t{f}"), Qt::AlignHCenter);
    z.Text(QPointF(75, 80), QStringLiteral("Q{drv}: Drosselabflüsse"), Qt::AlignHCenter);
    z.Text(QPointF(75, 94), QStringLiteral("der Vorentlastungen"), Qt::AlignHCenter);
    z.Pfeil(QPointF(75, 102), QPointF(75, 118), Regen);
    z.Text(QPointF(75, 175), QStringLiteral("Q{t24}: Trockenwetter-"), Qt::AlignHCenter);
    z.Text(QPointF(75, 189), QStringLiteral("abfluss"), Qt::AlignHCenter);
    z.Pfeil(QPointF(75, 162), QPointF(75, 136), Regen);
    z.SetzeSchrift(11);
    const double l = 150, r = 280, oben = 70, sohle = 190;
    z.p.fillRect(QRectF(l, oben, r - l, sohle - oben), Qt::white);
    QPolygonF wasser;
    wasser << QPointF(l, 110) << QPointF(r, 110) << QPointF(r, sohle) << QPointF(l, sohle);
    z.WasserFlaeche(wasser);
    z.Wasserspiegel(l, r, 110);
    // The left wall consists of two pieces, 70 to 120 and from 132 down, so that the sewer between
    // its lines at 120 and 132 opens into the basin.
    z.BetonFlaeche(QRectF(l - 8, oben, 8, 50));
    z.BetonFlaeche(QRectF(l - 8, 132, 8, sohle - 132 + 8));
    z.BetonFlaeche(QRectF(r, oben, 8, sohle - oben + 8));
    z.BetonFlaeche(QRectF(l - 8, sohle, r - l + 16, 8));
    z.Text(QPointF(215, 150), QStringLiteral("Rückhaltevolumen"), Qt::AlignHCenter);
    z.p.setPen(QPen(Linie, 1.4));
    z.p.drawLine(QPointF(r + 8, 178), QPointF(345, 178));
    z.p.drawLine(QPointF(r + 8, 188), QPointF(345, 188));
    z.Pfeil(QPointF(r + 20, 183), QPointF(348, 183), Regen);
    z.Text(QPointF(310, 205), QStringLiteral("Drosselabfluss-"), Qt::AlignHCenter);
    z.Text(QPointF(310, 219), QStringLiteral("spende q{dr}"), Qt::AlignHCenter);
    z.Pfeil(QPointF(r + 8, 80), QPointF(345, 80), Regen);
    z.Text(QPointF(310, 64), QStringLiteral("Entlastung"), Qt::AlignHCenter);
    return z.Fertig();
}

void Block(TZeichner &z, const QRectF &R)
{
    z.p.setPen(QPen(Linie, 1.2));
    z.p.setBrush(QColor(120, 160, 210));
    z.p.drawRect(R);
    z.p.setPen(QPen(QColor(235, 242, 250), 1.4));
    for (double x = R.left() + 6; x < R.right() - 2; x += 8)
        z.p.drawLine(QPointF(x, R.top() + 4), QPointF(x, R.bottom() - 4));
    for (double y = R.top() + 6; y < R.bottom() - 2; y += 8)
        z.p.drawLine(QPointF(R.left() + 4, y), QPointF(R.right() - 4, y));
    z.p.setBrush(Qt::NoBrush);
}

QImage Kasten()
{
    TZeichner z(QStringLiteral("Füllkörper-Kasten"));
    const double g = 70;
    z.Boden(QRectF(0, g, W, H - g));
    z.Gelaende(g);
    z.p.fillRect(QRectF(110, g, 150, 40), QColor(200, 170, 125));
    z.Kies(QRectF(105, g + 40, 160, 90));
    // The gravel leaves 20 pixels beside the box and 10 above and below it.
    Block(z, QRectF(125, g + 50, 120, 70));
    z.Rohr(QPointF(60, g + 62), 8);
    z.Pfeil(QPointF(70, g + 62), QPointF(124, g + 62), Regen);
    z.Text(QPointF(60, g + 42), QStringLiteral("Zulauf"), Qt::AlignHCenter);
    z.Hinweis(QPointF(200, g + 85), QPointF(255, g + 22), QStringLiteral("Kastenelement"));
    z.Versickerung(125, 245, g + 133, 12);
    z.Text(QPointF(185, 230), QStringLiteral("Untergrund: k{f}"), Qt::AlignHCenter);
    return z.Fertig();
}

QImage Tunnel()
{
    TZeichner z(QStringLiteral("Tunnel-Rigole im Kiesbett"));
    const double g = 70;
    z.Boden(QRectF(0, g, W, H - g));
    z.Gelaende(g);
    z.p.fillRect(QRectF(100, g, 170, 35), QColor(200, 170, 125));
    const QRectF bett(100, g + 35, 170, 90);
    z.Kies(bett);
    // The arch of a tunnel element standing on the bed.
    QPainterPath bogen;
    bogen.moveTo(130, bett.bottom() - 15);
    bogen.lineTo(130, bett.top() + 45);
    // The curve does not reach its control points at top + 10. Its highest point is (45 + 3 * 10 +
    // 3 * 10 + 45) / 8, about 19 pixels below the top of the bed, which is where the dimension
    // h{B} starts.
    bogen.cubicTo(130, bett.top() + 10, 240, bett.top() + 10, 240, bett.top() + 45);
    bogen.lineTo(240, bett.bottom() - 15);
    bogen.closeSubpath();
    z.p.setPen(QPen(Linie, 2.4));
    z.p.setBrush(QColor(245, 250, 255));
    z.p.drawPath(bogen);
    z.p.setBrush(Qt::NoBrush);
    z.Text(QPointF(185, bett.top() + 60), QStringLiteral("Tunnelelement"), Qt::AlignHCenter);
    z.MassH(130, 240, bett.bottom() + 22, QStringLiteral("Breite pro Block b{B}"), false);
    z.MassV(300, bett.top() + 20, bett.bottom() - 15, QStringLiteral("h{B}"));
    z.Hinweis(QPointF(112, bett.bottom() - 10), QPointF(60, bett.top() + 15), QStringLiteral("Kiesbett s"), Qt::AlignRight);
    z.Versickerung(120, 250, bett.bottom() + 3, 10);
    z.Text(QPointF(50, H - 14), QStringLiteral("k{f}"), Qt::AlignHCenter);
    z.Text(QPointF(185, 45), QStringLiteral("Länge der Rigole l{R}"), Qt::AlignHCenter);
    return z.Fertig();
}

QImage Elemente()
{
    TZeichner z(QStringLiteral("Rigole aus Blockelementen"));
    const double g = 55;
    z.Boden(QRectF(0, g, W, H - g));
    z.Gelaende(g);
    const double bw = 44, bh = 44, x0 = 150, y0 = 90;
    z.p.fillRect(QRectF(x0 - 8, g, 3 * bw + 16, y0 - g), QColor(200, 170, 125));
    // A plain gravel colour without grains shows as a margin of 8 pixels at the sides and the
    // bottom; the blocks drawn next cover the rest.
    z.p.fillRect(QRectF(x0 - 8, y0, 3 * bw + 16, 2 * bh + 8), KiesFarbe);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            Block(z, QRectF(x0 + i * bw, y0 + j * bh, bw, bh));
    z.MassH(x0, x0 + bw, y0 - 12, QStringLiteral("Breite"));
    z.MassV(x0 + 3 * bw + 18, y0, y0 + bh, QStringLiteral("Höhe"));
    // The dimension has no text of its own, since the wording is wider than its 132 pixels; it
    // follows below, centred in the picture.
    z.MassH(x0, x0 + 3 * bw, y0 + 2 * bh + 20, QString(), false);
    z.Text(QPointF(W / 2.0, y0 + 2 * bh + 32), QStringLiteral("erf. Rigolenbreite = Anzahl nebeneinander × Breite"),
           Qt::AlignHCenter, Mass);
    z.MassV(x0 - 22, y0, y0 + 2 * bh, QString(), false);
    const QStringList hoehe{QStringLiteral("erf. Rigolen-"), QStringLiteral("höhe = Anzahl"),
                            QStringLiteral("übereinander"), QStringLiteral("× Höhe")};
    // Four lines, 15 pixels apart, take the place of the label of the upright dimension.
    for (int i = 0; i < hoehe.size(); ++i)
        z.Text(QPointF(x0 - 30, y0 + 20 + i * 15), hoehe[i], Qt::AlignRight, Mass);
    z.Text(QPointF(W / 2.0, 232), QStringLiteral("Element: Länge, Breite, Höhe, Speicherkoeffizient SK"),
           Qt::AlignHCenter);
    return z.Fertig();
}

QImage Muldenrinne()
{
    TZeichner z(QStringLiteral("Muldenrinne / Straßenmulde"));
    const double g = 100;
    z.Boden(QRectF(0, g, W, H - g));
    z.p.fillRect(QRectF(0, g - 8, 110, 8), QColor(110, 110, 110));
    z.p.fillRect(QRectF(250, g - 8, 110, 8), QColor(110, 110, 110));
    z.Text(QPointF(55, g - 20), QStringLiteral("Fahrbahn"), Qt::AlignHCenter);
    QPainterPath mulde;
    mulde.moveTo(110, g - 8);
    // The lowest point of the curve lies halfway between the rim and the control point: from g - 8
    // towards g + 40 that is g + 16, the lower end of the dimension h.
    mulde.quadTo(180, g + 40, 250, g - 8);
    // The copy is closed to be filled as water, while the open original is drawn as the outline,
    // so that no line runs across the top.
    QPainterPath wasser = mulde;
    wasser.closeSubpath();
    z.p.fillPath(wasser, Wasser);
    z.p.setPen(QPen(Linie, 2));
    z.p.drawPath(mulde);
    z.Wasserspiegel(110, 250, g - 8);
    z.MassH(110, 250, g - 40, QStringLiteral("Muldenbreite B"));
    z.MassV(270, g - 8, g + 16, QStringLiteral("Muldentiefe h"));
    // Side view with the longitudinal slope.
    z.Text(QPointF(180, 160), QStringLiteral("Längsschnitt"), Qt::AlignHCenter);
    z.p.setPen(QPen(Linie, 1.6));
    z.p.drawLine(QPointF(60, 180), QPointF(300, 215));
    z.Pfeil(QPointF(120, 178), QPointF(220, 193), Regen);
    z.Text(QPointF(240, 178), QStringLiteral("Längsneigung I{l} [%]"), Qt::AlignLeft);
    z.Text(QPointF(60, 238), QStringLiteral("Bemessungsregen, Dauer D"), Qt::AlignLeft);
    return z.Fertig();
}

QImage Bordrinne()
{
    TZeichner z(QStringLiteral("Bordrinne / Spitzrinne"));
    const double g = 120;
    z.Boden(QRectF(0, g, W, H - g));
    // Kerb on the right, road falling towards it.
    z.BetonFlaeche(QRectF(260, g - 60, 22, 80));
    z.p.fillRect(QRectF(282, g - 40, 78, 40), QColor(200, 190, 170));
    z.Text(QPointF(320, g - 52), QStringLiteral("Gehweg"), Qt::AlignHCenter);
    QPolygonF strasse;
    strasse << QPointF(20, g - 40) << QPointF(260, g - 10) << QPointF(260, g) << QPointF(20, g);
    z.p.setPen(Qt::NoPen);
    z.p.setBrush(QColor(110, 110, 110));
    z.p.drawPolygon(strasse);
    QPolygonF wasser;
    // The road falls 30 pixels over 240, or 1 in 8. From g - 40 at x = 20 it reaches g - 25 at x =
    // 140, which is where the level water surface meets it. The points used for h at 235 and for
    // the slope label at 90 lie on the same line.
    wasser << QPointF(140, g - 25) << QPointF(260, g - 25) << QPointF(260, g - 10);
    z.WasserFlaeche(wasser);
    z.p.setPen(QPen(Linie, 1.6));
    z.p.drawLine(QPointF(20, g - 40), QPointF(260, g - 10));
    z.Wasserspiegel(140, 260, g - 25);
    z.MassH(140, 260, g - 75, QStringLiteral("Rinnenbreite B"));
    z.MassV(235, g - 25, g - 13, QStringLiteral("h"), false);
    z.Text(QPointF(287, g - 70), QStringLiteral("Hochbord"), Qt::AlignLeft);
    z.Hinweis(QPointF(90, g - 31), QPointF(40, g + 20), QStringLiteral("Querneigung I{q} [%]"));
    z.Text(QPointF(180, 165), QStringLiteral("in Fließrichtung: Längsneigung I{i} [%]"), Qt::AlignHCenter);
    z.Text(QPointF(180, 215), QStringLiteral("Bemessungsregen, Dauer D"), Qt::AlignHCenter);
    return z.Fertig();
}

struct TJpegFehler
{
    // Must stay the first member: libjpeg knows only the address of this part, and JpegAbbruch
    // turns it back into the address of the whole structure.
    jpeg_error_mgr Basis;
    std::jmp_buf Sprung;
};

// Takes the place of libjpeg's error_exit, whose standard version ends the process. The library
// expects that it does not return, hence the jump to the setjmp in EncodeJpeg.
void JpegAbbruch(j_common_ptr Info)
{
    std::longjmp(reinterpret_cast<TJpegFehler *>(Info->err)->Sprung, 1);
}
} // namespace

// The names become part of the file names in the generator, so changing one renames its picture.
// Each call draws all of them anew.
std::vector<TSchaubild> ZeichneSchaubilder()
{
    return {
        {QStringLiteral("fv"), Flaechenversickerung()},
        {QStringLiteral("mv"), Muldenversickerung()},
        {QStringLiteral("rv"), Rigolenversickerung()},
        {QStringLiteral("rr"), RohrRigole()},
        {QStringLiteral("sva"), Schacht(false)},
        {QStringLiteral("svb"), Schacht(true)},
        {QStringLiteral("ps"), Pumpschacht()},
        {QStringLiteral("gd"), Gruendach()},
        {QStringLiteral("ed"), Speicher()},
        {QStringLiteral("mr"), MuldenRigole(false)},
        {QStringLiteral("mr2"), MuldenRigole(true)},
        {QStringLiteral("vb"), Versickerungsbecken()},
        {QStringLiteral("rrr"), Regenrueckhalteraum()},
        {QStringLiteral("dk"), Kasten()},
        {QStringLiteral("dt"), Tunnel()},
        {QStringLiteral("dg"), Elemente()},
        {QStringLiteral("ms"), Muldenrinne()},
        {QStringLiteral("bs"), Bordrinne()},
    };
}

QByteArray EncodeJpeg(const QImage &Image, int Quality)
{
    // Gives three bytes per pixel in the order red, green, blue, matching input_components and
    // JCS_RGB below; the pictures themselves are drawn with four bytes per pixel.
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    TJpegFehler fehler{};
    // The error manager has to be in place before jpeg_create_compress, which can already report
    // an error through it.
    info.err = jpeg_std_error(&fehler.Basis);
    fehler.Basis.error_exit = JpegAbbruch;
    unsigned char *puffer = nullptr;
    unsigned long groesse = 0;
    // Returns 0 when called directly. After an error the jump arrives here with 1, and the caller
    // gets an empty array.
    if (setjmp(fehler.Sprung)) {
        jpeg_destroy_compress(&info);
        free(puffer);
        return {};
    }
    jpeg_create_compress(&info);
    // The library allocates the buffer and enlarges it as needed; releasing it is left to this
    // function.
    jpeg_mem_dest(&info, &puffer, &groesse);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs the colour space set above, and resets the quality, so jpeg_set_quality has to come
    // afterwards.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, Quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are fetched one at a time because QImage may pad them to a multiple of four bytes.
        // The cast is needed as libjpeg's row type is not const; the row is only read.
        // jpeg_write_scanlines advances next_scanline and so ends the loop.
        JSAMPROW zeile = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &zeile, 1);
    }
    jpeg_finish_compress(&info);
    // Buffer address and size are final only after jpeg_finish_compress, and the bytes are copied
    // before the buffer is released.
    QByteArray daten(reinterpret_cast<const char *>(puffer), qsizetype(groesse));
    jpeg_destroy_compress(&info);
    free(puffer);
    return daten;
}
