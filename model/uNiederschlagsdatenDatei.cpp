/*
 * Turns whatever file the user picked into one that can be read as rain data. A file with a known
 * extension is passed through untouched; another is read by TKOSTABReader and written to a
 * temporary .rnv file. The work happens in the constructor, which logs standard exceptions instead
 * of passing them on.
 */
#include "uNiederschlagsdatenDatei.h"

#include "uEventClasses.h"
#include "uKOSTABReader.h"
#include "uShellFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString TNiederschlagsdatenDatei::ConverterProgram;

bool TNiederschlagsdatenDatei::IsRainDataFile(const QString &File)
{
    // Only the last extension counts, in any letter case; the content is not examined.
    const QString ext = QFileInfo(File).suffix().toLower();
    return ext == QStringLiteral("rna") || ext == QStringLiteral("rns") ||
           ext == QStringLiteral("rnv") || ext == QStringLiteral("rn5") ||
           ext == QStringLiteral("rn7");
}

TNiederschlagsdatenDatei::TNiederschlagsdatenDatei(const QString &File, const QString &TempFolder)
{
    if (IsRainDataFile(File)) {
        FileName = File;
        Status = 0;
        return;
    }
    try {
        TKOSTABReader reader;
        reader.ConverterProgram = ConverterProgram;
        Status = reader.LoadFromFile(File);
        if (Status != 0)
            return;
        TShellFolders folders;
        QString temp = folders.CreateTempFileName(QString());
        if (temp.isEmpty()) {
            Status = 100;
            return;
        }
        // Only the unique base name is needed, since the table goes into a .rnv file of that name.
        QFile::remove(temp);
        const QFileInfo fi(temp);
        QString name = fi.completeBaseName() + QStringLiteral(".rnv");
        QString target = fi.path() + QLatin1Char('/') + name;
        if (!TempFolder.trimmed().isEmpty()) {
            QString folder = TempFolder;
            // Uniform slashes let the test below work: "C:\Temp" becomes "C:/Temp/".
            folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (!folder.endsWith(QLatin1Char('/')))
                folder += QLatin1Char('/');
            QDir().mkpath(folder);
            target = folder + name;
        }
        FileName = target;
        Status = reader.SaveToRainFile(reader.Ortsdaten, FileName) ? 0 : 100;
    } catch (const std::exception &e) {
        EventHandler()->AddEvent(QStringLiteral("Öffnen der Niederschlagsdatei [") + File +
                                     QStringLiteral("]"),
                                 QString::fromLocal8Bit(e.what()), LOG_ERR);
    }
}
