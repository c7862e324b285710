#include "uAnlageBearRules.h"

#include "Utanlage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AnlageBearRules, KindGivesItsPagesAndRainSubPage)
{
    struct TCase
    {
        int Kind;
        QList<int> Pages;
        bool RainGroup;
        const char *Sub;
    };
    const TCase cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7}, true, "TN"},
        {1, {0, 1, 2, 3}, true, "TN"},
        {2, {0, 2, 5, 6, 7}, true, "RS"},
        {3, {0, 4}, false, "LEER"},
        {4, {0, 2, 6}, false, "RS"},
        {5, {0, 2}, true, "RS"},
        {6, {0, 2, 5, 6, 7}, true, "RS"},
        {7, {0}, false, "LEER"},
    };
    for (const TCase &c : cases) {
        const TProjectKindLayout l = ProjectKindLayout(c.Kind);
        EXPECT_EQ(l.Pages, c.Pages) << c.Kind;
        EXPECT_EQ(l.RainGroupEnabled, c.RainGroup) << c.Kind;
        EXPECT_EQ(l.RainSubPage, QString::fromLatin1(c.Sub)) << c.Kind;
    }
    // A stored kind of 0 or below opens as rainwater harvesting.
    EXPECT_EQ(KindOfStoredProject(0), 1);
    EXPECT_EQ(KindOfStoredProject(-3), 1);
    EXPECT_EQ(KindOfStoredProject(2), 2);
}

TEST(AnlageBearRules, StateBitsBusyMaskAndBitsOutsideTheWord)
{
    TAnlageBearState s;
    EXPECT_FALSE(s.IsBusy(0));
    EXPECT_TRUE(s.IsBusy(1));
    // Bits that only mark a step in progress do not make the window busy.
    for (int bit : {asShowingItem, asSwitchingType, asStoringPages, asPumpRerun, asVariantSelect}) {
        s.Set(bit);
        EXPECT_FALSE(s.IsBusy(0)) << bit;
        s.Clear();
    }
    for (int bit : {asLoading, asSaving, asDemandSum, asAreaSum, asPumpRun, asInfiltrationRun, asRainStatistics,
                    asVariantEdit}) {
        s.Set(bit);
        EXPECT_TRUE(s.IsBusy(0)) << bit;
        s.Clear();
    }
    s.Set(16);
    s.Set(-1);
    EXPECT_EQ(s.Bits(), 0);
    EXPECT_FALSE(s.Test(16));
    {
        TStateGuard g(s, asSaving);
        EXPECT_TRUE(s.Test(asSaving));
    }
    EXPECT_FALSE(s.Test(asSaving));
}

TEST(AnlageBearRules, AnEditClearsOnlyTheResultsOfItsPage)
{
    struct TCase
    {
        int Page;
        bool Speicher, Pumpe, Versickerung, Demand, Areas;
    };
    const TCase cases[] = {
        {0, true, true, true, true, true},   {1, false, true, true, false, true},
        {2, false, true, true, true, false}, {3, false, true, true, true, true},
        {4, true, false, true, true, true},  {5, true, true, false, true, true},
        {6, true, true, false, true, true},  {7, true, true, false, true, true},
    };
    for (const TCase &c : cases) {
        TProjekt p;
        p.SimulationFinished = p.PumpeBerechnet = p.VersickerungBerechnet = true;
        TEditorResultFlags f{true, true};
        ClearResultsOfPage(c.Page, p, f);
        EXPECT_EQ(p.SimulationFinished, c.Speicher) << c.Page;
        EXPECT_EQ(p.PumpeBerechnet, c.Pumpe) << c.Page;
        EXPECT_EQ(p.VersickerungBerechnet, c.Versickerung) << c.Page;
        EXPECT_EQ(f.DemandPresent, c.Demand) << c.Page;
        EXPECT_EQ(f.AreasPresent, c.Areas) << c.Page;
    }
}

