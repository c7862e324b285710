/*
 * Applies translation lines to a small form and checks which captions and hints change. The lines
 * come from a fixture file, either passed in directly or copied to the path that GetFileName gives
 * for the language. They address controls by object name, and a caption may also pass through the
 * dictionary and the escapes. The last test covers Qt's own German texts, whose translator acts on
 * the whole application and has to be removed again.
 */
#include "uTranslator.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTranslator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// form must stay the first member: members are initialised in declaration order, and the others
// take its address as their parent. It also frees them when it is destroyed.
struct TForm
{
    QDialog form;
    QLabel *LTitel = new QLabel("Titel", &form);
    QPushButton *BtOk = new QPushButton("Ok", &form);
    QPushButton *BtCancel = new QPushButton("Abbrechen", &form);
    QPushButton *BtHelp = new QPushButton("Hilfe", &form);
    QLineEdit *EdName = new QLineEdit("Name", &form);
    QGroupBox *GbBox = new QGroupBox("Gruppe", &form);
    QCheckBox *Chk = new QCheckBox("Haken", &form);
    QAction *MnuItem = new QAction("Menü", &form);
    TForm()
    {
        for (QObject *o : std::initializer_list<QObject *>{LTitel, BtOk, BtCancel, BtHelp, EdName,
                                                           GbBox, Chk})
            o->setObjectName(QString());
        LTitel->setObjectName("LTitel");
        BtOk->setObjectName("BtOk");
        BtCancel->setObjectName("BtCancel");
        BtHelp->setObjectName("BtHelp");
        EdName->setObjectName("EdName");
        GbBox->setObjectName("GbBox");
        Chk->setObjectName("Chk");
        MnuItem->setObjectName("MnuItem");
    }
};

// Splits only at CR LF and drops empty lines, so a fixture saved with bare line feeds would come
// back as one single line.
QStringList FixtureLines()
{
    QFile f(OB_TEST_DATA "/translator.resources");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
}
} // namespace

TEST(Translator, RulesFromTheFixture)
{
    TForm f;
    TTranslator t;
    // A plain "=" parts key and value, so one inside the value is written as \e: "Group\eSet" ends
    // up as the title "Group=Set".
    t.Dictionary << "gruppe=Group\\eSet";
    t.TranslateFormFromLines(&f.form, FixtureLines());
    EXPECT_EQ(f.LTitel->text(), "Title\nsecond line");
    EXPECT_EQ(f.LTitel->toolTip(), ""); // labels take no hint
    EXPECT_EQ(f.BtOk->text(), "Accept"); // names in any case
    EXPECT_EQ(f.BtOk->toolTip(), "Takes the values");
    EXPECT_EQ(f.BtCancel->text(), "Abbrechen"); // "?" captions are not applied ...
    EXPECT_EQ(f.BtCancel->toolTip(), "Discards"); // ... but the hint is
    EXPECT_EQ(f.EdName->text(), "a=b");
    EXPECT_EQ(f.GbBox->title(), "Group=Set"); // through the dictionary, unescaped
    EXPECT_EQ(f.BtHelp->text(), "Hilfe"); // dictionary has no such entry: empty, not applied
    EXPECT_EQ(f.Chk->text(), "Haken");    // blank caption not applied
    EXPECT_EQ(f.MnuItem->text(), "Menü"); // no control: keeps its caption
}

TEST(Translator, Unescape)
{
    // Escape letters count in either case, here \R, \n and \E.
    EXPECT_EQ(TTranslator::Unescape("a\\R\\nb\\Ec"), "a\r\nb=c");
    EXPECT_EQ(TTranslator::Unescape("kein Escape"), "kein Escape");
}

TEST(Translator, FileOfTheLanguageInTheDataFolder)
{
    TForm f;
    TTranslator t;
    t.Language = "en";
    const QString name = t.GetFileName();
    EXPECT_TRUE(name.endsWith("_en.resources"));
    EXPECT_TRUE(name.contains("OMBRIX", Qt::CaseInsensitive));
    t.TranslateForm(&f.form); // no file: nothing happens
    EXPECT_EQ(f.BtOk->text(), "Ok");
    // QFile::copy creates no folders, so the path has to exist first.
    QDir().mkpath(QFileInfo(name).path());
    ASSERT_TRUE(QFile::copy(OB_TEST_DATA "/translator.resources", name));
    t.TranslateForm(&f.form);
    EXPECT_EQ(f.BtOk->text(), "Accept");
    // The next run needs the file gone, both for the "no file" check above and because QFile::copy
    // does not overwrite.
    QFile::remove(name);
}

TEST(QtTranslations, StandardButtonsAndFileDialogSpeakGerman)
{
    // Installed before the button box is built, so that its buttons get German texts from the
    // start.
    QTranslator *translator = InstallGermanQtTranslations();
    ASSERT_NE(translator, nullptr) << "qtbase_de.qm fehlt (Paket qt6-translations-l10n)";
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save | QDialogButtonBox::Yes);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "Abbrechen");
    // The "&" only marks the shortcut letter and is dropped for the comparison.
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text().remove('&'), "Speichern");
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().remove('&'), "Ja");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Suchen in:");
    // Other tests of this program compare Qt's English texts.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}
