/*
 * Tests the file, folder and message dialogs, partly through plain functions and partly by driving
 * real modal windows. For a real window the test first hands a callback to WhenModal and then
 * makes the blocking call, so the callback must be registered before Execute or the message
 * function runs. What the callback sees goes into locals of the test, which are checked once the
 * call has returned. Tests that need no window queue their answers in TFileDialogPresets, whose
 * static state they clear before and after use.
 */
#include "FileDialogAnswer.h"
#include "ModalHelper.h"
#include "Uerrmsg.h"
#include "VTDialogs.h"
#include "uEventClasses.h"
#include "uVTWinDialogs.h"
#include "TestPictures.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Presses the dialog's accept button as the user would.
void AcceptDialog(QFileDialog *Dialog)
{
    // accept is protected in QFileDialog, so the slot is reached by name through the meta-object.
    // The direct connection runs it to its end before this returns, which lets a test look at the
    // dialog's state right after the call.
    QMetaObject::invokeMethod(Dialog, "accept", Qt::DirectConnection);
}

void Touch(const QString &Path)
{
    // Opening for writing creates an empty file, and the destructor closes it. The folder must
    // already exist.
    QFile f(Path);
    f.open(QIODevice::WriteOnly);
}

// The names the file dialog lists in its current folder.
QStringList ListedNames(QFileDialog *Dialog)
{
    // This is the object name inside Qt's own dialog. Without such a view the list stays empty,
    // which a waiting caller sees as not ready yet.
    auto *view = Dialog->findChild<QListView *>("listView");
    QStringList names;
    if (!view)
        return names;
    QAbstractItemModel *model = view->model();
    // The model covers more than the folder on show, so rows are counted below the view's root
    // index and not from the top of the tree.
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r)
        names << model->index(r, 0, root).data().toString();
    // Sorting makes the result independent of the order in which the view lists the files.
    names.sort();
    return names;
}
} // namespace

TEST(FileDialogs, FilterMasksMatchBothCases)
{
    struct Case { QString mask; QString pattern; };
    // Letters become a set of both cases while digits stay, so "*.OB5" gives "*.[oO][bB]5". "*.*"
    // turns into "*", which also matches names without a dot, and blanks around a mask are
    // dropped.
    const Case cases[] = {{"*.OB5", "*.[oO][bB]5"}, {"*.rn7", "*.[rR][nN]7"},
                          {"*.*", "*"}, {" *.txt ", "*.[tT][xX][tT]"}};
    for (const auto &c : cases)
        EXPECT_EQ(TVTOpenDialog::CaseInsensitiveMask(c.mask), c.pattern);
    // Captions and masks alternate between the bars. A caption keeps its own "(*.OB5)" and gets
    // the pattern in a second pair of parentheses; masks split by semicolons end up split by
    // blanks.
    EXPECT_EQ(TVTOpenDialog::NameFilters("Projekte (*.OB5)|*.OB5|Regendaten|*.rn7;*.RNA|Alle|*.*"),
              QStringList({"Projekte (*.OB5) (*.[oO][bB]5)",
                           "Regendaten (*.[rR][nN]7 *.[rR][nN][aA])", "Alle (*)"}));
    EXPECT_EQ(TVTOpenDialog::FilterDescriptions("A|*.a|B|*.b"), QStringList({"A", "B"}));
}

TEST(FileDialogs, InitialDirDropsTheTrailingSeparatorButKeepsRoots)
{
    TVTOpenDialog d;
    struct Case { QString in, out; };
    // A root must keep its separator: "D:" without it means the current folder of that drive, and
    // "/" would become empty.
    const Case cases[] = {{"C:\\Daten\\", "C:\\Daten"}, {"D:\\", "D:\\"}, {"/home/x/", "/home/x"},
                          {"/", "/"}, {"/home/x", "/home/x"}};
    for (const auto &c : cases) {
        d.SetInitialDir(c.in);
        EXPECT_EQ(d.InitialDir(), c.out);
    }
}

