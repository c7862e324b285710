#pragma once
// The storage comparison: saving share, yield use ratio and availability of the simulated tank
// sizes over the tank volume.

#include "Urwform.h"
#include "uSpeicherRules.h"

class QPushButton;
class TProjekt;
class TVTGraph;

class TFrmSpV : public TRWForm
{
public:
    explicit TFrmSpV(QWidget *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TFrmSpV"); }
    void FormCreate() override;
    void Fill(TProjekt *Projekt, const QList<TSpeicherInfo> &Infos);
    void Print(bool Preview);

    TVTGraph *SpVergleich = nullptr;
    QPushButton *BtPrint = nullptr, *BtClose = nullptr;

private:
    TProjekt *m_projekt = nullptr;
};

TFrmSpV *ExecFrmSpV(QWidget *Editor, TProjekt *Projekt, const QList<TSpeicherInfo> &Infos);
