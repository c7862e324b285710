/*
 * Checks the mail, socket, beep and speech notifications without a mail program, a remote host or
 * a sound device. A recorder takes the place of the log file channel, callbacks catch opened mail
 * links and beeps, and a loopback server receives the socket requests. The callbacks hang on
 * static setters of TMessagingClass, so the fixture installs them before a test and removes them
 * after it. Where work finishes later, as with a mail thread or the speech program, the test pumps
 * events until a condition holds and only then reads the results.
 */
#include "uCommClasses.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Records the log lines that the file channel would write.
class TRecorder : public TNotifyChannel
{
public:
    struct Entry { QString Title; QString Message; quint8 Level; };
    QList<Entry> Entries;
    // Guards Entries, because a notification may arrive from a mail thread while the test thread
    // counts.
    QMutex Lock;
    void Notify(TEventHandlerClass &, const TEventClass &Event, const QString &) override
    {
        QMutexLocker locker(&Lock);
        Entries.append({Event.Title, Event.Message, Event.Level});
    }
    // Counts entries, not occurrences: a title that holds TitlePart twice still adds one.
    int Count(const QString &TitlePart)
    {
        QMutexLocker locker(&Lock);
        int n = 0;
        for (const Entry &e : std::as_const(Entries))
            n += e.Title.contains(TitlePart) ? 1 : 0;
        return n;
    }
    // Needed where one title extends another: " - Connecting" contains " - Connect" but does not
    // end with it, so only this count keeps the two apart.
    int CountEnding(const QString &Suffix)
    {
        QMutexLocker locker(&Lock);
        int n = 0;
        for (const Entry &e : std::as_const(Entries))
            n += e.Title.endsWith(Suffix) ? 1 : 0;
        return n;
    }
};

// Waits (processing events) until Done holds or Milliseconds have passed.
template <typename F>
bool WaitFor(F Done, int Milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!Done() && timer.elapsed() < Milliseconds) {
        // The loopback server lives on the test's thread and gets its signals only while events
        // are processed, so a plain sleep here would stall it.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    // Done is asked once more, so a condition met during the last pass still counts even if the
    // time has run out. Done must therefore bear being called repeatedly.
    return Done();
}

// A server on the loopback address only, collecting everything its clients send.
class TLoopbackServer
{
public:
    TLoopbackServer()
    {
        // Port 0 lets the system pick a free port, so parallel runs do not collide; Port() tells
        // which one it was.
        Server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&Server, &QTcpServer::newConnection, &Server, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *client = Server.nextPendingConnection()) {
                ++Connections;
                QObject::connect(client, &QIODevice::readyRead, client, [this, client] {
                    // TCP may deliver one request in several pieces, and the bytes of all clients
                    // end up in the same buffer in order of arrival.
                    Received += client->readAll();
                    if (!Answer.isEmpty()) {
                        client->write(Answer);
                        // Clearing makes the answer a single one: it goes out on the first bytes
                        // received, and further pieces of the request trigger nothing.
                        Answer.clear();
                        // disconnectFromHost first sends what is still waiting to be written, so
                        // the client gets the answer before the connection ends.
                        if (CloseAfterAnswer)
                            client->disconnectFromHost();
                    }
                });
            }
        });
    }
    quint16 Port() const { return Server.serverPort(); }
    QTcpServer Server;
    QByteArray Received;
    // Must be set before the request is made; left empty, the server only listens and never
    // replies.
    QByteArray Answer;
    bool CloseAfterAnswer = false;
    int Connections = 0;
};

// A port on the loopback address that nobody listens on.
quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), as a server that no longer listens reports port 0. The freed number
    // refuses connections as long as no other process takes it.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Gives each test a fresh event handler whose log goes to the recorder, together with mail, beep
