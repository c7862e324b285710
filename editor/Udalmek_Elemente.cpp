// Three smaller pieces of the infiltration page: the block elements of the crate and tunnel
// types with the trench size they need, the explanatory picture of the option page shown, and
// the description of the page's inputs that a diagnosis run writes on a double click.
#include "Udalmek.h"
#include "Udalmek_Versickerung.h"

#include "Utanlage.h"
#include "uCisternoV.h"
#include "uCustomVersickerung.h"
#include "uEventClasses.h"
#include "uJpegDecoder.h"
#include "uMainRoutines.h"
#include "uOB5Cls.h"
#include "uPathCase.h"
#include "uSysTools.h"
#include "uVTWinDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The picture answers a double click.
class TSchaubildLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> OnDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent *Event) override
    {
        QLabel::mouseDoubleClickEvent(Event);
        if (OnDoubleClick)
            OnDoubleClick();
    }
};

bool HasElementPage(int Typ) { return Typ == viCI || Typ == viSG; }

QString Cleaned(QString Text)
{
    Text.remove(QLatin1Char('&'));
    Text.remove(QLatin1Char(':'));
    return Text;
}

bool SaveLines(const QString &FileName, const QStringList &Lines)
{
    QSaveFile f(FileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QString &l : Lines)
        f.write(l.toUtf8() + "\r\n");
    return f.commit();
}
} // namespace

void TAnlageBear::BuildElementControls()
{
    TVersickerungUi &u = *m_vers;
    auto *pl = new QVBoxLayout(u.GroupBox8);
    auto *picture = new TSchaubildLabel(u.GroupBox8);
    picture->setObjectName(QStringLiteral("ISchaubild"));
    picture->setAlignment(Qt::AlignCenter);
    picture->OnDoubleClick = [this] { ISchaubildClick(); };
    picture->hide();
    u.ISchaubild = picture;
    pl->addWidget(u.ISchaubild, 1);

    connect(u.CBDGindabmess, qOverload<int>(&QComboBox::activated), this, [this] { CBDGindabmessChange(); });
    for (QLineEdit *e : {u.eDGTanklaenge, u.eDGTankbreite, u.eDGTankhoehe, u.eDGs_bauelement})
        connect(e, &QLineEdit::textChanged, this, [this] { ShowRequiredTrenchSize(GetAnlagentyp()); });
    connect(u.CBSchachtTypB, qOverload<int>(&QComboBox::activated), this, [this] { SelectSchaubild(); });
    connect(u.CBMRVBauform, &QCheckBox::toggled, this, [this] { SelectSchaubild(); });
    connect(u.APGrid, &QTableWidget::cellDoubleClicked, this, [this] { APGridDblClick(); });
}

// ------------------------------------------------------------------------------------------
// Element dimensions

void TAnlageBear::LoadElementTable(bool Tunnel)
{
    TVersickerungUi &u = *m_vers;
    const QSignalBlocker block(u.CBDGindabmess);
    u.CBDGindabmess->clear();
    u.CBDGindabmess->setProperty("Tag", Tunnel ? 1 : 0);
    const std::optional<QString> file =
        TryGetSystemFilePath(Tunnel ? QStringLiteral("sorbex.dat") : QStringLiteral("Elemente.dat"));
    u.DGElements = ::LoadElementTable(file.value_or(QString()), Tunnel);
    for (const TDGIndabmess &e : u.DGElements)
        u.CBDGindabmess->addItem(e.Bezeichner);
}

void TAnlageBear::SelectElementById(int Id)
{
    TVersickerungUi &u = *m_vers;
    int index = 0;
    for (size_t i = 0; i < u.DGElements.size(); ++i)
        if (u.DGElements[i].Id == Id) {
            index = int(i);
            break;
        }
    const QSignalBlocker block(u.CBDGindabmess);
    u.CBDGindabmess->setCurrentIndex(u.CBDGindabmess->count() > 0 ? index : -1);
}

void TAnlageBear::ShowElementDimensions(int Typ)
{
    if (!HasElementPage(Typ))
        return;
    TVersickerungUi &u = *m_vers;
    LoadElementTable(Typ == viCI);
    u.Page.SetProjekt(m_projekt.get());
    auto *c = dynamic_cast<TCisternoV *>(u.Page.System(Typ));
    if (!c)
        return;
    if (c->indabmess) {
        SelectElementById(c->indabmessid);
    } else {
        const QSignalBlocker block(u.CBDGindabmess);
        u.CBDGindabmess->setCurrentIndex(u.CBDGindabmess->count() > 0 ? 0 : -1);
    }
    const bool syncing = u.Syncing;
    u.Syncing = true;
    // With every digit the catalogue holds: a rounded value would be what the run reads.
    u.eDGTanklaenge->setText(ElementMassText(c->TankLaenge));
    u.eDGTankbreite->setText(ElementMassText(c->Tankbreite));
    u.eDGTankhoehe->setText(ElementMassText(c->Tankhoehe));
    u.eDGs_bauelement->setText(ElementSKProzentText(c->s_bauelement));
    u.Syncing = syncing;
    // The tunnel type names its element's length as tank length.
    u.Label88->setVisible(Typ == viCI);
    u.Label9->setVisible(Typ != viCI);
    SetElementEditsEditable(Typ == viSG && u.CBDGindabmess->currentIndex() == 0);
    ShowRequiredTrenchSize(Typ);
}

