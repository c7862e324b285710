#!/usr/bin/env python3
"""Writes the example rain data file that the shipped example projects use.

    python3 tools/regendaten/beispiel_regendaten.py data/Regenspenden/Beispiel-Niederschlagsdaten.rna

The file is a rain data file of the program (Windows-1252 text, one sorted line
"SECTION~KEY=VALUE" per value, CR LF) with

* INFO: place, description, first and last day, statistics (Avg, Sum, Dys) and two
  further keys, "Quelle" and "Hinweis", that name where the values come from;
* DATA: a daily series of 30 years (01.01.1991 to 31.12.2020), keys "ND" + date serial;
* SNT<name>: one heavy-rain table stored as a virtual table, i.e. only its twelve corner
  values; the program computes the complete table from them with its own KOSTRA
  corner-value method whenever the table is read.

The daily series is SYNTHETIC: no measured series may be shipped here. It is drawn from
a two-state Markov chain (wet day = at least 1 mm) and gamma-distributed wet-day depths,
month by month, so that the long-term monthly sums and the number of wet days follow the
monthly normals below. The seed is fixed: running the script again writes the same file
byte for byte. The series is meant for trying the storage simulation, not for designs.

Monthly normals 1991-2020 (precipitation in mm):
  The monthly sums are the German area means of the DWD for the reference period
  1991-2020 as quoted in public sources (January 64.9 mm: the DWD 1 km grid area mean;
  July 87 mm: the 1991-2020 reference of the DWD's July summary); the other months are the
  rounded reference values of the DWD's monthly summaries ("Deutschlandwetter").
  The numbers of days with at least 1 mm are typical values for German lowland stations
  (about 11 to 14 a month); no published station table with both quantities for
  1991-2020 was at hand, which is why the series is labelled as an area-mean example.

Heavy-rain corner values (KOSTRA-DWD-2020, grid cell INDEX_RC 49125):
  Published values of this cell at hand: hN(15 min; 1 a) = 8.9 mm, hN(15 min; 30 a) =
  19.9 mm, hN(60 min; 1 a) = 13.5 mm, hN(60 min; 30 a) = 30.2 mm, hN(180 min; 1 a) =
  18.3 mm, hN(180 min; 30 a) = 41.1 mm, hN(240 min; 100 a) = 55.6 mm, hN(24 h; 2 a) =
  39.5 mm. The complete set of twelve corner values of the cell could not be obtained here.
  The 100-a values at 15 and 60 min follow from hN = u + w ln T through the published 1-a
  and 30-a values; 12 h and 24 h are extended double-logarithmically from 60 and 180 min
  (checked against the published 240-min/100-a and 24-h/2-a values within 5 %); 48 h and
  72 h take the ratios hN(48 h)/hN(24 h) = 1.228 and hN(72 h)/hN(24 h) = 1.387 of the
  published KOSTRA-DWD-2010R example table of cell 49011. The values are therefore
  DERIVED from published values and labelled so in the file.
"""

import datetime
import math
import random
import sys

SEED = 19912020
ERSTER_TAG = datetime.date(1991, 1, 1)
LETZTER_TAG = datetime.date(2020, 12, 31)

# mm per month, January to December (see above)
MONATSSUMME = [64.9, 53.0, 57.0, 42.0, 67.0, 75.0, 87.0, 78.0, 65.0, 63.0, 64.0, 71.0]
# mean number of days with at least 1 mm per month
NASSTAGE = [14.0, 12.0, 13.0, 10.0, 12.0, 12.0, 13.0, 12.0, 11.0, 12.0, 14.0, 15.0]
# lag-1 persistence of wet days (a wet day is followed by a wet day more often)
PERSISTENZ = 0.30
# shape of the gamma distribution of the depth above 1 mm on a wet day
GAMMA_FORM = 0.75

TABELLE = "KOSTRA-DWD-2020 Rasterfeld 49125"
# hN in mm: 15 min, 60 min, 12 h, 24 h, 48 h, 72 h, each for T = 1 a and T = 100 a
ECKWERTE = [8.9, 23.8, 13.5, 36.1, 26.9, 72.6, 32.5, 88.1, 39.9, 108.2, 45.1, 122.2]

