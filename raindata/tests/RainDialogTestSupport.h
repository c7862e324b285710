#pragma once
// Shared ground of the rain dialog tests: German number format, rain folders in a temporary
// folder, a recorder for the standard messages, and a rain data file with a heavy-rain table
// ("Muster", from corner values), a rain series ("Reihe1") and r15(1) = 120.

#include "uKOSTABReader.h"
#include "uRainTabControl.h"
#include "uStdMeldungRecorder.h"
#include "TestPictures.h"

#include <QDir>
#include <QLocale>
#include <QPixmap>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class TRainDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_root = m_dir.filePath("Regenspenden/");
        QDir().mkpath(m_root + "Eigene");
        QDir().mkpath(m_root + "Kostra");
        QDir().mkpath(m_root + "Temp");
        const QString root = m_root;
        TRainTabControl::FolderProvider = [root] {
            return TRainFolders{root, root + "Eigene/", root + "Kostra/", root + "Temp/"};
        };
        m_rec = std::make_unique<TStdMeldungRecorder>();
    }
    void TearDown() override
    {
        m_rec.reset();
        TRainTabControl::FolderProvider = nullptr;
        QLocale::setDefault(m_locale);
    }

    // A rain data file with the table "Muster", the series "Reihe1" and r15(1) = 120.
    QString MakeRainFile(const QString &Name = QStringLiteral("Muster.rnv"), bool WithSeries = true)
    {
        const QString file = m_root + "Eigene/" + Name;
        TRainTabControl c;
        c.SetFileName(file);
        c.Ort = QStringLiteral("Musterstadt");
        c.Bezeichnung = QStringLiteral("Prüfdaten");
        c.RTN = 120;
        EXPECT_TRUE(c.CreateRainFile(nullptr));
        TKOSTABReader r;
        QStringList list;
        QString msg;
        EXPECT_EQ(r.CreateFromBuffer({9.8, 29, 15.5, 56, 29, 85, 32.5, 110, 37.5, 120, 45, 110},
                                     list, msg),
                  0);
        EXPECT_TRUE(r.SaveToRainFile(QStringLiteral("Muster"), c.FileName));
        if (WithSeries) {
            c.OpenRainFile();
            EXPECT_EQ(c.WriteRTNList(QStringLiteral("Reihe1"),
                                     {"0,20|200|5|", "0,20|150|10|", "0,20|120|15|", "0,20|90|30|"}),
                      4);
        }
        return c.FileName;
    }

    // Saves a picture of the window for a look at its layout.
    static void Grab(QWidget *W, const QString &Name)
    {
        W->grab().save(TestPicturePath(QStringLiteral("ombrix_") + Name + ".png"));
    }

    QTemporaryDir m_dir;
    QString m_root;
    QLocale m_locale;
    std::unique_ptr<TStdMeldungRecorder> m_rec;
};
