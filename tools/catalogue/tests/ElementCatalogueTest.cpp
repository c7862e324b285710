// The element catalogue: loading keeps every record as one grid row, the commit rules of a cell,
// the renumbering on save, incomplete records left out of the file, a failed save that keeps the
// old file, and the main program's element reader reading what is written.

#include "uDGIndabmess.h"
#include "uElementCatalogue.h"
#include "uSysTools.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

const QString Beispiel = QStringLiteral(OB_TEST_DATA "/Elemente_Beispiel.dat");

QByteArray ReadFile(const QString &Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString &Name, const QByteArray &Bytes)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

class Catalogue : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(m_saved); }
    QTemporaryDir Dir;

private:
    QLocale m_saved;
};

} // namespace

TEST_F(Catalogue, LoadKeepsEveryRecordAsOneRow)
{
    TElementCatalogue c;
    ASSERT_TRUE(c.Load(Beispiel));
    ASSERT_EQ(c.Lines.size(), 3);
    // A record with "//" inside its name is a record: row 2 shows it, row 3 the next one.
    EXPECT_EQ(c.CellText(1, 1), QStringLiteral("Block A"));
    EXPECT_EQ(c.CellText(2, 1), QStringLiteral("Block B//Sonder"));
    EXPECT_EQ(c.CellText(3, 1), QStringLiteral("Tunnel T"));
    EXPECT_EQ(c.CellText(3, 0), QStringLiteral("3"));
    EXPECT_EQ(c.CellText(3, 4), QStringLiteral("0,510"));
    EXPECT_EQ(c.CellText(4, 1), QString());
    c.CommitCell(3, 4, QStringLiteral("0,6"));
    EXPECT_EQ(c.Lines[2], QStringLiteral("3=Tunnel T~1,200~0,800~0,600~0,900"));
}

TEST_F(Catalogue, HeaderOnlyIsEmptyAndMissingFileKeepsTheList)
{
    const QString name = Dir.filePath(QStringLiteral("Elemente.dat"));
    WriteFile(name, TElementCatalogue::HeaderLine().toLatin1() + "\r\n");
    TElementCatalogue c;
    c.Lines = QStringList{QStringLiteral("1=alt~1~1~1~1")};
    EXPECT_TRUE(c.Load(name));
    EXPECT_TRUE(c.Lines.isEmpty());
    c.Lines = QStringList{QStringLiteral("1=alt~1~1~1~1")};
    EXPECT_FALSE(c.Load(Dir.filePath(QStringLiteral("fehlt.dat"))));
    EXPECT_EQ(c.Lines.size(), 1);
}

