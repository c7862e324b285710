/*
 * Checks how a form control keeps enabled states and handlers for the commands 101 to 219 and how
 * it reports changes by messages. No test hands the receiver to the control; the messages reach it
 * all the same, and Records keeps them in the order of sending. Tests therefore clear Records
 * after their preparation, so that the next check sees only what the call under test has sent.
 */
#include "uRWFormControl.h"
#include "uWindowMessages.h"

#include <gtest/gtest.h>

namespace {
QList<std::pair<qint64, qint64>> CommandStates(const TRecordingMessageReceiver &r)
{
    // Keeps the order of sending and reduces each message to command number and state, so {105, 1}
    // means that 105 was enabled.
    QList<std::pair<qint64, qint64>> result;
    for (const auto &rec : r.RecordsOf(OBMessage::CommandState))
        result.append({rec.WParam, rec.LParam});
    return result;
}
} // namespace

TEST(RWFormControl, PrintCommandMirrorsPreviewAndSecondEntry)
{
    TRecordingMessageReceiver main;
    RWFormControl c;
    c.SetCommandEnabled(105, true);
    // Command 105 reports itself first, then takes 115 and 125 along, each with its own message.
    EXPECT_EQ(CommandStates(main), (QList<std::pair<qint64, qint64>>{{105, 1}, {115, 1}, {125, 1}}));
    EXPECT_TRUE(c.IsCommandEnabled(115));
    EXPECT_TRUE(c.IsCommandEnabled(125));
    main.Records.clear();
    c.SetCommandEnabled(115, false); // only 105 drags the others along
    EXPECT_EQ(CommandStates(main), (QList<std::pair<qint64, qint64>>{{115, 0}}));
    EXPECT_TRUE(c.IsCommandEnabled(105));
}

TEST(RWFormControl, NumbersOutsideTheRangeAreIgnored)
{
    TRecordingMessageReceiver main;
    RWFormControl c;
    // The fallback and the handlers raise the same counter, so it stays 0 only if neither of them
    // runs.
    int runs = 0;
    c.OnExecute = [&](QObject *, int) { ++runs; };
    // 100 and 220 lie directly outside the range; 101 and 219 further down are its first and last
    // valid numbers.
    for (int n : {0, 100, 220, 1001, -5}) {
        c.SetCommandEnabled(n, true);
        c.SetCommandHandler(n, [&](QObject *, int) { ++runs; });
        c.ExecuteCommand(nullptr, n);
        c.NotifyMainForm(n, true);
        EXPECT_FALSE(c.IsCommandEnabled(n));
        EXPECT_FALSE(c.HasCommandHandler(n));
    }
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(main.Records.isEmpty());
    for (int n : {101, 219}) {
        c.SetCommandEnabled(n, true);
        EXPECT_TRUE(c.IsCommandEnabled(n));
    }
}

TEST(RWFormControl, ExecuteRunsHandlerElseOnExecuteElseNothing)
{
    RWFormControl c;
    c.ExecuteCommand(nullptr, 107); // neither: nothing happens
    QList<QString> calls;
    c.OnExecute = [&](QObject *, int v) { calls.append(QStringLiteral("exec %1").arg(v)); };
    c.SetCommandHandler(107, [&](QObject *s, int v) {
        // The comparison prints as 1 when the sender arrives unchanged.
        calls.append(QStringLiteral("handler %1 %2").arg(v).arg(s == &c));
    });
    EXPECT_TRUE(c.HasCommandHandler(107));
    c.ExecuteCommand(&c, 107);
    c.ExecuteCommand(&c, 108);
    // For 107 the handler replaces OnExecute instead of running in addition to it; 108 has no
    // handler and falls back to OnExecute.
    EXPECT_EQ(calls, (QList<QString>{"handler 107 1", "exec 108"}));
}

TEST(RWFormControl, UpdateMainFormReportsAllCommandsThenTheModifiedText)
{
    TRecordingMessageReceiver main;
    RWFormControl c;
    c.SetCommandEnabled(103, true);
    main.Records.clear();
    c.UpdateMainForm();
    // 119 command states for 101 to 219 plus one status text make 120 messages.
    ASSERT_EQ(main.Records.size(), 120);
    for (int i = 0; i < 119; ++i) {
        EXPECT_EQ(main.Records[i].Msg, OBMessage::CommandState);
        EXPECT_EQ(main.Records[i].WParam, 101 + i);
        // Index 2 is command 103, the only one enabled above; disabled commands are reported too.
        EXPECT_EQ(main.Records[i].LParam, i == 2 ? 1 : 0);
    }
    EXPECT_EQ(main.Records[119].Msg, OBMessage::StatusText);
    EXPECT_EQ(main.Records[119].WParam, 3);
    EXPECT_EQ(main.Records[119].Data, &c);
}

TEST(RWFormControl, StatusTextsTravelWithTheComponent)
{
    TRecordingMessageReceiver main;
    RWFormControl c;
    QStringList seen;
    // The message carries only the kind of text in WParam and the sender in Data. The receiver
    // fetches the text from the sender while handling the message, so the control must store a new
    // text before it sends.
    main.OnMessage = [&](TWindowMessage &m) -> qint64 {
        auto *sender = static_cast<RWFormControl *>(m.Data);
        seen << (m.WParam == 1 ? sender->ActionText()
                 : m.WParam == 2 ? sender->PositionText()
                                 : sender->ModifiedText());
        return 0;
    };
    c.SetActionText("Berechnen");
    c.SetPositionText("Z 1");
    c.SetModifiedText("geändert");
    EXPECT_EQ(seen, QStringList({"Berechnen", "Z 1", "geändert"}));
}
