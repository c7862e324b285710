#include "uAnlageBearPrint.h"

#include "uAnlageBearRules.h"
#include "uCustomVersickerung.h"
#include "uOB5Cls.h"

bool PageReadyForPrint(int Page, const TPrintReadiness &State)
{
    switch (Page) {
    case pgBedarf:
    case pgDacher:
        return true;
    case pgSpeicher:
        return State.SimulationFinished;
    case pgPumpe:
        return State.PumpeBerechnet;
    case pgOertlich:
    case pgVersickerung:
        return State.VersickerungBerechnet;
    case pgM153:
        return State.M153Fehlerfrei;
    default:
        // The general page has no report of its own.
        return false;
    }
}

QString PrintClassKey(const TPrintSectionOptions &o)
{
    const char *key = nullptr;
    switch (o.Typ) {
    case viFV: key = "CLASS_5_viFV_1"; break;
    case viMV: key = o.MVAlternativ ? "CLASS_5_viMV_T" : "CLASS_5_viMV_V"; break;
    case viRV: key = "CLASS_5_viRV_1"; break;
    case viRR: key = "CLASS_5_viRR_1"; break;
    case viSV: key = o.SchachtTypB == 1 ? "CLASS_5_viSV_B" : "CLASS_5_viSV_A"; break;
    case viPS: key = "CLASS_5_viPS_1"; break;
    case viCI: key = "CLASS_5_viCI_1"; break;
    case viGD: key = "CLASS_5_viGD_1"; break;
    case viRS: key = "CLASS_5_viRS_1"; break;
    case viMR:
        if (o.MRUeberlauf)
            key = o.MRAlternativ ? "CLASS_5_viMR_DT" : "CLASS_5_viMR_D";
        else
            key = o.MRAlternativ ? "CLASS_5_viMR_VT" : "CLASS_5_viMR_V";
        break;
    case viVB: key = "CLASS_5_viVB_1"; break;
    case viRH: key = "CLASS_5_viRH_1"; break;
    case viSK: key = "CLASS_5_viSK_1"; break;
    case viST: key = o.DTKiesbett ? "CLASS_5_viST_2" : "CLASS_5_viST_1"; break;
    case viSG: key = "CLASS_5_viSG_1"; break;
    case viMS: key = "CLASS_5_viMS_1"; break;
    case viBS: key = "CLASS_5_viBS_1"; break;
    default: break;
    }
    return key ? QString::fromLatin1(key) : QString();
}

QString SchaubildKey(const TPrintSectionOptions &o)
{
    const char *key = nullptr;
    switch (o.Typ) {
    case viFV: key = "SchaubildFV"; break;
    case viMV: key = o.MVAlternativ ? "SchaubildMVA" : "SchaubildMV"; break;
    case viRV: key = "SchaubildRV"; break;
    case viRR: key = o.RRQuerschnitt != 0 ? "SchaubildRRQuer" : "SchaubildRRRohr"; break;
    case viSV: key = o.SchachtTypB == 1 ? "SchaubildSVB" : "SchaubildSVA"; break;
    case viCI: key = "SchaubildCI"; break;
    case viMR:
        if (!o.MRVBauform)
            key = "SchaubildMR";
        else if (o.MRVQuerschnitt == 1)
            key = "SchaubildMRQuer";
        else if (o.MRVQuerschnitt == 0)
            key = "SchaubildMRRohr";
        break;
    case viVB: key = "SchaubildVB"; break;
    case viST: key = "SchaubildST"; break;
    case viSG: key = o.ElementIndex != 0 ? "SchaubildCubert" : "SchaubildSG"; break;
    default: break;
    }
    return key ? QString::fromLatin1(key) : QString();
}

QString RainDataKeys(bool UsesTable, int RDatenTyp, bool WithGraph)
{
    if (!UsesTable)
        return QString();
    QString keys;
    if (RDatenTyp == vrdt_RR)
        keys = QStringLiteral("RRTAB;");
    else if (RDatenTyp == vrdt_SNT)
        keys = QStringLiteral("SNTAB;RRTAB;");
    else
        return QString();
    if (WithGraph)
        keys += QStringLiteral("RRGRAPH;");
    return keys;
}

QString RigoleRainDataKeys(bool UsesTable, int RDatenTyp)
{
    if (!UsesTable)
        return QString();
    if (RDatenTyp == vrdt_RR)
        return QStringLiteral("RRTAB2;RRGRAPH2;");
    if (RDatenTyp == vrdt_SNT)
        return QStringLiteral("SNTAB2;RRTAB2;RRGRAPH2;");
    return QString();
}

QString ResolvedSection(const TOB5RegistryInfo &Info, const QString &Keys)
{
    if (Keys.trimmed().isEmpty())
        return QString();
    return QLatin1Char(';') + Info.GetSheets(Keys);
}

QString TypePrintSections(const TOB5RegistryInfo &Info, const TPrintSectionOptions &o)
{
    QString result = Info.GetSheetsForClass(PrintClassKey(o));
    // A catalogue element brings its own sheets, already as captions and files.
    if (o.Typ == viSG && !o.ElementFormular.trimmed().isEmpty())
        result = o.ElementFormular;
    const bool rain = o.Typ != viFV && o.Typ != viPS && o.Typ != viGD && o.Typ != viMS && o.Typ != viBS;
    if (rain)
        result += ResolvedSection(Info, RainDataKeys(o.UsesTableRainData, o.RDatenTyp, true));
    if (o.Typ == viMR)
        result += ResolvedSection(Info, RigoleRainDataKeys(o.UsesRigoleTabelle, o.RigoleRDatenTyp));
    result += ResolvedSection(Info, SchaubildKey(o));
    return result;
}

QString CollectPrintSections(int Page, const TPrintSectionOptions &o, const TOB5RegistryInfo &Info)
{
    const QString class0 = Info.GetSheetsForClass(QStringLiteral("CLASS_0"));
    const QString semi = QStringLiteral(";");
    switch (Page) {
    case pgBedarf:
        return Info.GetSheetsForClass(QStringLiteral("CLASS_1"));
    case pgDacher:
        return Info.GetSheetsForClass(QStringLiteral("CLASS_2"));
    case pgSpeicher:
        return class0 + semi + Info.GetSheetsForClass(QStringLiteral("CLASS_3"));
    case pgPumpe:
        return class0 + semi + Info.GetSheetsForClass(QStringLiteral("CLASS_4"));
    case pgOertlich:
    case pgVersickerung: {
        QString result = class0 + semi + TypePrintSections(Info, o);
        if (o.M153Bemessung)
            result += semi + Info.GetSheets(QStringLiteral("ATVDVWKM153"));
        return result;
    }
    case pgM153:
        if (o.M153Bemessung)
            return class0 + semi + Info.GetSheetsForClass(QStringLiteral("CLASS_2")) + semi +
                   Info.GetSheets(QStringLiteral("ATVDVWKM153"));
        return class0;
    default:
        return class0;
    }
}