void TAnlageBear::SetElementEditsEditable(bool Editable)
{
    TVersickerungUi &u = *m_vers;
    for (QLineEdit *e : {u.eDGTanklaenge, u.eDGTankbreite, u.eDGTankhoehe, u.eDGs_bauelement}) {
        e->setReadOnly(!Editable);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, Editable ? palette().color(QPalette::Base) : palette().color(QPalette::Window));
        e->setPalette(p);
    }
}

void TAnlageBear::ShowRequiredTrenchSize(int Typ)
{
    if (!HasElementPage(Typ))
        return;
    TVersickerungUi &u = *m_vers;
    auto cell = [&u](int Row) {
        QTableWidgetItem *item = u.APGrid->item(Row - 1, 1);
        return item ? item->text() : QString();
    };
    u.DGMemo->setPlainText(RequiredTrenchSizeLines(cell(2), u.eDGTankbreite->text(), cell(1), u.eDGTankhoehe->text())
                               .join(QLatin1Char('\n')));
}

void TAnlageBear::CBDGindabmessChange()
{
    const int typ = GetAnlagentyp();
    if (!HasElementPage(typ))
        return;
    TVersickerungUi &u = *m_vers;
    OnModify();
    const int index = u.CBDGindabmess->currentIndex();
    QLineEdit *edits[] = {u.eDGTanklaenge, u.eDGTankbreite, u.eDGTankhoehe, u.eDGs_bauelement};
    if (index >= 0 && index < int(u.DGElements.size())) {
        const TDGIndabmess &e = u.DGElements[size_t(index)];
        u.eDGTanklaenge->setText(ElementMassText(e.Laenge));
        u.eDGTankbreite->setText(ElementMassText(e.Breite));
        u.eDGTankhoehe->setText(ElementMassText(e.Hoehe));
        u.eDGs_bauelement->setText(ElementSKProzentText(e.SK));
    } else {
        for (QLineEdit *e : edits)
            e->setText(FloatToStrFixed(0.0, 2));
    }
    ShowRequiredTrenchSize(typ);
    SetElementEditsEditable(typ == viSG && index == 0);
}

// ------------------------------------------------------------------------------------------
// Explanatory picture

bool TAnlageBear::SelectSchaubild()
{
    TVersickerungUi &u = *m_vers;
    u.ISchaubild->setToolTip(QString());
    QWidget *page = u.NBAP->currentWidget();
    const QString name = page ? page->objectName().trimmed() : QString();
    if (name.isEmpty()) {
        u.ISchaubild->hide();
        return true;
    }
    try {
        QString suffix = QStringLiteral(".jpg");
        if (name.compare(QLatin1String("sv"), Qt::CaseInsensitive) == 0)
            suffix = u.CBSchachtTypB->currentIndex() == 1 ? QStringLiteral("b.jpg") : QStringLiteral("a.jpg");
        else if (name.compare(QLatin1String("mr"), Qt::CaseInsensitive) == 0 && u.CBMRVBauform->isChecked())
            suffix = QStringLiteral("2.jpg");
        TOB5ProgramControl *control = ProgramControl();
        QString folder = control && control->RegistryInfo() ? control->RegistryInfo()->HilfePfad : QString();
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        const QString file = ResolvePathCase(folder + QStringLiteral("images/image_") + name.toLower() + suffix);
        if (!QFileInfo(file).isFile()) {
            u.ISchaubild->hide();
            return true;
        }
        QString error;
        const QImage image = DecodeJpegFile(file, &error);
        if (image.isNull())
            throw std::runtime_error((file + QStringLiteral(": ") + error).toStdString());
        u.ISchaubild->setPixmap(QPixmap::fromImage(image));
        u.ISchaubild->setToolTip(file);
        u.ISchaubild->show();
        return true;
    } catch (const std::exception &e) {
        u.ISchaubild->hide();
        u.ISchaubild->setToolTip(QString());
        EventHandler()->AddEvent(QStringLiteral("TAnlageBear.SelectSchaubild"), QString::fromStdString(e.what()), 3);
        return false;
    }
}

