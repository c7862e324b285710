// The commands of the rain data editor reached from the main window, driven as a user would: they
// change what the editor holds, and only a save writes the file (its bytes are compared before
// and after). The files are copies in the test's own folders.
#include "ShellRainEditorSupport.h"

#include "BeispielRegen.h"
#include "uFormTakefrom.h"

#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <functional>

using namespace RainEditorTest;

namespace {

QByteArray Bytes(const QString &File)
{
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Day numbers of the rain data files: 01.01.2007, 01.01.2008, 10.01.2008 and 31.12.2008.
constexpr int kJan2007 = 39083, kJan2008 = 39448, kMissing = 39457, kDec2008 = 39813;

// Depth of day number D in the two-year file: 0, 0,5, 1 and 1,5 mm in turn.
double Depth(int D) { return ((D - kJan2007) % 4) * 0.5; }

TFormTakefrom *PercentageDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = dynamic_cast<TFormTakefrom *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

class ShellRainEditorCommands : public ShellRainEditor
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ShellRainEditor::SetUp();
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<TFormTakefrom *>(w))
                delete w;
        ShellRainEditor::TearDown();
    }

public:
    // A copy of a file in Folder (the test's own folder when none is given).
    QString CopyOf(const QString &Source, const QString &Name, QString Folder = QString())
    {
        if (Folder.isEmpty())
            Folder = m_dir.path();
        const QString target = QDir(Folder).filePath(Name);
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(Source, target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

protected:
    // The daily depths of 2007 and 2008 without the 10.01.2008, and the series "Kurze Reihe"
    // and "Lange Reihe", as the program writes them.
    QString TwoYears(QString Folder = QString())
    {
        if (Folder.isEmpty())
            Folder = m_dir.path();
        // A name of its own for every file: the file takes the extension of its content.
        const QString file = QDir(Folder).filePath(QStringLiteral("Zweijahre%1.rna").arg(++m_files));
        TRainTabControl c;
        c.SetFileName(file);
        c.Ort = QStringLiteral("Zweijahrstadt");
        c.Bezeichnung = QStringLiteral("Prüfdaten");
        c.Von = kJan2007;
        c.Bis = kDec2008;
        const QStringList none;
        EXPECT_TRUE(c.CreateRainFile(&none));
        QStringList days;
        for (int d = kJan2007; d <= kDec2008; ++d)
            if (d != kMissing)
                days << QStringLiteral("ND%1=%2").arg(d).arg(FloatToStrFixed(Depth(d), 3));
        EXPECT_TRUE(c.WriteSection(QStringLiteral("DATA"), days));
        c.UpdateStatistics(nullptr);
        c.Bis = kDec2008;
        EXPECT_TRUE(c.SaveRainInfo());
        EXPECT_EQ(c.WriteRTNList(QStringLiteral("Kurze Reihe"),
                                 {"0,20|200|5|", "0,20|150|10|", "0,20|120|15|", "0,20|90|30|"}),
                  4);
        EXPECT_EQ(c.WriteRTNList(QStringLiteral("Lange Reihe"),
                                 {"0,50|300|5|", "0,50|250|10|", "0,50|200|15|", "0,50|150|30|"}),
                  4);
        return c.FileName;
    }

    // The year dialog of "Weiteres Jahr..." or "Entfernen..." answered with the given choice.
    void YearCommand(TRRForm *F, bool Remove, bool First)
    {
        QTest::mouseClick(Remove ? F->BtTDel : F->BtTAdd, Qt::LeftButton);
        TFrmNRTab *y = YearDialog();
        ASSERT_TRUE(y);
        if (Remove)
            (First ? y->RGD0 : y->RGD1)->setChecked(true);
        else
            (First ? y->RGC0 : y->RGC1)->setChecked(true);
        QTest::mouseClick(y->BtOk, Qt::LeftButton);
        Flush();
    }

    // "Umrechnen..." with a surcharge (or deduction) in per cent.
    void Percentage(TRRForm *F, int Percent)
    {
        QTest::mouseClick(F->BtTUmrech, Qt::LeftButton);
        TFormTakefrom *d = PercentageDialog();
        ASSERT_TRUE(d);
        d->SBRain->setValue(Percent);
        QTest::mouseClick(d->BtOk, Qt::LeftButton);
        Flush();
    }

    // The local rain series of that name chosen in the series box.
    static void ChooseSeries(TRRForm *F, const QString &Name)
    {
        const int i = F->CBBez->findText(Name);
        ASSERT_GE(i, 0) << Name.toStdString();
        F->CBBez->setCurrentIndex(i);
    }

    static void TypeInto(QLineEdit *E, const QString &Text)
    {
        E->setFocus();
        E->selectAll();
        QTest::keyClicks(E, Text);
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

} // namespace

// Opening a file only reads it: its bytes stay as they were, and the header's last day is the
// date of the last day in the file, also with a day missing. Closing unchanged asks nothing.
TEST_F(ShellRainEditorCommands, OpeningAFileWritesNothing)
{
    struct TCase
    {
        const char *Name;
        QString Source;
        int LastDay;
        int Rows;
    };
    const TCase cases[] = {
        {"Beispiel-Niederschlagsdaten.rna", BeispielRegendatei(), 44196, 10958},
        {"Luecke.rna", QStringLiteral(OB_TEST_DATA "/Luecke.rna"), 39087, 5},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TStdMeldungRecorder recorder;
        const QString file = CopyOf(c.Source, QString::fromLatin1(c.Name));
        const QByteArray before = Bytes(file);
        TRRForm *f = OpenFromMenu(file);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->RaintabGrid->rowCount(), c.Rows);
        EXPECT_EQ(f->RainTabControl()->Bis, c.LastDay);
        EXPECT_FALSE(f->Modified());
        EXPECT_TRUE(Bytes(file) == before);
        for (int tab = 0; tab < 4; ++tab)
            f->PageControl1->setCurrentIndex(tab);
        EXPECT_TRUE(f->close());
        Flush();
        EXPECT_EQ(recorder.Count(), 0);
        EXPECT_TRUE(Bytes(file) == before);
    }
}

// Saving a table with a missing day keeps the header's last day on the last day in the file; a
// file keyed by running day numbers from 1 keeps its first and last day.
TEST_F(ShellRainEditorCommands, SavingKeepsTheLastDayAcrossAMissingDay)
{
    struct TCase
    {
        const char *Name;
        int Row;
        QStringList Info;
    };
    const TCase cases[] = {
        // 1,5 + 0 + 4,25 + 3 on four days.
        {"Luecke.rna", 4, {"INFO~Von=01012007", "INFO~Bis=05012007", "INFO~Dys=4", "INFO~Sum=8,75"}},
        // 1096 days keyed 1 to 1096 from the 01.01.2000; the first day becomes 3 mm.
        {"Tage.rns", 0, {"INFO~Von=01012000", "INFO~Bis=31122002", "INFO~Dys=1096"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TStdMeldungRecorder recorder;
        const QString file = CopyOf(QStringLiteral(OB_TEST_DATA "/") + QString::fromLatin1(c.Name),
                                    QString::fromLatin1(c.Name));
        TRRForm *f = OpenFromMenu(file);
        ASSERT_TRUE(f);
        f->RaintabGrid->item(c.Row, 1)->setText(QStringLiteral("3"));
        QTest::mouseClick(f->BtDateiSpeichern, Qt::LeftButton);
        EXPECT_FALSE(f->Modified());
        const QStringList info = LinesStartingWith(f->RainTabControl()->FileName, QStringLiteral("INFO~"));
        for (const QString &line : c.Info)
            EXPECT_TRUE(info.contains(line)) << line.toStdString() << " in " << info.join(' ').toStdString();
        f->close();
        Flush();
    }
}

// "Entfernen..." and "Weiteres Jahr..." change the editor's data; the file, also one in the
// shipped rain folder, is written by a save only. "Nein" on closing keeps the file as it was.
TEST_F(ShellRainEditorCommands, YearCommandsWriteNothingUntilSaved)
{
    struct TCase
    {
        const char *Way;
        bool Remove;
        bool First;
        bool Shipped;
        int Rows;
        const char *FirstDate;
        const char *LastDate;
    };
    const TCase cases[] = {
        {"Entfernen, erstes Jahr", true, true, false, 366, "01.01.2008", "31.12.2008"},
        {"Entfernen, letztes Jahr", true, false, false, 365, "01.01.2007", "31.12.2007"},
        {"Weiteres Jahr danach", false, false, false, 1096, "01.01.2007", "31.12.2009"},
        {"Weiteres Jahr davor", false, true, false, 1096, "01.01.2006", "31.12.2008"},
        {"Entfernen im Ordner der gelieferten Daten", true, true, true, 366, "01.01.2008", "31.12.2008"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Way);
        TStdMeldungRecorder recorder;
        const QString file = TwoYears(c.Shipped ? m_folders.Regenspenden : QString());
        const QByteArray before = Bytes(file);
        TRRForm *f = OpenFromMenu(file);
        ASSERT_TRUE(f);
        ASSERT_EQ(f->RaintabGrid->rowCount(), 731);
        TypeInto(f->ENPOrtsName, QStringLiteral("Neustadt"));
        YearCommand(f, c.Remove, c.First);
        ASSERT_EQ(f->RaintabGrid->rowCount(), c.Rows);
        EXPECT_EQ(f->RaintabGrid->item(0, 0)->text(), QString::fromLatin1(c.FirstDate));
        EXPECT_EQ(f->RaintabGrid->item(c.Rows - 1, 0)->text(), QString::fromLatin1(c.LastDate));
        EXPECT_TRUE(f->Modified());
        EXPECT_TRUE(Bytes(file) == before);

        recorder.Clear();
        recorder.PushAnswer(mrNo);
        EXPECT_TRUE(f->close());
        Flush();
        ASSERT_EQ(recorder.Count(), 1);
        EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Veränderte Daten speichern?"));
        EXPECT_TRUE(Bytes(file) == before);
        // Opened again: both years and the old name.
        TRRForm *g = OpenFromMenu(file);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->RaintabGrid->rowCount(), 731);
        EXPECT_EQ(g->ENPOrtsName->text(), QStringLiteral("Zweijahrstadt"));
        g->close();
        Flush();
        EXPECT_TRUE(Bytes(file) == before);
    }
}

// "Umrechnen..." changes the depths of the days that have one; a missing day stays missing.
TEST_F(ShellRainEditorCommands, PercentageKeepsAMissingDayMissing)
{
    TStdMeldungRecorder recorder;
    const QString file = CopyOf(QStringLiteral(OB_TEST_DATA "/Luecke.rna"), QStringLiteral("Luecke.rna"));
    const QByteArray before = Bytes(file);
    TRRForm *f = OpenFromMenu(file);
    ASSERT_TRUE(f);
    Percentage(f, 20);
    // v + v * 20 / 100: 1,5 -> 1,8; 0 -> 0; missing; 4,25 -> 5,1; 2 -> 2,4.
    const char *shown[] = {"1,80", "0,00", "", "5,10", "2,40"};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(f->RaintabGrid->item(r, 1)->text(), QString::fromLatin1(shown[r])) << r;
    EXPECT_TRUE(Bytes(file) == before);
    QTest::mouseClick(f->BtDateiSpeichern, Qt::LeftButton);
    EXPECT_EQ(LinesStartingWith(file, QStringLiteral("DATA~")),
              (QStringList{"DATA~ND39083=1,800", "DATA~ND39084=0,000", "DATA~ND39086=5,100",
                           "DATA~ND39087=2,400"}));
}

// Values typed into one local rain series stay when the user looks at another one: they are
// shown again, closing asks for them, and "Ja" writes them, "Nein" leaves the file as it was.
TEST_F(ShellRainEditorCommands, SwitchingSeriesKeepsTheTypedValues)
{
    struct TCase
    {
        const char *Way;
        int Answer;
    };
    const TCase cases[] = {{"Ja", mrYes}, {"Nein", mrNo}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Way);
        TStdMeldungRecorder recorder;
        const QString file = TwoYears();
        const QByteArray before = Bytes(file);
        TRRForm *f = OpenFromMenu(file);
        ASSERT_TRUE(f);
        f->PageControl1->setCurrentIndex(2);
        ChooseSeries(f, QStringLiteral("Kurze Reihe"));
        ASSERT_EQ(f->ValueEdit[1]->text(), QStringLiteral("150"));
        TypeInto(f->ValueEdit[1], QStringLiteral("155"));
        ChooseSeries(f, QStringLiteral("Lange Reihe"));
        EXPECT_EQ(f->ValueEdit[1]->text(), QStringLiteral("250"));
        TypeInto(f->ValueEdit[2], QStringLiteral("205"));
        ChooseSeries(f, QStringLiteral("Kurze Reihe"));
        EXPECT_EQ(f->ValueEdit[1]->text(), QStringLiteral("155"));
        EXPECT_TRUE(f->BtRRSave->isEnabled());
        ChooseSeries(f, QStringLiteral("Lange Reihe"));
        EXPECT_EQ(f->ValueEdit[2]->text(), QStringLiteral("205"));
        EXPECT_TRUE(Bytes(file) == before);

        recorder.Clear();
        recorder.PushAnswer(c.Answer);
        EXPECT_TRUE(f->close());
        Flush();
        ASSERT_EQ(recorder.Count(), 1);
        EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Veränderte Daten speichern?"));
        if (c.Answer == mrNo) {
            EXPECT_TRUE(Bytes(file) == before);
            continue;
        }
        EXPECT_EQ(LinesStartingWith(file, QStringLiteral("Kurze Reihe~RTN")),
                  (QStringList{"Kurze Reihe~RTN00000=0,20|200|5|", "Kurze Reihe~RTN00001=0,20|155|10|",
                               "Kurze Reihe~RTN00002=0,20|120|15|", "Kurze Reihe~RTN00003=0,20|90|30|"}));
        EXPECT_EQ(LinesStartingWith(file, QStringLiteral("Lange Reihe~RTN")),
                  (QStringList{"Lange Reihe~RTN00000=0,50|300|5|", "Lange Reihe~RTN00001=0,50|250|10|",
                               "Lange Reihe~RTN00002=0,50|205|15|", "Lange Reihe~RTN00003=0,50|150|30|"}));
        // The daily values are those of before.
        EXPECT_EQ(LinesStartingWith(file, QStringLiteral("DATA~")).size(), 730);
    }
}

// Values typed into the rows while a new series is being named are the new series' values;
// the rows left alone get the standard durations and 0.
TEST_F(ShellRainEditorCommands, ValuesTypedWhileNamingANewSeriesStay)
{
    TStdMeldungRecorder recorder;
    const QString file = TwoYears();
    const QByteArray before = Bytes(file);
    TRRForm *f = OpenFromMenu(file);
    ASSERT_TRUE(f);
    f->PageControl1->setCurrentIndex(2);
    QTest::mouseClick(f->BtRRNeu, Qt::LeftButton);
    ASSERT_TRUE(f->NamingSeries());
    f->CBBez->setEditText(QStringLiteral("Eigene Reihe"));
    TypeInto(f->ValueEdit[0], QStringLiteral("333"));
    TypeInto(f->DurationEdit[1], QStringLiteral("12"));
    TypeInto(f->ValueEdit[1], QStringLiteral("222"));
    QTest::mouseClick(f->BtRRUebernahme, Qt::LeftButton);
    ASSERT_FALSE(f->NamingSeries());
    EXPECT_EQ(f->CBBez->currentText(), QStringLiteral("Eigene Reihe"));
    EXPECT_EQ(f->DurationEdit[0]->text(), QStringLiteral("5"));
    EXPECT_EQ(f->ValueEdit[0]->text(), QStringLiteral("333"));
    EXPECT_EQ(f->DurationEdit[1]->text(), QStringLiteral("12"));
    EXPECT_EQ(f->ValueEdit[1]->text(), QStringLiteral("222"));
    EXPECT_EQ(f->DurationEdit[2]->text(), QStringLiteral("15"));
    EXPECT_EQ(f->ValueEdit[2]->text(), QStringLiteral("0"));
    EXPECT_EQ(f->DurationEdit[17]->text(), QStringLiteral("4320"));
    EXPECT_TRUE(Bytes(file) == before);
    QTest::mouseClick(f->BtDateiSpeichern, Qt::LeftButton);
    const QStringList series = LinesStartingWith(file, QStringLiteral("Eigene Reihe~RTN"));
    ASSERT_GE(series.size(), 3);
    EXPECT_EQ(series.at(0), QStringLiteral("Eigene Reihe~RTN00000=0,20|333|5|"));
    EXPECT_EQ(series.at(1), QStringLiteral("Eigene Reihe~RTN00001=0,20|222|12|"));
    // The series shown before keeps its values.
    EXPECT_EQ(LinesStartingWith(file, QStringLiteral("Kurze Reihe~RTN00001=")),
              QStringList{QStringLiteral("Kurze Reihe~RTN00001=0,20|150|10|")});
}

// New rain data declined leave no temporary file behind, however they are left.
TEST_F(ShellRainEditorCommands, DeclinedNewRainDataLeaveNoTemporaryFile)
{
    struct TCase
    {
        const char *Way;
        std::function<void(ShellRainEditorCommands *, TRRForm *)> Leave;
    };
    const TCase cases[] = {
        {"Fenster schließen", [](ShellRainEditorCommands *, TRRForm *F) { EXPECT_TRUE(F->close()); }},
        {"Abbruch", [](ShellRainEditorCommands *, TRRForm *F) { QTest::mouseClick(F->BtAbbruch, Qt::LeftButton); }},
        {"Neue Ortsdaten, dann schließen",
         [](ShellRainEditorCommands *, TRRForm *F) {
             QTest::mouseClick(F->BtNeueDatei, Qt::LeftButton);
             EXPECT_TRUE(F->close());
         }},
        {"Öffnen einer anderen Datei",
         [](ShellRainEditorCommands *T, TRRForm *F) {
             const QString other = T->CopyOf(QStringLiteral(OB_TEST_DATA "/Luecke.rna"), QStringLiteral("Andere.rna"));
             TFileDialogPresets::Push(other);
             QTest::mouseClick(F->BtDateiOeffnen, Qt::LeftButton);
             EXPECT_EQ(F->RainTabControl()->FileName, other);
             EXPECT_TRUE(F->close());
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Way);
        TStdMeldungRecorder recorder;
        const QStringList tempBefore = QDir(m_folders.RegenspendenTemp).entryList(QDir::Files);
        TRRForm *f = NewFromMenu();
        ASSERT_TRUE(f);
        EXPECT_NE(QDir(m_folders.RegenspendenTemp).entryList(QDir::Files), tempBefore);
        TypeInto(f->ENPOrtsName, QStringLiteral("Verworfen"));
        for (int i = 0; i < 4; ++i)
            recorder.PushAnswer(mrNo);
        TFileDialogPresets::Clear();
        c.Leave(this, f);
        Flush();
        EXPECT_EQ(TRRForm::Instance(), nullptr);
        EXPECT_TRUE(TFileDialogPresets::Requests.size() <= 1);
        EXPECT_EQ(QDir(m_folders.RegenspendenTemp).entryList(QDir::Files), tempBefore);
        TFileDialogPresets::Clear();
    }
}

// Opened from the system editor, "Schließen" on new data asks the question of closing the window,
// with Ja, Nein and Abbrechen once each: Abbrechen keeps the window, Nein leaves without a save
// dialog, Ja saves under a chosen name and hands the file over.
TEST_F(ShellRainEditorCommands, SchliessenAsksTheQuestionOfClosingTheWindow)
{
    struct TCase
    {
        const char *Way;
        bool Button; // "Schließen", else Esc
    };
    const TCase cases[] = {{"Schließen", true}, {"Esc", false}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Way);
        TStdMeldungRecorder recorder;
        Select(m_form, 101);
        auto *project = ProjectEditor(m_form);
        ASSERT_TRUE(project);
        const QString before = project->Projekt()->RainTabControl()->FileName;
        m_form->Action(QStringLiteral("NDAnlegen1"))->trigger();
        TRRForm *f = TRRForm::Instance();
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->TakeOverMode());
        EXPECT_EQ(f->BtAbbruch->text(), QStringLiteral("&Schließen"));
        TypeInto(f->ENPOrtsName, QStringLiteral("Projektort"));
        auto leave = [&] {
            if (c.Button)
                QTest::mouseClick(f->BtAbbruch, Qt::LeftButton);
            else
                QTest::keyClick(f, Qt::Key_Escape);
            Flush();
        };
        TFileDialogPresets::Clear();
        TFileDialogPresets::PushCancel();

        recorder.Clear();
        recorder.PushAnswer(mrCancel);
        leave();
        ASSERT_EQ(recorder.Count(), 1);
        EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Veränderte Daten speichern?"));
        EXPECT_EQ(recorder.Last().Flags & (smfJaNein | smfJaNeinAbbrechen | smfOk), smfJaNeinAbbrechen);
        EXPECT_TRUE(TFileDialogPresets::Requests.isEmpty());
        ASSERT_EQ(TRRForm::Instance(), f);
        EXPECT_EQ(f->ENPOrtsName->text(), QStringLiteral("Projektort"));

        // Ja, and the save dialog cancelled: the window stays with what was typed.
        recorder.PushAnswer(mrYes);
        leave();
        EXPECT_EQ(TFileDialogPresets::Requests.size(), 1);
        ASSERT_EQ(TRRForm::Instance(), f);
        EXPECT_EQ(f->ENPOrtsName->text(), QStringLiteral("Projektort"));

        const QString target = QDir(m_dir.path()).filePath(QStringLiteral("Projektort %1.rn7").arg(c.Button));
        TFileDialogPresets::Clear();
        TFileDialogPresets::Push(target);
        recorder.PushAnswer(mrYes);
        leave();
        EXPECT_EQ(TRRForm::Instance(), nullptr);
        EXPECT_EQ(TFileDialogPresets::Requests.size(), 1);
        // The project has the chosen file (its extension follows the content).
        const QString taken = project->Projekt()->RainTabControl()->FileName;
        EXPECT_EQ(QFileInfo(taken).completeBaseName(), QFileInfo(target).completeBaseName());
        EXPECT_EQ(QFileInfo(taken).absolutePath(), QFileInfo(target).absolutePath());
        EXPECT_NE(taken, before);
        EXPECT_TRUE(LinesStartingWith(taken, QStringLiteral("INFO~Ort=")).contains(QStringLiteral("INFO~Ort=Projektort")));
        project->SetModified(false);
        TFileDialogPresets::Clear();
    }
}

