/*
 * Holds the enabled state and handler of each command for one window and reports changes through
 * MainWindowChannel. Commands sit in an array at their number less FirstCommand, so 101 is entry
 * 0, and IsCommand guards each access from outside. Status texts are stored before SendStatus
 * passes this object along.
 */
#include "uRWFormControl.h"

#include "uWindowMessages.h"

RWFormControl::RWFormControl(QObject *Owner) : QObject(Owner) {}

void RWFormControl::SetCommandHandler(int Command, TRwMenuEvent Handler)
{
    // Numbers outside the range are ignored. An empty Handler removes the old one.
    if (IsCommand(Command))
        m_commands[Command - FirstCommand].Handler = std::move(Handler);
}

bool RWFormControl::HasCommandHandler(int Command) const
{
    return IsCommand(Command) && bool(m_commands[Command - FirstCommand].Handler);
}

void RWFormControl::SetCommandEnabled(int Command, bool Enabled)
{
    if (!IsCommand(Command))
        return;
    // Stored before the report, so a receiver that asks back sees the new state.
    m_commands[Command - FirstCommand].Enabled = Enabled;
    NotifyMainForm(Command, Enabled);
    if (Command == 105) {
        // Print preview and the second print entry follow the print command.
        for (int mirrored : {115, 125}) {
            // The link is one-way: setting 115 or 125 leaves 105 unchanged.
            m_commands[mirrored - FirstCommand].Enabled = Enabled;
            NotifyMainForm(mirrored, Enabled);
        }
    }
}

bool RWFormControl::IsCommandEnabled(int Command) const
{
    return IsCommand(Command) && m_commands[Command - FirstCommand].Enabled;
}

void RWFormControl::ExecuteCommand(QObject *Sender, int Command)
{
    if (!IsCommand(Command))
        return;
    // The enabled state is not consulted here.
    const TRwMenuEvent &handler = m_commands[Command - FirstCommand].Handler;
    if (handler)
        handler(Sender, Command);
    else if (OnExecute)
        OnExecute(Sender, Command);
}

void RWFormControl::NotifyMainForm(int Command, bool State)
{
    if (!IsCommand(Command))
        return;
    MainWindowChannel()->Send(OBMessage::CommandState, Command, State ? 1 : 0);
}

void RWFormControl::SendStatus(int Panel)
{
    MainWindowChannel()->Send(OBMessage::StatusText, Panel, 0, this);
}

void RWFormControl::SetModifiedText(const QString &Text)
{
    m_modifiedText = Text;
    SendStatus(3);
}

void RWFormControl::SetActionText(const QString &Text)
{
    m_actionText = Text;
    SendStatus(1);
}

void RWFormControl::SetPositionText(const QString &Text)
{
    m_positionText = Text;
    SendStatus(2);
}

void RWFormControl::UpdateMainForm()
{
    for (int c = FirstCommand; c <= LastCommand; ++c)
        NotifyMainForm(c, m_commands[c - FirstCommand].Enabled);
    SendStatus(3);
}
