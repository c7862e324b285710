#pragma once
// The ground of the tests that drive the system editor on its infiltration page: an editor of a
// project of kind 2 (a new one unless a file is given) shown on that page, closed after each test
// without its question to save.

#include "EditorTestSupport.h"

#include "Udalmek.h"
#include "uRainTabControl.h"

#include <QPointer>
#include <QTabWidget>

class TVersickerungEditorTest : public TEditorTest
{
protected:
    TAnlageBear *Open(const QString &File = QString())
    {
        m_editor = CreateAnlageBear(File, 2);
        m_editor->show();
        m_editor->TabbedNotebook1->setCurrentIndex(pgVersickerung);
        return m_editor.data();
    }
    void TearDown() override
    {
        CloseEditor(m_editor);
        TEditorTest::TearDown();
    }

    // A new rain data file of the test's folder (r15(1) = 120 l/(s*ha)) holding the rain series
    // "Reihe Musterstadt" with the steps "n|r|D|"; the control stays open for more tables. Returns
    // the file's path.
    QString WriteRainSeries(TRainTabControl &C, const char *File, const QStringList &Steps)
    {
        const QString Datei = Path(File);
        C.FileName = Datei;
        C.Von = 0;
        C.Bis = 0;
        C.RTN = 120;
        EXPECT_TRUE(C.CreateRainFile(nullptr));
        EXPECT_EQ(C.WriteRTNList(QStringLiteral("Reihe Musterstadt"), Steps), Steps.size());
        return Datei;
    }

    QPointer<TAnlageBear> m_editor;
};
