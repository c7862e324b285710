#pragma once
// A file dialog answered with a file as a user does: the name typed into the dialog's name field
// and its button pressed.

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>

#include <gtest/gtest.h>

// File chosen in the dialog D, typed into its name field. The dialog's own selection alone is not
// enough: it leaves a name field that has the focus as it is, and a dialog gives its name field
// the focus once it is the active window (a save dialog with the name it proposes), which happens
// sooner or later depending on the machine's load.
inline void TypeIntoFileDialog(QFileDialog *D, const QString &File)
{
    D->selectFile(File);
    if (auto *name = D->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(File);
}

// File typed in and the dialog's button pressed. When the dialog would still take another file,
// the test fails at once and the dialog is cancelled, so that nothing is written under a name no
// test waits for and no question about replacing that file comes up. True when the dialog took
// File.
inline bool AcceptFileDialogWith(QFileDialog *D, const QString &File)
{
    TypeIntoFileDialog(D, File);
    const QString taken = D->selectedFiles().value(0);
    if (QDir::cleanPath(taken) != QDir::cleanPath(File)) {
        ADD_FAILURE() << "Der Dateidialog \"" << D->windowTitle().toStdString() << "\" nähme "
                      << taken.toStdString() << " statt " << File.toStdString();
        D->reject();
        return false;
    }
    static_cast<QDialog *>(D)->accept();
    return true;
}
