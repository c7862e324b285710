// A shipped template opened in the template designer as a user opens it: every field shows by its
// catalogue caption and every text label has a width on the surface, so it can be seen, clicked
// and moved.

#include "VorlagenDruck.h"

#include "uFormEditFrm.h"
#include "uOB5Cls.h"
#include "uOB5PrintFields.h"
#include "uVTRDesign.h"
#include "uVTREditor.h"
#include "uVTWinDialogs.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class VorlagenDesigner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        RegisterReportClasses();
        m_druck = ProgramControl()->RegistryInfo()->DruckPfad;
        // The designer works on a copy: nothing of the shipped folder may change.
        ProgramControl()->RegistryInfo()->DruckPfad = Dir.path() + QLatin1Char('/');
        TFileDialogPresets::Clear();
        TVTREditor::ShowFailure = [this](const QString &T) { Failures << T; };
    }
    void TearDown() override
    {
        if (TFormEditFrm *F = DruckformularDesigner()) {
            F->SetModified(false);
            delete F;
        }
        TFileDialogPresets::Clear();
        ProgramControl()->RegistryInfo()->DruckPfad = m_druck;
    }
    // The designer with a copy of the shipped template opened through the open command (102).
    TFormEditFrm *Open(const QString &Vorlage)
    {
        const QString Kopie = Dir.filePath(Vorlage);
        QFile::remove(Kopie);
        EXPECT_TRUE(QFile::copy(VorlagenOrdner() + Vorlage, Kopie));
        TFormEditFrm *F = OpenDruckformularDesigner(nullptr);
        F->resize(1000, 800);
        F->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(F));
        TFileDialogPresets::Push(Kopie);
        F->RWFormControlExecute(nullptr, 102);
        QApplication::processEvents();
        return F;
    }

    QTemporaryDir Dir;
    QStringList Failures;

private:
    QString m_druck;
};

TEST_F(VorlagenDesigner, EveryFieldOfAShippedSheetShowsByItsCaption)
{
    // Sheets of each kind of field: values with units in sections, the right-aligned project
    // fields of the page header, table columns of a list, a framed graph and a multi-line block.
    struct Fall
    {
        const char *Vorlage;
        int Feld;          // a field the sheet must hold
        const char *Titel; // its caption in the designer
    };
    const Fall Faelle[] = {
        {"Schachtversickerung.obv", 30387, "Schachtv.: Grundwassertiefe berücksichtigen"},
        {"Schachtversickerung.obv", 30128, "Projekt: Aktenzeichen"},
        {"Rigolenversickerung.obv", 30185, nullptr},
        {"Projektinformation.obv", 30251, nullptr},
        {"Versickerungsgrafik1.obv", 30299, nullptr},
        {"Speichersimulation-mit-berlauf.obv", 30023, "Simulation: Speichergröße [m³]"},
    };
    for (const Fall &C : Faelle) {
        const QString Vorlage = QString::fromLatin1(C.Vorlage);
        SCOPED_TRACE(Vorlage.toStdString());
        TFormEditFrm *F = Open(Vorlage);
        TVTRRep *Rep = F->DruckVlgEdit->Report();
        ASSERT_NE(Rep, nullptr) << Failures.join(QLatin1Char('\n')).toStdString();
        TVTRRepView *View = F->DruckVlgEdit->ReportView();
        ASSERT_NE(View, nullptr);
        int Felder = 0;
        bool Gefunden = false;
        for (TVTRPrintable *E : VTRReportElements(*Rep)) {
            auto *L = dynamic_cast<TVTRLabel *>(E);
            if (!L)
                continue;
            // Every label shows what it holds and ends inside its band.
            if (!L->GetDesignText().trimmed().isEmpty()) {
                SCOPED_TRACE(L->GetDesignText().toStdString());
                ASSERT_NE(View->ElementView(L), nullptr);
                EXPECT_GT(View->ElementView(L)->width(), 4);
                if (L->ParentBand()) {
                    EXPECT_LE(L->NLeft() + L->NWidth(), L->ParentBand()->NativeWidth() + 0.5);
                }
            }
            if (L->Tag() == PrintFieldNone)
                continue;
            ++Felder;
            SCOPED_TRACE(L->ComponentName().toStdString());
            EXPECT_EQ(L->Caption(), PrintFieldCaption(L->Tag()));
            EXPECT_FALSE(L->Caption().trimmed().isEmpty());
            EXPECT_TRUE(L->GetDesignText().contains(QLatin1Char('<') + L->Caption() + QLatin1Char('>')));
            TVTRElementView *V = View->ElementView(L);
            ASSERT_NE(V, nullptr);
            EXPECT_GT(V->width(), 4);
            EXPECT_GT(V->height(), 4);
            EXPECT_GT(L->Width(), 4);
            if (L->Tag() == C.Feld) {
                Gefunden = true;
                if (C.Titel) {
                    EXPECT_EQ(L->Caption(), QString::fromUtf8(C.Titel));
                }
            }
        }
        EXPECT_GT(Felder, 3);
        EXPECT_TRUE(Gefunden) << C.Feld;
        // Only looking: the sheet stays unchanged.
        EXPECT_FALSE(F->Modified());
        if (Vorlage == QLatin1String("Schachtversickerung.obv") && qEnvironmentVariableIsSet("OB_DESIGNER_PNG"))
            F->grab().save(qEnvironmentVariable("OB_DESIGNER_PNG"));
        F->SetModified(false);
        delete F;
        QApplication::processEvents();
    }
    EXPECT_TRUE(Failures.isEmpty()) << Failures.join(QLatin1Char('\n')).toStdString();
}

} // namespace
