/*
 * Shows the splash window at program start and loads the settings behind it. One shared pointer
 * holds the current window: SetIntroForm fills it, IntroForm reads it, and ReleaseIntroForm and
 * the destructor clear it. FormCreate replaces the placeholder texts the constructor put in the
 * labels, loads the settings and, on success, starts the timer that accepts the dialog after one
 * second. When loading fails it returns the error text and the timer stays off.
 */
#include "uiintro2007.h"

#include "uEventClasses.h"
#include "uShellSettings.h"
#include "uVersionConstants.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QPointer<TOB5Intro2007> &Global()
{
    // Built on first use, and a QPointer, so it turns null by itself when the window is destroyed
    // elsewhere.
    static QPointer<TOB5Intro2007> form;
    return form;
}
} // namespace

QString IntroVersionText()
{
    return QStringLiteral("Build %1.%2.%3.%4")
        .arg(OBVersion::Major).arg(OBVersion::Minor).arg(OBVersion::Release).arg(OBVersion::Build);
}

QString IntroCopyrightText()
{
    return QStringLiteral("1995-%1").arg(QDate::currentDate().year());
}

TOB5Intro2007 *IntroForm() { return Global(); }
void SetIntroForm(TOB5Intro2007 *Form) { Global() = Form; }

void ReleaseIntroForm()
{
    if (TOB5Intro2007 *form = Global()) {
        // The pointer is cleared before closing, so code that runs during close() no longer finds
        // the window. deleteLater waits for the event loop, which keeps the object valid for
        // events still being handled.
        Global() = nullptr;
        form->close();
        form->deleteLater();
    }
}

TOB5Intro2007::TOB5Intro2007(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("OB5Intro2007"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setStyleSheet(QStringLiteral("background: white;"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Ombrix® 2009"), this);
    QFont f = title->font();
    f.setPointSize(28);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *sub = new QLabel(QStringLiteral("Regenwassernutzung, Versickerung und Rückhaltung"), this);
    sub->setAlignment(Qt::AlignCenter);
    layout->addWidget(sub);
    LVersion1 = new QLabel(QStringLiteral("Build "), this);
    LVersion1->setObjectName(QStringLiteral("LVersion1"));
    LCopyRight = new QLabel(QStringLiteral("1995-%s"), this);
    LCopyRight->setObjectName(QStringLiteral("LCopyRight"));
    layout->addWidget(LVersion1);
    layout->addWidget(LCopyRight);
    resize(480, 260);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

TOB5Intro2007::~TOB5Intro2007()
{
    // Another instance may be the registered one by now, and its pointer must stay.
    if (Global() == this)
        Global() = nullptr;
}

std::optional<QString> TOB5Intro2007::FormCreate()
{
    EventHandler()->AddEvent(QApplication::applicationName() + QStringLiteral(" - Intro startup"),
                             QString(), 1);
    LVersion1->setText(IntroVersionText());
    LCopyRight->setText(IntroCopyrightText());
    std::optional<QString> error;
    try {
        error = ShellSettings()->LoadSettings();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    // HandleException takes an exception object, so the text is wrapped in one; returned and
    // thrown errors share this path.
    if (error) {
        const std::runtime_error e(error->toStdString());
        EventHandler()->HandleException(&e, nullptr, 4,
            QStringLiteral("Konfiguration konnte nicht geladen werden, Load fehlgeschlagen, "
                           "Programm wird abgebrochen."));
        return error;
    }
    Timer1->start();
    return std::nullopt;
}

void TOB5Intro2007::Timer1Timer()
{
    // Closing ends the modal loop of the start; the window is freed by its owner.
    accept();
}
