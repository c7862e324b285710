// The window of the update tool driven as a user would: the arguments, the search against a
// server on 127.0.0.1, the run with its notice, the restart of the application by its real
// path, and the self-replacement of the tool.

#include "UpdateTestSupport.h"

#include "forms/uTSWUpdate.h"
#include "uStdMeldungRecorder.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TSWUpdate : public TUpdateFixture
{
protected:
    std::unique_ptr<TTSWUpdate> MakeWindow(const QStringList &Args)
    {
        auto w = std::make_unique<TTSWUpdate>(Args);
        w->ToolFolder = Programm;
        w->StartProgram = [this](const QString &P, const QStringList &A) {
            Started << (QStringList{P} + A);
            return true;
        };
        w->OpenDocument = [this](const QString &F) {
            Opened << F;
            return true;
        };
        w->show();
        Settle();
        w->Engine()->PublicKey = Key.PublicKey();
        w->Engine()->OwnExe = Programm + "update";
        return w;
    }
    QStringList Args(const QString &Mode) const
    {
        return {"Ombrix® 2009", Programm + "Ombrix2009", Mode, "none", "THauptform", Server.Host(), Anwendungsdaten,
                Benutzerdaten};
    }
    TTestHttpServer Server;
    TStdMeldungRecorder Meldungen;
    QList<QStringList> Started;
    QStringList Opened;
};

TEST_F(TSWUpdate, MissingDataFoldersEndTheWindowWithANotice)
{
    QStringList args = Args("manuell");
    args[6].clear();
    auto w = MakeWindow(args);
    ASSERT_GE(Meldungen.Count(), 1);
    EXPECT_EQ(Meldungen.Last().Meldung, "Ungültiger Aufruf der Anwendung. Es fehlen Parameterangaben.");
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TSWUpdate, BlankNameAndProgramFindTheKnownApplication)
{
    WriteFile(Programm + "Ombrix2009", "programm");
    auto w = MakeWindow({"", "", "manuell", "", "", Server.Host(), Anwendungsdaten, Benutzerdaten});
    EXPECT_EQ(w->DisplayName(), "Ombrix 2009");
    EXPECT_EQ(w->ApplicationExe(), Programm + "Ombrix2009");
    EXPECT_EQ(w->ClassName(), "THauptForm");
    EXPECT_TRUE(w->Titel->text().endsWith("Ombrix 2009"));
    EXPECT_TRUE(w->BtSearchUpdate->isVisible());
    EXPECT_TRUE(w->MLog->toPlainText().contains("abzurufen drücken Sie jetzt bitte auf [Update suchen]."));

    QDir(Programm).remove("Ombrix2009");
    QDir(Programm).remove("ombrix2009");
    auto none = MakeWindow({"", "", "manuell", "", "", Server.Host(), Anwendungsdaten, Benutzerdaten});
    EXPECT_TRUE(none->Titel->text().endsWith("unbekannter Anwendung"));
    QTest::qWait(700);
    EXPECT_EQ(Meldungen.Last().Meldung, "Es gibt keine weiteren Versionsinformationen zu prüfen.");
    EXPECT_EQ(none->ExitCode(), 2);
}