TEST_F(Catalogue, CommitRulesOfACell)
{
    struct
    {
        int Column;
        const char *Text;
        const char *Line;
        const char *Refused; // part of the reason given, nullptr when taken
    } cases[] = {
        {1, "a=b~c", "1=a b c~1,200~0,800~0,660~0,950", nullptr},
        {1, "Block neu", "1=Block neu~1,200~0,800~0,660~0,950", nullptr},
        {2, "2,5", "1=Block A~2,500~0,800~0,660~0,950", nullptr},
        {3, "1.5", "1=Block A~1,200~1,500~0,660~0,950", nullptr},
        // As many decimals as the value needs, at least three, at most six.
        {2, "0,1234", "1=Block A~0,1234~0,800~0,660~0,950", nullptr},
        {2, "0,0004", "1=Block A~0,0004~0,800~0,660~0,950", nullptr},
        {5, "0,000001", "1=Block A~1,200~0,800~0,660~0,000001", nullptr},
        {4, "1,1234567", "1=Block A~1,200~0,800~1,123457~0,950", nullptr},
        {2, "999999,5", "1=Block A~999999,500~0,800~0,660~0,950", nullptr},
        {5, "1", "1=Block A~1,200~0,800~0,660~1,000", nullptr},
        // What the file cannot hold is refused, never rounded to nothing.
        {2, "0,0000004", "1=Block A~1,200~0,800~0,660~0,950", "zu klein"},
        {5, "0.00000001", "1=Block A~1,200~0,800~0,660~0,950", "zu klein"},
        {3, "1000000", "1=Block A~1,200~0,800~0,660~0,950", "zu groß"},
        // A storage coefficient is a share of the element's volume: at most 1.
        {5, "1,5", "1=Block A~1,200~0,800~0,660~0,950", "höchstens 1"},
        {5, "1,0000006", "1=Block A~1,200~0,800~0,660~0,950", "höchstens 1"},
        // Zero, negative, not a number and blank leave the value as it was, and say why.
        {2, "0", "1=Block A~1,200~0,800~0,660~0,950", "nicht größer als 0"},
        {2, "-2", "1=Block A~1,200~0,800~0,660~0,950", "nicht größer als 0"},
        {3, "-0,4", "1=Block A~1,200~0,800~0,660~0,950", "nicht größer als 0"},
        {4, "abc", "1=Block A~1,200~0,800~0,660~0,950", "keine Zahl"},
        {5, "", "1=Block A~1,200~0,800~0,660~0,950", "leeres Feld"},
        {0, "9", "1=Block A~1,200~0,800~0,660~0,950", nullptr},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(std::to_string(k.Column) + " " + k.Text);
        TElementCatalogue c;
        c.Lines = QStringList{QStringLiteral("1=Block A~1,200~0,800~0,660~0,950")};
        const std::optional<QString> refused = c.CommitCell(1, k.Column, QString::fromUtf8(k.Text));
        EXPECT_EQ(c.Lines, QStringList{QString::fromUtf8(k.Line)});
        ASSERT_EQ(refused.has_value(), k.Refused != nullptr);
        if (refused) {
            // The text typed and what the field takes.
            EXPECT_TRUE(refused->contains(QString::fromUtf8(k.Refused))) << refused->toStdString();
            EXPECT_TRUE(refused->contains(QStringLiteral("nicht übernommen"))) << refused->toStdString();
            if (*k.Text) {
                EXPECT_TRUE(refused->startsWith(QStringLiteral("\"%1\"").arg(QString::fromUtf8(k.Text))))
                    << refused->toStdString();
            }
        }
    }
    // A refused number in the row below the list appends no record.
    TElementCatalogue c;
    EXPECT_TRUE(c.CommitCell(1, 2, QStringLiteral("-2")).has_value());
    EXPECT_TRUE(c.Lines.isEmpty());
}

// The range of the storage coefficient is one for both programs: what the catalogue editor takes
// the infiltration page of the main program takes as well, and what it refuses the page refuses.
TEST_F(Catalogue, StorageCoefficientRangeIsTheMainProgramsRange)
{
    const struct
    {
        const char *Text;
        double Value;
        bool Taken;
        const char *Percent; // as the main program shows it
    } cases[] = {
        {"0,95", 0.95, true, "95,0"},         {"0,0004", 0.0004, true, "0,04"},
        {"0,000001", 0.000001, true, "0,0001"}, {"0,12345", 0.12345, true, "12,345"},
        {"1", 1.0, true, "100,0"},            {"0,0000004", 0.0000004, false, nullptr},
        {"1,01", 1.01, false, nullptr},       {"-0,5", -0.5, false, nullptr},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.Text);
        TElementCatalogue c;
        c.Lines = QStringList{QStringLiteral("1=Block A~1,200~0,800~0,660~0,950")};
        const bool taken = !c.CommitCell(1, 5, QString::fromUtf8(k.Text)).has_value();
        EXPECT_EQ(taken, k.Taken);
        EXPECT_EQ(IsValidElementSK(k.Value), k.Taken);
        if (!k.Taken)
            continue;
        const QString file = Dir.filePath(QStringLiteral("Elemente.dat"));
        ASSERT_FALSE(c.Save(file).has_value());
        const std::vector<TDGIndabmess> t = LoadElementTable(file, false);
        ASSERT_EQ(t.size(), 2u);
        EXPECT_DOUBLE_EQ(t[1].SK, k.Value);
        const QString percent = ElementSKProzentText(t[1].SK);
        EXPECT_EQ(percent, QString::fromUtf8(k.Percent));
        // Read back from the page as the run reads it: the same coefficient, and valid.
        EXPECT_NEAR(StrToFloatSafe(percent, 0) / 100.0, k.Value, 1e-12);
        EXPECT_TRUE(IsValidElementSK(StrToFloatSafe(percent, 0) / 100.0));
    }
}

