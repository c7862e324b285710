#include "uMainRoutines.h"
#include "uStdMeldungRecorder.h"
#include "uVCLToolsData.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

TEST(HotlineMail, SubjectIsCutAfterFortyCharacters)
{
    const QString forty(40, QLatin1Char('x'));
    EXPECT_EQ(HotlineMail::SubjectText("Hotline"), "OMBRIX-Bericht:Hotline");
    EXPECT_EQ(HotlineMail::SubjectText(forty), "OMBRIX-Bericht:" + forty);
    EXPECT_EQ(HotlineMail::SubjectText(forty + "y"), "OMBRIX-Bericht:" + forty + "...");
}

TEST(HotlineMail, AddressLosesItsMailtoPrefixInAnyCase)
{
    EXPECT_EQ(HotlineMail::Address("MailTo:hotline@firma.de", "d@x.de"), "hotline@firma.de");
    EXPECT_EQ(HotlineMail::Address("  ", "d@x.de"), "d@x.de");
    EXPECT_EQ(HotlineMail::Address("a@b.de", "d@x.de"), "a@b.de");
}

TEST(HotlineMail, TemplatePlaceholdersInAnyCaseAndNotReplacedTwice)
{
    const QString t = "Betreff <%subject%>\r\nVon <%USERNAME%> (<%Company%>)\r\n<%USAGE%> "
                      "<%VERSION%>\r\n<%MESSAGES%>";
    EXPECT_EQ(HotlineMail::FillTemplate(t, "S", "U", "C", "0003000000012", "8.9.0.1", "<%SUBJECT%>"),
              "Betreff S\r\nVon U (C)\r\n0003000000012 8.9.0.1\r\n<%SUBJECT%>");
    EXPECT_EQ(HotlineMail::UsageText(3, 0, 18), "000300000012");
}

TEST(HotlineMail, LinkEncodesSubjectAndEveryPercentOfTheBody)
{
    const QString body = "Version 1.2\r\n100% & mehr?\tÄnderung=ja#1";
    const QString link = HotlineMail::Link("a@b.de", "OMBRIX-Bericht:Frage & Antwort?", body);
    EXPECT_TRUE(link.startsWith("mailto:a@b.de?subject=OMBRIX%2DBericht%3AFrage%20%26%20Antwort%3F&body="));
    EXPECT_TRUE(link.contains("Version%201%2E2"));
    EXPECT_TRUE(link.contains("100%25%20%26%20mehr%3F"));
    EXPECT_TRUE(link.contains("%20%0D%0A%20"));
    // The link is valid and gives back exactly the texts that went in.
    const QUrl url(link, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid());
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "OMBRIX-Bericht:Frage & Antwort?");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
              "Version 1.2 \r\n 100% & mehr? Änderung=ja#1");
}

TEST(MainRoutines, EuroAndDM)
{
    EXPECT_DOUBLE_EQ(ToEuro("DM", 1.95583), 1.0);
    EXPECT_DOUBLE_EQ(ToDM("EUR", 1.0), 1.95583);
    EXPECT_DOUBLE_EQ(ToEuro("eur", 12.5), 12.5);
    EXPECT_DOUBLE_EQ(ToDM("dm", 7.0), 7.0);
}

TEST(MainRoutines, CurrencyText)
{
    const QLocale l;
    const QString dec = l.decimalPoint();
    EXPECT_EQ(CurrencyToStr(2, "EUR", -12.5), "-12" + dec + "50 EUR");
    EXPECT_EQ(CurrencyToStr(2, "EUR", 1234.5),
              "1" + l.groupSeparator() + "234" + dec + "50 EUR");
    EXPECT_EQ(CurrencyToStr(0, "DM", 0.4), "0 DM");
    EXPECT_EQ(CurrencyToStr(2, "EUR", -0.001), "0" + dec + "00 EUR"); // no "-0,00"
    EXPECT_EQ(CurrencyToStr(2, "EUR", std::numeric_limits<double>::quiet_NaN()), "??????????");
}

TEST(MainRoutines, CheckBusyAndNoFunctionNotes)
{
    TStdMeldungRecorder rec;
    EXPECT_FALSE(CheckBusy(false));
    EXPECT_EQ(rec.Count(), 0);
    EXPECT_TRUE(CheckBusy(true));
    ASSERT_EQ(rec.Count(), 1);
    EXPECT_EQ(rec.Last().Caption, "Hinweis");
    EXPECT_TRUE(rec.Last().Meldung.startsWith("Es wird bereits eine Berechnung bzw. Druckvorschau"));
    EXPECT_EQ(rec.Last().Flags, 0x13);
    ShowNoFunctionNote();
    EXPECT_EQ(rec.Last().Meldung, "Für diesen Menüpunkt ist keine Funktion verfügbar.");
    EXPECT_FALSE(IsDeveloperMode());
}

TEST(MainRoutines, LoadSLComponentFile)
{
    TStdMeldungRecorder rec;
    QTemporaryDir dir;
    TSLComponent c;
    EXPECT_FALSE(LoadSLComponentFile(c, dir.filePath("fehlt.dat"), true));
    EXPECT_EQ(rec.Count(), 0); // a missing file is no read failure
    QFile f(dir.filePath("Tabelle.DAT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A@1@2\r\nB@3@4\r\n");
    f.close();
    EXPECT_TRUE(LoadSLComponentFile(c, dir.filePath("tabelle.dat"), true));
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.GetField(2, 1), "4");
}

#include "uOB5Cls.h"

#include <QDir>

TEST(MainRoutines, SystemFilePathWithAndWithoutDBPfad)
{
    TOB5RegistryInfo *info = ProgramControl()->RegistryInfo();
    const QString saved = info->DBPfad;
    info->DBPfad.clear();
    EXPECT_THROW(GetSystemFilePath("Anlagen.dat"), EDBPfadError);
    try {
        GetSystemFilePath("Anlagen.dat");
    } catch (const EDBPfadError &e) {
        EXPECT_STREQ(e.what(), "Der DBPfad konnte nicht geladen werden");
    }
    EXPECT_FALSE(TryGetSystemFilePath("Anlagen.dat").has_value());

    QTemporaryDir dir;
    // The stored folder carries its closing "\"; the language folder follows it directly.
    info->DBPfad = QDir::toNativeSeparators(dir.path()).replace('/', '\\') + "\\System\\";
    ProgramControl()->Sprache = "";
    EXPECT_EQ(GetSystemFilePath("Anlagen.dat"), dir.path() + "/System/de/Anlagen.dat");
    // An existing file is found in any spelling.
    QDir().mkpath(dir.path() + "/System/de");
    QFile f(dir.path() + "/System/de/SCHAUBILDER.DAT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(GetSystemFilePath("Schaubilder.dat"), dir.path() + "/System/de/SCHAUBILDER.DAT");
    ProgramControl()->Sprache = "en";
    EXPECT_EQ(*TryGetSystemFilePath("email.dat"), dir.path() + "/System/en/email.dat");
    ProgramControl()->Sprache = "";
    info->DBPfad = saved;
}
