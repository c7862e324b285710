// Every page of the system editor fits a small laptop screen (1366 x 768) in the main window
// without a horizontal scroll bar: columns wrap or stack, long texts are elided with a tip.
#include "ShellTestSupport.h"
#include "Udalmek.h"
#include "uHauptform.h"
#include "uOB5Cls.h"
#include "uStdMeldungRecorder.h"
#include "TestPictures.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace ShellTest;

namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

// The widgets below Root whose minimum width exceeds Limit and none of whose children does: the
// places that make a page too wide, each with its path and width.
void WidestLeaves(QWidget *Root, int Limit, const QString &Path, QStringList &Out)
{
    bool deeper = false;
    for (QWidget *c : Root->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (c->isHidden() || c->isWindow())
            continue;
        const int w = std::max(c->minimumSizeHint().width(), c->minimumWidth());
        if (w > Limit) {
            deeper = true;
            WidestLeaves(c, Limit, Path + QLatin1Char('/') + QString::fromLatin1(c->metaObject()->className()) +
                                       QLatin1Char(':') + c->objectName(),
                         Out);
        }
    }
    if (!deeper)
        Out << QStringLiteral("%1 (%2 px)").arg(Path).arg(std::max(Root->minimumSizeHint().width(), Root->minimumWidth()));
}

} // namespace

TEST(ShellWindowFit, EveryEditorPageFitsTheSmallScreenWithoutHorizontalScrolling)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    ProgramControl()->RegistryInfo()->PrjTemplate.clear();
    form->resize(kScreenWidth, kScreenHeight);
    form->show();
    QApplication::processEvents();

    // Every project kind, so that every page and every kind of infiltration page is built.
    for (int kind = 1; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        Select(form, 1010 + kind);
        TAnlageBear *e = ProjectEditor(form);
        ASSERT_TRUE(e);
        auto *sub = qobject_cast<QMdiSubWindow *>(e->parentWidget());
        ASSERT_TRUE(sub);
        sub->showMaximized();
        auto *scroll = e->findChild<QScrollArea *>(QStringLiteral("PGlobalClient"));
        ASSERT_TRUE(scroll);
        // Every page counts, shown or not: the notebook is as wide as its widest page.
        for (int i = 0; i < e->TabbedNotebook1->count(); ++i) {
            if (e->TabbedNotebook1->isTabVisible(i))
                e->TabbedNotebook1->setCurrentIndex(i);
            QApplication::processEvents();
            QWidget *page = e->TabbedNotebook1->widget(i);
            const QString name = e->TabbedNotebook1->tabText(i);
            // The room the main window leaves for a page at this screen size.
            QWidget *shown = e->TabbedNotebook1->currentWidget();
            const int room = scroll->viewport()->width() - (e->TabbedNotebook1->width() - shown->width());
            QStringList wide;
            if (page->minimumSizeHint().width() > room)
                WidestLeaves(page, room, name, wide);
            EXPECT_TRUE(wide.isEmpty()) << "Raum " << room << " px\n" << wide.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << name.toStdString();
            if (e->TabbedNotebook1->isTabVisible(i))
                form->grab().save(TestPicturePath(QStringLiteral("ombrix_seite_%1_%2.png").arg(kind).arg(i)));
        }
    }
}
