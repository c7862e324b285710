#pragma once
// The splash window shown while the program starts. Creating it loads the program settings.

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QTimer;

class TOB5Intro2007 : public QDialog
{
public:
    explicit TOB5Intro2007(QWidget *Owner = nullptr);
    ~TOB5Intro2007() override;

    // Loads the settings; the German reason when they cannot be loaded (logged already).
    std::optional<QString> FormCreate();
    QLabel *LVersion1 = nullptr;
    QLabel *LCopyRight = nullptr;
    QTimer *Timer1 = nullptr;

private:
    void Timer1Timer();
};

// The splash window while it exists.
TOB5Intro2007 *IntroForm();
void SetIntroForm(TOB5Intro2007 *Form);
// Closes and frees the splash window when it still exists.
void ReleaseIntroForm();

// "Build " and the first four parts of the version; "1995-" and the current year.
QString IntroVersionText();
QString IntroCopyrightText();
