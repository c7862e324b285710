/*
 * Sends messages through the channel that MainWindowChannel() hands out and checks what recording
 * receivers get and answer. A default-constructed receiver acts as the main window for as long as
 * it lives. The channel is shared by the tests, so each one relies on receivers, flags and
 * providers being gone or reset when the previous one ends.
 */
#include "uWindowMessages.h"

#include <gtest/gtest.h>

TEST(MainWindowChannel, WithoutMainWindowNothingArrivesAndTheAnswerIsZero)
{
    // Holds only while no receiver is alive.
    ASSERT_FALSE(MainWindowChannel()->HasMainWindow());
    EXPECT_EQ(MainWindowChannel()->Send(OBMessage::PrivateRequest, OBMessage::rqLink221), 0);
}

TEST(MainWindowChannel, DeliversEveryKindWithItsParametersAndAnswer)
{
    TRecordingMessageReceiver receiver;
    QString text = QStringLiteral("Anfrage");
    // Only the mail request may read Data as a QString, as other cases pass null or another type.
    // A wrong text answers -1, distinct from the default 0.
    receiver.OnMessage = [&](TWindowMessage &m) -> qint64 {
        // Records arrive by address and are readable during the call.
        if (m.Msg == OBMessage::PrivateRequest && m.WParam == OBMessage::rqUserRequestMail)
            return *static_cast<QString *>(m.Data) == QStringLiteral("Anfrage") ? 1 : -1;
        return m.WParam == OBMessage::rqLink222 ? 1 : 0;
    };
    struct Case { quint32 msg; qint64 w; qint64 l; void *data; qint64 answer; };
    const Case cases[] = {
        {OBMessage::CommandState, 105, 1, nullptr, 0},
        {OBMessage::StatusText, 3, 0, &receiver, 0},
        {OBMessage::FrameButtonState, 205, 0, nullptr, 0},
        {OBMessage::PrivateRequest, OBMessage::rqUserRequestMail, 0, &text, 1},
        {OBMessage::PrivateRequest, OBMessage::rqLink222, 0, nullptr, 1},
        {OBMessage::PrivateRequest, OBMessage::rqNavigate, 1013, nullptr, 0},
        {OBMessage::ShowMessage, OBMessage::smFehlerText, 0, &text, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MainWindowChannel()->Send(c.msg, c.w, c.l, c.data), c.answer) << c.msg;
    // A fatal check, because the loop below indexes Records by the position of each case.
    ASSERT_EQ(receiver.Records.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(receiver.Records[i].Msg, cases[i].msg);
        EXPECT_EQ(receiver.Records[i].WParam, cases[i].w);
        EXPECT_EQ(receiver.Records[i].LParam, cases[i].l);
        EXPECT_EQ(receiver.Records[i].Data, cases[i].data);
    }
    // The mail request, rqLink222 and rqNavigate make three.
    EXPECT_EQ(receiver.RecordsOf(OBMessage::PrivateRequest).size(), 3);
}

TEST(MainWindowChannel, SkipsAMainWindowBeingDestroyedAndForgetsADestroyedOne)
{
    {
        // The inner block ends the receiver's life before the final HasMainWindow check.
        TRecordingMessageReceiver receiver;
        MainWindowChannel()->SetDestroying(true);
        MainWindowChannel()->Send(OBMessage::CommandState, 101, 1);
        EXPECT_TRUE(receiver.Records.isEmpty());
        MainWindowChannel()->SetDestroying(false);
        MainWindowChannel()->Send(OBMessage::CommandState, 101, 1);
        // One record, not two: the message sent while the flag was set is dropped, not delivered
        // later.
        EXPECT_EQ(receiver.Records.size(), 1);
    }
    EXPECT_FALSE(MainWindowChannel()->HasMainWindow());
}

TEST(MainWindowChannel, ActiveChildReceivesDirectSends)
{
    TRecordingMessageReceiver main;
    // Passing false keeps this receiver from taking the main window's place.
    TRecordingMessageReceiver child(false);
    MainWindowChannel()->SetActiveChildProvider([&] { return &child; });
    EXPECT_EQ(MainWindowChannel()->ActiveChild(), &child);
    TMainWindowChannel::SendTo(MainWindowChannel()->ActiveChild(), OBMessage::ShowMessage, 92);
    EXPECT_EQ(child.Records.size(), 1);
    EXPECT_TRUE(main.Records.isEmpty());
    // The provider captures child by reference, so it must be cleared before child goes out of
    // scope.
    MainWindowChannel()->SetActiveChildProvider({});
}
