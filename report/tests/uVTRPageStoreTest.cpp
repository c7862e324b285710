// Page store: byte layout, random access while pages are added, the spill into a private
// temporary folder with clean-up of own leftovers only, a failed spill, and the splay-tree code.

#include "uVTRPageStore.h"

#include "uStdMeldungRecorder.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points the temporary folder at a folder of the test for as long as it lives.
class TempFolderScope
{
public:
    TempFolderScope() : m_old(qgetenv("TMPDIR")) { qputenv("TMPDIR", m_dir.path().toLocal8Bit()); }
    ~TempFolderScope() { qputenv("TMPDIR", m_old); }
    QString Path() const { return m_dir.path(); }
    QString Private() const { return m_dir.path() + QStringLiteral("/ombrix-%1/").arg(qulonglong(getuid())); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// A page with some drawing that differs from page to page; Noise adds many commands so that
// pages grow past the memory limit.
QPicture MakePage(int Number, int Noise = 0)
{
    QPicture Pic;
    QPainter P(&Pic);
    P.drawText(20, 30, QStringLiteral("Seite %1").arg(Number));
    P.drawRect(10, 10, 100 + Number, 50);
    for (int i = 0; i < Noise; ++i)
        P.drawLine(i, Number, i * 3 % 200, i * 7 % 300);
    P.end();
    return Pic;
}

QByteArray Bytes(const QPicture &P)
{
    return QByteArray(P.data(), qsizetype(P.size()));
}

QByteArray StoreBytes(TVTRStream &S)
{
    QByteArray All(S.Size(), '\0');
    S.Seek(0);
    S.Read(All.data(), All.size());
    S.Seek(S.Size());
    return All;
}

TEST(PageStore, OnePageHasHeaderRecordAndTrailingStart)
{
    TVTRStream Stream(1 << 20);
    TVTRPageList List(&Stream);
    const QPicture Page = MakePage(1);
    ASSERT_TRUE(List.AddPage(Page));
    List.Finish();
    const QByteArray D = StoreBytes(Stream);
    ASSERT_GE(D.size(), 128 + 12);
    EXPECT_EQ(qFromLittleEndian<qint16>(D.constData()), 3);
    EXPECT_EQ(qFromLittleEndian<qint16>(D.constData() + 2), 212);
    EXPECT_EQ(qFromLittleEndian<qint32>(D.constData() + 8), 1);
    EXPECT_EQ(D[25], 0);
    EXPECT_EQ(qFromLittleEndian<qint32>(D.constData() + 128), 1);              // page number
    EXPECT_EQ(qFromLittleEndian<qint32>(D.constData() + 132), D.size());       // next record
    EXPECT_EQ(D.mid(136, Page.size()), Bytes(Page));                           // picture bytes
    EXPECT_EQ(qFromLittleEndian<qint32>(D.constData() + D.size() - 4), 128);   // own start
    EXPECT_EQ(D.size(), 128 + 12 + qsizetype(Page.size()));
}

TEST(PageStore, FetchesPagesInAnyOrderWhileGenerationAddsMore)
{
    for (const bool Compressed : {false, true}) {
        TVTRStream Stream(1 << 20);
        TVTRPageList List(&Stream);
        List.SetCompression(Compressed);
        std::vector<QPicture> Pages;
        for (int i = 1; i <= 5; ++i)
            Pages.push_back(MakePage(i, i * 3));
        List.AddPage(Pages[0]);
        List.AddPage(Pages[1]);
        ASSERT_TRUE(List.GetPage(1));
        EXPECT_EQ(Bytes(*List.GetPage(1)), Bytes(Pages[0]));
        List.AddPage(Pages[2]); // the preview's read left the position inside the store
        List.AddPage(Pages[3]);
        List.AddPage(Pages[4]);
        for (int N : {3, 1, 5, 2, 4, 4, 1, 3}) {
            const auto P = List.GetPage(N);
            ASSERT_TRUE(P) << N << " compressed " << Compressed;
            EXPECT_EQ(Bytes(*P), Bytes(Pages[size_t(N - 1)])) << N << " compressed " << Compressed;
        }
        EXPECT_FALSE(List.GetPage(0));
        EXPECT_FALSE(List.GetPage(6));
        List.Finish();
        EXPECT_EQ(qFromLittleEndian<qint32>(StoreBytes(Stream).constData() + 8), 5);
    }
}

TEST(PageStore, CompressedAndPlainStoresGiveEqualPages)
{
    TVTRStream Plain(1 << 22), Packed(1 << 22);
    TVTRPageList A(&Plain), B(&Packed);
    B.SetCompression(true);
    for (int i = 1; i <= 3; ++i) {
        A.AddPage(MakePage(i, 200));
        B.AddPage(MakePage(i, 200));
    }
    B.Finish();
    EXPECT_EQ(StoreBytes(Packed)[25], 1);
    EXPECT_LT(Packed.Size(), Plain.Size());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Bytes(*A.GetPage(i)), Bytes(*B.GetPage(i))) << i;
}

TEST(SplayCode, RoundTripsAnyBytesAndPadsOnlyAPartByte)
{
    // In the initial tree every leaf is eight levels deep: one byte is exactly one code byte.
    {
        TVTRStream S(1 << 20);
        {
            TVTRCompress C(S, TVTRCompress::Writing);
            C.EncodeByte(0x41);
        }
        EXPECT_EQ(S.Size(), 1);
        // Leaf 256 + 0x41 is reached by the bits of 0x41 read from the top: right = 1.
        S.Seek(0);
        TVTRCompress R(S, TVTRCompress::Reading);
        EXPECT_EQ(R.DecodeByte(), quint8(0x41));
    }
    QByteArray Data;
    QRandomGenerator Gen(4711);
    for (int i = 0; i < 20000; ++i)
        Data.append(char(i % 7 == 0 ? Gen.bounded(256) : 'a' + i % 5));
    TVTRStream S(1 << 22);
    {
        TVTRCompress C(S, TVTRCompress::Writing);
        for (char B : Data)
            C.EncodeByte(quint8(B));
    }
    EXPECT_LT(S.Size(), Data.size());
    S.Seek(0);
    TVTRCompress R(S, TVTRCompress::Reading);
    QByteArray Back;
    for (int i = 0; i < Data.size(); ++i)
        Back.append(char(*R.DecodeByte()));
    EXPECT_EQ(Back, Data);
}

QStringList VtxFiles(const QString &Folder)
{
    return QDir(Folder).entryList({QStringLiteral("VTX*.tmp")}, QDir::Files);
}

void Age(const QString &File, qint64 Seconds)
{
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    ASSERT_TRUE(F.setFileTime(QDateTime::currentDateTime().addSecs(-Seconds), QFileDevice::FileModificationTime));
}

TEST(PageStore, SpillsIntoOnePrivateTemporaryFileAndDeletesOnlyItsOwn)
{
    TempFolderScope Temp;
    TStdMeldungRecorder Recorder;
    QString Error;
    const QString Private = VTRPrivateTempFolder(&Error);
    ASSERT_EQ(Private, Temp.Private()) << Error.toStdString();
    struct stat St;
    ASSERT_EQ(stat(QFile::encodeName(Private).constData(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0700u);

    // Leftovers: an own file two days old goes, an own file an hour old and foreign files stay.
    const QString Old = Private + QStringLiteral("VTX-alt.tmp");
    const QString Recent = Private + QStringLiteral("VTX-neu.tmp");
    const QString Foreign = Private + QStringLiteral("Bericht.tmp");
    const QString Outside = Temp.Path() + QStringLiteral("/VTX-fremd.tmp");
    for (const QString &F : {Old, Recent, Foreign, Outside}) {
        QFile File(F);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }
    Age(Old, 2 * 86400);
    Age(Recent, 3600);
    Age(Foreign, 3 * 86400);
    Age(Outside, 3 * 86400);

    QString TempName;
    {
        TVTRStream Stream(8192);
        TVTRPageList List(&Stream);
        List.AddPage(MakePage(1));
        EXPECT_TRUE(Stream.InMemory());
        int N = 1;
        while (Stream.InMemory() && N < 200)
            List.AddPage(MakePage(++N, 100));
        ASSERT_FALSE(Stream.InMemory());
        TempName = Stream.TempFileName();
        EXPECT_TRUE(TempName.startsWith(Private + QStringLiteral("VTX")));
        EXPECT_TRUE(QFileInfo::exists(TempName));
        EXPECT_FALSE(QFileInfo::exists(Old));
        EXPECT_TRUE(QFileInfo::exists(Recent));
        EXPECT_TRUE(QFileInfo::exists(Foreign));
        EXPECT_TRUE(QFileInfo::exists(Outside));
        EXPECT_EQ(VtxFiles(Private).size(), 2); // the recent leftover and this store's file
        // Pages written before and after the spill read back.
        for (int i : {1, N, 2})
            EXPECT_EQ(Bytes(*List.GetPage(i)), Bytes(MakePage(i, i == 1 ? 0 : 100))) << i;
        EXPECT_EQ(Recorder.Count(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(TempName));
    EXPECT_EQ(VtxFiles(Private), QStringList{QStringLiteral("VTX-neu.tmp")});
}

TEST(PageStore, FailedSpillIsReportedAndTheStoreStaysUsable)
{
    TempFolderScope Temp;
    TStdMeldungRecorder Recorder;
    // A link planted where the private folder belongs must not be followed.
    QTemporaryDir Elsewhere;
    ASSERT_TRUE(QFile::link(Elsewhere.path(), Temp.Private().chopped(1)));
    QString Error;
    EXPECT_TRUE(VTRPrivateTempFolder(&Error).isEmpty());
    EXPECT_FALSE(Error.isEmpty());

    TVTRStream Stream(8192);
    TVTRPageList List(&Stream);
    std::vector<QByteArray> Written;
    for (int i = 1; i <= 30; ++i) {
        const QPicture P = MakePage(i, 100);
        Written.push_back(Bytes(P));
        EXPECT_TRUE(List.AddPage(P));
    }
    EXPECT_TRUE(Stream.InMemory());
    EXPECT_GT(Stream.Size(), 8192);
    ASSERT_EQ(Recorder.Count(), 1); // reported once, not on every later write
    EXPECT_TRUE(Recorder.Last().Meldung.startsWith(TVTRStream::SpillFailedMessage()));
    EXPECT_FALSE(Stream.LastError().isEmpty());
    for (int i : {30, 1, 17})
        EXPECT_EQ(Bytes(*List.GetPage(i)), Written[size_t(i - 1)]) << i;
    EXPECT_TRUE(QDir(Elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(PageStore, SavesAndLoadsAPageFile)
{
    QTemporaryDir Dir;
    const QString Name = Dir.path() + QStringLiteral("/seiten.vtp");
    TVTRStream Stream(1 << 20);
    TVTRPageList List(&Stream);
    List.SetCompression(true);
    for (int i = 1; i <= 3; ++i)
        List.AddPage(MakePage(i, 20));
    List.Finish();
    ASSERT_TRUE(List.SaveToFile(Name));

    TVTRPageList Loaded;
    ASSERT_TRUE(Loaded.LoadFromFile(Name));
    EXPECT_EQ(Loaded.PageCount(), 3);
    EXPECT_TRUE(Loaded.Compression());
    EXPECT_EQ(Bytes(*Loaded.GetPage(2)), Bytes(MakePage(2, 20)));
    EXPECT_EQ(Bytes(*Loaded.GetPage(3)), Bytes(MakePage(3, 20)));
    EXPECT_TRUE(QFileInfo::exists(Name)); // a file opened for reading is never deleted

    TVTRPageList Missing;
    QString Error;
    EXPECT_FALSE(Missing.LoadFromFile(Dir.path() + QStringLiteral("/fehlt.vtp"), &Error));
    EXPECT_FALSE(Error.isEmpty());
}

} // namespace
