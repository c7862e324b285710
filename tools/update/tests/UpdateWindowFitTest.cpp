// The window of the update tool and every window it opens fit a small laptop screen
// (1366 x 768) without scrolling sideways: the element list with long element names, its three
// pages, the run with its messages, the details of an element, the about notice and the event
// log. The window comes from the program's wiring; its messages come up in the
// framework's message windows, as the program's main installs them.

#include "UpdateTestSupport.h"
#include "ProgramMessages.h"
#include "WindowFit.h"

#include "forms/uUpdateProgram.h"
#include "uStdMeldungDialogs.h"
#include "uStdMeldungJNA.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <utility>

using namespace WindowFit;

namespace {

QAction *MenuAction(QMainWindow &W, const QString &Text)
{
    for (QAction *menu : W.menuBar()->actions())
        if (menu->menu())
            for (QAction *a : menu->menu()->actions())
                if (a->text() == Text)
                    return a;
    return nullptr;
}

class UpdateWindowFit : public TUpdateFixture
{
protected:
    void ExpectWindowFits(TTSWUpdate &W, const QString &Name)
    {
        SCOPED_TRACE(Name.toStdString());
        EXPECT_TRUE(Fits(Measure(&W, QStringLiteral("update_") + Name)));
    }

    TTestHttpServer Server;
    TProgramMessages ProgramMessages{InstallStdMeldungDialogs};
};

TEST_F(UpdateWindowFit, WindowPagesRunAndDialogsFitTheSmallScreen)
{
    WriteFile(Programm + "Ombrix2009", "programm");
    WriteFile(Programm + "Vorlagen/Druckvorlage Versickerung.rtm", "alt");
    struct TElement
    {
        QString Name, Path, Target;
        QByteArray Body;
        QString Aktion = {};
    };
    const QList<TElement> elements = {
        {"Ombrix 2009 Programmdatei", "/s/ombrix2009", "%program%\\Ombrix2009", "neues Programm", "exclusive"},
        {"Druckvorlagen Versickerungsanlagen nach DWA-A 138 und Bewertung nach DWA-M 153",
         "/s/druckvorlage_versickerung.rtm", "%program%\\Vorlagen\\Druckvorlage Versickerung.rtm", "neue Vorlage"},
        {"Starkniederschlagstabellen KOSTRA-DWD 2020 für alle Rasterfelder Deutschlands",
         "/s/kostra_dwd_2020_rasterfelder_deutschland_starkniederschlagshoehen.dat",
         "%program%\\Regenspenden\\Kostra\\kostra_dwd_2020_rasterfelder_deutschland_starkniederschlagshoehen.dat",
         "Tabelle"},
    };
    QStringList lines;
    for (const TElement &e : elements) {
        Server.Files[e.Path.toUtf8()] = e.Body;
        lines << "// sha256: " + Sha256Hex(e.Body)
              << QStringLiteral("%1=http://;%2;9.0.0.0;01.01.2026;%3;%4;%5;")
                     .arg(e.Name, e.Path)
                     .arg(e.Body.size())
                     .arg(e.Target, e.Aktion);
    }
    Server.Files["/support/ombrix2009.ver?ver=&prd=none"] =
        Key.SignScript("// {\n" + lines.join('\n') + "\n// }\n").toUtf8();

    TDialogFitWatcher watcher(QStringLiteral("update"));
    // The user closes the running main program when the run asks him to, and says "Ja".
    watcher.Bedienen = [](QDialog *D) {
        auto *m = dynamic_cast<TStdMeldungJNA *>(D);
        if (!m || !m->Memo1->toPlainText().startsWith(QStringLiteral("Beenden Sie die Anwendung")))
            return false;
        QTest::mouseClick(m->BtYes2->isHidden() ? m->BtYes : m->BtYes2, Qt::LeftButton);
        return true;
    };
    auto p = SetupUpdateTool({"Ombrix® 2009", Programm + "Ombrix2009", "manuell", "none", "THauptform", Server.Host(),
                              Anwendungsdaten, Benutzerdaten});
    TTSWUpdate &w = *p->Form;
    w.ToolFolder = Programm;
    QStringList started, opened;
    w.StartProgram = [&started](const QString &P, const QStringList &) {
        started << P;
        return true;
    };
    w.OpenDocument = [&opened](const QString &F) {
        opened << F;
        return true;
    };
    bool running = true;
    w.IsApplicationRunning = [&running](const QString &) { return std::exchange(running, false); };
    w.show();
    Settle();
    w.Engine()->PublicKey = Key.PublicKey();
    w.Engine()->OwnExe = Programm + "update";
    ExpectWindowFits(w, QStringLiteral("Start"));

    QTest::mouseClick(w.BtSearchUpdate, Qt::LeftButton);
    Settle();
    ASSERT_EQ(w.LV->topLevelItemCount(), elements.size()) << w.MLog->toPlainText().toStdString();
    ExpectWindowFits(w, QStringLiteral("Elemente"));
    // Every column of the list shows, the element's name at least as wide as it was given; a name
    // cut short reads whole in its tip.
    EXPECT_GE(w.LV->columnWidth(0), 230);
    for (int c = 0; c < w.LV->columnCount(); ++c)
        EXPECT_GT(w.LV->columnWidth(c), 0) << c;
    for (int i = 0; i < w.LV->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = w.LV->topLevelItem(i);
        EXPECT_EQ(item->toolTip(0), item->text(0));
    }

    // The details of an element, as a double click shows them.
    QTreeWidgetItem *lang = w.LV->topLevelItem(2);
    const QPoint at = w.LV->visualItemRect(lang).center();
    QTest::mouseClick(w.LV->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.LV->viewport(), Qt::LeftButton, {}, at);
    Settle();

    for (int page = 1; page < 3; ++page) {
        w.MLV->setCurrentRow(page);
        Settle();
        ExpectWindowFits(w, QStringLiteral("Seite%1").arg(page));
    }
    w.MLV->setCurrentRow(0);
    Settle();

    // The run, with its messages; afterwards the restart choice and the undo button show.
    QTest::mouseClick(w.BtStart, Qt::LeftButton);
    Settle();
    EXPECT_EQ(ReadFile(Programm + "Vorlagen/Druckvorlage Versickerung.rtm"), "neue Vorlage");
    EXPECT_TRUE(w.Restart->isVisible());
    EXPECT_TRUE(w.Rollback->isVisible());
    ExpectWindowFits(w, QStringLiteral("Durchgefuehrt"));
    // The restart choice reads in full.
    EXPECT_GE(w.Restart->width(), w.Restart->sizeHint().width()) << w.Restart->text().toStdString();

    for (const char *text : {"&Über...", "&Protokoll..."}) {
        QAction *a = MenuAction(w, QString::fromUtf8(text));
        ASSERT_TRUE(a) << text;
        a->trigger();
        Settle();

    }

    watcher.ExpectNoneLeftOpen();
    const QStringList seen = watcher.Classes();
    for (const char *dialog : {"QMessageBox", "TStdMeldungJNA", "TEventLogFrm"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(dialog))) << dialog << ": " << seen.join(", ").toStdString();
    watcher.ExpectAllFit();
}

} // namespace
