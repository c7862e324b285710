// Generation of the pages of a report: pages and columns, band printing with the data
// supplier's repetition protocol, the detail loop with its groups, and stretching bands.
// Every position here is native (0.1 mm); the printer converts to device pixels.

#include "uVTRPrintable.h"
#include "uVTRPrinter.h"
#include "uVTRRep.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>

namespace {
// Lengths are rounded as the run-time library rounds: halves to even.
int Rnd(double V)
{
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4, where std::lround would
    // give 3 and 4.
    return int(std::nearbyint(V));
}

QColor BandColor(TVTRColor C)
{
    // A value with any bit set in the top byte is not read as plain RGB: clBtnFace gets a fixed
    // light grey and the rest fall back to white.
    if (C & 0xFF000000)
        return C == clBtnFace ? QColor(240, 240, 240) : QColor(Qt::white);
    // The lowest byte is red, so 0x0000FF gives pure red and 0xFF0000 pure blue.
    return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}

// The type a band is laid out with: a child band counts as its first non-child ancestor.
TVTRBandType LayoutType(const TVTRCustomBand *Band)
{
    // The guard ends a parent chain that loops back on itself. Such a chain, or one that runs into
    // a null parent, yields rbChild, which NativeWidth lays out in column width.
    for (int Guard = 0; Band && Guard < 1000; ++Guard) {
        const auto *C = dynamic_cast<const TVTRChildBand *>(Band);
        if (!C)
            return Band->BandType();
        Band = C->ParentBand();
    }
    return rbChild;
}

TVTRCustomBand *FirstOfType(const TVTRRep &Rep, TVTRBandType Type)
{
    // With several bands of one type, list order decides and the later ones are not found here.
    for (TVTRCustomBand *B : Rep.BandList())
        if (B->BandType() == Type)
            return B;
    return nullptr;
}

void ProcessMessages()
{
    // Execute tests for cancellation straight after this call, so a cancel raised by one of these
    // events stops the run before the next record prints.
    QCoreApplication::processEvents();
}

// Set while the child chain of a page footer prints: those children print as page footers.
bool g_footerChain = false;
} // namespace

// ---------------------------------------------------------------------------------------------
// Bands
// ---------------------------------------------------------------------------------------------

double TVTRCustomBand::NativeWidth() const
{
    if (!m_report)
        return Size.NativeValue(TVTRBandSize::dWidth);
    const TVTRPage &P = m_report->Page;
    const double Full = P.NativeValue(TVTRPage::dWidth) - P.NativeValue(TVTRPage::dLeftMargin)
                        - P.NativeValue(TVTRPage::dRightMargin);
    switch (LayoutType(this)) {
    case rbTitle:
    case rbPageHeader:
    case rbPageFooter:
    case rbSummary:
    case rbOverlay:
        return Full;
    default:
        break;
    }
    // At least one column is assumed, which also keeps the division valid. With Full 1900, two
    // columns and a column space of 100 the result is (1900 - 100) / 2 = 900.
    const int Cols = qMax(1, P.Columns());
    return (Full - P.NativeValue(TVTRPage::dColumnSpace) * (Cols - 1)) / Cols;
}

void TVTRCustomBand::CheckSpace()
{
    // The footer prints in the strip that SpaceLeft has already taken off as FooterHeight, so a
    // check would find no room there and start yet another page.
    if (!m_report || BandType() == rbPageFooter)
        return;
    // A band exactly as high as the space left stays. A band with ForceNewPage is left alone
    // because PrintBand handles its break, and a second one here could leave a page without it.
    // The break is made once: a band taller than a whole column is not moved again.
    if (m_report->SpaceLeft() < Rnd(NativeHeight()) && !ForceNewPage)
        m_report->NewColumn();
}

bool TVTRCustomBand::CanExpand(double Amount) const
{
    // The whole band is measured, not just the growth, because CurrentY stays at the band's upper
    // edge until PrintBand has finished with it.
    return m_report && m_report->SpaceLeft() >= Rnd(NativeHeight() + Amount);
}

