/*
 * Checks the standard message service and the TFehler list without opening a dialog. A recorder or
 * a small view takes the dialog's place: the Show calls hand it caption, texts and flags, it gives
 * an answer, and the tests compare what arrived with what was expected. Some tests add a receiver
 * that counts as the main window, or a log channel that collects events. Service, event handler
 * and default link handler are reached through global functions and outlive a test, so a view,
 * channel or link handler that a test sets itself is taken out again before the test ends.
 */
#include "uEventClasses.h"
#include "uFehler.h"
#include "uStdMeldungLinks.h"
#include "uStdMeldungRecorder.h"
#include "uWindowMessages.h"

#include <gtest/gtest.h>

TEST(StdMeldung, KindsCaptionsAndAnswers)
{
    TStdMeldungRecorder rec;
    // Answers are used up in call order: the question gets mrNo, the confirmation mrCancel. The
    // two notices after them have nothing queued and are expected to return mrOk.
    rec.Answers = {mrNo, mrCancel};
    EXPECT_EQ(StdMeldung()->ShowFrage("", "Speichern?", "", "", 0), mrNo);
    // A caption of one blank counts as empty, so the record must show the default caption of the
    // kind.
    EXPECT_EQ(StdMeldung()->ShowBestaetigung(" ", "Verwerfen?", "", "", 0), mrCancel);
    EXPECT_EQ(StdMeldung()->ShowHinweis("", "Fertig", "", "", 0), mrOk);
    // The caller's bits 3 are joined to the OK bit of the notice: 0x10 | 0x03 = 0x13.
    EXPECT_EQ(StdMeldung()->ShowHinweis("Eigener Titel", "x", "", "", 3), mrOk);
    // Fatal on purpose, because the loop below indexes four records.
    ASSERT_EQ(rec.Count(), 4);
    struct Case { QString kind, caption; int flags; };
    // Without a main window the links are only there when the caller asks for them.
    const Case expected[] = {{"JN", "Frage", 0x04}, {"JNA", "Bestätigung", 0x08},
                             {"OK", "Hinweis", 0x10}, {"OK", "Eigener Titel", 0x13}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rec.Records[i].Kind, expected[i].kind);
        EXPECT_EQ(rec.Records[i].Caption, expected[i].caption);
        EXPECT_EQ(rec.Records[i].Flags, expected[i].flags);
    }
}

TEST(StdMeldung, LinksAreAddedWhenAMainWindowExists)
{
    TStdMeldungRecorder rec;
    // Its mere existence makes it the main window, until it is destroyed at the end of the test.
    // The question then gets both link bits although the caller passes 0: 0x04 | 0x03 = 0x07.
    TRecordingMessageReceiver main;
    StdMeldung()->ShowFrage("T", "M", "", "", 0);
    EXPECT_EQ(rec.Last().Flags, 0x07);
}

// A caller that passes its own button set gets that set, each button once; without one the kind's
// own set is shown.
TEST(StdMeldung, ACallersOwnButtonSetReplacesTheKindsSet)
{
    struct Case
    {
        int Kind; // 0 Frage, 1 Bestätigung, 2 Hinweis
        int Flags;
        int Shown;
    };
    // Only button bits replace the kind's set. A confirmation called with smfJaNein therefore
    // loses its cancel button, while a notice called with 3 brings no button at all and still gets
    // smfOk added.
    const Case cases[] = {
        {0, 0, smfJaNein},
        {0, smfJaNein, smfJaNein},
        {0, smfJaNeinAbbrechen, smfJaNeinAbbrechen},
        {0, smfJaNeinAbbrechen | smfInternetLink, smfJaNeinAbbrechen | smfInternetLink},
        {1, 0, smfJaNeinAbbrechen},
        {1, smfJaNeinAbbrechen, smfJaNeinAbbrechen},
        {1, smfJaNein, smfJaNein},
        {2, 3, smfOk | 3},
    };
    for (const Case &c : cases) {
        // A fresh recorder per case keeps the count at 1 and makes Last() the message of this
        // case.
        TStdMeldungRecorder rec;
        if (c.Kind == 0)
            StdMeldung()->ShowFrage("", "Speichern?", "", "", c.Flags);
        else if (c.Kind == 1)
            StdMeldung()->ShowBestaetigung("", "Speichern?", "", "", c.Flags);
        else
            StdMeldung()->ShowHinweis("", "Gespeichert", "", "", c.Flags);
        ASSERT_EQ(rec.Count(), 1);
        EXPECT_EQ(rec.Last().Flags, c.Shown) << c.Kind << " " << c.Flags;
    }
}