// The editor's commands one after another, as a user works: open, type, remove a year, convert,
// change two series, create one, then decline (the file stays as it was) or save (the file holds
// exactly what was entered), close and open again.
TEST_F(ShellRainEditorCommands, CommandsChangeTheFileOnlyWhenSaved)
{
    struct TCase
    {
        const char *Way;
        bool Save;
    };
    const TCase cases[] = {{"Nein beim Schließen", false}, {"Speichern", true}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Way);
        TStdMeldungRecorder recorder;
        const QString file = TwoYears();
        const QByteArray before = Bytes(file);
        TRRForm *f = OpenFromMenu(file);
        ASSERT_TRUE(f);
        auto unchanged = [&](const char *Step) { EXPECT_TRUE(Bytes(file) == before) << Step; };

        TypeInto(f->ENPOrtsName, QStringLiteral("Neustadt"));
        unchanged("Ortsname");
        YearCommand(f, true, true);
        ASSERT_EQ(f->RaintabGrid->rowCount(), 366);
        unchanged("Entfernen");
        Percentage(f, 20);
        unchanged("Umrechnen");
        f->PageControl1->setCurrentIndex(2);
        ChooseSeries(f, QStringLiteral("Kurze Reihe"));
        TypeInto(f->ValueEdit[0], QStringLiteral("210"));
        ChooseSeries(f, QStringLiteral("Lange Reihe"));
        TypeInto(f->ValueEdit[3], QStringLiteral("160"));
        unchanged("Regenreihen");
        QTest::mouseClick(f->BtRRNeu, Qt::LeftButton);
        f->CBBez->setEditText(QStringLiteral("Neue Reihe"));
        TypeInto(f->ValueEdit[0], QStringLiteral("100"));
        QTest::mouseClick(f->BtRRUebernahme, Qt::LeftButton);
        unchanged("Neue Reihe");

        if (!c.Save) {
            recorder.Clear();
            recorder.PushAnswer(mrNo);
            EXPECT_TRUE(f->close());
            Flush();
            EXPECT_EQ(recorder.Count(), 1);
            unchanged("Nein");
        } else {
            QTest::mouseClick(f->BtDateiSpeichern, Qt::LeftButton);
            EXPECT_FALSE(f->Modified());
            const QStringList info = LinesStartingWith(file, QStringLiteral("INFO~"));
            for (const char *line : {"INFO~Ort=Neustadt", "INFO~Von=01012008", "INFO~Bis=31122008", "INFO~Dys=365"})
                EXPECT_TRUE(info.contains(QString::fromLatin1(line))) << line << " in " << info.join(' ').toStdString();
            // 2008 without the 10.01., every depth with 20 % more: v + v * 20 / 100.
            QStringList data;
            for (int d = kJan2008; d <= kDec2008; ++d)
                if (d != kMissing)
                    data << QStringLiteral("DATA~ND%1=%2").arg(d).arg(FloatToStrFixed(Depth(d) * 1.2, 3));
            EXPECT_EQ(LinesStartingWith(file, QStringLiteral("DATA~")), data);
            EXPECT_EQ(LinesStartingWith(file, QStringLiteral("Kurze Reihe~RTN00000=")),
                      QStringList{QStringLiteral("Kurze Reihe~RTN00000=0,20|210|5|")});
            EXPECT_EQ(LinesStartingWith(file, QStringLiteral("Lange Reihe~RTN00003=")),
                      QStringList{QStringLiteral("Lange Reihe~RTN00003=0,50|160|30|")});
            EXPECT_EQ(LinesStartingWith(file, QStringLiteral("Neue Reihe~RTN00000=")),
                      QStringList{QStringLiteral("Neue Reihe~RTN00000=0,50|100|5|")});
            const QByteArray saved = Bytes(file);
            recorder.Clear();
            EXPECT_TRUE(f->close());
            Flush();
            EXPECT_EQ(recorder.Count(), 0);
            EXPECT_TRUE(Bytes(file) == saved);
        }
        // Opened again, the editor shows what the file holds.
        TRRForm *g = OpenFromMenu(file);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->ENPOrtsName->text(), c.Save ? QStringLiteral("Neustadt") : QStringLiteral("Zweijahrstadt"));
        EXPECT_EQ(g->RaintabGrid->rowCount(), c.Save ? 366 : 731);
        EXPECT_EQ(g->RaintabGrid->item(0, 0)->text(), c.Save ? QStringLiteral("01.01.2008") : QStringLiteral("01.01.2007"));
        EXPECT_EQ(g->RaintabGrid->item(kMissing - (c.Save ? kJan2008 : kJan2007), 1)->text(), QString());
        g->PageControl1->setCurrentIndex(2);
        EXPECT_EQ(g->CBBez->count(), c.Save ? 3 : 2);
        g->close();
        Flush();
    }
}
