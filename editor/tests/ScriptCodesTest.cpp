// Script codes of the editor that lead on to a choice (the design rain selection, the type and
// soil boxes, the retention storage type), the rain data assistant that continues to the design
// rain selection, the illustration keys of the infiltration pages and the shares charts.
#include "VersickerungEditorTest.h"

#include "Udalmek.h"
#include "Udalmek_Versickerung.h"
#include "Utanlage.h"
#include "uAnteileform.h"
#include "uCustomVersickerung.h"
#include "uOB5Cls.h"
#include "uRDatenAuswahl.h"
#include "uRWFormControl.h"
#include "uVCLTools.h"
#include "uDach.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

namespace {

class TScriptCodesTest : public TVersickerungEditorTest
{
protected:
    void TearDown() override
    {
        // Deleting one window may take others with it: only those still there go.
        QList<QPointer<QWidget>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<TRDatenAuswahl *>(w) || dynamic_cast<TSelectNDataBearForm *>(w) ||
                dynamic_cast<TAnteileform *>(w))
                open.append(w);
        for (const QPointer<QWidget> &w : open)
            delete w.data();
        for (QPointer<TAnlageBear> &e : m_more)
            CloseEditor(e);
        TVersickerungEditorTest::TearDown();
    }
    template <class T>
    static T *Shown()
    {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *t = dynamic_cast<T *>(w); t && t->isVisible())
                return t;
        return nullptr;
    }
    static void CloseShown()
    {
        for (QWidget *w : QApplication::allWidgets())
            if (dynamic_cast<TRDatenAuswahl *>(w) || dynamic_cast<TSelectNDataBearForm *>(w))
                w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static bool DroppedDown(QComboBox *Box) { return Box->view() && Box->view()->isVisible(); }
    // The open editor with rain data that hold one rain series.
    TAnlageBear *OpenWithRainData()
    {
        TAnlageBear *e = Open();
        TRainTabControl c;
        const QString file = WriteRainSeries(c, "Reihe.rn7", {QStringLiteral("1|120|15|")});
        EXPECT_TRUE(e->LoadRainData(file));
        return e;
    }
    QList<QPointer<TAnlageBear>> m_more;
};

} // namespace

TEST_F(TScriptCodesTest, CodesLeadToTheDesignRainSelectionAndDropTheBoxesDown)
{
    TAnlageBear *e = OpenWithRainData();
    struct TFall
    {
        const char *Code;
        int Seite;
        bool Regenwahl;
        std::function<QComboBox *()> Box; // the box that drops down
    };
    const TFall faelle[] = {
        {"14", -1, true, nullptr},
        {"62", pgOertlich, true, nullptr},
        {"63", pgVersickerung, false, [e]() -> QComboBox * { return e->VersUi()->CBAnlage; }},
        {"64", pgOertlich, false, [e]() -> QComboBox * { return e->CBKies; }},
    };
    for (const TFall &f : faelle) {
        SCOPED_TRACE(f.Code);
        e->TabbedNotebook1->setCurrentIndex(pgAllgemein);
        m_rec->Clear();
        e->RunEditorCommands(QString::fromLatin1(f.Code));
        if (f.Seite >= 0) {
            EXPECT_EQ(e->ActivePage(), f.Seite);
        }
        EXPECT_EQ(Shown<TRDatenAuswahl>() != nullptr, f.Regenwahl);
        if (f.Box) {
            QComboBox *box = f.Box();
            EXPECT_TRUE(DroppedDown(box));
            box->hidePopup();
        }
        EXPECT_EQ(m_rec->Count(), 0);
        CloseShown();
    }
}

TEST_F(TScriptCodesTest, CodeSeventyNineAndARetentionProjectChooseTheRetentionStorage)
{
    TAnlageBear *e = Open();
    ASSERT_NE(e->GetAnlagentyp(), int(viRS));
    e->RunEditorCommands(QStringLiteral("79"));
    EXPECT_EQ(e->ActivePage(), int(pgVersickerung));
    EXPECT_EQ(e->GetAnlagentyp(), int(viRS));
    // The type switch ran: the option page of the retention storage is shown.
    EXPECT_EQ(e->VersUi()->NBAP->currentWidget()->objectName(), QStringLiteral("ED"));
    EXPECT_EQ(e->Projekt()->AktiveVariante()->VIndex, int(viRS));

    // A project of kind 6 starts with it.
    m_more.append(CreateAnlageBear(QString(), 6));
    TAnlageBear *retention = m_more.last();
    retention->show();
    EXPECT_EQ(retention->GetAnlagentyp(), int(viRS));
    EXPECT_EQ(retention->Projekt()->AktiveVariante()->VIndex, int(viRS));
}

