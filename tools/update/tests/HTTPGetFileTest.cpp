// The transfer on its own: server text and address, the port honoured, credentials, and the
// proxy settings with the automatic configuration script.

#include "UpdateTestSupport.h"

#include "uHTTPGetFile.h"

TEST(HTTPGetFile, ServerTextAndAddress)
{
    struct Case { QString server, remote, url; };
    const Case cases[] = {
        // Without a scheme the connection is encrypted; plain only where someone wrote "http://",
        // or to this computer itself.
        {"update.example.de", "/support/a.ver", "https://update.example.de/support/a.ver"},
        {"http://update.example.de:8080", "/a", "http://update.example.de:8080/a"},
        {"update.example.de///", "/a", "https://update.example.de/a"},
        {"http://update.example.de:80", "a", "http://update.example.de/a"},
        {"update.example.de:x", "/a", "https://update.example.de/a"},
        {"update.example.de:8443", "/a", "https://update.example.de:8443/a"},
        {"127.0.0.1:8080", "/a", "http://127.0.0.1:8080/a"},
        {"localhost", "/a", "http://localhost/a"},
        {"http://update.example.de", "/a", "http://update.example.de/a"},
        {"https://update.example.de", "/a", "https://update.example.de/a"},
        {"https://update.example.de:8443", "/a", "https://update.example.de:8443/a"},
    };
    for (const auto &c : cases) {
        QString scheme, host;
        int port = 0;
        THTTPGetFile::SplitServer(c.server, scheme, host, port);
        EXPECT_EQ(THTTPGetFile::BuildUrl(scheme, host, port, c.remote), c.url) << c.server.toStdString();
        // Every plain transfer to another computer is logged as unencrypted.
        EXPECT_EQ(THTTPGetFile::IsUnencrypted(scheme, host),
                  c.url.startsWith("http://") && !c.url.startsWith("http://127.") && !c.url.startsWith("http://localhost"))
            << c.server.toStdString();
    }
    // The slash stays readable, while the blank, both kinds of quote and each UTF-8 byte of the
    // umlaut are percent-encoded, so ä becomes %C3%A4.
    EXPECT_EQ(THTTPGetFile::EncodeForLog("/a b/ä'\"x"), "/a%20b/%C3%A4%27%22x");
}

TEST(HTTPGetFile, PortIsHonouredAndBodyKeptOrWritten)
{
    TTestHttpServer server;
    server.Files["/a.txt"] = "Inhalt";
    THTTPRequest r;
    r.Server = "http://" + server.Host();
    r.RemoteFile = "/a.txt";
    // Both start at 9, a value no check expects, so the 2 found right after the constructor must
    // have been written by it. Once running is 0, the result is 1 for success or 0 for failure.
    quint8 running = 9, result = 9;
    THTTPGetFile get(r, &running, &result, nullptr);
    EXPECT_EQ(result, 2);
    TUpdateClass::WaitWhile([&] { return running != 0; });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(get.Body, "Inhalt");
    EXPECT_EQ(get.GetFileStatus, gfsSuccess);

    QTemporaryDir dir;
    // With LocalFile set, the content goes to that file and Body stays empty; the transfer before
    // had no file and kept its content in Body.
    r.LocalFile = dir.filePath("x.txt");
    // A blank user must not lead to an Authorization header; the loop below checks this for both
    // requests made so far.
    r.ISPUser = "";
    THTTPGetFile toFile(r, &running, &result, nullptr);
    TUpdateClass::WaitWhile([&] { return running != 0; });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadFile(r.LocalFile), "Inhalt");
    EXPECT_TRUE(toFile.Body.isEmpty());
    for (const auto &req : server.Requests)
        EXPECT_FALSE(req.Headers.contains("Authorization"));

    r.RemoteFile = "/fehlt";
    r.LocalFile.clear();
    // The server has no file for this path. The failure must still bring running back to 0, or the
    // wait below would not end.
    THTTPGetFile missing(r, &running, &result, nullptr);
    TUpdateClass::WaitWhile([&] { return running != 0; });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(missing.GetFileStatus, gfsFailure);
}

