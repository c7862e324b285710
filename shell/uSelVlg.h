#pragma once
// The chooser of the print template of one print area, opened by the environment settings
// dialog: the system templates or the user's own, with each template's description.

#include "Urwform.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TOBPrinter;

// One print area: its caption and its template file.
struct TEditDruckVlgInfo
{
    QString Caption;
    QString File;
};

class TSelVlgFrm : public TRWForm
{
public:
    explicit TSelVlgFrm(QWidget *Owner = nullptr);
    ~TSelVlgFrm() override;
    QString ClassName() const override { return QStringLiteral("TSelVlgFrm"); }

    void FormCreate() override;
    void SetVlgInfo(const TEditDruckVlgInfo &Info);
    const TEditDruckVlgInfo &VlgInfo() const { return m_info; }
    void BtSystemClick();
    void BtEigeneClick();
    void FileListBox1Change();
    void BtOkClick();
    void BtAbbruchClick();

    QLineEdit *eVlgBez = nullptr, *eVlgName = nullptr;
    QLabel *LVlgPfad = nullptr;
    QListWidget *FileListBox1 = nullptr;
    QToolButton *BtSystem = nullptr, *BtEigene = nullptr;
    QPlainTextEdit *VorlagenBeschr = nullptr;
    QPushButton *BtOk = nullptr, *BtAbbruch = nullptr;

private:
    void ListFolder(const QString &Folder, int Tag);
    TEditDruckVlgInfo m_info;
    // Reads the templates' descriptions ("vorlagen.dat").
    std::unique_ptr<TOBPrinter> m_printer;
};

// Opens the chooser over the environment dialog (disabled meanwhile); OnChosen gets the record
// and the accept flag when the chooser closes with OK.
TSelVlgFrm *ExecSelVlgFrm(TRWForm *Owner, std::function<void(const TEditDruckVlgInfo &Info, bool &Accept)> OnChosen);
