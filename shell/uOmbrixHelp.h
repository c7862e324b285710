#pragma once
// The program's help in the help folder (setting HilfePfad): the start page "index.htm", and for
// a window's help context the page "kontext/<context>.htm".

class QObject;
class QString;
class TSchaubildFrm;

// The page of a help context: <help folder> + "kontext/" + the number + ".htm".
QString HelpContextPage(int Context);

// Opens the page of Context when Context is above 0 and the help folder has it, else the start
// page. A start page that is missing is reported in the notice "Aufruf der Ombrix - Hilfe"; a
// page that is there but that no program of the system opens is shown in the program's own
// viewer (ShowPageInOwnViewer), and the notice tells why.
void OpenOmbrixHelp(QObject *Window, int Context = 0);

// Whether File is an HTML page (".htm", ".html") that exists, in any spelling.
bool IsExistingHtmlPage(const QString &File);

// Shows the HTML page File in the program's own viewer (the illustration viewer) beside the window
// of Window, with Title above the page; one such viewer per window, reused while it is open. Gives
// the viewer, or nullptr when File is no HTML page that exists.
TSchaubildFrm *ShowPageInOwnViewer(QObject *Window, const QString &File, const QString &Title);

// The text of an error code of a shell start (TTools::RunShellExecute, 32 or less): the codes it
// shares with the system's error numbers give their text (FormatSystemMessage), 31 (no program for
// the file's type) the text of the system's error 1155, any other code its number.
QString FormatShellMessage(int Code);

// The effect and help texts of a notice about a page that the own viewer shows instead.
QString OwnViewerEffectText();
QString OwnViewerHelpText();