TEST(InternetSettings, ProxyServerValues)
{
    struct Case { QString server; bool enable; QStringList entries; };
    // A list with "=" is cut at its semicolons and kept as written, a bare "proxy:3128" is spread
    // over five protocols, and a switched-off proxy leaves no entries although its server text is
    // filled.
    const Case cases[] = {
        {"http=proxy1:8080;ftp=proxy2:21", true, {"http=proxy1:8080", "ftp=proxy2:21"}},
        {"proxy:3128", true,
         {"http=proxy:3128", "https=proxy:3128", "gopher=proxy:3128", "ftp=proxy:3128", "socks=proxy:3128"}},
        {"proxy:3128", false, {}},
    };
    for (const auto &c : cases) {
        TInternetSettings s;
        s.Apply({c.enable, c.server, QString()}, QString(), QString());
        EXPECT_EQ(s.Entries, c.entries) << c.server.toStdString();
    }
    TInternetSettings s;
    s.Apply({true, "http=proxy1:8080;ftp=proxy2:21", QString()}, QString(), QString());
    EXPECT_EQ(s.GetHost("ftp"), "proxy2");
    EXPECT_EQ(s.GetPort("http"), 8080);
    // A protocol without an entry gives an empty value and port 0.
    EXPECT_EQ(s.GetValue("socks"), "");
    EXPECT_EQ(s.GetPort("socks"), 0);
}

TEST(InternetSettings, AutomaticConfigurationScript)
{
    struct Case { QString script; bool found; QString host; int port; };
    // The text is matched, not run as a script: PROXY counts in any letter case and what follows
    // the semicolon is ignored, but the same words inside a return statement count as not found.
    const Case cases[] = {
        {"PROXY wall.example:8080; DIRECT", true, "wall.example", 8080},
        {"proxy p:3128;", true, "p", 3128},
        {"return \"PROXY wall.example:8080; DIRECT\";", false, "", 0},
        {"DIRECT", false, "", 0},
    };
    for (const auto &c : cases) {
        TInternetSettings s;
        EXPECT_EQ(s.ParseAutoConfig(c.script), c.found) << c.script.toStdString();
        EXPECT_EQ(s.Enabled, c.found);
        EXPECT_EQ(s.GetHost("https"), c.host);
        EXPECT_EQ(s.GetPort("socks"), c.port);
        // A proxy found in the script fills the same five protocols as a bare server text, which
        // is why https and socks above give the same host and port.
        EXPECT_EQ(s.Entries.size(), c.found ? 5 : 0);
    }
    // The script is fetched from the address the settings name.
    TTestHttpServer server;
    server.Files["/proxy.pac"] = "PROXY cache.example:8080;";
    TInternetSettings s;
    // The fixed proxy is switched off here, so Enabled can only become true through the fetched
    // script.
    s.Apply({false, QString(), "http://" + server.Host() + "/proxy.pac"}, QString(), QString());
    EXPECT_TRUE(s.Enabled);
    EXPECT_EQ(s.GetValue("http"), "cache.example:8080");
    TInternetSettings none;
    none.Apply({false, QString(), "http://" + server.Host() + "/fehlt.pac"}, QString(), QString());
    EXPECT_FALSE(none.Enabled);
}

// An element of the update server ("http://" alone in its line) is fetched as the server is
// configured: encrypted by default, plainly only where someone wrote "http://" for the server
// (or the signed script for the element's own host).
TEST_F(TUpdateFixture, ElementsOfTheUpdateServerFollowTheServersScheme)
{
    struct Case { QString server, quelle, url; };
    const Case cases[] = {
        {"", "http://", "https://update.vantorel-zivererivirovadidod.de/s/a.dat"},
        {"update.example.de", "http://", "https://update.example.de/s/a.dat"},
        {"update.example.de", "https://", "https://update.example.de/s/a.dat"},
        {"http://update.example.de", "http://", "http://update.example.de/s/a.dat"},
        {"update.example.de", "http://spiegel.example.de", "http://spiegel.example.de/s/a.dat"},
        {"127.0.0.1:8080", "http://", "http://127.0.0.1:8080/s/a.dat"},
    };
    for (const Case &c : cases) {
        Engine.UpdateServer = c.server;
        Engine.setUpdatescript(Script({"A=" + c.quelle + ";/s/a.dat;9.0.0.0;;0;%program%\\a.dat;;"}), false);
        const TUpdateClassObjekt *o = Engine.GetObjekt(2);
        ASSERT_TRUE(o);
        QString scheme, host;
        int port = 0;
        // DownloadSource gives a server text without the path, so it takes the same split and join
        // as above, with the path added from Datei.
        THTTPGetFile::SplitServer(Engine.DownloadSource(o), scheme, host, port);
        EXPECT_EQ(THTTPGetFile::BuildUrl(scheme, host, port, o->Datei), c.url) << c.server.toStdString();
    }
}