TEST(StdMeldung, KindTextLastFlagWins)
{
    // The flag that wins is not simply the highest or lowest bit: 0x04 beats 0x08, and 0x10 beats
    // 0x08.
    EXPECT_EQ(TStdMeldung::KindText(0x08 | 0x04), "JN");
    EXPECT_EQ(TStdMeldung::KindText(0x08 | 0x10), "OK");
    // The caption follows a different order than the kind. The same flags 0x08 | 0x10 give the
    // kind "OK" but the caption of a confirmation.
    EXPECT_EQ(TStdMeldung::EffectiveCaption("", 0x08 | 0x10), "Bestätigung");
}

TEST(StdMeldung, ResultTexts)
{
    EXPECT_EQ(TStdMeldung::ResultToText(1), "Ok");
    EXPECT_EQ(TStdMeldung::ResultToText(9), "Help");
    // 0 and 10 lie just outside the named results 1 to 9; such values come back as text with the
    // number in it.
    EXPECT_EQ(TStdMeldung::ResultToText(0), "unbekannt (0)");
    EXPECT_EQ(TStdMeldung::ResultToText(10), "unbekannt (10)");
}

TEST(StdMeldung, ListOfOneEntryIsShownAsNoticeWithHilfeBeforeAuswirkung)
{
    TStdMeldungRecorder rec;
    TFehler f;
    f.Add("Meldung", 3, "Hilfe", "Auswirkung");
    // With a single entry the list form is skipped, and the question bits 0x04 and 0x08 are
    // dropped in favour of a plain OK notice.
    StdMeldung()->ShowHinweisListe("Liste", "Kopf", f, 0x04 | 0x08);
    ASSERT_EQ(rec.Count(), 1);
    EXPECT_EQ(rec.Last().Kind, "OK");
    EXPECT_EQ(rec.Last().Meldung, "Meldung");
    EXPECT_EQ(rec.Last().Auswirkung, "Hilfe");
    EXPECT_EQ(rec.Last().Hilfe, "Auswirkung");
}

TEST(StdMeldung, ListFormShowsOnlyOk)
{
    TStdMeldungRecorder rec;
    TFehler f;
    f.Add("A", 1);
    // The second entry is what selects the list form, recorded as kind "Log".
    f.Add("B", 3);
    StdMeldung()->ShowHinweisListe("Liste", "Kopf", f, 0x04 | 0x08 | 0x01);
    ASSERT_EQ(rec.Count(), 1);
    EXPECT_EQ(rec.Last().Kind, "Log");
    // The button bits 0x04 and 0x08 are replaced by 0x10 and the link bit 0x01 is kept: 0x0D
    // becomes 0x11.
    EXPECT_EQ(rec.Last().Flags, 0x11);
    EXPECT_EQ(rec.Last().Liste.Lines(), QStringList({"A", "B"}));
}

TEST(StdMeldung, WithoutViewQuestionsAreNotConfirmed)
{
    // The expectations below only hold with no view set, so a view left over from another test
    // must stop this one.
    ASSERT_EQ(StdMeldung()->View(), nullptr);
    // With nobody to answer, both kinds of question return mrCancel, so the caller does not go on
    // to delete. A notice has nothing to decide and returns mrOk.
    EXPECT_EQ(StdMeldung()->ShowBestaetigung("", "Löschen?", "", "", 3), mrCancel);
    EXPECT_EQ(StdMeldung()->ShowFrage("", "Löschen?", "", "", 3), mrCancel);
    EXPECT_EQ(StdMeldung()->ShowHinweis("", "x", "", "", 3), mrOk);
}

TEST(StdMeldung, LogLevelIsRestoredAfterAMessage)
{
    TStdMeldungRecorder rec;
    // Any level other than 0 will do here; showing a message changes the level for its own log
    // entries and must put this value back.
    EventHandler()->LogLevel = 2;
    StdMeldung()->ShowHinweis("", "x", "", "", 0);
    EXPECT_EQ(EventHandler()->LogLevel, 2);
    // The event handler is shared, so later tests would otherwise start with level 2.
    EventHandler()->LogLevel = 0;
}