TEST_F(Catalogue, SmallValuesReachTheMainProgramReaderUnchanged)
{
    TElementCatalogue c;
    c.CommitCell(1, 1, QStringLiteral("Feinblock"));
    c.CommitCell(1, 2, QStringLiteral("0,0004"));
    c.CommitCell(1, 3, QStringLiteral("0,8"));
    c.CommitCell(1, 4, QStringLiteral("0,00125"));
    c.CommitCell(1, 5, QStringLiteral("0,95"));
    const QString file = Dir.filePath(QStringLiteral("Elemente.dat"));
    ASSERT_FALSE(c.Save(file).has_value());
    const std::vector<TDGIndabmess> t = LoadElementTable(file, true);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_DOUBLE_EQ(t[0].Laenge, 0.0004);
    EXPECT_DOUBLE_EQ(t[0].Breite, 0.8);
    EXPECT_DOUBLE_EQ(t[0].Hoehe, 0.00125);
    EXPECT_DOUBLE_EQ(t[0].SK, 0.95);
}

TEST_F(Catalogue, CommitBelowTheListAppendsARecordNumberedByItsRow)
{
    TElementCatalogue c;
    c.Lines = QStringList{QStringLiteral("1=Block A~1,200~0,800~0,660~0,950")};
    c.CommitCell(2, 2, QStringLiteral("1,5"));
    c.CommitCell(0, 1, QStringLiteral("Kopfzeile"));
    EXPECT_EQ(c.Lines, (QStringList{QStringLiteral("1=Block A~1,200~0,800~0,660~0,950"),
                                    QStringLiteral("2=~1,500~~~")}));
    c.Append();
    EXPECT_EQ(c.Lines.last(), QStringLiteral("2="));
    EXPECT_FALSE(c.Remove(4));
    EXPECT_FALSE(c.Remove(0));
    EXPECT_TRUE(c.Remove(1));
    EXPECT_EQ(c.Lines.first(), QStringLiteral("2=~1,500~~~"));
}

TEST_F(Catalogue, SaveRenumbersAndDropsIncompleteRecords)
{
    TElementCatalogue c;
    c.Lines = QStringList{QStringLiteral("7=Block A~1,200~0,800~0,660~0,950~Blatt|x.OBV"),
                          QStringLiteral("8=Ohne Höhe~1,000~1,000~~0,950"),
                          QStringLiteral("9=Block C~0,800~0,800~0,350~0,950"),
                          QStringLiteral("   "),
                          QStringLiteral("12=Block E~0,800~0,800~0,350~ ")};
    const QString name = Dir.filePath(QStringLiteral("System/de/Elemente.dat"));
    ASSERT_EQ(c.Save(name), std::nullopt);
    const QByteArray expected = "//Id=Bezeichner~L\xe4nge~Breite~H\xf6he~SK~Formular\r\n"
                                "1=Block A~1,200~0,800~0,660~0,950\r\n"
                                "3=Block C~0,800~0,800~0,350~0,950\r\n";
    EXPECT_EQ(ReadFile(name), expected);
    // The incomplete ones stay in the window.
    EXPECT_EQ(c.Lines.size(), 5);
}

