#include "uControlTools.h"

#include <QComboBox>
#include <QInputMethod>
#include <QScreen>
#include <QGuiApplication>

#include <QAbstractSpinBox>
#include <QDesktopServices>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrl>

#include <cmath>

namespace {

bool IsEdit(const QWidget *W)
{
    return qobject_cast<const QLineEdit *>(W) || qobject_cast<const QTextEdit *>(W)
           || qobject_cast<const QPlainTextEdit *>(W) || qobject_cast<const QAbstractSpinBox *>(W);
}

void SetEditReadOnly(QWidget *W, bool ReadOnly)
{
    if (auto *E = qobject_cast<QLineEdit *>(W))
        E->setReadOnly(ReadOnly);
    else if (auto *T = qobject_cast<QTextEdit *>(W))
        T->setReadOnly(ReadOnly);
    else if (auto *P = qobject_cast<QPlainTextEdit *>(W))
        P->setReadOnly(ReadOnly);
    else if (auto *S = qobject_cast<QAbstractSpinBox *>(W))
        S->setReadOnly(ReadOnly);
}

QList<QWidget *> DirectChildren(QWidget *W)
{
    return W->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

QString CellText(const QTableWidget *T, int Row, int Col)
{
    const QTableWidgetItem *I = T->item(Row, Col);
    return I ? I->text() : QString();
}

} // namespace

void TTools::SetControlEnabled(QWidget *Control, bool Enabled, bool DisableEdits, bool StyleEdits)
{
    if (!Control)
        return;
    const bool Edit = IsEdit(Control);
    if (StyleEdits && Edit) {
        QPalette P = Control->palette();
        if (Enabled) {
            P.setColor(QPalette::Base, Control->style() ? Control->style()->standardPalette().color(QPalette::Base)
                                                        : P.color(QPalette::Base));
            P.setColor(QPalette::Text, P.color(QPalette::WindowText));
            Control->setFocusPolicy(Qt::StrongFocus);
        } else {
            const QWidget *Parent = Control->parentWidget();
            P.setColor(QPalette::Base, Parent ? Parent->palette().color(QPalette::Window)
                                              : P.color(QPalette::Window));
            P.setColor(QPalette::Text, P.color(QPalette::Highlight));
            Control->setFocusPolicy(Qt::NoFocus);
        }
        Control->setPalette(P);
    }
    if (DisableEdits || !Edit)
        Control->setEnabled(Enabled);
    else
        SetEditReadOnly(Control, !Enabled);
    for (QWidget *Child : DirectChildren(Control))
        SetControlEnabled(Child, Enabled, DisableEdits, false);
}

bool TTools::GridToText(QWidget *Control, int FromCol, int FromRow, int ToCol, int ToRow,
                        QString &Text)
{
    Text.clear();
    FromCol = qMax(0, FromCol);
    FromRow = qMax(0, FromRow);
    QStringList Lines;
    if (auto *T = qobject_cast<QTableWidget *>(Control)) {
        if (ToCol < 0 || ToCol >= T->columnCount())
            ToCol = T->columnCount() - 1;
        if (ToRow < 0 || ToRow >= T->rowCount())
            ToRow = T->rowCount() - 1;
        const int Fixed = T->property("FixedCols").toInt();
        for (int R = FromRow; R <= ToRow; ++R) {
            QStringList Cells;
            // The row's title column leads a range that leaves it out.
            if (Fixed > 0 && FromCol > 0)
                Cells << CellText(T, R, 0);
            for (int C = FromCol; C <= ToCol; ++C)
                Cells << CellText(T, R, C);
            Lines << Cells.join(QLatin1Char('\t'));
        }
    } else if (auto *V = qobject_cast<QTreeWidget *>(Control)) {
        const int Count = V->topLevelItemCount();
        if (ToRow < 0 || ToRow >= Count)
            ToRow = Count - 1;
        for (int R = FromRow; R <= ToRow; ++R) {
            const QTreeWidgetItem *I = V->topLevelItem(R);
            QString Line = I->text(0);
            const int LastSub = I->columnCount() - 2;  // sub-items are columns 1..n
            const int To = (ToCol < 0 || ToCol > LastSub) ? LastSub : ToCol;
            for (int S = FromCol; S <= To; ++S)
                Line += QLatin1Char('\t') + I->text(S + 1);
            Lines << Line;
        }
    } else if (auto *L = qobject_cast<QListWidget *>(Control)) {
        const int Count = L->count();
        if (ToRow < 0 || ToRow >= Count)
            ToRow = Count - 1;
        for (int R = FromRow; R <= ToRow; ++R)
            Lines << L->item(R)->text();
    } else {
        // "Typ nicht implementiert!": no text for other controls.
        return false;
    }
    for (const QString &Line : std::as_const(Lines))
        Text += Line + QStringLiteral("\r\n");
    return true;
}

void EnableControlTree(QWidget *Control, bool Enabled)
{
    if (!Control)
        return;
    Control->setEnabled(Enabled);
    for (QWidget *Child : DirectChildren(Control))
        EnableControlTree(Child, Enabled);
}

void EnableGroupBox(QGroupBox *Box, bool Enabled)
{
    if (!Box)
        return;
    Box->setEnabled(Enabled);
    for (QWidget *Child : DirectChildren(Box))
        Child->setEnabled(Child->property("Tag").toInt() == 0 ? Enabled : false);
}

QIcon GetShellIcon(const QString &FileName, bool IsFolder, bool Large)
{
    Q_UNUSED(IsFolder);
    Q_UNUSED(Large);
    static QFileIconProvider Provider;
    const QFileInfo Info(FileName);
    if (Info.exists())
        return Provider.icon(Info);
    return Provider.icon(QFileIconProvider::File);
}

void SetListViewSystemImages(QAbstractItemView *View, bool Large)
{
    if (View)
        View->setIconSize(Large ? QSize(32, 32) : QSize(16, 16));
}

void SetTreeViewSystemImages(QAbstractItemView *View)
{
    if (View)
        View->setIconSize(QSize(16, 16));
}

void SetMinColumnWidths(QTreeView *View, int Width)
{
    if (!View || !View->header())
        return;
    for (int C = 0; C < View->header()->count(); ++C)
        if (View->columnWidth(C) < 5)
            View->setColumnWidth(C, Width);
}

void SetListViewExStyle(QTreeWidget *View, quint32 Style)
{
    if (!View)
        return;
    View->setSelectionBehavior((Style & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows
                                                              : QAbstractItemView::SelectItems);
    View->setAllColumnsShowFocus(Style & LVS_EX_FULLROWSELECT);
    if (Style & LVS_EX_CHECKBOXES) {
        for (int i = 0; i < View->topLevelItemCount(); ++i) {
            QTreeWidgetItem *I = View->topLevelItem(i);
            if (!I->data(0, Qt::CheckStateRole).isValid())
                I->setCheckState(0, Qt::Unchecked);
        }
    }
}

bool GetListItemChecked(const QTreeWidgetItem *Item)
{
    if (!Item)
        return false;
    const QVariant V = Item->data(0, Qt::CheckStateRole);
    return !(V.isValid() && V.toInt() == Qt::Unchecked);
}

void SetListItemChecked(QTreeWidgetItem *Item, bool Checked)
{
    if (Item)
        Item->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
}

TPrinterPaperInfo GetPrinterPaperInfo(QPrinter &Printer)
{
    TPrinterPaperInfo R;
    const QPrinterInfo Info(Printer);
    if (!Info.isNull()) {
        for (const QPageSize &Size : Info.supportedPageSizes()) {
            const QSizeF Mm = Size.size(QPageSize::Millimeter);
            const int Width = static_cast<int>(std::lround(Mm.width() * 10));
            const int Length = static_cast<int>(std::lround(Mm.height() * 10));
            R.PaperList << Size.name() + QStringLiteral(" {") + QString::number(Length)
                               + QStringLiteral(" x ") + QString::number(Width) + QLatin1Char('}');
            // The paper codes of the print system's device capabilities (A4 = 9, Letter = 1),
            // which the print templates store.
            R.PaperIds << Size.windowsId();
        }
    }
    // The print system names no bins here; the current source is the one entry.
    R.BinIds << static_cast<int>(Printer.paperSource());
    R.BinList << (Printer.paperSource() == QPrinter::Auto ? QStringLiteral("Automatisch")
                                                          : QStringLiteral("Schacht %1").arg(static_cast<int>(Printer.paperSource())));
    const QPageLayout Layout = Printer.pageLayout();
    const int Resolution = Printer.resolution();
    if (Resolution > 0) {
        const QRect Paint = Layout.paintRectPixels(Resolution);
        R.OffsetX = static_cast<int>(std::lround(Paint.left() / double(Resolution) * 254.0));
        R.OffsetY = static_cast<int>(std::lround(Paint.top() / double(Resolution) * 254.0));
        R.PaperSize = Layout.pageSize().windowsId();
        R.Bin = static_cast<int>(Printer.paperSource());
        R.PaperIndex = static_cast<int>(R.PaperIds.indexOf(R.PaperSize));
        R.BinIndex = static_cast<int>(R.BinIds.indexOf(R.Bin));
    } else {
        R.OffsetX = R.OffsetY = 0;
    }
    return R;
}

void FillStartupScreenInfo(TStartupScreenInfo &Info)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const auto size = [](const QRect &R) { return QStringLiteral("%1 x %2").arg(R.width()).arg(R.height()); };
    Info.Screen = size(screen->geometry());
    Info.Desktop = size(screen->virtualGeometry());
    Info.PixelsPerInch = QString::number(qRound(screen->logicalDotsPerInch()));
    // The input method in use: the platform's module when one is chosen, else its language.
    const QString module = qEnvironmentVariable("QT_IM_MODULE");
    const QInputMethod *im = QGuiApplication::inputMethod();
    Info.DefaultIme = !module.isEmpty() ? module : (im ? im->locale().name() : QString());
}

void InstallDesktopUrlOpener()
{
    SetUrlOpener([](const QUrl &Url) { return QDesktopServices::openUrl(Url); });
}

void ElideComboTexts(QComboBox *Box, int Chars)
{
    if (!Box)
        return;
    Box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Box->setMinimumContentsLength(Chars);
    const auto tip = [Box] { Box->setToolTip(Box->currentText()); };
    QObject::connect(Box, &QComboBox::currentTextChanged, Box, tip);
    tip();
}
