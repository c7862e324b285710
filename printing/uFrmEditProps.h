#pragma once
// The property editor "Eigenschaften" beside the print template designer: one page per kind of
// the selected object (report form settings, print field label, band, drawing object, picture,
// rich-text element). Edits are written back at once ("Änderung automatisch übernehmen") or on
// request; the field page offers the print field catalogue.

#include "Urwform.h"
#include "uVTRPrintable.h"
#include "uVTRShapes.h"

#include <QPointer>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class TFormEditFrm;

class TFrmEditProps : public TRWForm
{
public:
    enum { pgFormular = 0, pgFeld, pgDruckteil, pgZeichnung, pgLeer, pgBild, pgRTF };

    TFrmEditProps(TFormEditFrm *Designer);
    ~TFrmEditProps() override;

    // Creates the editor for the designer window and shows the control.
    static TFrmEditProps *Create(TFormEditFrm *Designer, TComponent *Control);

    void FormCreate() override;
    void FormCloseQuery(bool &CanClose) override;

    void SelectControl(TComponent *Control);
    void ShowControl(TComponent *Control);
    TComponent *ShownControl() const { return m_control; }
    int PageIndex() const;
    // Takes the values of the page shown over (the button "Übernehmen").
    void BtGetDataClick();
    // The band explanation of a band.
    static QString BandHelp(const TVTRCustomBand &Band);
    // Writes "Feldliste.txt" into Folder; false when it could not be written.
    static bool WriteFieldList(const QString &Folder);
    // The modal yes/no question before the summary band goes (replaceable for tests).
    static std::function<int(const QString &Title, const QString &Text)> AskQuestion;
    // Picture file choice (replaceable for tests): the chosen file, empty when cancelled.
    static std::function<QString(QWidget *Parent)> ChoosePicture;

    // Pages and controls (names as the designer window and the tests know them).
    QStackedWidget *Notebook1 = nullptr;
    QCheckBox *CBAutoGet = nullptr;
    QPushButton *BtGetData = nullptr;
    QPlainTextEdit *MTipps = nullptr;
    // Page 0
    QTabWidget *PC = nullptr;
    QComboBox *CBFormular = nullptr;
    QLineEdit *eLeft = nullptr, *eRight = nullptr, *eTop = nullptr, *eBottom = nullptr;
    QRadioButton *RBHoch = nullptr, *RBQuer = nullptr;
    QCheckBox *RepFrame[4] = {};
    QFrame *PRepColor = nullptr;
    QPlainTextEdit *BeschrMemo = nullptr;
    // Page 1
    QLabel *Label4 = nullptr;
    QComboBox *CBDatenfeld = nullptr;
    QPlainTextEdit *MFeldbezeichner = nullptr;
    QLineEdit *eText = nullptr, *eFText = nullptr, *eEinheit = nullptr;
    QLabel *Label3 = nullptr, *LEinheit = nullptr, *LFontname = nullptr;
    QCheckBox *CBEinheitAutomatisch = nullptr;
    QPushButton *BtFont = nullptr;
    QLineEdit *FeldFontBsp = nullptr;
    QCheckBox *LabelFrame[4] = {};
    QFrame *PLabelColor = nullptr;
    QButtonGroup *RGAlign = nullptr;
    QCheckBox *CBAlignToBand = nullptr;
    QPushButton *BtCalcWidth = nullptr;
    QCheckBox *CBDynaHigh = nullptr;
    // Page 2
    QCheckBox *BandFrame[4] = {};
    QFrame *PBandColor = nullptr;
    QLabel *Label12 = nullptr;
    QComboBox *CBBandListTyp = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    // Page 3
    QComboBox *CBShapeType = nullptr;
    QSpinBox *eShapeLine = nullptr;
    QFrame *PShapeColor = nullptr;
    QButtonGroup *RGShapeAlign = nullptr;
    // Page 5
    QCheckBox *CBStretch = nullptr, *CBAutoSize = nullptr, *CBCenter = nullptr;
    QCheckBox *ImgFrame[4] = {};
    QFrame *PImgColor = nullptr;
    QButtonGroup *RGImgAlign = nullptr;
    QLabel *Image = nullptr;
    // Page 6
    QLabel *LRTFFile = nullptr;
    QListWidget *FLB = nullptr;
    QPushButton *BtRTFApply = nullptr, *BtRTFBear = nullptr;

protected:
    void contextMenuEvent(QContextMenuEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void Build();
    QWidget *BuildFormularPage();
    QWidget *BuildFeldPage();
    QWidget *BuildDruckteilPage();
    QWidget *BuildZeichnungPage();
    QWidget *BuildBildPage();
    QWidget *BuildRTFPage();
    QGroupBox *FrameGroup(QWidget *Parent, QCheckBox *Boxes[4], QFrame *&ColorPanel, const char *ButtonName);

    void Changed();
    void AutoApply();
    void ReportModified();
    void RequestRefresh();
    void UpdateFieldChoice(bool Initialising);
    void UpdateCaption();
    void CBFormularChange();
    void ValidateMargin(QLineEdit *Edit, int Index);
    void ChooseColor();
    void ChooseFont();
    void ShowSampleFont();
    void AlignClicked();
    void RTFApply();
    void RTFEdit();
    void SelectPicture();
    void PictureSettingChanged();
    void FillRtfList();
    QString FormType() const;
    TVTRRep *Report() const;

    TFormEditFrm *m_designer;
    TComponent *m_control = nullptr;
    TVTRFont m_sampleFont;
    TVTRPicture m_picture;
    QString m_shownFormType;
    QList<QPair<QString, int>> m_fields;
};