// Comment lines of the file stay when it is saved, in their order at the head of the file (the
// header among them where it stood); a file without the header gets it first.
TEST_F(Catalogue, SaveKeepsTheCommentsOfTheFile)
{
    const QString name = Dir.filePath(QStringLiteral("Elemente.dat"));
    const struct
    {
        const char *Name;
        QByteArray File;
        QByteArray Saved;
    } cases[] = {
        {"Kommentar vor dem Kopf",
         "// Beispielelemente: ersetzen\r\n//Id=Bezeichner~L\xe4nge~Breite~H\xf6he~SK~Formular\r\n"
         "1=Block A~1,200~0,800~0,660~0,950\r\n",
         "// Beispielelemente: ersetzen\r\n//Id=Bezeichner~L\xe4nge~Breite~H\xf6he~SK~Formular\r\n"
         "1=Block A~1,200~0,800~0,660~0,950\r\n"},
        {"Kommentare zwischen den Elementen",
         "//Id=Bezeichner~L\xe4nge~Breite~H\xf6he~SK~Formular\r\n\r\n7=Block A~1,2~0,8~0,66~0,95\r\n"
         "  // Halbblock \xfc" "ber Eck\r\n9=Block B~1,2~0,8~0,35~0,95\r\n",
         "//Id=Bezeichner~L\xe4nge~Breite~H\xf6he~SK~Formular\r\n  // Halbblock \xfc" "ber Eck\r\n"
         "1=Block A~1,2~0,8~0,66~0,95\r\n2=Block B~1,2~0,8~0,35~0,95\r\n"},
        {"ohne Kopfzeile", "// nur ein Hinweis\n1=Block A~1,2~0,8~0,66~0,95\n",
         "//Id=Bezeichner~L\xe4nge~Breite~H\xf6he~SK~Formular\r\n// nur ein Hinweis\r\n"
         "1=Block A~1,2~0,8~0,66~0,95\r\n"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.Name);
        WriteFile(name, k.File);
        TElementCatalogue c;
        ASSERT_TRUE(c.Load(name));
        ASSERT_EQ(c.Save(name), std::nullopt);
        EXPECT_EQ(ReadFile(name), k.Saved);
        // Loaded again, the comments are no records.
        TElementCatalogue r;
        ASSERT_TRUE(r.Load(name));
        EXPECT_EQ(r.Lines.size(), c.Lines.size());
    }

    // The shipped catalogue saved unchanged is the same file, its first comment included.
    const QString shipped = QStringLiteral(OB_SOURCE_DATA "/System/de/Elemente.dat");
    TElementCatalogue c;
    ASSERT_TRUE(c.Load(shipped));
    ASSERT_EQ(c.Save(name), std::nullopt);
    EXPECT_EQ(ReadFile(name), ReadFile(shipped));
}

TEST_F(Catalogue, LoadEditSaveAndReload)
{
    TElementCatalogue c;
    ASSERT_TRUE(c.Load(Beispiel));
    c.CommitCell(2, 1, QStringLiteral("Block B"));
    c.CommitCell(4, 1, QStringLiteral("Tunnel neu"));
    for (int col = 2; col <= 5; ++col)
        c.CommitCell(4, col, QStringLiteral("0,5"));
    const QString name = Dir.filePath(QStringLiteral("Elemente.dat"));
    ASSERT_EQ(c.Save(name), std::nullopt);

    TElementCatalogue r;
    ASSERT_TRUE(r.Load(name));
    EXPECT_EQ(r.Lines, (QStringList{QStringLiteral("1=Block A~1,200~0,800~0,660~0,950"),
                                    QStringLiteral("2=Block B~0,800~0,800~0,350~0,950"),
                                    QStringLiteral("3=Tunnel T~1,200~0,800~0,510~0,900"),
                                    QStringLiteral("4=Tunnel neu~0,500~0,500~0,500~0,500")}));
}

