#pragma once
// The program's file open and save dialogs and its plain message box.
//
// Filters are written as pairs of a description and a mask, all parts joined by "|" (several
// masks in one part separated by ";"); masks match file names in any letter case, as the suite
// spells its extensions both ways. Tests and headless runs can preset what the next dialogs
// answer (TFileDialogPresets), so that no window needs to be driven.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

enum TOpenOption : quint32 {
    ofReadOnly = 1u << 0,
    ofOverwritePrompt = 1u << 1,
    ofHideReadOnly = 1u << 2,
    ofNoChangeDir = 1u << 3,
    ofShowHelp = 1u << 4,
    ofNoValidate = 1u << 5,
    ofAllowMultiSelect = 1u << 6,
    ofExtensionDifferent = 1u << 7,
    ofPathMustExist = 1u << 8,
    ofFileMustExist = 1u << 9,
    ofCreatePrompt = 1u << 10,
    ofShareAware = 1u << 11,
    ofNoReadOnlyReturn = 1u << 12,
    ofNoTestFileCreate = 1u << 13,
    ofNoNetworkButton = 1u << 14,
    ofNoLongNames = 1u << 15,
    ofOldStyleDialog = 1u << 16,
    ofNoDereferenceLinks = 1u << 17,
    ofEnableIncludeNotify = 1u << 18,
    ofEnableSizing = 1u << 19,
    ofDontAddToRecent = 1u << 20,
    ofForceShowHidden = 1u << 21,
};
using TOpenOptions = quint32;
enum TOpenOptionEx : quint32 { ofExNoPlacesBar = 1u << 0 };
using TOpenOptionsEx = quint32;

class TVTOpenDialog;

// What a file dialog was asked (recorded for every Execute, real or preset).
struct TFileDialogRequest
{
    bool Save = false;
    QString Title;
    QString Filter;
    int FilterIndex = 1;
    QString InitialDir;
    QString FileName;
    QString DefaultExt;
    TOpenOptions Options = 0;
};

// Answers for the next file and folder dialogs, in order. An answer with no files is a cancel.
class TFileDialogPresets
{
public:
    struct TAnswer
    {
        QStringList Files;  // chosen files (or the chosen folder); empty: cancelled
        int FilterIndex = 0; // chosen filter (from 1); 0 keeps the preset one
    };
    static void Push(const QStringList &Files, int FilterIndex = 0);
    static void Push(const QString &File, int FilterIndex = 0) { Push(QStringList{File}, FilterIndex); }
    static void PushCancel();
    static void Clear();
    static bool HasAnswer();
    static TAnswer Take();
    // Every request since the last Clear.
    static QList<TFileDialogRequest> Requests;
};

class TVTCommonDialog : public QObject
{
public:
    explicit TVTCommonDialog(QObject *Owner = nullptr) : QObject(Owner) {}
    bool Ctl3D = true;
    int HelpContext = 0;
    std::function<void(QObject *Sender)> OnClose;
    std::function<void(QObject *Sender)> OnShow;
};

class TVTOpenDialog : public TVTCommonDialog
{
public:
    explicit TVTOpenDialog(QObject *Owner = nullptr) : TVTCommonDialog(Owner) {}

    QString DefaultExt;
    QString FileName;
    QString Filter;
    int FilterIndex = 1;
    TOpenOptions Options = ofHideReadOnly | ofEnableSizing;
    TOpenOptionsEx OptionsEx = 0;
    QString Title;
    QStringList Files;

    // May refuse the chosen file; the dialog then stays open.
    std::function<void(TVTOpenDialog *Sender, bool &CanClose)> OnCanClose;
    std::function<void(TVTOpenDialog *Sender)> OnFolderChange;
    std::function<void(TVTOpenDialog *Sender)> OnSelectionChange;
    std::function<void(TVTOpenDialog *Sender)> OnTypeChange;

    // The folder shown first; a trailing separator is dropped unless it ends a drive or the
    // root ("D:\", "/").
    void SetInitialDir(const QString &Folder);
    QString InitialDir() const { return m_initialDir; }
    QString GetFileName() const { return FileName; }

    // Shows the dialog modally; true when a file was chosen (FileName, Files, FilterIndex and
    // ofExtensionDifferent updated). A cancelled dialog changes nothing.
    virtual bool Execute();

    // The Qt name filters of a filter text: "description (masks)" per pair, the masks matching
    // both letter cases, "*.*" standing for every file.
    static QStringList NameFilters(const QString &Filter);
    // One mask as a pattern matching any letter case ("*.OB5" -> "*.[oO][bB]5").
    static QString CaseInsensitiveMask(const QString &Mask);
    // The descriptions of the filter text.
    static QStringList FilterDescriptions(const QString &Filter);

protected:
    bool Run(bool Save);
    void TakeResult(const QStringList &Chosen, int ChosenFilter);

private:
    QString m_initialDir;
};

class TVTSaveDialog : public TVTOpenDialog
{
public:
    explicit TVTSaveDialog(QObject *Owner = nullptr) : TVTOpenDialog(Owner) {}
    bool Execute() override;
};

// A plain message box with an OK button whose text Ctrl+C copies; returns the modal result.
int ShowMessageForm(const QString &Text);
// The clipboard text of that box.
QString MessageFormClipboardText(const QString &Caption, const QString &Text);