// Drives a real QFileDialog as the user does: the choice is typed into its name field.
TEST(FileDialogs, RealOpenDialogListsBothCasesAndReturnsTheChoice)
{
    QTemporaryDir dir;
    for (const char *n : {"a.OB5", "b.ob5", "c.Ob5", "d.txt"})
        Touch(dir.filePath(n));
    TVTOpenDialog d;
    d.Filter = "Projekte (*.OB5)|*.OB5|Texte|*.txt";
    d.SetInitialDir(dir.path() + "/");
    d.Title = "Projekt öffnen";
    QStringList listed;
    QStringList filters;
    QString title;
    WhenModal([&](QWidget *w) {
        auto *fd = Modal<QFileDialog>(w);
        // A failed ASSERT returns from the enclosing function, which here is the callback. It
        // keeps the null pointer from being used, but the test body itself goes on.
        ASSERT_NE(fd, nullptr);
        title = fd->windowTitle();
        filters = fd->nameFilters();
        // The folder is read in the background; wait for the listing.
        EXPECT_TRUE(QTest::qWaitFor([fd] { return ListedNames(fd).size() >= 3; }, 30000));
        listed = ListedNames(fd);
        TypeIntoFileDialog(fd, dir.filePath("c.Ob5"));
        AcceptDialog(fd);
    });
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(title, "Projekt öffnen");
    EXPECT_EQ(filters.size(), 2);
    // "d.txt" is absent because the first filter is active, while all three spellings of the
    // project extension pass it.
    EXPECT_EQ(listed, QStringList({"a.OB5", "b.ob5", "c.Ob5"}));
    EXPECT_EQ(d.FileName, dir.filePath("c.Ob5"));
    EXPECT_EQ(d.Files, QStringList({dir.filePath("c.Ob5")}));
    // Filter indexes count from 1, so 1 stands for the "Projekte" pair.
    EXPECT_EQ(d.FilterIndex, 1);
}

TEST(FileDialogs, RealSaveDialogAddsTheDefaultExtensionAndCancelChangesNothing)
{
    QTemporaryDir dir;
    TVTSaveDialog d;
    d.Filter = "Projekte|*.OB5";
    d.DefaultExt = "OB5";
    d.SetInitialDir(dir.path());
    WhenModal([&](QWidget *w) {
        auto *fd = Modal<QFileDialog>(w);
        // The name is typed without an extension, so "neu" has to come back as "neu.OB5" through
        // DefaultExt.
        fd->findChild<QLineEdit *>("fileNameEdit")->setText("neu");
        AcceptDialog(fd);
    });
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.FileName, dir.filePath("neu.OB5"));
    // The flag stays clear because the extension of the result equals DefaultExt.
    EXPECT_FALSE(d.Options & ofExtensionDifferent);

    // The same object runs a second time; cancelling must return false and leave the name from the
    // first run in place.
    WhenModal([&](QWidget *w) { Modal<QFileDialog>(w)->reject(); });
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(d.FileName, dir.filePath("neu.OB5"));
}

TEST(FileDialogs, OnCanCloseKeepsTheDialogOpen)
{
    QTemporaryDir dir;
    Touch(dir.filePath("x.txt"));
    TVTOpenDialog d;
    d.SetInitialDir(dir.path());
    int asked = 0;
    d.OnCanClose = [&](TVTOpenDialog *s, bool &CanClose) {
        ++asked;
        // The first request sets asked to 1 and is refused, the second sets it to 2 and is
        // granted. FileName must already hold the candidate when the handler runs, so that the
        // handler can judge it.
        CanClose = asked > 1;
        EXPECT_TRUE(s->FileName.endsWith("x.txt"));
    };
    bool stillOpen = false;
    WhenModal([&](QWidget *w) {
        auto *fd = Modal<QFileDialog>(w);
        TypeIntoFileDialog(fd, dir.filePath("x.txt"));
        AcceptDialog(fd);
        // Read between the two accepts, since after the second one the dialog is closed in any
        // case.
        stillOpen = fd->isVisible();
        AcceptDialog(fd);
    });
    ASSERT_TRUE(d.Execute());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(asked, 2);
}