namespace {
// PrintRect is a snapshot of ColumnLeft, CurrentY and the band's height, so it has to be taken
// again after any of them changes, as PrintBand does after forced breaks and StretchBand after
// growing.
void SetBandRect(TVTRCustomBand &Band, const TVTRRep &Rep)
{
    if (!Rep.Printer)
        return;
    const TVTRPrinter &P = *Rep.Printer;
    Band.PrintRect = QRect(QPoint(P.PosToDeviceX(Rep.ColumnLeft), P.PosToDeviceY(Rep.CurrentY)),
                           QPoint(P.PosToDeviceX(Rep.ColumnLeft + Band.NativeWidth()),
                                  P.PosToDeviceY(Rep.CurrentY + Band.NativeHeight() - 1)));
}

void SetNativeHeight(TVTRCustomBand &Band, double H)
{
    Band.Size.SetNativeValue(TVTRBandSize::dHeight, H);
}
} // namespace

// Grows the band by Amount while it is being printed and returns true if the growth had to go to a
// new column or page. Only then is Y set, to the new upper edge, and XOffset becomes the sideways
// shift; otherwise Y is left as it was and XOffset is 0. A band 100 high at CurrentY 500 that
// grows by 40 gets its background filled from 600 to 640.
bool TVTRCustomBand::StretchBand(double &Y, double &XOffset, double Amount)
{
    XOffset = 0;
    if (!m_report)
        return false;
    TVTRRep &R = *m_report;
    // This is the band's lower edge before growing, where the new part begins unless a break moves
    // it.
    double Top = NativeHeight() + R.CurrentY;
    // If the growth will not fit, the part on this page gets its frame now, because PrintRect is
    // overwritten below and PrintBand frames only the last rectangle.
    if (!CanExpand(Amount) && R.DeviceOutput && R.Printer)
        if (QPainter *P = R.Printer->GetCanvas())
            Frame.PaintIt(*P, PrintRect, R.Printer->FactorX(), R.Printer->FactorY());
    SetNativeHeight(*this, NativeHeight() + Amount);
    SetBandRect(*this, R);
    bool Broke = false;
    if (R.SpaceLeft() < Rnd(NativeHeight())) {
        // NewColumn changes ColumnLeft, so the old value is needed for the shift. Going from the
        // last column back to the first makes the shift negative.
        const qint32 OldLeft = R.ColumnLeft;
        R.NewColumn();
        // Only the grown part stands in the new column, so the band's height becomes Amount alone,
        // and PrintBand later advances CurrentY by just that much.
        SetNativeHeight(*this, Amount);
        SetBandRect(*this, R);
        Broke = true;
        Y = R.CurrentY;
        XOffset = R.ColumnLeft - OldLeft;
        Top = R.CurrentY;
    }
    // The grown part takes the band's background.
    if (R.DeviceOutput && R.Printer)
        if (QPainter *P = R.Printer->GetCanvas()) {
            const TVTRPrinter &D = *R.Printer;
            // A QRect built from two points includes both corners, hence one device pixel less at
            // the bottom to stay out of what follows.
            P->fillRect(QRect(QPoint(D.PosToDeviceX(R.ColumnLeft), D.PosToDeviceY(Top)),
                              QPoint(D.PosToDeviceX(R.ColumnLeft + NativeWidth()),
                                     D.PosToDeviceY(Top + Amount) - 1)),
                        BandColor(Color));
        }
    return Broke;
}