TEST(Fehler, AddAssignDeleteAndLevels)
{
    TFehler f;
    f.Heading = "H";
    f.Caption = "C";
    // Add returns the index of the new entry, counted from 0.
    EXPECT_EQ(f.Add("eins", 1, "h1", "a1"), 0);
    EXPECT_EQ(f.Add("zwei", 2), 1);
    // Levels 1 and 2 do not count as errors; the entry with level 3 below is the first that does.
    EXPECT_FALSE(f.HasErrors());
    EXPECT_EQ(f.Add("drei", 3), 2);
    EXPECT_TRUE(f.HasErrors());
    EXPECT_EQ(f.GetEntry(0)->Hilfe, "h1");
    EXPECT_EQ(f.GetEntry(0)->Auswirkung, "a1");
    EXPECT_EQ(f.GetEntry(3), nullptr);
    EXPECT_EQ(f.GetEntry(-1), nullptr);
    // Deleting at an index outside the list is ignored, both above the end and below 0.
    f.Delete(7);
    f.Delete(-1);
    EXPECT_EQ(f.Count(), 3);
    f.Delete(1);
    EXPECT_EQ(f.Lines(), QStringList({"eins", "drei"}));

    TFehler g;
    g.Add("alt", 1);
    // Assign replaces the old entries instead of appending, so "alt" is gone. Heading and Caption
    // of the source are not taken over.
    g.Assign(f);
    EXPECT_EQ(g.Lines(), QStringList({"eins", "drei"}));
    EXPECT_TRUE(g.Heading.isEmpty());
    EXPECT_TRUE(g.Caption.isEmpty());
    // A null source empties the list.
    g.Assign(nullptr);
    EXPECT_EQ(g.Count(), 0);
}

TEST(Fehler, SendToMainFormCarriesTheList)
{
    TFehler f;
    f.Add("x", 3);
    f.SendToMainForm(); // no main window: nothing, no failure
    TRecordingMessageReceiver main;
    // -1 tells a handler that was not called from one that saw an empty list.
    int seen = -1;
    main.OnMessage = [&](TWindowMessage &m) -> qint64 {
        // Data carries a pointer to the sender's list, not a copy, so it is read while the message
        // is being handled.
        seen = static_cast<TFehler *>(m.Data)->Count();
        return 0;
    };
    f.SendToMainForm();
    ASSERT_EQ(main.Records.size(), 1);
    EXPECT_EQ(main.Records[0].Msg, 0x1C00u);
    EXPECT_EQ(main.Records[0].WParam, 92);
    EXPECT_EQ(seen, 1);
}

TEST(Fehler, SendToMainFormTargets)
{
    // The first argument picks the target. 0 is the main window, which does not exist yet, hence
    // False.
    EXPECT_FALSE(SendToMainForm(0, 93, 0));
    TRecordingMessageReceiver main;
    EXPECT_TRUE(SendToMainForm(0, 93, 0));
    EXPECT_TRUE(SendToMainForm(1, 93, 0)); // no active child: nothing sent, still True
    // 2 is no known target and is refused even though a main window exists.
    EXPECT_FALSE(SendToMainForm(2, 93, 0));
    // Only the call with target 0 reached the receiver.
    EXPECT_EQ(main.Records.size(), 1);
}

namespace {
// Records the events that reach the log file channel.
class TRecordingLog : public TNotifyChannel
{
public:
    QList<TEventClass> Events;
    void Notify(TEventHandlerClass &, const TEventClass &Event, const QString &) override
    {
        // Stores a copy, so the event can still be read after Notify has returned.
        Events.append(Event);
    }
};
} // namespace