TEST(FileDialogs, PresetAnswersAndRecordedRequests)
{
    TFileDialogPresets::Clear();
    // Answers are used up in the order they were queued: the first Execute gets the two files and
    // filter 2, the second gets the cancel.
    TFileDialogPresets::Push({"/daten/a.OB5", "/daten/b.OB5"}, 2);
    TFileDialogPresets::PushCancel();
    TVTOpenDialog d;
    d.Filter = "A|*.a|B|*.b";
    d.DefaultExt = "a";
    d.Title = "Öffnen";
    d.SetInitialDir("/daten/");
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.Files, QStringList({"/daten/a.OB5", "/daten/b.OB5"}));
    EXPECT_EQ(d.FileName, "/daten/a.OB5");
    EXPECT_EQ(d.FilterIndex, 2);
    // ".OB5" differs from the default extension "a", so the flag is set here.
    EXPECT_TRUE(d.Options & ofExtensionDifferent);
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(d.FileName, "/daten/a.OB5");
    ASSERT_EQ(TFileDialogPresets::Requests.size(), 2);
    EXPECT_EQ(TFileDialogPresets::Requests[0].Title, "Öffnen");
    EXPECT_EQ(TFileDialogPresets::Requests[0].InitialDir, "/daten");
    // The second request starts with filter 2, the index the first answer left in the dialog
    // object.
    EXPECT_EQ(TFileDialogPresets::Requests[1].FilterIndex, 2);
    TFileDialogPresets::Clear();
}

TEST(FolderDialog, NeedsAnOwnerAndAFolderRoot)
{
    TFolderDialog orphan;
    // Both refusals, the missing owner and the foPrinter root, are checked before an answer is
    // queued.
    EXPECT_FALSE(orphan.Execute());
    QWidget owner;
    auto *d = new TFolderDialog(&owner);
    d->FolderType = TFolderDialogType::foPrinter;
    EXPECT_FALSE(d->Execute());
    EXPECT_TRUE(d->FolderName.isEmpty());
    TFileDialogPresets::Clear();
    TFileDialogPresets::Push("/ziel");
    d->FolderType = TFolderDialogType::foPersonal;
    EXPECT_TRUE(d->Execute());
    EXPECT_EQ(d->FolderName, "/ziel");
    TFileDialogPresets::Clear();
}

TEST(FolderDialog, RealDialogReturnsTheChosenFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Sicherung");
    QWidget owner;
    auto *d = new TFolderDialog(&owner);
    d->FolderType = TFolderDialogType::foDrives;
    WhenModal([&](QWidget *w) {
        auto *fd = Modal<QFileDialog>(w);
        // The callback moves to the temporary folder itself, so the result does not depend on
        // where foDrives starts.
        fd->setDirectory(dir.path());
        TypeIntoFileDialog(fd, dir.filePath("Sicherung"));
        AcceptDialog(fd);
    });
    ASSERT_TRUE(d->Execute());
    EXPECT_EQ(d->FolderName, dir.filePath("Sicherung"));
}

