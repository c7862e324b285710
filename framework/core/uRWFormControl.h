#pragma once
// Command component of a dialog or editor window: for every command number of the main window's
// menus and tool bars (101 to 219) whether it is enabled in this window and which routine runs
// it. Every change and the status-bar texts are reported to the main window.

#include <QObject>
#include <QString>

#include <array>
#include <functional>

// A command handler: the sender and the command number (or another integer value).
using TRwMenuEvent = std::function<void(QObject *Sender, int Value)>;

class RWFormControl : public QObject
{
public:
    static constexpr int FirstCommand = 101;
    static constexpr int LastCommand = 219;

    // Every command starts disabled and without handler.
    explicit RWFormControl(QObject *Owner = nullptr);

    bool EnableSaveAs = false;
    TRwMenuEvent OnExecute;
    QString HelpFileName;

    static bool IsCommand(int Command) { return Command >= FirstCommand && Command <= LastCommand; }

    void SetCommandHandler(int Command, TRwMenuEvent Handler);
    bool HasCommandHandler(int Command) const;
    // Stores the state and reports it; 105 (print) also sets 115 and 125, in this order.
    void SetCommandEnabled(int Command, bool Enabled);
    bool IsCommandEnabled(int Command) const;
    // Runs the command's handler, else OnExecute, else nothing.
    void ExecuteCommand(QObject *Sender, int Command);
    // Sends the command state to the main window (message 0x40F) when there is one.
    void NotifyMainForm(int Command, bool State);

    // Status texts of the main window's panels 3 (modified), 1 (action) and 2 (position).
    void SetModifiedText(const QString &Text);
    void SetActionText(const QString &Text);
    void SetPositionText(const QString &Text);
    QString ModifiedText() const { return m_modifiedText; }
    QString ActionText() const { return m_actionText; }
    QString PositionText() const { return m_positionText; }

    // Reports every command state in ascending order, then the modified text.
    void UpdateMainForm();

private:
    struct TCommand
    {
        bool Enabled = false;
        TRwMenuEvent Handler;
    };
    void SendStatus(int Panel);
    std::array<TCommand, LastCommand - FirstCommand + 1> m_commands;
    QString m_modifiedText;
    QString m_actionText;
    QString m_positionText;
};