TEST(AnlageBearRules, ScriptSkipsEmptyNonNumericAndCodesWithoutAction)
{
    struct TCase
    {
        const char *Script;
        QList<int> Codes;
    };
    const TCase cases[] = {
        {"20;;x;30", {20, 30}},
        {"   ", {}},
        {"", {}},
        {"0;21;29;32;39;41;47;51;57;70", {}},
        {" 10 ; 48;49;58;59;79", {10, 48, 49, 58, 59, 79}},
        {"11;12;13;14;15;16;17;18;19", {11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"60;61;62;63;64;65;66;67;68;69;71;72;73;74;75;76;77;78;31;40;50", {60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 71, 72, 73, 74, 75, 76, 77, 78, 31, 40, 50}},
        {"20;", {20}},
        {"9;80;100", {}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ParseEditorScript(QString::fromLatin1(c.Script)), c.Codes) << c.Script;
}

TEST(AnlageBearRules, SaveDecisions)
{
    QTemporaryDir dir;
    const QString examples = dir.filePath("Projekte/Beispiele/");
    const QString tmpl = dir.filePath("Projekte/Vorlage.OB5");
    struct TCase
    {
        QString File;
        QString Template;
        TSaveDecision Decision;
    };
    const TCase cases[] = {
        {QString(), tmpl, TSaveDecision::SaveAs},
        {QStringLiteral("  "), tmpl, TSaveDecision::SaveAs},
        {tmpl, tmpl, TSaveDecision::AskTemplate},
        // The template is the same file in another spelling.
        {dir.filePath("projekte/VORLAGE.ob5"), tmpl, TSaveDecision::AskTemplate},
        {examples + "Haus.OB5", tmpl, TSaveDecision::SaveAs},
        {dir.filePath("Projekte/BEISPIELE/Haus.OB5"), tmpl, TSaveDecision::SaveAs},
        {dir.filePath("Projekte/Beispiele2/Haus.OB5"), tmpl, TSaveDecision::Write},
        {dir.filePath("Projekte/Haus.OB5"), tmpl, TSaveDecision::Write},
        {dir.filePath("Projekte/Haus.OB5"), QString(), TSaveDecision::Write},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(int(DecideSave(c.File, c.Template, examples)), int(c.Decision)) << c.File.toStdString();
    // Without an examples folder nothing counts as an example.
    EXPECT_EQ(int(DecideSave(dir.filePath("Haus.OB5"), QString(), QString())), int(TSaveDecision::Write));
}

TEST(AnlageBearRules, TitleCaptionAndRecentFileEntry)
{
    EXPECT_EQ(EditorTitle(QStringLiteral("AZ-17"), QStringLiteral("Familie Muster\nHauptstr. 1")),
              QStringLiteral("AZ-17 / Familie Muster"));
    EXPECT_EQ(EditorTitle(QString(), QStringLiteral("Familie Muster")), QStringLiteral("Familie Muster"));
    EXPECT_EQ(EditorTitle(QStringLiteral("AZ-17"), QString()), QStringLiteral("AZ-17"));
    EXPECT_EQ(EditorTitle(QString(), QString()), QString());
    EXPECT_EQ(EditorCaption(QString(), QStringLiteral("AZ-17")), QStringLiteral("[neu] AZ-17"));
    EXPECT_EQ(EditorCaption(QStringLiteral("/home/x/Haus.OB5"), QStringLiteral("AZ-17")),
              QStringLiteral("[Haus.OB5] AZ-17"));
    EXPECT_EQ(RecentFileEntry(QStringLiteral("Ein sehr langer Titel mit mehr als zwanzig"), QStringLiteral("/p/Haus.OB5")),
              QStringLiteral("Ein sehr langer Tite...|/p/Haus.OB5"));
    EXPECT_EQ(RecentFileEntry(QString(), QStringLiteral("/p/Haus.OB5")), QStringLiteral("Haus.OB5|/p/Haus.OB5"));
    EXPECT_EQ(RecentFileEntry(QString(), QStringLiteral("Haus.OB5")), QStringLiteral("Haus.OB5"));
}

TEST(AnlageBearRules, DocumentLinksNeverRunPrograms)
{
    QTemporaryDir dir;
    auto make = [&](const char *Name, bool Exec) {
        const QString f = dir.filePath(QString::fromLatin1(Name));
        QFile file(f);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        if (Exec)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return f;
    };
    EXPECT_TRUE(DocumentOpenRefusal(make("Plan.pdf", false)).isEmpty());
    EXPECT_TRUE(DocumentOpenRefusal(dir.path()).isEmpty());
    for (const QString &f : {make("start.desktop", false), make("run.sh", false), make("setup.EXE", false),
                             make("Plan.pdf.bat", false), make("werkzeug", true)})
        EXPECT_TRUE(DocumentOpenRefusal(f).contains(QStringLiteral("aus Sicherheitsgründen"))) << f.toStdString();
    EXPECT_TRUE(DocumentOpenRefusal(dir.filePath("fehlt.pdf")).contains(QStringLiteral("nicht gefunden")));
}

TEST(AnlageBearRules, DocumentTreeLinesRoundTrip)
{
    const QStringList lines = {QStringLiteral("Pläne"), QStringLiteral("\t/p/a.pdf"), QStringLiteral("\t/p/b.dwg"),
                               QStringLiteral("Notizen")};
    const QList<TDocumentFolder> folders = ParseDocumentTree(lines);
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders[0].Files, (QStringList{QStringLiteral("/p/a.pdf"), QStringLiteral("/p/b.dwg")}));
    EXPECT_TRUE(folders[1].Files.isEmpty());
    EXPECT_EQ(DocumentTreeLines(folders), lines);
    EXPECT_EQ(DefaultDocumentFolders().size(), 3);
}