// Prints the band at CurrentY, moves CurrentY below it and goes on to its child band. BeforePrint
// can veto the printing, but AfterPrint and the child band still get their turn then, as they do
// for a disabled band.
void TVTRCustomBand::PrintBand()
{
    if (!m_report)
        return;
    TVTRRep &R = *m_report;
    bool PrintIt = Enabled;
    if (PrintIt && !R.DesignMode && Handlers.BeforePrint)
        Handlers.BeforePrint(*this, PrintIt);
    if (PrintIt) {
        // Children in a footer chain count as footers here, so their forced breaks are ignored. A
        // break at that point would call NewPage, and with it EndPage, while EndPage is still
        // printing the footer.
        const TVTRBandType T = g_footerChain && BandType() == rbChild ? rbPageFooter : BandType();
        if (T != rbTitle && T != rbPageHeader && T != rbPageFooter && T != rbOverlay) {
            if (ForceNewPage) {
                if (!R.Idle) {
                    // The first forced page break of a run on page 1 stays on page 1.
                    if (R.PageBreak || R.PageNumber > 1) {
                        // NewColumn starts a page only when it leaves the last column, so it is
                        // repeated until column 1 comes round: from column 2 of 3 that takes two
                        // calls. The column header prints in each column passed on the way.
                        do
                            R.NewColumn();
                        while (R.CurrentColumn != 1);
                    } else {
                        R.PageBreak = true;
                    }
                }
            } else if (ForceNewColumn) {
                // As with page breaks, the first forced column break in column 1 is only noted,
                // and later ones move on. GenerateReport clears the flag for each run.
                if (R.ColumnBreak || R.CurrentColumn > 1)
                    R.NewColumn();
                else
                    R.ColumnBreak = true;
            }
        }
        // This has to follow the forced breaks, which move both ColumnLeft and CurrentY.
        SetBandRect(*this, R);
        if (R.DeviceOutput && R.Printer)
            if (QPainter *P = R.Printer->GetCanvas())
                P->fillRect(PrintRect, BandColor(Color));
        // The offset is read afresh for each element, so whatever the printing of one element adds
        // to it pushes the following ones down.
        ExpandOffset = 0;
        // StretchBand changes the stored height. The original is put back after printing so that
        // the next record starts with an unstretched band.
        const double Remembered = NativeHeight();
        for (TVTRPrintable *E : VTRBandElements(*this))
            if (E->Enabled)
                E->PrintAt(R.ColumnLeft, R.CurrentY + ExpandOffset);
        if (R.DeviceOutput && R.Printer)
            if (QPainter *P = R.Printer->GetCanvas())
                Frame.PaintIt(*P, PrintRect, R.Printer->FactorX(), R.Printer->FactorY());
        // The advance uses the stretched height and therefore comes before the height is restored.
        R.CurrentY += Rnd(NativeHeight());
        if (NativeHeight() != Remembered)
            SetNativeHeight(*this, Remembered);
    }
    if (!R.DesignMode && Handlers.AfterPrint)
        Handlers.AfterPrint(*this, PrintIt);
    if (TVTRChildBand *Child = GetChildBand()) {
        // A page footer's child prints as a page footer: no space check moves it.
        const bool Before = g_footerChain;
        // The flag stays set through nested PrintBand calls, so grandchildren count as footers
        // too. Each level puts back the value it found.
        if (BandType() == rbPageFooter)
            g_footerChain = true;
        if (!g_footerChain)
            Child->CheckSpace();
        R.PrintBandOfType(Child);
        g_footerChain = Before;
    }
}

// ---------------------------------------------------------------------------------------------
// Report: pages, columns, space, repetition protocol
// ---------------------------------------------------------------------------------------------

int TVTRRep::SpaceLeft() const
{
    if (Idle || !Printer)
        return 0;
    // Settings keep width and length as for upright paper, so in landscape the width is the
    // vertical extent.
    const double Paper = Page.Orientation() == poLandscape ? Printer->Settings().GetPaperWidth()
                                                           : Printer->Settings().GetPaperLength();
    // With paper 2970, bottom margin 100, footer 150 and CurrentY 2500, 220 units are left. The
    // result goes negative once CurrentY is past the footer's upper edge.
    return Rnd(Paper - Page.NativeValue(TVTRPage::dBottomMargin) - FooterHeight - CurrentY);
}