TEST_F(TScriptCodesTest, AssistantContinuesToTheDesignRainSelection)
{
    TAnlageBear *e = OpenWithRainData();
    e->RunEditorCommands(QStringLiteral("13"));
    TSelectNDataBearForm *assistant = Shown<TSelectNDataBearForm>();
    ASSERT_TRUE(assistant);
    ASSERT_TRUE(assistant->RBExisting->isEnabled());
    assistant->RBExisting->setChecked(true);
    QTest::mouseClick(assistant->Button2, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Shown<TSelectNDataBearForm>(), nullptr);
    EXPECT_TRUE(Shown<TRDatenAuswahl>());
}

TEST_F(TScriptCodesTest, IllustrationKeysOfTheInfiltrationPagesNameTheChosenType)
{
    TAnlageBear *e = Open();
    const QString folder = ProgramControl()->RegistryInfo()->DBPfad;
    struct TFall
    {
        int Typ;
        int Seite;
        const char *Schluessel;
    };
    const TFall faelle[] = {
        {viFV, pgVersickerung, "Flächenversickerung;1"},
        {viFV, pgOertlich, "Flächenversickerung;2"},
        {viRV, pgVersickerung, "Rigolenversickerung;1"},
        {viMR, pgOertlich, "Mulden-Rigolen-Versickerung;2"},
        {viFV, pgM153, "ATVDVWKM153"},
    };
    for (const TFall &f : faelle) {
        SCOPED_TRACE(f.Schluessel);
        QComboBox *box = e->VersUi()->CBAnlage;
        const int index = box->findData(f.Typ);
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
        emit box->activated(index);
        e->TabbedNotebook1->setCurrentIndex(f.Seite);
        EXPECT_EQ(e->GetSchaubildKey(), folder + QLatin1Char(';') + QString::fromUtf8(f.Schluessel));
    }
}

TEST_F(TScriptCodesTest, SharesChartsAreOfferedOnTheirPagesAndPrintTheirSheets)
{
    TAnlageBear *e = CreateAnlageBear(QString(), 1);
    m_more.append(e);
    e->show();
    RecordPrintRequests();
    ProgramControl()->RegistryInfo()->SetDefaultSheets(false);
    // Four persons at 24 l a day, a roof of 100 m².
    TVerbraucher *v = e->Projekt()->AddVerbraucher();
    v->Anschluss = true;
    v->Personen = 4;
    v->Bezeichner = QStringLiteral("WC-Spülung");
    for (int day = 0; day < 7; ++day)
        v->SetWochentag(day, 24);
    TDach *d = e->Projekt()->AddDach();
    d->Bezeichner = QStringLiteral("Dach");
    d->Anschluss = true;
    d->Flache = 100;
    d->Beiwert = 90;
    e->LoadAllPages();
    struct TFall
    {
        const char *Seite;
        const char *Blatt; // sheet key whose sheets print
    };
    for (const TFall &f : {TFall{"20", "Verbraucher"}, TFall{"30", "Auffangflachen"}}) {
        SCOPED_TRACE(f.Seite);
        e->RunEditorCommands(QString::fromLatin1(f.Seite));
        ASSERT_TRUE(e->Control()->IsCommandEnabled(108));
        m_rec->Clear();
        e->Control()->ExecuteCommand(nullptr, 108);
        TAnteileform *chart = Shown<TAnteileform>();
        ASSERT_TRUE(chart) << m_rec->Count();
        ASSERT_TRUE(chart->BtPrint->isEnabled());
        m_requests.clear();
        QTest::mouseClick(chart->BtPrint, Qt::LeftButton);
        ASSERT_EQ(m_requests.size(), 1);
        EXPECT_EQ(m_requests[0].Sheets,
                  ProgramControl()->RegistryInfo()->GetSheets(QString::fromLatin1(f.Blatt)));
        EXPECT_FALSE(m_requests[0].Sheets.trimmed().isEmpty());
        EXPECT_EQ(m_requests[0].Projekt, e->Projekt());
        EXPECT_FALSE(m_requests[0].Preview);
        delete chart;
    }
}
