#pragma once
// The shared routines of the main program that need windows: the hotline mail, the pictures of
// the main window's image lists, enabling the controls of a panel.

#include <QString>

class QPixmap;
class QWidget;

// The hotline address used when the settings name none.
inline constexpr const char *DefaultHotlineAddress = "hotline@vantorel.de";

// Opens a prepared mail to the hotline in the user's mail program, built from the template
// "email.dat" of the system data folder; nothing happens without the template.
void MailToHotline(const QString &Subject, const QString &Messages);
// The mailto link MailToHotline opens; empty without the template.
QString HotlineMailLink(const QString &Subject, const QString &Messages);

// Copies picture Index of the main window's image list (tool-bar image list) into Bitmap. True
// also when there is no answer; false when copying fails.
bool GetImageListBitmap(QPixmap &Bitmap, int Index);
bool GetToolbarBitmap(QPixmap &Bitmap, int Index);

// Enables or disables every control directly on Panel (not their children).
void EnablePanelControls(QWidget *Panel, bool Enabled);