void TVTRRep::NewPage()
{
    // The old page is closed before the number goes up, so its footer and OnEndPage still see the
    // old page number.
    EndPage();
    ++PageNumber;
    // Without device output only page 1 is begun on the printer, while the numbering and layout
    // below go on as usual.
    if (Printer && (DeviceOutput || PageNumber == 1))
        Printer->NewPage();
    CurrentY = Rnd(Page.NativeValue(TVTRPage::dTopMargin));
    if (!DesignMode && Handlers.OnStartPage)
        Handlers.OnStartPage(*this);
    TVTRCustomBand *Header = FirstOfType(*this, rbPageHeader);
    if (Header && (PageNumber > 1 || (Options & FirstPageHeader)))
        Header->PrintBand();
    // Further columns start here. On page 1 the title's height is added in advance, since Execute
    // prints the title only later: with top margin 100, header 200 and title 300, columns start at
    // 600 on page 1 and at 300 on later pages.
    ColumnTop = CurrentY;
    if (PageNumber == 1)
        if (TVTRCustomBand *Title = FirstOfType(*this, rbTitle))
            ColumnTop += Rnd(Title->NativeHeight());
}

void TVTRRep::EndPage()
{
    // Number 0 means no page has been begun, which is the state GenerateReport sets before its
    // first NewPage.
    if (PageNumber == 0)
        return;
    if (!DesignMode && Handlers.OnEndPage)
        Handlers.OnEndPage(*this);
    // The footer has a fixed place whatever the page holds: length 2970, bottom margin 100 and
    // footer 150 put it at 2720.
    CurrentY = Rnd(Page.NativeValue(TVTRPage::dLength) - Page.NativeValue(TVTRPage::dBottomMargin) - FooterHeight);
    TVTRCustomBand *Footer = FirstOfType(*this, rbPageFooter);
    // In a job of several reports the report before this one closed the page with its footer.
    const bool FooterDone = m_footerDonePage == PageNumber;
    // LastPage is set only for the closing EndPage of a run, so the LastPageFooter option matters
    // on that page alone.
    if (Footer && !FooterDone && (!LastPage || (Options & LastPageFooter)))
        Footer->PrintBand();
    // Page decoration: elements lying directly on the report, and the page frame.
    for (const auto &C : StreamChildren())
        if (auto *E = dynamic_cast<TVTRPrintable *>(C.get()); E && E->Enabled)
            E->PrintAt(0, 0);
    if (DeviceOutput && Printer)
        if (QPainter *P = Printer->GetCanvas()) {
            const QRect Margins(
                QPoint(Printer->PosToDeviceX(Page.NativeValue(TVTRPage::dLeftMargin)),
                       Printer->PosToDeviceY(Page.NativeValue(TVTRPage::dTopMargin))),
                QPoint(Printer->PosToDeviceX(Page.NativeValue(TVTRPage::dWidth) - Page.NativeValue(TVTRPage::dRightMargin)),
                       Printer->PosToDeviceY(Page.NativeValue(TVTRPage::dLength) - Page.NativeValue(TVTRPage::dBottomMargin))));
            Frame.PaintIt(*P, Margins, Printer->FactorX(), Printer->FactorY());
        }
}

void TVTRRep::NewColumn()
{
    // With one column each call starts a new page.
    if (CurrentColumn >= Page.Columns()) {
        CurrentColumn = 1;
        // The left edge is reset before NewPage because the old page's footer and the new page's
        // header are both placed at ColumnLeft.
        ColumnLeft = Rnd(Page.NativeValue(TVTRPage::dLeftMargin));
        NewPage();
    } else {
        const TVTRCustomBand *Detail = FirstOfType(*this, rbDetail);
        const double W = Detail ? Detail->NativeWidth() : 0.0;
        // The step is the detail band's width plus the gap: from 100 with width 900 and space 100
        // the next column starts at 1100. Without a detail band only the gap counts.
        ColumnLeft += Rnd(W + Page.NativeValue(TVTRPage::dColumnSpace));
        CurrentY = ColumnTop;
        ++CurrentColumn;
    }
    if (TVTRCustomBand *ColumnHeader = FirstOfType(*this, rbColumnHeader))
        ColumnHeader->PrintBand();
}