TEST(MessageForm, CtrlCCopiesTheWholeBox)
{
    QApplication::setApplicationDisplayName("Ombrix");
    // The expected text has CRLF line ends and three blanks after the button caption.
    EXPECT_EQ(MessageFormClipboardText("Ombrix", "abc"),
              "---------------------------\r\nOmbrix\r\n---------------------------\r\nabc\r\n"
              "---------------------------\r\nOK   \r\n---------------------------\r\n");
    QString title, clip;
    WhenModal([&](QWidget *w) {
        title = w->windowTitle();
        // Ctrl+C must leave the box open: the clipboard is read while it still runs, and Escape
        // then closes it with mrOk.
        QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
        clip = QApplication::clipboard()->text();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowMessageForm("abc"), mrOk);
    EXPECT_EQ(title, "Ombrix");
    EXPECT_EQ(clip, MessageFormClipboardText("Ombrix", "abc"));
    // The display name is global to the process, so it is reset for the tests that follow.
    QApplication::setApplicationDisplayName(QString());
}

TEST(ErrorMessagebox, PrefixScrollBarAndTitle)
{
    struct Case { QString text; QString memo; bool scroll; };
    // Blank lines push short texts down: one line gets two, two or three lines get one, four get
    // none. CRLF becomes LF, and seven lines switch the scroll bar on.
    const Case cases[] = {
        {"Eine Zeile", "\n\nEine Zeile", false},
        {"eins\r\nzwei", "\neins\nzwei", false},
        {"1\n2\n3", "\n1\n2\n3", false},
        {"1\n2\n3\n4", "1\n2\n3\n4", false},
        {"1\n2\n3\n4\n5\n6\n7", "1\n2\n3\n4\n5\n6\n7", true},
    };
    for (const auto &c : cases) {
        TErrorMessagebox box;
        box.Setup(TErrorMessagebox::TKind::Question, "Frage", c.text);
        EXPECT_EQ(box.Memo1->toPlainText(), c.memo);
        EXPECT_EQ(box.Memo1->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.scroll);
        // isVisibleTo works although the box was never shown; isVisible would be false for both
        // buttons.
        EXPECT_FALSE(box.BtOk->isVisibleTo(&box));
        EXPECT_TRUE(box.BtJa->isVisibleTo(&box));
    }
}

// A line that wraps (a long file name) shows whole: the box grows downwards instead of cutting
// the last lines off; a short text keeps the box's usual size.
TEST(ErrorMessagebox, WrappedLinesShowWholeAndTheBoxStaysOnTheScreen)
{
    const QString file = QStringLiteral("/home/planer/Dokumente/Ombrix/Bilder/Firmenlogo des Ingenieurbüros "
                                        "für Regenwasserbewirtschaftung Mustermann und Partner 2026.bmp");
    struct Case { QString text; bool grows; bool scroll; };
    const Case cases[] = {
        {"Nicht lesbar", false, false},
        {"Das Bild \"" + file + "\" kann nicht geladen werden.", true, false},
        {"Das Bild \"" + file + "\" kann nicht geladen werden.\nBitte wählen Sie eine andere Datei.\n" + file, true, false},
        {QString("Sehr lang ").repeated(400), true, true},
    };
    int index = 0;
    for (const auto &c : cases) {
        TErrorMessagebox box;
        box.Setup(TErrorMessagebox::TKind::Warning, "Bild auswählen", c.text);
        box.show();
        // Pending show and layout events must be handled before the sizes below mean anything.
        QApplication::processEvents();
        box.grab().save(TestPicturePath(QStringLiteral("ombrix_errormessagebox_%1.png").arg(++index)));
        // A short text stays within 117 pixels of height. The width is 347 in each case, so growth
        // goes downwards only, up to 736.
        EXPECT_EQ(box.height() > 117, c.grows) << c.text.left(40).toStdString();
        EXPECT_EQ(box.width(), 347);
        EXPECT_LE(box.height(), 736);
        EXPECT_EQ(box.Memo1->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.scroll);
        // Without a scroll bar nothing may lie beyond the visible lines.
        if (!c.scroll) {
            EXPECT_EQ(box.Memo1->verticalScrollBar()->maximum(), 0) << c.text.left(40).toStdString();
        }
        EXPECT_LE(box.BtOk->geometry().bottom(), box.height());
        EXPECT_GT(box.BtOk->geometry().top(), box.Memo1->geometry().bottom());
    }
}

TEST(ErrorMessagebox, EntryPointsAnswerAndUseTheApplicationTitle)
{
    QApplication::setApplicationDisplayName("Ombrix");
    QString title;
    WhenModal([&](QWidget *w) {
        auto *box = Modal<TErrorMessagebox>(w);
        title = box->windowTitle();
        QTest::mouseClick(box->BtNein, Qt::LeftButton);
    });
    // An empty title falls back to the application's display name.
    EXPECT_EQ(MessageboxQuestion("", "Band entfernen?"), mrNo);
    EXPECT_EQ(title, "Ombrix");
    // Escape on a warning gives mrCancel, unlike the plain message form, where it gives mrOk.
    WhenModal([&](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(MessageboxWarning("Vorlage", "Nicht lesbar"), mrCancel);
    WhenModal([&](QWidget *w) { QTest::mouseClick(Modal<TErrorMessagebox>(w)->BtOk, Qt::LeftButton); });
    EXPECT_EQ(MessageboxWarning("Vorlage", "Nicht lesbar"), mrOk);
    QApplication::setApplicationDisplayName(QString());
}
