#pragma once
// Answers to the modal windows that a command of the main window opens, given as a user gives
// them: a file name typed into the file dialog, a look and "Abbrechen", a menu shortcut pressed.
#include "uHauptform.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QDeadlineTimer>
#include <QKeySequence>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "FileDialogAnswer.h"
#include "PdfText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

// Each test file has its own copy, so that its own helpers of the same names never clash.
namespace {

// While it lives, asks Step every 20 ms from the event loop (also from a modal window's own loop)
// until Step says that it is done.
class TModalPoll
{
public:
    explicit TModalPoll(std::function<bool()> Step) : m_active(std::make_shared<bool>(true))
    {
        auto active = m_active;
        m_look = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> look = m_look;
        const auto again = [look] {
            if (auto l = look.lock())
                (*l)();
        };
        *m_look = [Step = std::move(Step), active, again] {
            if (!*active)
                return;
            if (Step()) {
                *active = false;
                return;
            }
            QTimer::singleShot(20, again);
        };
        QTimer::singleShot(0, again);
    }
    ~TModalPoll() { *m_active = false; }
    TModalPoll(const TModalPoll &) = delete;
    TModalPoll &operator=(const TModalPoll &) = delete;

private:
    std::shared_ptr<bool> m_active;
    std::shared_ptr<std::function<void()>> m_look;
};

// Answers the next modal file dialog (open or save) that comes while the returned object lives:
// with File as a user types the name and presses the dialog's button, or, with an empty File, with
// "Abbrechen". Seen tells whether one came; Took whether it took File.
class TFileDialogAnswer
{
public:
    TFileDialogAnswer(const QString &File, bool &Seen)
        : m_file(File), m_took(std::make_shared<bool>(false)),
          m_poll([File, &Seen, took = m_took] {
              auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
              if (!d)
                  return false;
              Seen = true;
              if (File.isEmpty())
                  d->reject();
              else
                  *took = AcceptFileDialogWith(d, File);
              return true;
          })
    {
    }

    bool Took() const { return *m_took; }

    // After the command that printed: the finished PDF file that the dialog took. Fails at once
    // when no dialog came or it was given another file; else waits for the file to be complete
    // (a report printed under the sanitizers on a busy machine takes its time), at most two
    // minutes. True when the file is there.
    bool WaitForPdf() const
    {
        if (!Took()) {
            ADD_FAILURE() << "Kein Dateidialog nahm " << m_file.toStdString() << ": keine PDF-Datei";
            return false;
        }
        for (QDeadlineTimer deadline(std::chrono::minutes(2)); !deadline.hasExpired();) {
            if (PdfTextTool::Complete(m_file))
                return true;
            QTest::qWait(50);
        }
        ADD_FAILURE() << "Die PDF-Datei " << m_file.toStdString() << " kam nicht";
        return false;
    }

private:
    QString m_file;
    std::shared_ptr<bool> m_took;
    TModalPoll m_poll;
};

// While it lives, closes every window of the kind TDialog that a command opens modally, as the
// user closes them after a look (the simulation's CSV offer with "Abbrechen", the results window
// with its close button); Titles collects their titles.
template <class TDialog = QDialog>
class TModalCloser
{
public:
    explicit TModalCloser(QStringList &Titles)
        : m_poll([&Titles] {
              if (auto *d = qobject_cast<TDialog *>(QApplication::activeModalWidget())) {
                  Titles << d->windowTitle();
                  d->reject();
              }
              return false;
          })
    {
    }

private:
    TModalPoll m_poll;
};

// A test that prints reports to PDF files of its own folder and reads them back: numbers as a
// German user's system writes them; skipped where pdftotext is missing.
class TGermanPdfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        if (!PdfTextTool::Available())
            GTEST_SKIP() << "pdftotext fehlt";
        ASSERT_TRUE(m_pdfDir.isValid());
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    QLocale m_locale;
    QTemporaryDir m_pdfDir;
};

// A key as the user presses it in the main window: its menu shortcuts answer.
inline void Press(THauptform *Form, const QKeySequence &Keys)
{
    for (QAction *a : Form->findChildren<QAction *>())
        if (a->shortcut() == Keys && a->isEnabled()) {
            a->trigger();
            return;
        }
    ADD_FAILURE() << "keine aktive Taste " << Keys.toString().toStdString();
}

} // namespace
