#pragma once
// The ground of the tests that drive the system editor on its infiltration page: an editor of a
// project of kind 2 (a new one unless a file is given) shown on that page, closed after each test
// without its question to save.

#include "EditorTestSupport.h"

#include "Udalmek.h"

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

    QPointer<TAnlageBear> m_editor;
};
