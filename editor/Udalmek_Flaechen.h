#pragma once
// The catchment areas page of the system editor: the areas of the project with surface material,
// filter, connection, link to an infiltration design, DWA-M 153 load rating and kind of area, and
// the area check.

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAnlageBear;
class TDach;
class TExtComboBox;

class TFlaechenPage : public QWidget
{
public:
    TFlaechenPage(TAnlageBear *Editor, QComboBox *MaterialBox, QComboBox *FilterBox, TExtComboBox *LoadBox);

    // The area check; true when areas are present. With Report the reasons go into the editor's
    // message list.
    bool UpdateAreaSum(bool Report);
    void FillList();
    void RefreshRow();
    TDach *SelectedArea() const;
    void SelectArea(const TDach *Dach);
    void LVDacherChange();
    // Shows what the project kind decides on this page (check box meaning, visible controls).
    void ApplyProjectKind(int Kind);
    // "Nein" and the names of the project's infiltration designs.
    void FillDesignBox();

    void BtDAddClick();
    void BtDDelClick();
    void BtDCopyClick();
    void MoveArea(int Delta);
    // MaterialChosen: the user picked a surface type in AF1R; only that sets the material values.
    void AF1FChange(bool MaterialChosen = false);
    void AF1FTChange();
    void AF1WChange();
    void eAFBezeichnungChange();
    void CBDachFBewertungChange();
    void Label29Click();
    void ApplyEnableRules();
    // Takes over what other parts of the editor put on the empty sheet before this page replaced
    // it: shown widgets join the column beside the details, hidden ones just move.
    void AdoptFrom(QWidget *OldPage);
    // The same for widgets placed on this page later without a place in its layout.
    void AdoptStray();

    QTreeWidget *LVDacher = nullptr;
    QGroupBox *GroupBox4 = nullptr, *GBM153ARED = nullptr, *GBUFNDachArt = nullptr;
    QLineEdit *eAFBezeichnung = nullptr, *eDachFBewertung = nullptr;
    QSpinBox *AF1F = nullptr, *AF1W = nullptr;
    QComboBox *AF1R = nullptr, *AF1FT = nullptr, *CBAFVSystem = nullptr, *CBDachArt = nullptr;
    TExtComboBox *CBDachFBewertung = nullptr;
    QCheckBox *AF1A = nullptr;
    // Rain total and day count of the rain data beside the area total (storage kinds only).
    QWidget *Panel3 = nullptr;
    QLabel *LRainInfo = nullptr;
    QLabel *EDFlache = nullptr, *Label28 = nullptr, *Label29 = nullptr, *Label53 = nullptr;
    QToolButton *BtDAdd = nullptr, *BtDDel = nullptr, *BtDCopy = nullptr, *BtDachHoch = nullptr,
                *BtDachRunter = nullptr, *BtDachBear = nullptr, *BtFilterBear = nullptr;
    QMenu *PMDachlist = nullptr;
    QAction *MIDAdd = nullptr, *MIDDel = nullptr, *MIDCopy = nullptr;

private:
    void SetRowTexts(QTreeWidgetItem *Item, TDach *Dach);
    void ShowFilterEfficiency();
    void AreaChanged();
    bool m_filling = false;
    class QVBoxLayout *m_side = nullptr;
    QList<QWidget *> m_own;
    void Adopt(QWidget *W);
    TAnlageBear *m_editor;
};
