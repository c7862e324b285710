// The main window's part of printing: the one print data filler of the run receives every print
// request of the dialogs and the system editor.

#include "uHauptform.h"

#include "uRWFormControl.h"
#include "uOB5Cls.h"
#include "uOB5PrintControl.h"
#include "uOBPrinter.h"
#include "uVTRPreview.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTimer>

void THauptform::CreatePrintControl()
{
    if (!m_printControl)
        m_printControl = std::make_unique<TOB5PrintControl>();
    // Previews open over the active child window.
    TOBPrinter::VorschauFenster = [self = QPointer<THauptform>(this)]() -> QWidget * {
        if (!self)
            return nullptr;
        if (QMdiSubWindow *sub = self->MdiArea()->activeSubWindow())
            return sub->widget() ? sub->widget() : sub;
        return self.data();
    };
}

void THauptform::HandlePrintRequest(const TPrintInfoRecord &Request)
{
    // The request lives on the sender's stack; the job works on a copy of its own.
    const TPrintInfoRecord job = Request;
    ++m_printRequests;
    const auto running = qScopeGuard([this] { --m_printRequests; });
    CreatePrintControl();
    // Refused (and said) while the preview of an earlier request is still open.
    if (!m_printControl->SetupDruckauftrag(job))
        return;
    if (job.Preview)
        m_printControl->PreviewDruckauftrag(TOBPrinter::VorschauFenster ? TOBPrinter::VorschauFenster() : this);
    else
        m_printControl->PrintDruckauftrag();
    m_printControl->FreePrinter();
    if (m_currentCommandControl)
        m_currentCommandControl->SetCommandEnabled(105, true);
}

bool THauptform::PrintRunning() const
{
    return m_printRequests > 0 || VTRPreviewWaiting();
}

bool THauptform::PostponeWhilePrinting(std::function<void()> Again)
{
    if (!PrintRunning())
        return false;
    // The preview's wait handles the window messages: a window freed there would be freed under
    // the print and under the sender of the request, which the print returns into.
    VTRClosePreviews();
    QTimer::singleShot(50, this, std::move(Again));
    return true;
}