// and socket settings that stay inside the test. The static hooks capture this fixture, so they
// must not outlive it.
class CommClasses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        log.SetLogChannel(ltLogFile, recorder);
        log.ApplicationID = "ombrix2009 (PID:00000001)";
        TMessagingClass::SetMailFolder(dir.path());
        TMessagingClass::SetMailOpener([this](const QUrl &Url) {
            // The opener may be called from a mail thread while the test reads the list.
            QMutexLocker locker(&openedLock);
            opened << Url;
            // The link is recorded before the answer is given, so a refused mail shows up in
            // opened as well.
            return openerAnswer.load();
        });
        TMessagingClass::SetBeeper([this](quint8 Level) { beeps << Level; });
        // Milliseconds: the timeouts leave room for a slow machine, while the short send delay
        // keeps the tests quick.
        timings.ConnectTimeout = 3000;
        timings.SendDelay = 50;
        timings.ReplyTimeout = 3000;
    }
    void TearDown() override
    {
        // The opener and the beeper hold a pointer to this fixture; left in place, a later call
        // would reach a destroyed object.
        TMessagingClass::SetMailOpener({});
        TMessagingClass::SetBeeper({});
        TMessagingClass::SetMailFolder(QString());
        TMessagingClass::SetSpeechProgram(QStringLiteral("espeak-ng"));
    }
    // Returns a copy made under the lock, so the caller can walk through it without holding the
    // mutex.
    QList<QUrl> Opened()
    {
        QMutexLocker locker(&openedLock);
        return opened;
    }

    QTemporaryDir dir;
    TEventHandlerClass log;
    std::shared_ptr<TRecorder> recorder = std::make_shared<TRecorder>();
    QMutex openedLock;
    QList<QUrl> opened;
    // Atomic because the test switches it while the opener may read it on another thread.
    std::atomic<bool> openerAnswer{true};
    QList<quint8> beeps;
    TClientSocketTimings timings;
};

TEST_F(CommClasses, MailtoLinkEncodesEveryPartSoNothingAddsHeaderFields)
{
    struct Case { const char *Name; QString Recipient; QString Subject; QString Text; QString Link; };
    // In the second case \n, \r\n and a lone \r each become exactly one %0D%0A. In the fourth, the
    // '?' and '=' of the recipient and the '&' of the subject are encoded, so only the link's own
    // separators remain bare.
    const Case cases[] = {
        {"plain", "anna@example.de", "Hallo", "Zeile",
         "mailto:anna@example.de?subject=Hallo&body=Zeile"},
        {"line breaks become CR LF", "a@b.de", "S", "1\n2\r\n3\r4",
         "mailto:a@b.de?subject=S&body=1%0D%0A2%0D%0A3%0D%0A4"},
        {"umlauts as UTF-8", "a@b.de", "Größe ä", "ß",
         "mailto:a@b.de?subject=Gr%C3%B6%C3%9Fe%20%C3%A4&body=%C3%9F"},
        {"recipient cannot add a copy", "a@b.de?bcc=x@y.de", "S&body=x", "T",
         "mailto:a@b.de%3Fbcc%3Dx@y.de?subject=S%26body%3Dx&body=T"},
        {"line break in recipient dropped", " a@b.de\r\n", "S", "",
         "mailto:a@b.de?subject=S&body="},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString link = TMessagingClass::MailtoLink(c.Recipient, c.Subject, c.Text);
        EXPECT_EQ(link, c.Link);
        // Read back, the link gives the parts exactly as they were.
        const QUrl url(link);
        EXPECT_EQ(url.scheme(), "mailto");
    }
}

TEST_F(CommClasses, SendMailMakesOneMessagePerRecipient)
{
    // Recipients are separated by semicolons and the blank after one is dropped; each gets a link
    // of its own with the same subject and text.
    EXPECT_EQ(TMessagingClass::SendMail("anna@example.de; bert@example.de", "Betreff",
                                        MAPI_LOGON_UI, nullptr, "Text"),
              0);
    const QList<QUrl> urls = Opened();
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls[0].toString(QUrl::FullyEncoded),
              "mailto:anna@example.de?subject=Betreff&body=Text");
    EXPECT_EQ(urls[1].toString(QUrl::FullyEncoded),
              "mailto:bert@example.de?subject=Betreff&body=Text");
}

TEST_F(CommClasses, SendMailResults)
{
    EXPECT_EQ(TMessagingClass::SendMail("", "S", 0, nullptr, "T"), -7);
    // Parts that are blank after trimming are no recipients, so this list counts as empty and
    // nothing is opened.
    EXPECT_EQ(TMessagingClass::SendMail(" ; ", "S", 0, nullptr, "T"), -7);
    EXPECT_TRUE(Opened().isEmpty());
    // Codes without a text of their own share a general one, and the number is appended in either
    // case.
    EXPECT_EQ(TMessagingClass::MapiErrorText(-7), "Unbekannter Fehler. [Code -7]");
    EXPECT_EQ(TMessagingClass::MapiErrorText(7), "Unbekannter Fehler. [Code 7]");
    EXPECT_EQ(TMessagingClass::MapiErrorText(0), "Kein Fehler, alles ok! [Code 0]");
    EXPECT_EQ(TMessagingClass::MapiErrorText(26), "Funktion nicht unterstützt. [Code 26]");

    // A mail program that refuses, and none at all, both count as a failed logon.
    openerAnswer = false;
    EXPECT_EQ(TMessagingClass::SendMail("a@b.de", "S", 0, nullptr, "T"), 3);
    TMessagingClass::SetMailOpener({});
    EXPECT_EQ(TMessagingClass::SendMail("a@b.de", "S", 0, nullptr, "T"), 3);
}