SERIAL_BASIS = datetime.date(1899, 12, 30)


def zahl(wert):
    """A number as the program writes it: shortest form, German decimal comma."""
    text = ("%.10g" % wert) if wert != int(wert) else str(int(wert))
    return text.replace(".", ",")


def tagesreihe():
    rng = random.Random(SEED)
    tage = []
    nass = False
    tag = ERSTER_TAG
    while tag <= LETZTER_TAG:
        m = tag.month - 1
        monatstage = (datetime.date(tag.year + (m == 11), (m + 1) % 12 + 1, 1) - datetime.date(tag.year, m + 1, 1)).days
        p = NASSTAGE[m] / monatstage
        p_nach_nass = p + PERSISTENZ * (1.0 - p)
        p_nach_trocken = p * (1.0 - PERSISTENZ)
        nass = rng.random() < (p_nach_nass if nass else p_nach_trocken)
        hoehe = 0.0
        if nass:
            mittel = MONATSSUMME[m] / NASSTAGE[m]
            hoehe = 1.0 + rng.gammavariate(GAMMA_FORM, (mittel - 1.0) / GAMMA_FORM)
        tage.append((tag, round(hoehe, 1)))
        tag += datetime.timedelta(days=1)
    return tage


def zeilen():
    tage = tagesreihe()
    summe = round(sum(h for _, h in tage), 1)
    anzahl = len(tage)
    info = {
        "Version": "1",
        "Ort": "Beispielort (KOSTRA-DWD-2020 Rasterfeld 49125)",
        "Bezeichnung": "Synthetische Beispiel-Tagesreihe 1991-2020 - nur zum Ausprobieren, nicht für Bemessungen",
        "Von": ERSTER_TAG.strftime("%d%m%Y"),
        "Bis": LETZTER_TAG.strftime("%d%m%Y"),
        "RTN": "0",
        "Regendauer": "0",
        "Sum": zahl(summe),
        "Dys": str(anzahl),
        "Avg": zahl(round(summe / anzahl * 365, 6)),
        "Quelle": "Tagesreihe: synthetisch erzeugt (tools/regendaten/beispiel_regendaten.py, Startwert %d) aus "
                  "Monatsnormalwerten 1991-2020 des DWD (Flächenmittel Deutschland) und typischen Nasstagzahlen; "
                  "Starkniederschlagstabelle: KOSTRA-DWD-2020, Rasterfeld INDEX_RC 49125 (Zeile 49, Spalte 125), "
                  "Eckwerte aus veröffentlichten Werten des Rasterfelds abgeleitet" % SEED,
        "Hinweis": "Synthetische Beispieldaten, keine Messreihe. Die Eckwerte sind nicht vollständig "
                   "veröffentlicht, sondern aus veröffentlichten Werten abgeleitet. Für Bemessungen die "
                   "Tagesreihe einer Station und die KOSTRA-DWD-2020-Tabelle des Baugrundstücks verwenden.",
    }
    lines = ["INFO~%s=%s" % (k, v) for k, v in info.items()]
    for tag, hoehe in tage:
        lines.append("DATA~ND%05d=%s" % ((tag - SERIAL_BASIS).days, zahl(hoehe)))
    lines.append("SNT%s~VIRTUALTABLE=YES" % TABELLE)
    lines.append("SNT%s~VIRTUALVALUE=%s" % (TABELLE, "".join(zahl(v) + ";" for v in ECKWERTE)))
    # the container keeps its lines sorted without regard to case
    lines.sort(key=lambda s: s.upper())
    return lines, summe, anzahl


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    lines, summe, anzahl = zeilen()
    with open(sys.argv[1], "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("cp1252"))
    print("%d Tage, Summe %.1f mm, Jahresmittel %.1f mm" % (anzahl, summe, summe / anzahl * 365))
    return 0


if __name__ == "__main__":
    sys.exit(main())
