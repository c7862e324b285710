#pragma once
// Replaces the captions and hints of a form's widgets with the texts of a translation file, for
// programs running in another language than German.
//
// The file (".resources", name=value lines) sits in the program's data folder and is named after
// the program file, "_", the language code and ".resources". Lines:
//   <widget name>.caption=<text>   new caption or text of that widget
//   <widget name>.hint=<text>      new tool tip of that widget
// Names match in any case. In the texts "\r\n" is a line break and "\e" an "="; a text that
// begins with "%" names an entry of Dictionary; a caption that begins with "?" is not applied.

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

class TTranslator : public QObject
{
public:
    explicit TTranslator(QObject *Owner = nullptr);

    // The language code used in the file name.
    QString Language;
    // Entries name=value for indirect texts ("%name").
    QStringList Dictionary;

    // The translation file path.
    QString GetFileName() const;
    // Applies the translation file to the widgets of Form; a missing file does nothing.
    void TranslateForm(QWidget *Form);
    // Applies the given name=value lines (the loaded file) to the widgets of Form.
    void TranslateFormFromLines(QWidget *Form, const QStringList &Lines);
    static QString Unescape(const QString &Text);
};

class QTranslator;

// Loads Qt's own German texts (file, print, colour and font dialogs, standard buttons) into the
// application; every program with windows calls it once after creating its application. Gives
// the installed translator (owned by the application), or nothing when the file is missing.
QTranslator *InstallGermanQtTranslations();
