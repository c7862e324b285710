#pragma once
// Shared ground of the editor tests: German number format, a system folder with the parameter
// tables, project and rain folders in a temporary folder, the settings pointing there, and a
// recorder for the standard messages. Print tests find a stand-in main window that keeps the
// print requests, the settings of printing restored after each test, and a design to print.

#include "Utanlage.h"
#include "uDach.h"
#include "uFlachenV.h"
#include "uOB5Cls.h"
#include "uStdMeldungRecorder.h"
#include "uVTWinDialogs.h"
#include "uVersickerungItem.h"
#include "uWindowMessages.h"
#include "TestPictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class TEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TOB5RegistryInfo *s = ProgramControl()->RegistryInfo();
        m_saved.DBPfad = s->DBPfad;
        m_saved.ProjektPfad = s->ProjektPfad;
        m_saved.ProjektBeispiele = s->ProjektBeispiele;
        m_saved.Regenspenden = s->Regenspenden;
        m_saved.RegenspendenTemp = s->RegenspendenTemp;
        m_saved.PrjTemplate = s->PrjTemplate;
        m_saved.OwnResultWindow = s->OwnResultWindow;
        m_saved.DruckPfad = s->DruckPfad;
        m_saved.Sheets = s->Sheets;
        m_saved.SheetsRef = s->SheetsRef;
        // The results window after a run is modal; a test that wants it turns it on.
        s->OwnResultWindow = false;
        s->DBPfad = Path("System/");
        s->ProjektPfad = Path("Projekte/");
        s->ProjektBeispiele = Path("Projekte/Beispiele/");
        s->Regenspenden = Path("Regenspenden/");
        s->RegenspendenTemp = Path("Regenspenden/Temp/");
        s->PrjTemplate.clear();
        ProgramControl()->Sprache.clear();
        for (const char *d : {"System/de", "Projekte/Beispiele", "Regenspenden/Temp"})
            QDir().mkpath(Path(d));
        WriteSystemFile("OB5BED.DAT", {"WC-Spülung@24", "Waschmaschine@12,5", "Garten@1.000"});
        WriteSystemFile("OB5RET.DAT", {"Ziegeldach@0,3@90", "Gründach@2@30"});
        WriteSystemFile("OB5FIL.DAT", {"Filtersammler@90", "Wirbelfeinfilter@95"});
        WriteSystemFile("OB5QH.DAT", {"Spüle@0,07@1@", "Gartenventil@0,3@1@X"});
        WriteSystemFile("OB5RTN.DAT", {"Musterstadt@120"});
        WriteSystemFile("M153WAHL.DAT", {"D1@Versickerung durch 30 cm Oberboden@0,1"});
        WriteSystemFile("kfbeiwerte.dat", {"Kies=1E-2", "Sand=1E-4"});
        WriteSystemFile("gwtabelle.dat", {"Bezeichnung=Typbezeichner;Typcode ohne Buchstabe;Punkte", "Grundwasser=G12;12;10"});
        WriteSystemFile("afltabelle.dat", {"Bezeichnung=Typbezeichner;Typcode ohne Buchstabe;Punkte", "gering=L1;1;1"});
        WriteSystemFile("afftabelle.dat", {"Bezeichnung=Typbezeichner;Typcode ohne Buchstabe;Punkte", "Dach=F1;1;5"});
        WriteSystemFile("strickler.dat", {"Bezeichnung=kSt", "Rasen=25", "Pflaster=50"});
        WriteSystemFile("Anlagen.dat", {"0;Flächenversickerung", "1;Muldenversickerung", "2;Rigolenversickerung",
                                        "3;Rohr-Rigolen-Versickerung", "4;Schachtversickerung",
                                        "5;Pumpe für Pumpschacht", "6;Velmaro-Sorbex", "7;Gründach-Retention",
                                        "8;Regenrückhaltespeicher", "9;Mulden-Rigolen-Versickerung",
                                        "10;Versickerungsbecken", "11;Regenrückhalteraum",
                                        "12;Velmaro-Sorbex-KASTEN", "13;Velmaro-Sorbex-TUNNEL",
                                        "14;Velmaro-Sorbex-Gitterbox", "15;Straßenmulde/Muldenrinne",
                                        "16;Bordrinne/Spitzrinne"});
        m_rec = std::make_unique<TStdMeldungRecorder>();
        TFileDialogPresets::Clear();
        TFileDialogPresets::Requests.clear();
    }
    void TearDown() override
    {
        m_window.reset();
        m_rec.reset();
        TFileDialogPresets::Clear();
        TOB5RegistryInfo *s = ProgramControl()->RegistryInfo();
        s->DBPfad = m_saved.DBPfad;
        s->ProjektPfad = m_saved.ProjektPfad;
        s->ProjektBeispiele = m_saved.ProjektBeispiele;
        s->Regenspenden = m_saved.Regenspenden;
        s->RegenspendenTemp = m_saved.RegenspendenTemp;
        s->PrjTemplate = m_saved.PrjTemplate;
        s->OwnResultWindow = m_saved.OwnResultWindow;
        s->DruckPfad = m_saved.DruckPfad;
        s->Sheets = m_saved.Sheets;
        s->SheetsRef = m_saved.SheetsRef;
        QLocale::setDefault(m_locale);
    }

    QString Path(const char *Relative) const { return m_dir.filePath(QString::fromUtf8(Relative)); }
    QString SystemFile(const char *Name) const { return Path("System/de/") + QString::fromUtf8(Name); }

    void WriteSystemFile(const char *Name, const QStringList &Lines)
    {
        QFile f(SystemFile(Name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString &l : Lines)
            f.write(l.toUtf8() + "\r\n");
    }
    QStringList ReadSystemFile(const char *Name) const
    {
        QFile f(SystemFile(Name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Saves a picture of the window for a look at its layout.
    static void Grab(QWidget *W, const QString &Name)
    {
        W->grab().save(TestPicturePath(QStringLiteral("ombrix_") + Name + ".png"));
    }

    // Every standard message shown so far with the entries of its list, in order.
    QStringList AllMessages() const
    {
        QStringList all;
        for (const TStdMeldungRecord &r : m_rec->Records) {
            all.append(r.Meldung);
            for (const TFehlerEntry &e : r.Liste.Entries())
                all.append(e.Meldung);
        }
        return all;
    }

    // A stand-in main window from now on: every print request (message 0x511, 7) it receives is
    // kept in m_requests.
    void RecordPrintRequests()
    {
        m_window = std::make_unique<TRecordingMessageReceiver>();
        m_window->OnMessage = [this](TWindowMessage &M) -> qint64 {
            if (M.Msg == 0x511 && M.WParam == 7)
                m_requests.append(*static_cast<TPrintInfoRecord *>(M.Data));
            return 0;
        };
    }

    // Closes an editor without its question to save: its changes are dropped first.
    template <class TEditor>
    static void CloseEditor(TEditor *Editor)
    {
        if (!Editor)
            return;
        Editor->State().Clear();
        Editor->SetModified(false);
        delete Editor;
    }
    template <class TEditor>
    static void CloseEditor(QPointer<TEditor> &Editor)
    {
        CloseEditor(Editor.data());
    }

    // The active variant as a design of type Typ on Reinhold data: r15(1) = 120 l/(s*ha),
    // n = 0,2, D = 15 min, fz = 1,15, the given kf, the surface fully permeable (sf = 1). Unless
    // it has linked areas already, a roof of 400 m² named Dach drains fully into it (MitDach).
    static TVersickerungItem *ReinholdDesign(TProjekt *P, int Typ, double Kf = 5e-4, bool MitDach = true,
                                             const QString &Dach = QStringLiteral("Hallendach"))
    {
        TVersickerungItem *v = P->AktiveVariante();
        for (TCustomVersickerung *s : v->Systeme())
            s->SetRDatenTyp(vrdt_Reinhold);
        v->SetSharedParam(1, Kf);
        v->SetSharedParam(2, 120);
        v->SetSharedParam(3, 0.2);
        v->SetZuschlagsfaktor(1.15);
        v->VIndex = Typ;
        v->System(viFV)->t = 15;
        static_cast<TFlachenV *>(v->System(viFV))->sf = 1;
        if (MitDach && v->Daecher().empty()) {
            TDach *d = P->AddDach();
            d->Bezeichner = Dach;
            d->Flache = 400;
            d->Beiwert = 100;
            v->LinkDach(d);
        }
        return v;
    }

    // How a print request's field callback answers the print data filler for one field: asked
    // with the filler's text "x" and a white picture of Breite x Hoehe to draw into.
    struct TFeldAntwort
    {
        int Id;
        bool Allow, Default;
        QString Value;
        bool Painted; // anything drawn into the picture
    };
    static QList<TFeldAntwort> AskPrintFields(const TPrintInfoRecord &Rec, const QList<int> &Ids, int Breite, int Hoehe)
    {
        QList<TFeldAntwort> answers;
        for (int id : Ids) {
            QImage img(Breite, Hoehe, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            TFeldAntwort a{id, true, true, QStringLiteral("x"), false};
            Rec.OnPrintField(nullptr, nullptr, a.Allow, a.Default, a.Value, Hoehe, Breite, QRectF(0, 0, Breite, Hoehe),
                             &p, id);
            p.end();
            for (int y = 0; y < img.height() && !a.Painted; ++y)
                for (int x = 0; x < img.width() && !a.Painted; ++x)
                    a.Painted = img.pixel(x, y) != qRgb(255, 255, 255);
            answers.append(a);
        }
        return answers;
    }

    struct TSaved
    {
        QString DBPfad, ProjektPfad, ProjektBeispiele, Regenspenden, RegenspendenTemp, PrjTemplate, DruckPfad;
        QStringList Sheets, SheetsRef;
        bool OwnResultWindow = true;
    };
    QTemporaryDir m_dir;
    QLocale m_locale;
    TSaved m_saved;
    std::unique_ptr<TStdMeldungRecorder> m_rec;
    std::unique_ptr<TRecordingMessageReceiver> m_window;
    QList<TPrintInfoRecord> m_requests;
};
