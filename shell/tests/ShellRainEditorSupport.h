#pragma once
// The ground of the rain data editor tests that start from the main window: the program started
// with its own wiring, German number format, and the lines of a rain data file as written.
#include "ShellTestSupport.h"
#include "Udalmek.h"
#include "Utanlage.h"
#include "uFrmNRTab.h"
#include "uOB5Cls.h"
#include "uRRForm.h"
#include "uRainTabControl.h"
#include "uStdMeldungRecorder.h"
#include "uVCLTools.h"
#include "uVTWinDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace ShellTest;

namespace RainEditorTest {

inline void Flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The lines of a rain data file as the program wrote them (windows-1252).
inline QStringList FileLines(const QString &File)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

inline QStringList LinesStartingWith(const QString &File, const QString &Prefix)
{
    QStringList out;
    for (const QString &l : FileLines(File))
        if (l.startsWith(Prefix, Qt::CaseInsensitive))
            out << l;
    return out;
}

class ShellRainEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TFileDialogPresets::Clear();
        m_started = StartMain();
        m_form = m_started->Result.Hauptform;
        ASSERT_TRUE(m_form);
        m_folders = TRainTabControl::Folders();
        for (const QString &d : {m_folders.Regenspenden, m_folders.RegenspendenEigene, m_folders.RegenspendenTemp})
            QDir().mkpath(d);
    }
    void TearDown() override
    {
        if (TRRForm *f = TRRForm::Instance()) {
            f->SetModified(false);
            delete f;
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<TFrmNRTab *>(w))
                delete w;
        m_started.reset();
        Flush();
        TFileDialogPresets::Clear();
        QLocale::setDefault(m_locale);
    }

    // The fixture copied into a rain data folder, as the user keeps it.
    QString CopyFixture(const QString &Folder, const QString &Name = QStringLiteral("Luecke.rna"))
    {
        const QString target = QDir(Folder).filePath(Name);
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(QStringLiteral(OB_TEST_DATA "/Luecke.rna"), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    // "Niederschlagsdaten / Öffnen..." of the main window with the file picked in the dialog.
    TRRForm *OpenFromMenu(const QString &File)
    {
        TFileDialogPresets::Push(File);
        m_form->Action(QStringLiteral("NDOeffnen1"))->trigger();
        TRRForm *f = TRRForm::Instance();
        EXPECT_TRUE(f);
        if (f) {
            EXPECT_EQ(f->RainTabControl()->FileName, File);
        }
        return f;
    }

    // "Niederschlagsdaten / Anlegen..." of the main window.
    TRRForm *NewFromMenu()
    {
        m_form->Action(QStringLiteral("NDAnlegen1"))->trigger();
        TRRForm *f = TRRForm::Instance();
        EXPECT_TRUE(f);
        return f;
    }

    // A menu command of the main window while the editor is the active window.
    void EditorCommand(TRRForm *F, int Command)
    {
        QApplication::setActiveWindow(F);
        ASSERT_TRUE(QTest::qWaitForWindowActive(F));
        Select(m_form, Command);
    }

    static TFrmNRTab *YearDialog()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = dynamic_cast<TFrmNRTab *>(w); d && d->isVisible())
                return d;
        return nullptr;
    }

    std::unique_ptr<TStartedMain> m_started;
    QPointer<THauptform> m_form;
    TRainFolders m_folders;
    QLocale m_locale;
};

} // namespace RainEditorTest