void TAnlageBear::ISchaubildClick()
{
    const QString file = m_vers->ISchaubild->toolTip();
    if (file.trimmed().isEmpty())
        return;
    if (!OpenDocumentUrl(QUrl::fromLocalFile(file)))
        EventHandler()->AddEvent(QStringLiteral("TAnlageBear.ISchaubildClick"),
                                 QStringLiteral("Das Schaubild konnte nicht geöffnet werden (Ergebnis 0): ") + file, 3);
}

// ------------------------------------------------------------------------------------------
// Grid documentation

QString TAnlageBear::GetAnlagentypKurzname() const
{
    QString kurz;
    for (QChar c : m_vers->CBAnlage->currentText())
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('z')))
            kurz += c;
    return kurz.trimmed().toLower();
}

void TAnlageBear::APGridDblClick()
{
    if (!IsDebugRun())
        return;
    const QString file = WriteGridDocumentation();
    if (!file.isEmpty())
        ShowMessageForm(file);
}

QString TAnlageBear::WriteGridDocumentation()
{
    TVersickerungUi &u = *m_vers;
    TOB5ProgramControl *control = ProgramControl();
    if (!control || !control->RegistryInfo())
        return QString();
    const QString kurz = GetAnlagentypKurzname();
    const QString folder = control->RegistryInfo()->GetPersonalFolder() + QStringLiteral("log/");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("grid_") + kurz + QStringLiteral(".html");

    QStringList lines;
    QFile old(file);
    if (old.open(QIODevice::ReadOnly)) {
        lines = QString::fromUtf8(old.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        lines.append(QStringLiteral("<hr><b></b>"));
    }
    const QString item = QStringLiteral("<li />&nbsp;");
    const QString gap = QStringLiteral("<br>&nbsp;<br>");
    lines.append(gap + QStringLiteral("Eingaben im Datengitter"));
    for (int r = 0; r < u.APGrid->rowCount(); ++r)
        if (!u.APGrid->isRowHidden(r))
            lines.append(QStringLiteral("<li /> ") + Cleaned(u.APGrid->item(r, 0)->text()));
    lines.append(gap + Cleaned(u.GBVersBesonderheiten->title()));
    if (!u.PFaktoren->isHidden()) {
        lines.append(gap + QStringLiteral("Sonstige Einstellungen"));
        for (QLabel *l : {Label49, Label77})
            if (l->isEnabled() && !l->isHidden())
                lines.append(item + Cleaned(l->text()));
    }
    TCustomVersickerung *sys = GetActiveVersickerung();
    if (sys && (sys->Eingabegruppen & 2) != 0) {
        lines.append(gap + Cleaned(u.RTNPara->title()));
        if ((sys->RDatenTypen & RDatenTypBit(vrdt_Reinhold)) != 0)
            lines.append(item + QStringLiteral("REINHOLDsche Regendaten"));
        if ((sys->RDatenTypen & RDatenTypBit(vrdt_RR)) != 0)
            lines.append(item + QStringLiteral("Ortsspezifische Regenreihen"));
        if ((sys->RDatenTypen & RDatenTypBit(vrdt_SNT)) != 0)
            lines.append(item + QStringLiteral("KOSTRA-Daten"));
    }
    lines.append(gap + Cleaned(u.PAnlage->title()));
    if (u.BtARedSelect->isEnabled() && !u.BtARedSelect->isHidden())
        lines.append(item + Cleaned(u.Label30->text()));
    if (sys && (sys->Zuflussarten & 1) != 0)
        lines.append(item + Cleaned(u.LVernetzungszufluss->text()));
    if (sys && (sys->Zuflussarten & 2) != 0)
        lines.append(item + Cleaned(u.CBMRUeberlauf->text()));
    if (sys && (sys->Eingabegruppen & 1) != 0) {
        lines.append(gap + Cleaned(u.GBUntergrund->title()));
        lines.append(item + Cleaned(u.Label31->text()));
        if (u.NBKF->currentWidget() && u.NBKF->currentWidget()->objectName() == QLatin1String("MR"))
            lines.append(item + Cleaned(u.Label40->text()));
    }
    if (!SaveLines(file, lines)) {
        EventHandler()->AddEvent(QStringLiteral("TAnlageBear.APGridDblClick"),
                                 QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(file), 3);
        return QString();
    }

    QStringList hints;
    for (QWidget *w : findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            hints.append(w->objectName() + QLatin1Char('=') + QString(w->toolTip()).replace(QLatin1Char('\n'), QStringLiteral("\\n")));
    SaveLines(folder + QStringLiteral("hintlist_") + kurz + QStringLiteral(".txt"), hints);
    return file;
}
