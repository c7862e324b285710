#pragma once
// Whether a window fits a small laptop screen (1366 x 768): its smallest size fits the room the
// screen leaves, and at that size nothing in it scrolls sideways. `TDialogFitWatcher` looks at
// every dialog that comes up while a test drives a program (modal ones included): it measures
// the dialog, saves a picture of it and closes it again as the user would, so that no test waits
// for a window nobody answers.

#include "FileDialogAnswer.h"
#include "TestPictures.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

namespace WindowFit {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
// What the window frame and the task bar take from the screen height.
constexpr int kFrameHeight = 32;

inline QString TypeName(const QObject *O)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> d(abi::__cxa_demangle(typeid(*O).name(), nullptr, nullptr, &status),
                                              std::free);
    return QString::fromLatin1(status == 0 && d ? d.get() : typeid(*O).name());
}

inline QString ShortName(const QString &Klasse) { return Klasse.section(QStringLiteral("::"), -1); }

inline int MinimumWidth(const QWidget *W) { return std::max(W->minimumSizeHint().width(), W->minimumWidth()); }

// The widgets below Root whose minimum width exceeds Limit and none of whose children does: the
// ones that make a window too wide.
inline void WidestLeaves(QWidget *Root, int Limit, const QString &Path, QStringList &Out)
{
    bool deeper = false;
    for (QWidget *c : Root->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (c->isHidden() || c->isWindow())
            continue;
        if (MinimumWidth(c) > Limit) {
            deeper = true;
            WidestLeaves(c, Limit, Path + QLatin1Char('/') + TypeName(c) + QLatin1Char(':') + c->objectName(), Out);
        }
    }
    if (!deeper)
        Out << QStringLiteral("%1 (%2 px)").arg(Path).arg(MinimumWidth(Root));
}

struct TMeasure
{
    QString Klasse;
    QString Titel;
    QSize Groesse;       // the size the window came up with
    QSize Kleinste;      // the smallest size the window can take
    QStringList Quer;    // the areas that scroll sideways at the screen's size, with their range
    int Seitlich = 0;    // the widest sideways range of a visible page scroll area (QScrollArea),
                         // whatever its scroll bar shows
    QStringList Breit;   // the widest widgets when the window is too wide
    QString Bild;        // the saved picture
    bool Offen = false;  // it did not close as the user closes it
};

