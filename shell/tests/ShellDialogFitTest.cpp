// Every dialog that the main window's menus and the system editor open fits a small laptop screen
// (1366 x 768): its smallest size fits, and at that screen size nothing scrolls sideways.
#include "ShellTestSupport.h"
#include "Udalmek.h"
#include "Urwform.h"
#include "uHauptform.h"
#include "uOB5Cls.h"
#include "uStdMeldungRecorder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <typeinfo>

using namespace ShellTest;

namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
// What the window frame and the task bar take from the screen height.
constexpr int kFrameHeight = 32;

QString TypeName(const QObject *O)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> d(abi::__cxa_demangle(typeid(*O).name(), nullptr, nullptr, &status),
                                              std::free);
    return QString::fromLatin1(status == 0 && d ? d.get() : typeid(*O).name());
}

// The widgets below Root whose minimum width exceeds Limit and none of whose children does.
void WidestLeaves(QWidget *Root, int Limit, const QString &Path, QStringList &Out)
{
    bool deeper = false;
    for (QWidget *c : Root->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (c->isHidden() || c->isWindow())
            continue;
        const int w = std::max(c->minimumSizeHint().width(), c->minimumWidth());
        if (w > Limit) {
            deeper = true;
            WidestLeaves(c, Limit, Path + QLatin1Char('/') + TypeName(c) + QLatin1Char(':') + c->objectName(), Out);
        }
    }
    if (!deeper)
        Out << QStringLiteral("%1 (%2 px)").arg(Path).arg(std::max(Root->minimumSizeHint().width(), Root->minimumWidth()));
}

struct TSeenDialog
{
    QString Klasse;
    QString Titel;
    QSize Kleinste;
    int QuerScroll = 0;
    QStringList Breit;
};

// Watches every dialog window that comes up: measures it at the small screen size, saves a
// picture and closes it again as the user would (Escape / window button), also from a modal run.
class TDialogWatcher : public QObject
{
public:
    explicit TDialogWatcher(QString Prefix) : m_prefix(std::move(Prefix)) { qApp->installEventFilter(this); }
    ~TDialogWatcher() override { qApp->removeEventFilter(this); }

    QList<TSeenDialog> Seen;

protected:
    bool eventFilter(QObject *O, QEvent *E) override
    {
        if (E->type() == QEvent::Show) {
            auto *d = qobject_cast<QDialog *>(O);
            if (d && d->isWindow() && !m_known.contains(d)) {
                m_known.insert(d);
                QPointer<QDialog> p(d);
                QTimer::singleShot(0, this, [this, p] {
                    if (p)
                        Inspect(p);
                });
            }
        }
        return QObject::eventFilter(O, E);
    }

private:
    void Inspect(QDialog *D)
    {
        TSeenDialog s;
        s.Klasse = TypeName(D);
        s.Titel = D->windowTitle();
        s.Kleinste = D->minimumSizeHint().expandedTo(D->minimumSize());
        D->resize(std::min(D->width(), kScreenWidth), std::min(D->height(), kScreenHeight - kFrameHeight));
        QApplication::processEvents();
        for (QScrollArea *a : D->findChildren<QScrollArea *>())
            if (a->isVisible())
                s.QuerScroll = std::max(s.QuerScroll, a->horizontalScrollBar()->maximum());
        if (s.Kleinste.width() > kScreenWidth)
            WidestLeaves(D, kScreenWidth, s.Klasse, s.Breit);
        D->grab().save(QDir::temp().filePath(
            QStringLiteral("ombrix_dialog_%1_%2.png").arg(m_prefix, s.Klasse.section(QStringLiteral("::"), -1))));
        Seen << s;
        if (D->isVisible())
            D->close();
        if (D->isVisible())
            D->reject();
    }

    QString m_prefix;
    QSet<QObject *> m_known;
};

struct TDialogCase
{
    const char *Name;
    int Projektart; // 0: without an open project
    int Befehl;     // menu command as the user picks it
    const char *Dialog; // the window that must come up
};

const TDialogCase kCases[] = {
    {"Programmparameter", 0, 113, "TProgParameter"},
    {"Umgebungsparameter", 0, 114, "TEnvParameForm"},
    {"Info", 0, 198, "TInfoform"},
    {"StarkregenOhneProjekt", 0, 12, "TKOSTRAForm"},
    {"Niederschlagsdaten", 1, 11, "TVTFileDialogWindow"},
    {"Starkregentabelle", 1, 12, "TKOSTRAForm"},
    {"Regenreihe", 1, 13, "TSelectNDataBearForm"},
    {"RegenEditorOeffnen", 1, 16, "TVTFileDialogWindow"},
    {"Schaubild", 1, 73, "TSchaubildFrm"},
};

class ShellDialogFit : public testing::TestWithParam<TDialogCase>
{};

TEST_P(ShellDialogFit, FitsTheSmallScreenWithoutHorizontalScrolling)
{
    const TDialogCase &c = GetParam();
    TStdMeldungRecorder recorder;
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    ProgramControl()->RegistryInfo()->PrjTemplate.clear();
    form->resize(kScreenWidth, kScreenHeight);
    form->show();
    QApplication::processEvents();
    if (c.Projektart > 0) {
        Select(form, 1010 + c.Projektart);
        ASSERT_TRUE(dynamic_cast<TAnlageBear *>(form->CurrentEditor()));
        if (auto *sub = qobject_cast<QMdiSubWindow *>(form->CurrentEditor()->parentWidget()))
            sub->showMaximized();
        QApplication::processEvents();
    }
    TDialogWatcher watcher(QString::fromLatin1(c.Name));
    Select(form, c.Befehl);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QStringList seen;
    for (const TSeenDialog &s : watcher.Seen) {
        seen << s.Klasse;
        if (s.Klasse.startsWith(QLatin1Char('Q')))
            continue; // Qt's own file and printer dialogs
        EXPECT_LE(s.Kleinste.width(), kScreenWidth) << s.Klasse.toStdString() << "\n"
                                                    << s.Breit.join(QLatin1Char('\n')).toStdString();
        EXPECT_LE(s.Kleinste.height(), kScreenHeight - kFrameHeight) << s.Klasse.toStdString();
        EXPECT_EQ(s.QuerScroll, 0) << s.Klasse.toStdString();
    }
    std::cout << c.Name << ": " << seen.join(QStringLiteral(", ")).toStdString() << " / Meldungen " << recorder.Count()
              << std::endl;
    if (*c.Dialog) {
        const QString name = QString::fromLatin1(c.Dialog);
        EXPECT_TRUE(std::any_of(seen.cbegin(), seen.cend(), [&](const QString &S) { return S.endsWith(name); }))
            << seen.join(QStringLiteral(", ")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Menues, ShellDialogFit, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TDialogCase> &I) { return std::string(I.param.Name); });

} // namespace
