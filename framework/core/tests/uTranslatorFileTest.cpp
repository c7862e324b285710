#include "uTranslatorFile.h"

#include <gtest/gtest.h>

// Names in any case, the first line of a name winning, escapes, one step through the dictionary,
// and both encodings of old and new files.
TEST(TranslatorFile, TextsOfAFile)
{
    const QByteArray bytes = "Button1.Caption=Schlie\xdf" "en\r\n"
                             "button1.caption=zweite Zeile\n"
                             "Label1.caption=eins\\r\\nzwei \\e drei\r"
                             "Edit1.hint=%gruss\r\n"
                             "=ohne Namen\r\n"
                             "ohne Gleichheitszeichen\r\n";
    const TTranslationFile file = TTranslationFile::FromBytes(bytes);
    const TTranslationFile dictionary(QStringList{"GRUSS=Guten Tag\\e", "weiter=%gruss"});
    struct Case { const char *Name; QString Text; };
    const Case cases[] = {
        {"BUTTON1.CAPTION", QString::fromUtf8("Schließen")},
        {"label1.caption", "eins\r\nzwei = drei"},
        {"Edit1.hint", "Guten Tag="},
        {"fehlt.caption", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(file.Text(QString::fromLatin1(c.Name), dictionary), c.Text) << c.Name;
    // a dictionary entry naming another is taken as it stands
    EXPECT_EQ(TTranslationFile(QStringList{"x=%weiter"}).Text("x", dictionary), "%gruss");
    EXPECT_EQ(TTranslationFile::FromBytes("a=\xc3\xa4").Value("A"), QString::fromUtf8("ä"));
    EXPECT_TRUE(TTranslationFile::FromBytes("\r\n\r\nkein Eintrag\r\n").IsEmpty());
}
