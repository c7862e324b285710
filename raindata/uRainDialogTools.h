#pragma once
// Showing the rain data dialogs.

#include "Urwform.h"

// Creates and shows a dialog of the rain data dialogs. The dialog is a child window of its
// owner, so disabling the owner would disable the dialog as well; window modality keeps the
// owner from input while the dialog is open instead.
template <class TForm>
TForm *ShowRainDialog(QWidget *Owner, TRWFormInit Init, const std::any &ExecParams)
{
    Init.DisableOwner = false;
    TForm *form = CreateRWForm<TForm>(Owner, Init, ExecParams, false);
    if (Owner)
        form->setWindowModality(Qt::WindowModal);
    form->show();
    return form;
}
