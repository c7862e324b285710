// Stacking of the bands on the design surface: from the top margin down in band-list order,
// page-wide bands across the full width between the margins, the others in the column width.

#include "uVTRRep.h"

#include <algorithm>
#include <cmath>

namespace {
// A child band is placed like the first band of its chain that is no child.
TVTRBandType PlacementType(const TVTRCustomBand *Band)
{
    for (int Guard = 0; Band && Guard < 1000; ++Guard) {
        const auto *C = dynamic_cast<const TVTRChildBand *>(Band);
        if (!C)
            return Band->BandType();
        Band = C->ParentBand();
    }
    return rbChild;
}

bool FullWidth(const TVTRCustomBand *Band)
{
    switch (PlacementType(Band)) {
    case rbTitle:
    case rbPageHeader:
    case rbPageFooter:
    case rbSummary:
    case rbOverlay:
        return true;
    default:
        return false;
    }
}

int Rnd(double V)
{
    return int(std::lround(V));
}
} // namespace

void TVTRRep::ArrangeBands()
{
    if (IsLoading() || m_destroying)
        return;
    Page.SetPixels();
    const int Full = m_width - Rnd(Page.LeftMargin() + Page.RightMargin());
    const int Columns = std::max(1, Page.Columns());
    const int ColumnWidth = (Full - Rnd(Page.ColumnSpace()) * (Columns - 1)) / Columns;
    const int Left = Rnd(Page.LeftMargin());
    int Y = Rnd(Page.TopMargin());
    Page.RestoreUnit();
    for (TVTRCustomBand *B : m_bandList) {
        // The band's own resize handling stays out while it is placed.
        B->m_applyingSize = true;
        B->Left = Left;
        B->Top = Y;
        if (FullWidth(B)) {
            B->m_width = Full;
        } else {
            B->m_width = ColumnWidth;
            B->Size.SetPixels();
            B->Size.SetValue(TVTRBandSize::dWidth, ColumnWidth);
            B->Size.RestoreUnit();
        }
        B->m_applyingSize = false;
        Y += B->Height();
    }
}