// Measures a shown window: the size it came up with and its smallest size; when AtScreenSize, it
// is made as small as the screen where it is larger, and every visible area that then scrolls
// sideways is named. Saves the picture as "<Bild>.png" in the test program's own folder
// (TestPicturePath).
inline TMeasure Measure(QWidget *W, const QString &Bild, bool AtScreenSize = true)
{
    TMeasure m;
    m.Klasse = TypeName(W);
    m.Titel = W->windowTitle();
    m.Groesse = W->size();
    m.Kleinste = W->minimumSizeHint().expandedTo(W->minimumSize());
    if (AtScreenSize) {
        W->resize(std::min(W->width(), kScreenWidth), std::min(W->height(), kScreenHeight - kFrameHeight));
        QApplication::processEvents();
    }
    for (QScrollArea *a : W->findChildren<QScrollArea *>())
        if (a->isVisible())
            m.Seitlich = std::max(m.Seitlich, a->horizontalScrollBar()->maximum());
    for (QAbstractScrollArea *a : W->findChildren<QAbstractScrollArea *>()) {
        if (!a->isVisible() || a->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            continue;
        // A list lays out its rows late; its scroll range is only right once that has happened.
        if (auto *view = qobject_cast<QAbstractItemView *>(a))
            view->doItemsLayout();
        if (const int range = a->horizontalScrollBar()->maximum(); range > 0)
            m.Quer << QStringLiteral("%1:%2 (%3 px)").arg(TypeName(a), a->objectName()).arg(range);
    }
    if (m.Kleinste.width() > kScreenWidth)
        WidestLeaves(W, kScreenWidth, m.Klasse, m.Breit);
    m.Bild = TestPicturePath(Bild + QStringLiteral(".png"));
    W->grab().save(m.Bild);
    return m;
}

// Fits: the window came up no wider than the screen, its smallest size fits the screen less its
// frame, and nothing scrolls sideways.
inline testing::AssertionResult Fits(const TMeasure &M)
{
    QStringList faults;
    if (M.Groesse.width() > kScreenWidth)
        faults << QStringLiteral("breiter als der Bildschirm: %1 > %2").arg(M.Groesse.width()).arg(kScreenWidth);
    if (M.Kleinste.width() > kScreenWidth)
        faults << QStringLiteral("kleinste Breite %1 > %2: %3")
                      .arg(M.Kleinste.width())
                      .arg(kScreenWidth)
                      .arg(M.Breit.join(QStringLiteral(", ")));
    if (M.Kleinste.height() > kScreenHeight - kFrameHeight)
        faults << QStringLiteral("kleinste Höhe %1 > %2").arg(M.Kleinste.height()).arg(kScreenHeight - kFrameHeight);
    if (!M.Quer.isEmpty())
        faults << QStringLiteral("scrollt quer: ") + M.Quer.join(QStringLiteral(", "));
    if (M.Offen)
        faults << QStringLiteral("ließ sich nicht schließen");
    if (faults.isEmpty())
        return testing::AssertionSuccess() << M.Klasse.toStdString();
    return testing::AssertionFailure() << M.Klasse.toStdString() << " \"" << M.Titel.toStdString() << "\" ("
                                       << M.Bild.toStdString() << "): " << faults.join(QStringLiteral("; ")).toStdString();
}

// Lets the event loop deliver what is posted, deferred deletes included.
inline void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Closes a dialog as the window button does; one that refuses is given Verwerfen (where set: it
// drops its changes) and closed once more, else hidden (which also ends its modal run). False
// when it refused.
inline bool CloseAsUser(QDialog *D, const std::function<void(QDialog *)> &Verwerfen = {})
{
    QPointer<QDialog> p(D);
    p->close();
    if (p && p->isVisible())
        p->reject();
    if (p && p->isVisible()) {
        if (Verwerfen) {
            Verwerfen(p);
            if (p)
                p->close();
        }
        if (p && p->isVisible())
            p->hide();
        return false;
    }
    return true;
}

// Watches every dialog window that comes up while it lives: measures it at the screen's size,
// saves a picture "<Prefix>_<class>_<number>" and closes it as the user would, also from a modal
// run. Qt's file dialogs get the next of the prepared file names typed in, or are cancelled.
class TDialogFitWatcher : public QObject
{
public:
    explicit TDialogFitWatcher(QString Prefix) : m_prefix(std::move(Prefix)) { qApp->installEventFilter(this); }
    ~TDialogFitWatcher() override { qApp->removeEventFilter(this); }
    TDialogFitWatcher(const TDialogFitWatcher &) = delete;
    TDialogFitWatcher &operator=(const TDialogFitWatcher &) = delete;

    QList<TMeasure> Seen;
    QStringList Dateien; // answers for the next file dialogs, in order
    // Called after the look at a dialog, where the user works in it; true when the dialog is done
    // with for now: answered, or kept open while the user works in the windows it opened (closed
    // by CloseKept).
    std::function<bool(QDialog *)> Bedienen;
    // Windows that close themselves when their work is done: looked at while they show, at the
    // size they come up with, and left alone.
    std::function<bool(const QString &Klasse)> SchliesstSelbst;
    // Called just before the watcher closes a dialog as the user does.
    std::function<void(QDialog *)> VorDemSchliessen;
    // Makes a dialog that refuses to close drop its changes.
    std::function<void(QDialog *)> Verwerfen;
    // The pictures' names end in the dialog's number (several dialogs of one class apart).
    bool Nummeriert = true;

    QStringList Classes() const
    {
        QStringList list;
        for (const TMeasure &m : Seen)
            list << ShortName(m.Klasse);
        return list;
    }

    // Every dialog seen fits (Qt's file dialogs aside: their size is Qt's).
    void ExpectAllFit() const
    {
        for (const TMeasure &m : Seen) {
            if (m.Klasse == QLatin1String("QFileDialog"))
                continue;
            EXPECT_TRUE(Fits(m));
        }
    }

    // Closes the dialogs that the user kept open while working in others, the last first.
    void CloseKept()
    {
        while (!m_kept.isEmpty()) {
            const auto [p, index] = m_kept.takeLast();
            if (p && p->isVisible())
                Close(p, index);
            Settle();
        }
    }

    // Fails for every dialog still open, and closes it.
    void ExpectNoneLeftOpen() const
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *d = qobject_cast<QDialog *>(w);
            if (d && d->isVisible()) {
                ADD_FAILURE() << "offen geblieben: " << TypeName(d).toStdString();
                if (Verwerfen)
                    Verwerfen(d);
                CloseAsUser(d);
            }
        }
    }

protected:
    bool eventFilter(QObject *O, QEvent *E) override
    {
        if (E->type() == QEvent::Show) {
            auto *d = qobject_cast<QDialog *>(O);
            // Marked on the dialog itself, with this watcher's number: a later dialog may take the
            // address of a deleted one, and a dialog the program keeps is looked at again by the
            // next watcher.
            if (d && d->isWindow() && d->property(kSeen) != QVariant(m_number)) {
                d->setProperty(kSeen, m_number);
                if (SchliesstSelbst && SchliesstSelbst(TypeName(d))) {
                    // Gone before the next turn of the event loop: looked at while it shows.
                    Seen << Measure(d, PictureName(d, int(Seen.size())), false);
                } else {
                    QPointer<QDialog> p(d);
                    QTimer::singleShot(0, this, [this, p] {
                        if (p)
                            Inspect(p);
                    });
                }
            }
        }
        return QObject::eventFilter(O, E);
    }

private:
    QString PictureName(const QObject *D, int Index) const
    {
        const QString name = QStringLiteral("%1_%2").arg(m_prefix, ShortName(TypeName(D)));
        return Nummeriert ? QStringLiteral("%1_%2").arg(name).arg(Index) : name;
    }

    void Inspect(QDialog *D)
    {
        const int index = int(Seen.size());
        Seen << Measure(D, PictureName(D, index));
        if (auto *f = qobject_cast<QFileDialog *>(D)) {
            if (!Dateien.isEmpty()) {
                AcceptFileDialogWith(f, Dateien.takeFirst());
            } else {
                f->reject();
            }
            return;
        }
        QPointer<QDialog> p(D);
        if (Bedienen && Bedienen(D)) {
            if (p && p->isVisible())
                m_kept.append({p, index});
            return;
        }
        if (p && p->isVisible())
            Close(p, index);
    }

    void Close(QDialog *D, int Index)
    {
        if (VorDemSchliessen)
            VorDemSchliessen(D);
        if (!CloseAsUser(D, Verwerfen))
            Seen[Index].Offen = true;
    }

    static constexpr const char *kSeen = "obFitSeen";
    static inline qulonglong s_watchers = 0;
    const qulonglong m_number = ++s_watchers;
    QString m_prefix;
    QList<std::pair<QPointer<QDialog>, int>> m_kept;
};

} // namespace WindowFit