TEST(StdMeldung, EveryMessageAndAnswerIsLoggedWhateverTheLevel)
{
    // The test keeps its own share of the channel to read the events later.
    auto log = std::make_shared<TRecordingLog>();
    EventHandler()->SetLogChannel(ltLogFile, log);
    EventHandler()->LogTypes = ltLogFile;
    // At this level an information event would normally be held back; the message has to lower the
    // level itself to get logged.
    EventHandler()->LogLevel = LOG_ERR;
    TStdMeldungRecorder rec;
    rec.Answers = {mrNo};
    StdMeldung()->ShowFrage("", "Speichern?", "Daten gehen verloren", "Ja wählen", 0);
    EXPECT_EQ(EventHandler()->LogLevel, LOG_ERR);

    QStringList titles;
    for (const auto &e : log->Events)
        titles << e.Title;
    // Lowering the level is logged; raising it back is not, as the change event is judged
    // against the new level.
    EXPECT_EQ(titles, QStringList({"Log-Level-Änderung", "JN-Meldung: öffnenFrage",
                                   "JN-Meldung Ergebnis No"}));
    // Event 0 is the level change, 1 the opening of the message, 2 the answer. The text shows the
    // argument order of the call: Meldung, then Auswirkung, then Hilfe.
    EXPECT_EQ(log->Events[1].Message,
              "Meldung: Speichern?\r\nAuswirkung: Daten gehen verloren\r\nHilfe: Ja wählen\r\n");
    EXPECT_EQ(log->Events[1].Level, LOG_INFO);
    EXPECT_EQ(log->Events[2].Message, "");

    log->Events.clear();
    TFehler f;
    f.Add("M1", 2, "H1", "A1");
    f.Add("M2", 3);
    StdMeldung()->ShowHinweisListe("Liste", "Kopf", f, 0);
    ASSERT_GE(log->Events.size(), 3);
    EXPECT_EQ(log->Events[1].Title, "Protokoll-Meldung: öffnenListe");
    // An entry is written as level, blank, Meldung, line break, Hilfe, line break, Auswirkung.
    // Nothing follows the Auswirkung, so "A1" and the next entry's "3 M2" stand together as "A13
    // M2".
    EXPECT_EQ(log->Events[1].Message, "2 M1\r\nH1\r\nA13 M2\r\n\r\n");
    EXPECT_EQ(log->Events[2].Title, "Protokoll-Meldung: Ergebnis Ok");
    // Takes the test's channel out of the shared handler, which would otherwise go on recording
    // into it.
    EventHandler()->SetLogChannel(ltLogFile, nullptr);
    EventHandler()->LogLevel = 0;
}

namespace {
// Keeps the link handler that a message was given.
class TLinkView : public IStdMeldungView
{
public:
    TStdMeldungLinkEvent Link;
    int ShowStdMeldungJNA(const QString &, const QString &, const QString &, const QString &, int,
                          const TStdMeldungLinkEvent &OnLinkClick) override
    {
        // Overwritten by each message, so an empty handler here means that the latest message
        // brought none.
        Link = OnLinkClick;
        return mrOk;
    }
    int ShowStdMeldungLog(const QString &, const QString &, const TFehler &, int) override { return mrOk; }
};
} // namespace

TEST(StdMeldung, QuestionsAndNoticesUseTheDefaultLinkHandler)
{
    TLinkView view;
    // The view is a local object; the previous one must be put back before it goes out of scope,
    // or the service would keep a dangling pointer.
    IStdMeldungView *old = StdMeldung()->View();
    StdMeldung()->SetView(&view);
    QList<int> clicked;
    StdMeldung()->ShowHinweis("", "ohne", "", "", 0);
    EXPECT_FALSE(view.Link);
    // The lambda refers to the local list clicked, so the handler has to be cleared before the
    // test ends.
    SetDefaultStdMeldungLinkHandler([&clicked](int Kind, const QString &) { clicked << Kind; });
    StdMeldung()->ShowHinweis("", "Hinweis", "", "", 0);
    ASSERT_TRUE(view.Link);
    view.Link(222, "Hinweis");
    StdMeldung()->ShowFrage("", "Frage?", "", "", 0);
    ASSERT_TRUE(view.Link);
    view.Link(220, "Frage?");
    StdMeldung()->ShowBestaetigung("", "Bestätigung", "", "", 0);
    EXPECT_FALSE(view.Link); // confirmations keep their links as the caller gives them
    EXPECT_EQ(clicked, (QList<int>{222, 220}));
    SetDefaultStdMeldungLinkHandler({});
    StdMeldung()->SetView(old);
}
