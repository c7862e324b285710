#pragma once
// The program's help in the help folder (setting HilfePfad): the start page "index.htm", and for
// a window's help context the page "kontext/<context>.htm".

class QObject;
class QString;

// The page of a help context: <help folder> + "kontext/" + the number + ".htm".
QString HelpContextPage(int Context);

// Opens the page of Context when Context is above 0 and the help folder has it, else the start
// page. A start page that is missing is reported in the notice "Aufruf der Ombrix - Hilfe"; a
// page that is there but that no program of the system opens is shown in the program's own
// viewer (ShowPageInOwnViewer, uSchaubild.h), and the notice tells why (FormatShellMessage,
// uSysTools.h).
void OpenOmbrixHelp(QObject *Window, int Context = 0);
