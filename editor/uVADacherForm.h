#pragma once
// Two small windows of the infiltration side of the editor: the choice of the catchment areas
// that drain into an infiltration design, and the overview of the permeability coefficients of
// soil kinds.

#include "Urwform.h"

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TProjekt;
class TVersickerungItem;

class TVADacherForm : public TRWForm
{
public:
    explicit TVADacherForm(QWidget *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TVADacherForm"); }
    void Fill(TProjekt *Projekt, int Nummer, TVersickerungItem *Variante);
    void UpdateSums();
    void BtOkClick();

    QGroupBox *GroupBox1 = nullptr;
    QTreeWidget *LVVADach = nullptr;
    QLabel *FLSumme = nullptr, *FLVSumme = nullptr;
    QPushButton *BtOk = nullptr, *BtClose = nullptr;
    std::function<void()> OnClose;

private:
    TProjekt *m_projekt = nullptr;
    TVersickerungItem *m_variante = nullptr;
    int m_nummer = 0;
};

class TKFForm : public TRWForm
{
public:
    explicit TKFForm(QWidget *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TKFForm"); }
    void FormClose() override;

    QLabel *Image1 = nullptr;
};

// Opens the catchment selection for design Nummer (from 1); OnClose runs after the choice was
// taken over.
TVADacherForm *ExecVADacherForm(QWidget *Editor, TProjekt *Projekt, int Nummer, TVersickerungItem *Variante,
                                std::function<void()> OnClose);
// Brings the open overview to the front or opens a new one.
TKFForm *ShowKFForm(QWidget *Editor);
// The overview's picture: typical permeability ranges of soil kinds on a logarithmic scale.
QPixmap KFOverviewPicture();
