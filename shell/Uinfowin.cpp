/*
 * Shows a product information dialog that acts modal without running its own event loop: the
 * constructor disables the owner window, and closing or destroying the dialog enables it again.
 * The constructor also builds the widgets and fills the lower text field once with startup
 * parameters and folder paths. Mouse events on three labels arrive through an event filter, which
 * either swaps the upper text for diagnostic lines or calls the hotline mail routine.
 */
#include "Uinfowin.h"

#include "uEventClasses.h"
#include "uMainRoutinesUi.h"
#include "uShellFolders.h"
#include "uShellSettings.h"
#include "uiintro2007.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Owner may be null; the box then has no parent, takes over no icon and disables nothing.
TInfoform::TInfoform(QWidget *Owner) : QDialog(Owner), m_owner(Owner)
{
    setObjectName(QStringLiteral("Infoform"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    // Closing the box also deletes it, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    if (Owner)
        setWindowIcon(Owner->windowIcon());
    auto *layout = new QVBoxLayout(this);
    auto *upper = new QVBoxLayout;
    Label1 = new QLabel(QStringLiteral("Ombrix® 2009"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    Label1->setFont(f);
    Label2 = new QLabel(IntroVersionText(), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label6 = new QLabel(QStringLiteral("Release 2014 / R8"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    LCopyright = new QLabel(QStringLiteral("© 1995-%1 Vantorel Datentechnik")
                                .arg(QDate::currentDate().year()), this);
    LCopyright->setObjectName(QStringLiteral("LCopyright"));
    LCopyright->setCursor(Qt::PointingHandCursor);
    auto *rights = new QLabel(QStringLiteral("Alle Rechte vorbehalten."), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral(
        "Dieses Programm ist urheberrechtlich geschützt. Ombrix ist ein eingetragenes "
        "Warenzeichen. Unerlaubte Vervielfältigung oder Verbreitung wird straf- und "
        "zivilrechtlich verfolgt."));
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, Label2, Label6, LCopyright, rights, Memo1})
        upper->addWidget(w);
    layout->addLayout(upper);
    MInfo = new QPlainTextEdit(this);
    MInfo->setObjectName(QStringLiteral("MInfo"));
    MInfo->setReadOnly(true);
    MInfo->setPlainText(InfoLines().join(QLatin1Char('\n')));
    layout->addWidget(MInfo);
    auto *close = new QPushButton(QStringLiteral("&Schliessen"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    // close() sends a close event, so this button also passes through closeEvent, which enables
    // the owner.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);
    // QLabel has no click or double-click signal, so the mouse events are caught in eventFilter.
    Label2->installEventFilter(this);
    Label6->installEventFilter(this);
    LCopyright->installEventFilter(this);
    resize(520, 480);
    // Disabling a widget also disables its children, and this box is a child of the owner. The box
    // therefore has to be enabled after this step, not before it.
    if (m_owner)
        m_owner->setEnabled(false);
    // The box itself stays usable while its owner is disabled.
    setEnabled(true);
}

// Covers the ways out that skip closeEvent, such as deleting the box directly; after a normal
// close the repeated enabling changes nothing.
TInfoform::~TInfoform()
{
    if (m_owner)
        m_owner->setEnabled(true);
}

QStringList TInfoform::InfoLines()
{
    IShellSettings *s = ShellSettings();
    QStringList lines;
    lines << QStringLiteral("=== Startup") << QStringLiteral(" - Installationsverzeichnis:")
          << QCoreApplication::applicationFilePath();
    const QStringList &params = StartupParameters()->Parameters;
    // Entry 0 is left out: with three entries, 1 and 2 are listed, and with one or none nothing is
    // added.
    for (qsizetype i = 1; i < params.size(); ++i)
        lines << params[i];
    if (s->ProjectFolderFromCommandLine())
        lines << QStringLiteral("+++ verwende Temporäre Starteinstellungen");
    lines << QStringLiteral(" - Anwendungsdatenverzeichnis:") << s->GetAppDataFolder()
          << QStringLiteral(" - Projektdatenverzeichnis:") << s->ProjektPfad()
          << QStringLiteral(" - Regendatenverzeichnis:") << s->Regenspenden()
          << QStringLiteral(" - Druckvorlagenverzeichnis:") << s->DruckPfad()
          << QStringLiteral(" - Temporärdatenverzeichnis:") << ShellFolders()->TempDirectory();
    return lines;
}

// Collects the values anew on each call. The last line ends in YES only if the event log has a
// name and exists on disk; an empty name gives NO without a file check.
QStringList TInfoform::DiagnosticLines()
{
    const QString log = EventHandler()->LogFileName;
    return {QStringLiteral("Temp = ") + ShellFolders()->TempDirectory(),
            QStringLiteral("Log = ") + ShellFolders()->GetLogDirectory(QStringLiteral("Ombrix")),
            QStringLiteral("App = ") + QCoreApplication::applicationFilePath(),
            QStringLiteral("Events = ") + log + QStringLiteral(" ") +
                (!log.isEmpty() && QFileInfo::exists(log) ? QStringLiteral("YES") : QStringLiteral("NO"))};
}

void TInfoform::Label2DblClick() { Memo1->setPlainText(DiagnosticLines().join(QLatin1Char('\n'))); }

bool TInfoform::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::MouseButtonDblClick && (Watched == Label2 || Watched == Label6)) {
        Label2DblClick();
        // Returning true ends the handling here, so the label itself never sees the event.
        return true;
    }
    // Reacts to the release of any mouse button, as only the event type and the label are
    // compared.
    if (Event->type() == QEvent::MouseButtonRelease && Watched == LCopyright) {
        MailToHotline(QStringLiteral("Hotline"), QString());
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

void TInfoform::closeEvent(QCloseEvent *Event)
{
    // The deletion after a close is deferred to the event loop, so the owner is enabled here
    // already instead of waiting for the destructor.
    if (m_owner)
        m_owner->setEnabled(true);
    QDialog::closeEvent(Event);
}

// Returns at once while the box is still open. The box deletes itself on closing, so the caller
// must not keep the pointer beyond that.
TInfoform *ShowInfoForm(QWidget *MainWindow)
{
    auto *form = new TInfoform(MainWindow);
    form->show();
    return form;
}