TEST_F(TSWUpdate, SearchRunRestartAndRollback)
{
    WriteFile(Programm + "Ombrix2009", QByteArray("\x7f") + "OBFV:8.9.0.12" + QByteArray(1, 0));
    WriteFile(Programm + "eins.dat", "alte eins");
    Server.Files["/s/eins.dat"] = "neue eins";
    Server.Files["/s/liesmich.txt"] = "Neu in dieser Version";
    const QString script = Key.SignScript("// {\n"
                                          "Neuigkeiten=http://;/n.htm;1.0.0.0;;0;%program%\\hilfe\\n.htm;news;\n"
                                          "// sha256: " + Sha256Hex("neue eins") + "\n"
                                          "Eins=http://;/s/eins.dat;9.0.0.0;01.01.2000;9;%program%\\eins.dat;exclusive;\n"
                                          "// sha256: " + Sha256Hex("Neu in dieser Version") + "\n"
                                          "Liesmich=http://;/s/liesmich.txt;9.0.0.0;;21;%program%\\hilfe\\liesmich.txt;info;\n"
                                          "// }\n");
    Server.Files["/support/ombrix2009.ver?ver=89012&prd=none"] = script.toUtf8();
    auto w = MakeWindow(Args("manuell"));
    bool running = true;
    w->IsApplicationRunning = [&running](const QString &Class) {
        EXPECT_EQ(Class, "THauptform");
        const bool was = running;
        running = false; // the user closes it when asked
        return was;
    };
    QTest::mouseClick(w->BtSearchUpdate, Qt::LeftButton);
    ASSERT_TRUE(w->BtStart->isVisible()) << w->MLog->toPlainText().toStdString();
    QList<QByteArray> paths;
    for (const auto &r : Server.Requests)
        paths << r.Path;
    EXPECT_TRUE(paths.contains("/support/ombrix2009.ver?ver=89012&prd=none"));
    // The element after the news line is listed and checked.
    ASSERT_EQ(w->LV->topLevelItemCount(), 1);
    EXPECT_EQ(w->LV->topLevelItem(0)->text(0), "Eins");
    EXPECT_EQ(w->LV->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(w->LV->topLevelItem(0)->text(5), "aktualisieren");
    EXPECT_TRUE(w->Statistik1->text().startsWith("1 Elemente gesamt, davon 0 aktuell, 1 zu aktualisieren"));
    w->grab().save("/tmp/update_gefunden.png");

    Meldungen.Clear();
    QTest::mouseClick(w->BtStart, Qt::LeftButton);
    EXPECT_EQ(ReadFile(Programm + "eins.dat"), "neue eins");
    EXPECT_EQ(ReadFile(Anwendungsdaten + "hilfe/liesmich.txt"), "Neu in dieser Version");
    ASSERT_GE(Meldungen.Count(), 3);
    EXPECT_EQ(Meldungen.Records[0].Meldung, "Beenden Sie die Anwendung Ombrix® 2009 und drücken Sie dann auf [Ja] um fortzufahren.");
    EXPECT_EQ(Meldungen.Records[1].Meldung, "Die Aktualisierung wurde durchgeführt.");
    EXPECT_EQ(Meldungen.Records[2].Meldung, "Möchten Sie jetzt Liesmich lesen?");
    EXPECT_EQ(Opened.last(), Anwendungsdaten + "hilfe/liesmich.txt");
    EXPECT_TRUE(w->Rollback->isVisible());
    EXPECT_TRUE(w->Restart->isVisible());
    EXPECT_EQ(w->Restart->text(), "Anwendung \"Ombrix® 2009\" nach der Aktualisierung wieder starten");
    EXPECT_EQ(w->LV->topLevelItem(0)->text(5), "durchgeführt");
    w->grab().save("/tmp/update_durchgefuehrt.png");

    QTest::mouseClick(w->Rollback, Qt::LeftButton);
    EXPECT_EQ(ReadFile(Programm + "eins.dat"), "alte eins");
    EXPECT_EQ(Meldungen.Last().Meldung, "Die Softwareaktualisierung wurde rückgängig gemacht.");

    // Closing restarts the application from its real path (letter case kept).
    QTest::mouseClick(w->BtCancel, Qt::LeftButton);
    ASSERT_EQ(Started.size(), 1);
    EXPECT_EQ(Started[0], QStringList{Programm + "Ombrix2009"});
}

TEST_F(TSWUpdate, UnsignedScriptOffersARetry)
{
    WriteFile(Programm + "Ombrix2009", "programm");
    Server.Files["/support/ombrix2009.ver?ver=&prd=none"] = "// {\nA=http://;/a;9.0.0.0;;0;%program%\\a;;\n// }\n";
    auto w = MakeWindow(Args("manuell"));
    QTest::mouseClick(w->BtSearchUpdate, Qt::LeftButton);
    EXPECT_FALSE(w->BtStart->isVisible());
    EXPECT_TRUE(w->BtRetry->isVisible());
    EXPECT_TRUE(w->MLog->toPlainText().contains("Die Versionsinformationen konnten nicht vollständig abgerufen werden."));
    EXPECT_FALSE(QFileInfo::exists(Programm + "a"));
}

TEST(UpdateSelfReplacement, StagedCopyIsSwappedInAndStartedWithEveryArgument)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("update");
    WriteFile(exe, "alt");
    WriteFile(dir.filePath("UPDATE.EX_"), "neu");
    WriteFile(dir.filePath("update.old"), "ganz alt");
    QList<QStringList> started;
    const QStringList args = {"Ombrix® 2009", "", "auto", "none", "THauptform", "host", "/a", "/b"};
    EXPECT_TRUE(ReplaceSelf(exe, args, [&started](const QString &P, const QStringList &A) {
        started << (QStringList{P} + A);
        return true;
    }));
    EXPECT_EQ(ReadFile(exe), "neu");
    EXPECT_EQ(ReadFile(dir.filePath("update.old")), "alt");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("UPDATE.EX_")));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], QStringList{exe} + args); // the empty second argument keeps its place
    // Nothing staged: nothing happens.
    EXPECT_FALSE(ReplaceSelf(exe, args, nullptr));
    EXPECT_TRUE(IsOpenableInfoFile("/x/liesmich.TXT"));
    EXPECT_TRUE(IsOpenableInfoFile("/x/a.htm"));
    EXPECT_TRUE(IsOpenableInfoFile("/x/a.pdf"));
    EXPECT_FALSE(IsOpenableInfoFile("/x/setup.sh"));
    EXPECT_FALSE(IsOpenableInfoFile("/x/a.html.exe"));
}