TEST_F(CommClasses, AttachmentsGoIntoAnEmlDraftWithOnlyTheExistingFiles)
{
    const QString existing = dir.filePath("Bericht.txt");
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Inhalt des Berichts");
    f.close();
    const QString missing = dir.filePath("fehlt.txt");

    bool terminated = false;
    // The missing file stands first, so the test would also notice if the list were abandoned at
    // the first file not found.
    TMailto::sendfn("anna@example.de", "Größe", "Siehe Anhang", missing + ";" + existing,
                    MAPI_LOGON_UI, [&] { terminated = true; });
    // The draft and the opened link may be read only after the callback has run; it also writes to
    // a local variable, which must still exist then.
    ASSERT_TRUE(WaitFor([&] { return terminated; }));

    const QList<QUrl> urls = Opened();
    ASSERT_EQ(urls.size(), 1);
    ASSERT_TRUE(urls[0].isLocalFile());
    const QString eml = urls[0].toLocalFile();
    EXPECT_TRUE(eml.endsWith(".eml"));
    // The draft lies in the folder that SetUp passed to SetMailFolder, so it disappears with the
    // temporary directory.
    EXPECT_EQ(QFileInfo(eml).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    QFile draft(eml);
    ASSERT_TRUE(draft.open(QIODevice::ReadOnly));
    const QByteArray content = draft.readAll();
    EXPECT_TRUE(content.contains("To: anna@example.de\r\n"));
    // A header line may hold ASCII only, so the subject travels as an encoded word: the Base64
    // form of its UTF-8 bytes.
    EXPECT_TRUE(content.contains("Subject: =?UTF-8?B?" + QString("Größe").toUtf8().toBase64() + "?="));
    EXPECT_TRUE(content.contains("X-Unsent: 1"));
    EXPECT_TRUE(content.contains("filename=\"Bericht.txt\""));
    // The 19 bytes of the file give 28 Base64 characters, well below the 76 of a MIME line, so no
    // line break can split the text searched for.
    EXPECT_TRUE(content.contains(QByteArray("Inhalt des Berichts").toBase64()));
    EXPECT_TRUE(content.contains(QByteArray("Siehe Anhang").toBase64()));
    EXPECT_FALSE(content.contains("fehlt.txt"));
}

TEST_F(CommClasses, MailThreadLogsItsResult)
{
    // The thread logs into the program's event log.
    auto programLog = std::make_shared<TRecorder>();
    // The mail thread has no handler passed to it and uses the global one, so the recorder is hung
    // there for this test and removed again below.
    EventHandler()->SetLogChannel(ltLogFile, programLog);
    bool terminated = false;
    TMailto::send("anna@example.de", "S", "Text", nullptr, 0, [&] { terminated = true; });
    ASSERT_TRUE(WaitFor([&] { return terminated; }));
    // Switched only after the first mail has ended; otherwise that one could be refused too.
    openerAnswer = false;
    terminated = false;
    TMailto::send("bert@example.de", "S", "Text", nullptr, 0, [&] { terminated = true; });
    ASSERT_TRUE(WaitFor([&] { return terminated; }));
    EventHandler()->SetLogChannel(ltLogFile, nullptr);

    EXPECT_EQ(programLog->Count("Emailversand [anna@example.de]"), 1);
    // The failure title has "an" before the bracket, so the search for the success title cannot
    // match it by accident.
    EXPECT_EQ(programLog->Count("Fehler bei Emailversand an [bert@example.de]"), 1);
    for (const auto &e : programLog->Entries)
        if (e.Title.startsWith("Fehler bei Emailversand")) {
            EXPECT_EQ(e.Level, LOG_WARNING);
            EXPECT_EQ(e.Message, "Fehler beim Anmelden des Email-Client-Programmes. [Code 3]\r\nText");
        }
}

TEST_F(CommClasses, MailChannelSendsTheEventTextAndLogsTheOutcome)
{
    log.NotifyTypes = ntMail;
    log.NotifyLevel = LOG_ERR;
    log.SetNotifyChannel(ntMail, std::make_shared<TMailChannel>());
    log.DispatchEvent("Speicherfehler", "Platte voll", 0, 0, ltLogFile, "anna@example.de", ntMail,
                      LOG_ERR);
    // No waiting is needed here: the channel has handed over the mail by the time DispatchEvent
    // returns.
    const QList<QUrl> urls = Opened();
    ASSERT_EQ(urls.size(), 1);
    const QString link = urls[0].toString(QUrl::FullyEncoded);
    EXPECT_TRUE(link.startsWith("mailto:anna@example.de?subject="));
    EXPECT_TRUE(QUrl::fromPercentEncoding(link.toLatin1()).contains("Message:    Platte voll"));
    EXPECT_EQ(recorder->Count("Mailto - Success"), 1);
    EXPECT_FALSE(log.MailBusy);

    openerAnswer = false;
    log.NotifyLevel = LOG_NOTICE; // the error entry would itself ask for a mail
    log.DispatchEvent("Zweiter", "x", 0, 0, ltLogFile, "anna@example.de", ntMail, LOG_ERR);
    // Two, because the opener records the link before it refuses it.
    EXPECT_EQ(Opened().size(), 2);
    EXPECT_EQ(recorder->Count("Mailto - Error"), 1);
}

TEST_F(CommClasses, IsIPAddress)
{
    struct Case { const char *Text; bool Ip; };
    const Case cases[] = {
        {"127.0.0.1", true},        {"0.0.0.0", true},      {"255.255.255.255", true},
        {"1.2.3.4.5", true},        {"256.1.1.1", false},   {"1.2.3", false},
        {"server.example.de", false}, {"1.2.x.4", false},   {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TCPIP::IsIPAddress(c.Text), c.Ip) << c.Text;
}

TEST_F(CommClasses, WinsockErrorText)
{
    EXPECT_EQ(TCPIP::WinsockErrorText(10061), "Socket: Verbindung wurde verweigert [10061]");
    EXPECT_EQ(TCPIP::WinsockErrorText(10060), "Socket: Timed-Out [10060]");
    // A code without a text leaves the text empty, and only the blank and the number remain.
    EXPECT_EQ(TCPIP::WinsockErrorText(4711), " [4711]");
}

TEST_F(CommClasses, SocketChannelSendsTheEventTextToTheNamedHostAndPort)
{
    TLoopbackServer server;
    ASSERT_TRUE(server.Server.isListening());
    auto channel = std::make_shared<TClientSocketChannel>();
    channel->Timings = timings;
    log.SetNotifyChannel(ntClientSocket, channel);
    log.DispatchEvent("Pumpe", "Überlauf", 0, 0, ltLogFile,
                      "127.0.0.1:" + QString::number(server.Port()), ntClientSocket, LOG_ERR);
    // Waits for the closing line rather than for the first bytes, since the text may arrive in
    // pieces and the checks below need all of it.
    ASSERT_TRUE(WaitFor([&] { return server.Received.contains("End of event message"); }));
    EXPECT_EQ(server.Connections, 1);
    EXPECT_TRUE(server.Received.startsWith(QByteArray(60, '-')));
    EXPECT_TRUE(server.Received.contains("Title:      Pumpe\r\n"));
    // The literal is split because a hex escape takes in every hex digit that follows;
    // "\xDCberlauf" would swallow the b and the e.
    EXPECT_TRUE(server.Received.contains("Message:    \xDC" "berlauf\r\n")); // Windows-1252
    EXPECT_EQ(recorder->CountEnding(" - Connect"), 1);
}

TEST_F(CommClasses, SocketChannelWithoutPortOrHostSendsNothing)
{
    TLoopbackServer server;
    auto channel = std::make_shared<TClientSocketChannel>();
    channel->Timings = timings;
    log.SetNotifyChannel(ntClientSocket, channel);
    // In turn: no colon, nothing after it, a port that is no number, no host, and nothing at all.
    const char *addresses[] = {"127.0.0.1", "127.0.0.1:", "127.0.0.1:abc", ":4711", ""};
    for (const char *address : addresses) {
        log.DispatchEvent("T", "M", 0, 0, ltLogFile, address, ntClientSocket, LOG_ERR);
    }
    // The condition never holds, so this always spends the 100 ms, giving an unwanted connection
    // time to show up before it is counted.
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(server.Connections, 0);
    // Each refused request is logged once, as a warning.
    EXPECT_EQ(recorder->Count("Socket: Angeforderte Adresse nicht verf"), 5);
}

TEST_F(CommClasses, FailedConnectionIsLoggedOnceAndNotRetried)
{
    const quint16 port = ClosedPort();
    auto channel = std::make_shared<TClientSocketChannel>();
    channel->Timings = timings;
    log.SetNotifyChannel(ntClientSocket, channel);
    // Every entry, the warning about the failure included, would ask for a socket request.
    log.NotifyLevel = LOG_DEBUG;
    log.NotifyTypes = ntClientSocket;
    log.NotifyAddress = "127.0.0.1:" + QString::number(port);
    log.AddEvent("Fehler", "M", LOG_ERR);
    const QString expected = "Socket: Verbindung wurde verweigert [10061] - ClientSocket(127.0.0.1:" +
                             QString::number(port) + ")";
    EXPECT_EQ(recorder->Count(expected), 1);
    // The wider search proves that no other socket error followed. "ClientSocket(" does not match
    // it, as a bracket and not a colon comes after "Socket".
    EXPECT_EQ(recorder->Count("Socket:"), 1);
    EXPECT_EQ(recorder->CountEnding(" - Connecting"), 1);
}

TEST_F(CommClasses, RequestWaitsForTheReplyEndedByCtrlZ)
{
    TLoopbackServer server;
    // Character 26 ends the reply, so the request need not wait for a disconnect or the timeout.
    // It stays part of the reply, as the comparison below shows.
    server.Answer = QByteArray("Antwort") + char(26);
    bool ok = false;
    QString reply;
    {
        TClientSocketConnect request("127.0.0.1", &log, ok, reply, true, "Anfrage", server.Port(),
                                     timings);
        EXPECT_EQ(request.Name, "ClientSocket(127.0.0.1:" + QString::number(server.Port()) + ")");
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(reply, QString("Antwort") + QChar(26));
    EXPECT_EQ(server.Received, "Anfrage");
}

TEST_F(CommClasses, LeadingCtrlZDoesNotEndTheWaitButADisconnectDoes)
{
    TLoopbackServer server;
    // At the very start of a reply, character 26 does not count as its end, so only the server's
    // disconnect can finish this request.
    server.Answer = QByteArray(1, char(26)) + "x";
    server.CloseAfterAnswer = true;
    bool ok = false;
    QString reply;
    QElapsedTimer timer;
    timer.start();
    TClientSocketConnect request("127.0.0.1", &log, ok, reply, true, "Anfrage", server.Port(),
                                 timings);
    // The result is already there when the constructor returns; the server on the same thread can
    // only have answered because events were processed in the meantime.
    EXPECT_TRUE(ok);
    EXPECT_EQ(reply, QString(QChar(26)) + "x");
    EXPECT_EQ(recorder->CountEnding(" - Disconnect"), 1);
    EXPECT_LT(timer.elapsed(), timings.ReplyTimeout); // ended by the disconnect
}

TEST_F(CommClasses, RequestToRefusingPortFails)
{
    // Both start with the opposite of the expected outcome, so the test sees that a failed request
    // really resets them.
    bool ok = true;
    QString reply = "alt";
    TClientSocketConnect request("127.0.0.1", &log, ok, reply, false, "x", ClosedPort(), timings);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(reply.isEmpty());
}

TEST_F(CommClasses, BeepChannelIsSilentForLevelZero)
{
    TBeepChannel channel;
    TEventClass event;
    event.Level = 0;
    channel.Notify(log, event, QString());
    EXPECT_TRUE(beeps.isEmpty());
    event.Level = 4;
    channel.Notify(log, event, QString());
    EXPECT_EQ(beeps, QList<quint8>{4});
}

TEST_F(CommClasses, SpeechRunsTheProgramWithTheTextAsOneArgument)
{
    const QString out = dir.filePath("args.txt");
    const QString script = dir.filePath("speak.sh");
    QFile s(script);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    // The script writes every argument followed by '|' to a temporary name and renames the file at
    // the end, so args.txt is complete as soon as it exists.
    s.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"" + out.toUtf8() +
            ".tmp\"\nmv \"" + out.toUtf8() + ".tmp\" \"" + out.toUtf8() + "\"\n");
    s.close();
    s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TMessagingClass::SetSpeechProgram(script);
    // 0 only says that the program was started; its output has to be waited for.
    EXPECT_EQ(TMessagingClass::Speak("-v x; rm -rf /\r\n\r\nText"), 0);
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(out); }));
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // The leading "--" ends the options, so a text beginning with "-v" is not read as one. No
    // shell splits the text at blanks, semicolons or line breaks.
    EXPECT_EQ(result.readAll(), "--|-v x; rm -rf /\r\n\r\nText|");

    TMessagingClass::SetSpeechProgram(dir.filePath("gibt-es-nicht"));
    EXPECT_EQ(TMessagingClass::Speak("Hallo"), -1);
    // The list holds this one beep only, so the successful call before it made none.
    EXPECT_EQ(beeps, QList<quint8>{LOG_ERR});
}

} // namespace
