/*
 * Builds and fills a sunken-panel window with four centred lines, where the second and fourth, in
 * bold, change with each call of ShowPrinting. DruckWarten hands out the single instance, creating
 * it if there is none.
 */
#include "uDruckWait.h"

#include "uDruckDlg.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

TOB5DruckWarten::TOB5DruckWarten(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("OB5DruckWarten"));
    setWindowTitle(QStringLiteral("Drucken"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    auto *L = new QVBoxLayout(this);
    L->setSpacing(2);
    auto Zeile = [&](const QString &Text, bool Fett) {
        auto *Label = new QLabel(Text, this);
        Label->setAlignment(Qt::AlignCenter);
        Label->setFrameShape(QFrame::Panel);
        Label->setFrameShadow(QFrame::Sunken);
        if (Fett) {
            QFont F = Label->font();
            F.setBold(true);
            Label->setFont(F);
        }
        L->addWidget(Label);
        return Label;
    };
    Zeile(QStringLiteral("Drucken von"), false);
    Dokument = Zeile(QString(), true);
    Dokument->setObjectName(QStringLiteral("Dokument"));
    Zeile(QStringLiteral("nach"), false);
    Drucker = Zeile(QString(), true);
    Drucker->setObjectName(QStringLiteral("Drucker"));
    setMinimumWidth(332);
}

// The texts are replaced on every call, but size and place are set only while the window is
// hidden, so it stays put from one template to the next. adjustSize must come before the move,
// because the centring uses the window's own rectangle.
void TOB5DruckWarten::ShowPrinting(const QString &Text, int PrinterIndex)
{
    Dokument->setText(Text);
    try {
        Drucker->setText(DruckerName(PrinterIndex));
    } catch (...) {
        // A printer list that cannot be read leaves the printer line as it was.
    }
    if (!isVisible()) {
        adjustSize();
        if (QScreen *S = screen())
            move(S->availableGeometry().center() - rect().center());
        show();
    }
}

TOB5DruckWarten &DruckWarten()
{
    // The window has no parent; should something delete it, the QPointer turns null and the next
    // call builds a new one.
    static QPointer<TOB5DruckWarten> W;
    if (!W)
        W = new TOB5DruckWarten;
    return *W;
}