// Asks the BeforePrintBand handler how to print the band, then prints it, as rows if it is a list
// band. Row -1 asks about the band as a whole and supplies the row count; list rows are asked for
// again as 0, 1, 2 and so on. Null is accepted and does nothing.
void TVTRRep::PrintBandOfType(TVTRCustomBand *Band)
{
    if (!Band)
        return;
    if (Band->AlignToBottom && Printer) {
        // The band's lower edge is set on the footer's upper edge by overwriting CurrentY: 2970 -
        // 100 - 200 - 150 gives 2520 for a band 200 high.
        const double Paper = Page.Orientation() == poLandscape ? Printer->Settings().GetPaperWidth()
                                                               : Printer->Settings().GetPaperLength();
        CurrentY = Rnd(Paper - Page.NativeValue(TVTRPage::dBottomMargin) - Band->NativeHeight() - FooterHeight);
    }
    TPrintBandOption Option = pboPrint;
    // The count stays 0 unless the handler sets it, so list bands print nothing without a handler.
    int MaxCount = 0;
    if (Handlers.BeforePrintBand)
        Handlers.BeforePrintBand(*Band, Option, -1, MaxCount);
    const auto GroupBreak = [&] {
        if (Option != pboGroupBreak)
            return;
        // Close the list on this page and open it again on the next.
        if (LastGroupFooter) {
            LastGroupFooter->CheckSpace();
            LastGroupFooter->PrintBand();
        }
        NewPage();
        // The request is used up here, so after the break the band or row that asked for it prints
        // normally.
        Option = pboPrint;
        if (LastGroupHeader) {
            LastGroupHeader->CheckSpace();
            LastGroupHeader->PrintBand();
        }
    };
    if (Band->BandType() == rbDetail && Band->DetailBandType == rbGruppenHeader) {
        // A new list starts: what the previous list or run remembered does not belong to it.
        LastGroupHeader = nullptr;
        LastGroupFooter = nullptr;
    }
    GroupBreak();
    if (Band->BandType() != rbDetail) {
        Band->PrintBand();
        return;
    }
    // This matters only for the three list kinds below; rbNoneDetail prints without looking at it.
    const bool Shown = Option == pboPrint && MaxCount >= 1;
    switch (Band->DetailBandType) {
    case rbNoneDetail:
        Band->PrintBand();
        break;
    case rbGruppenHeader:
        if (Shown) {
            Band->CheckSpace();
            Band->PrintBand();
            // Remembered so that GroupBreak can repeat the header on the next page.
            LastGroupHeader = Band;
            // The list is closed by the footer of its own group number.
            for (TVTRCustomBand *B : BandList())
                if (B->BandType() == rbDetail && B->DetailBandType == rbGruppenFooter
                    && B->GruppenTag == Band->GruppenTag) {
                    // The footer is looked up now because a group break among the rows needs it
                    // before the footer band has had its own turn.
                    LastGroupFooter = B;
                    break;
                }
        }
        break;
    case rbGruppenDetail:
        if (Shown)
            for (int i = 0; i < MaxCount; ++i) {
                // The number of rows was fixed by the call with -1, so a count given for a single
                // row is dropped.
                int Unused = 0;
                // Reset for each row, otherwise a row the handler skipped would suppress the ones
                // after it.
                Option = pboPrint;
                if (Handlers.BeforePrintBand)
                    Handlers.BeforePrintBand(*Band, Option, i, Unused);
                // The break comes before the space check, so the row is measured on the new page,
                // below the repeated header.
                GroupBreak();
                if (Option == pboPrint) {
                    Band->CheckSpace();
                    Band->PrintBand();
                }
            }
        break;
    case rbGruppenFooter:
        if (Shown) {
            Band->CheckSpace();
            Band->PrintBand();
            LastGroupFooter = Band;
        }
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Detail loop
// ---------------------------------------------------------------------------------------------

void TVTRController::Prepare()
{
    // Builds the groups of this report in band-list order. m_groupState runs parallel to Groups by
    // index, and Execute relies on that, so the two must be changed together. Clients is emptied
    // as well, so a client added before this call is lost.
    Groups.clear();
    Clients.clear();
    m_groupState.clear();
    if (!ParentReport)
        return;
    for (TVTRCustomBand *B : ParentReport->BandList())
        if (auto *G = dynamic_cast<TVTRGroup *>(B); G && G->Master() == ParentReport)
            Groups.push_back(G);
    for (TVTRGroup *G : Groups) {
        TGroupState S;
        S.Evaluator = std::make_unique<TVTREvaluator>();
        S.Evaluator->Compile(G->Expression);
        m_groupState.push_back(std::move(S));
    }
}

void TVTRController::NotifyClients(int Operation)
{
    for (TVTRNotifyClient *C : Clients)
        C->ReportNotify(Operation);
}

namespace {
bool SameValue(const TVTREvValue &A, const TVTREvValue &B)
{
    // A change of kind counts as a change of value: integer 1 and float 1.0 differ.
    if (A.Kind != B.Kind)
        return false;
    switch (A.Kind) {
    case vkInteger: return A.IntValue == B.IntValue;
    case vkFloat: return A.FloatValue == B.FloatValue;
    case vkString: return A.StringValue == B.StringValue;
    case vkBoolean: return A.BooleanValue == B.BooleanValue;
    // Two errors count as equal, so an expression that keeps failing does not open a new group
    // with each record.
    case vkError: return true;
    }
    return true;
}
} // namespace

// Marks which groups begin anew with the current record. A change passes down to every later
// group: with groups for country and city, a new country also restarts the city group even if the
// city's value is the same.
void TVTRController::CheckGroups()
{
    bool Cascade = false;
    for (TGroupState &S : m_groupState) {
        // Once per record: COUNT in a group expression counts the records.
        S.Evaluator->SetAggregating(true);
        const TVTREvValue V = S.Evaluator->Evaluate();
        S.Evaluator->SetAggregating(false);
        // On the first record nothing has been evaluated yet, so each group counts as changed and
        // prints its header.
        if (!S.Evaluated || Cascade) {
            S.Last = V;
            S.Evaluated = true;
            S.Changed = true;
        } else {
            S.Changed = !SameValue(S.Last, V);
            if (S.Changed)
                S.Last = V;
        }
        if (S.Changed)
            Cascade = true;
    }
}

void TVTRController::Execute()
{
    // Without a parent report there are no records to loop over; the three bands print once, each
    // through its own report, if PrintIfEmpty is set.
    if (!ParentReport) {
        if (PrintIfEmpty)
            for (TVTRCustomBand *B : {HeaderBand, DetailBand, FooterBand})
                if (B && B->ParentReport()) {
                    B->CheckSpace();
                    B->ParentReport()->PrintBandOfType(B);
                }
        return;
    }
    TVTRRep &R = *ParentReport;
    const auto Cancelled = [&] { return R.Printer && R.Printer->Cancelled(); };
    // A group's footer closes it: last group first, only the groups marked changed.
    const auto GroupFooters = [&] {
        // The index is tested before it is lowered, so the unsigned counter reaches 0 and stops
        // without wrapping.
        for (size_t i = Groups.size(); i-- > 0;)
            if (m_groupState[i].Changed && Groups[i]->FooterBand()) {
                Groups[i]->FooterBand()->CheckSpace();
                R.PrintBandOfType(Groups[i]->FooterBand());
            }
    };
    DetailNumber = 0;
    // Forgetting the last values makes the first record open every group again.
    for (TGroupState &S : m_groupState) {
        S.Evaluated = false;
        S.Changed = false;
    }
    ProcessMessages();
    if (Cancelled())
        return;
    if (HeaderBand) {
        HeaderBand->CheckSpace();
        R.PrintBandOfType(HeaderBand);
    }
    // NewColumn prints the column header for the columns it opens, but NewPage does not, so the
    // first column of page 1 gets its header here.
    if (R.PageNumber == 1)
        R.PrintBandOfType(FirstOfType(R, rbColumnHeader));
    bool MoreData = true;
    bool AnyRecord = false;
    // The call with true comes before the first record and can end the loop at once by clearing
    // MoreData.
    if (R.OnNeedRecord)
        R.OnNeedRecord(R, MoreData, true);
    while (MoreData) {
        ++DetailNumber;
        // The handler has to confirm each record by setting this to true. Without a handler the
        // loop ends here on its first pass and prints no detail.
        MoreData = false;
        if (R.OnNeedRecord)
            R.OnNeedRecord(R, MoreData, false);
        ProcessMessages();
        if (Cancelled())
            return;
        if (!MoreData)
            break;
        // The groups are looked at with each record: a changed expression closes the groups
        // that end here (their footers) and opens the new ones (their headers).
        CheckGroups();
        // On the first record all groups are marked changed but none is open yet, so no footer is
        // due.
        if (AnyRecord)
            GroupFooters();
        for (size_t i = 0; i < Groups.size(); ++i)
            if (m_groupState[i].Changed) {
                Groups[i]->CheckSpace();
                R.PrintBandOfType(Groups[i]);
            }
        if (DetailBand)
            DetailBand->CheckSpace();
        // The clients are told after the space check, so a page footer or header printed by a
        // break there comes before this record is announced, and the detail band prints after it.
        NotifyClients(0);
        R.PrintBandOfType(DetailBand);
        // The loop runs over a copy, so a handler that alters the band list during printing does
        // not upset the iteration.
        for (TVTRCustomBand *B : std::vector<TVTRCustomBand *>(R.BandList()))
            if (B != DetailBand && B->BandType() == rbDetail) {
                // A plain band that does not fit moves to the next page whole, like the detail
                // band; list bands check each of their rows themselves.
                if (B->DetailBandType == rbNoneDetail)
                    B->CheckSpace();
                R.PrintBandOfType(B);
            }
        AnyRecord = true;
    }
    // After the last record every open group ends.
    if (AnyRecord) {
        // Marking them all makes GroupFooters close every group, the innermost first.
        for (TGroupState &S : m_groupState)
            S.Changed = true;
        GroupFooters();
    }
    if (FooterBand) {
        FooterBand->CheckSpace();
        R.PrintBandOfType(FooterBand);
    }
}

// ---------------------------------------------------------------------------------------------
// Generation
// ---------------------------------------------------------------------------------------------

void TVTRRep::GenerateReport(bool Composite, int Index)
{
    // Events are processed during a run, so a second start can arrive while the first is still
    // going; it is ignored.
    if (!Idle)
        return;
    Idle = false;
    LastPage = false;
    ColumnBreak = false;
    PageBreak = false;
    // Every run starts without remembered list bands, so a reprint equals its preview.
    LastGroupHeader = nullptr;
    LastGroupFooter = nullptr;
    // Pages count from 1, so 0 matches none and no footer is held back.
    m_footerDonePage = 0;
    bool PrintReport = true;
    if (!DesignMode && Handlers.BeforePrint)
        Handlers.BeforePrint(*this, PrintReport);
    const TVTRUnit SavedUnits = GetUnits();
    std::vector<TVTRPrintable *> Elements;
    // Shared ending for normal runs and exceptions. A composite job closes its document itself, so
    // here the document is touched for it only on cancellation. A run without device output drops
    // its document instead of ending it.
    const auto Finish = [&] {
        SetUnits(SavedUnits);
        for (TVTRPrintable *E : Elements)
            E->FinishPrint();
        if (Printer) {
            if (Printer->Cancelled())
                Printer->AbortDoc();
            else if (!Composite) {
                if (DeviceOutput)
                    Printer->EndDoc();
                else
                    Printer->AbortDoc();
            }
        }
        Idle = true;
    };
    // Nothing but flags has changed so far, so clearing the way for the next run is enough.
    if (!PrintReport || !Printer) {
        Idle = true;
        return;
    }
    try {
        SetUnits(Native);
        if (!Composite) {
            Printer->SetupFromReport(*this);
            if (!Printer->BeginDoc()) {
                // No element has been prepared and no document is open, so only the units and Idle
                // are put back, without Finish.
                SetUnits(SavedUnits);
                Idle = true;
                return;
            }
            CurrentY = Rnd(Page.NativeValue(TVTRPage::dLength));
            // With 0 the EndPage inside the first NewPage does nothing, and that page becomes
            // number 1. A composite run keeps the position and page number the job gave it.
            PageNumber = 0;
        }
        CurrentColumn = 1;
        Printer->Title = ReportTitle;
        FooterHeight = 0;
        for (TVTRCustomBand *B : BandList())
            if (B->BandType() == rbPageFooter && B->Enabled) {
                // SpaceLeft keeps this strip free on each page: a footer of 100 with a child of 50
                // reserves 150. It has to be known before the first band is checked for space.
                FooterHeight += B->NativeHeight();
                int Guard = 0;
                for (TVTRChildBand *C = B->GetChildBand(); C && Guard < 1000; C = C->GetChildBand(), ++Guard)
                    FooterHeight += C->NativeHeight();
            }
        for (const auto &C : StreamChildren())
            if (auto *E = dynamic_cast<TVTRPrintable *>(C.get()))
                E->PlaceOn(this, nullptr);
        for (TVTRCustomBand *B : BandList()) {
            // NativeWidth, CheckSpace and PrintBand all work through this link, so it is set
            // before anything prints.
            B->m_report = this;
            for (TVTRPrintable *E : VTRBandElements(*B))
                E->PlaceOn(this, B);
        }
        ColumnLeft = Rnd(Page.NativeValue(TVTRPage::dLeftMargin));
        m_controller.DetailBand = FirstOfType(*this, rbDetail);
        // The title serves as the loop's header and the summary as its footer, so they print once,
        // before and after the records.
        m_controller.HeaderBand = FirstOfType(*this, rbTitle);
        m_controller.FooterBand = FirstOfType(*this, rbSummary);
        // Prepare empties the controller's client list, so it runs before the elements are
        // prepared.
        m_controller.Prepare();
        Elements = VTRReportElements(*this);
        for (TVTRPrintable *E : Elements)
            E->PrepareToPrint();
        if (!Composite)
            NewPage();
        if (!DesignMode && OnCanvasReady)
            OnCanvasReady(Printer->GetCanvas());
        if (Composite) {
            if (Index == 1) {
                // The job began the page: the first report puts its page header on it, and its
                // columns start below that (and below the title on page 1), as on a page it
                // began itself.
                if (TVTRCustomBand *Header = FirstOfType(*this, rbPageHeader))
                    Header->PrintBand();
                ColumnTop = CurrentY;
                if (PageNumber == 1)
                    if (TVTRCustomBand *Title = FirstOfType(*this, rbTitle))
                        ColumnTop += Rnd(Title->NativeHeight());
            } else if (Index > 1) {
                // The report before this one closed its last page with its footer. This one
                // starts on a page of its own, also with several columns: the column beside the
                // previous report's text is not free.
                m_footerDonePage = PageNumber;
                // Pretending to be in the last column makes NewColumn take its new-page branch.
                // The EndPage within it finds the page marked above and leaves out this report's
                // footer.
                CurrentColumn = qMax(1, Page.Columns());
                NewColumn();
            }
        }
        m_controller.Execute();
        if (Composite)
            if (TVTRCustomBand *Footer = FirstOfType(*this, rbPageFooter)) {
                // The footer spans the page, whichever column the report ended in.
                ColumnLeft = Rnd(Page.NativeValue(TVTRPage::dLeftMargin));
                // The same place EndPage uses. A composite run does not call EndPage at its end,
                // so the footer is printed here.
                CurrentY = Rnd(Page.NativeValue(TVTRPage::dLength) - FooterHeight
                               - Page.NativeValue(TVTRPage::dBottomMargin));
                Footer->PrintBand();
            }
        if (!DesignMode && Handlers.OnPrintFinished)
            Handlers.OnPrintFinished(*this, PrintReport);
        if (!Composite) {
            ColumnLeft = Rnd(Page.NativeValue(TVTRPage::dLeftMargin));
            // Set before EndPage, which reads it to decide on the last page's footer.
            LastPage = true;
            if (!Printer->Cancelled())
                EndPage();
        }
    } catch (...) {
        // Units, elements, document and Idle are put in order before the exception goes on to the
        // caller; otherwise Idle would stay false and block every later run.
        Finish();
        throw;
    }
    Finish();
}
