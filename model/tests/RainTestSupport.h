#pragma once
// Shared ground of the rain data tests: German number format and rain folders in a temporary
// folder, both put back after each test.

#include "uRainTabControl.h"

#include <QDir>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// QString printing comes from the shared test printers that the build includes everywhere.
#include "QtTestPrinters.h"

class TRainFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString root = m_dir.filePath("Regenspenden/");
        QDir().mkpath(root + "Eigene");
        QDir().mkpath(root + "Kostra");
        QDir().mkpath(root + "Temp");
        TRainTabControl::FolderProvider = [root] {
            return TRainFolders{root, root + "Eigene/", root + "Kostra/", root + "Temp/"};
        };
    }
    void TearDown() override
    {
        TRainTabControl::FolderProvider = nullptr;
        QLocale::setDefault(m_locale);
    }

    QTemporaryDir m_dir;
    QLocale m_locale;
};