TEST_F(Catalogue, MainProgramReaderReadsWhatIsWritten)
{
    // Written on a German system and on one with a decimal point; read on either.
    for (const QLocale::Language writer : {QLocale::German, QLocale::English}) {
        QLocale::setDefault(QLocale(writer, writer == QLocale::German ? QLocale::Germany : QLocale::UnitedStates));
        TElementCatalogue c;
        c.CommitCell(1, 1, QStringLiteral("Block Ä"));
        c.CommitCell(1, 2, QStringLiteral("1.2"));
        c.CommitCell(1, 3, QStringLiteral("0.8"));
        c.CommitCell(1, 4, QStringLiteral("0.66"));
        c.CommitCell(1, 5, QStringLiteral("0.95"));
        const QString name = Dir.filePath(QStringLiteral("Elemente.dat"));
        ASSERT_EQ(c.Save(name), std::nullopt);
        for (const QLocale::Language reader : {QLocale::German, QLocale::English}) {
            QLocale::setDefault(QLocale(reader, reader == QLocale::German ? QLocale::Germany : QLocale::UnitedStates));
            const std::vector<TDGIndabmess> t = LoadElementTable(name, false);
            ASSERT_EQ(t.size(), 2u);
            EXPECT_EQ(t[1].Id, 1);
            EXPECT_EQ(t[1].Bezeichner, QStringLiteral("Block Ä"));
            EXPECT_DOUBLE_EQ(t[1].Laenge, 1.2);
            EXPECT_DOUBLE_EQ(t[1].Breite, 0.8);
            EXPECT_DOUBLE_EQ(t[1].Hoehe, 0.66);
            EXPECT_DOUBLE_EQ(t[1].SK, 0.95);
            EXPECT_EQ(t[1].Formular, DefaultElementFormular());
        }
    }
}

TEST_F(Catalogue, FailedSaveKeepsTheOldFile)
{
    const QString name = Dir.filePath(QStringLiteral("Elemente.dat"));
    const QByteArray old = ReadFile(Beispiel);
    WriteFile(name, old);
    TElementCatalogue c;
    for (int i = 1; i <= 10; ++i)
        c.Lines << QStringLiteral("%1=Block %1~1,200~0,800~0,660~0,950").arg(i);

    // The file size limit binds every user: the temporary file cannot be written whole.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::optional<QString> error = c.Save(name);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->startsWith(QStringLiteral("Die Datei "))) << error->toStdString();
    EXPECT_EQ(ReadFile(name), old);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Elemente.dat")});
}

TEST(CatalogueFile, ShippedCatalogueReadsAsExamples)
{
    const QString shipped = QStringLiteral(OB_SOURCE_DATA "/System/de/Elemente.dat");
    const QByteArray bytes = ReadFile(shipped);
    ASSERT_FALSE(bytes.isEmpty());
    // The first comment says that the elements are examples to be replaced.
    EXPECT_TRUE(bytes.startsWith("// Beispielelemente: ")) << bytes.left(40).toStdString();
    EXPECT_TRUE(bytes.contains("\r\n//Id=Bezeichner~L\xe4nge~Breite~H\xf6he~SK~Formular\r\n"));
    TElementCatalogue c;
    ASSERT_TRUE(c.Load(shipped));
    ASSERT_GE(c.Lines.size(), 3);
    const std::vector<TDGIndabmess> t = LoadElementTable(shipped, false);
    ASSERT_EQ(t.size(), size_t(c.Lines.size()) + 1);
    for (size_t i = 1; i < t.size(); ++i) {
        EXPECT_EQ(t[i].Id, int(i));
        EXPECT_GT(t[i].Laenge, 0.0);
        EXPECT_GT(t[i].Breite, 0.0);
        EXPECT_GT(t[i].Hoehe, 0.0);
        EXPECT_GT(t[i].SK, 0.0);
        EXPECT_LT(t[i].SK, 1.0);
    }
}
