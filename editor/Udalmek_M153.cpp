// The DWA-M 153 page, its evaluation, and the editor's doors to the discharge calculator and the
// flooding proof.
#include "Udalmek_M153.h"

#include "UAbflussberechnung.h"
#include "UUeberflutnachweis.h"
#include "Udalmek.h"
#include "Udalmek_Versickerung.h"
#include "Utanlage.h"
#include "uATVDVWKM153.h"
#include "uCustomVersickerung.h"
#include "uDach.h"
#include "uEventClasses.h"
#include "uM153Rules.h"
#include "uOB5Cls.h"
#include "uSysTools.h"
#include "uVCLTools.h"
#include "uVersickerungItem.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
TPunkteWert SelectedWert(const TExtComboBox *Box)
{
    if (!Box || Box->currentIndex() < 0)
        return {};
    return ParsePunkteWert(Box->SelectedValue());
}

QLineEdit *Edit(QWidget *Parent, const QString &Name, int Width)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(Name);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(Width);
    return e;
}
} // namespace

int M153BoxPunkte(const TExtComboBox *Box)
{
    return SelectedWert(Box).Punkte;
}

int M153BoxTyp(const TExtComboBox *Box)
{
    return SelectedWert(Box).Typcode;
}

QString M153BoxTypbezeichner(const TExtComboBox *Box)
{
    if (!Box || Box->currentIndex() < 0)
        return QStringLiteral("0");
    return SelectedWert(Box).Typbezeichner;
}

QString M153BoxAnzeige(const TExtComboBox *Box)
{
    if (!Box || Box->currentIndex() < 0)
        return QStringLiteral("-");
    return Box->currentText();
}

bool M153BoxSelect(TExtComboBox *Box, int Typ, int Punkte)
{
    if (!Box)
        return false;
    Box->setCurrentIndex(-1);
    int index = FindPunkteWert(Box->Values, Typ, Punkte);
    // Points typed by hand keep the type picked: its first entry shows, the points stay typed.
    for (int i = 0; index < 0 && Typ > 0 && i < Box->Values.size(); ++i)
        if (ParsePunkteWert(Box->Values.at(i)).Typcode == Typ)
            index = i;
    if (index < 0)
        return false;
    Box->setCurrentIndex(index);
    return true;
}

// ------------------------------------------------------------------------------------------
// The page

TM153Page::TM153Page(TAnlageBear *Editor) : m_editor(Editor)
{
    auto *root = new QVBoxLayout(this);
    CBM153Bemessung = new QCheckBox(
        QStringLiteral("Bewertung der Behandlungsbedürftigkeit des Regenwassers nach DWA-M 153 durchführen."), this);
    CBM153Bemessung->setObjectName(QStringLiteral("CBM153Bemessung"));
    root->addWidget(CBM153Bemessung);

    GBM153 = new QGroupBox(QStringLiteral("Gewässerpunktebewertung nach DWA-M 153:"), this);
    GBM153->setObjectName(QStringLiteral("GBM153"));
    auto *gl = new QGridLayout(GBM153);
    eGewaesserPunkte = Edit(GBM153, QStringLiteral("eGewaesserPunkte"), 70);
    MGewaesserInfo = new QPlainTextEdit(GBM153);
    MGewaesserInfo->setObjectName(QStringLiteral("MGewaesserInfo"));
    MGewaesserInfo->setReadOnly(true);
    MGewaesserInfo->setMaximumHeight(MGewaesserInfo->fontMetrics().lineSpacing() * 3 + 12);
    gl->addWidget(new QLabel(QStringLiteral("Gewässer:"), GBM153), 0, 0);
    gl->addWidget(new QLabel(QStringLiteral("Punkte G:"), GBM153), 0, 2);
    gl->addWidget(eGewaesserPunkte, 0, 3);
    gl->addWidget(MGewaesserInfo, 1, 0, 1, 4);
    gl->setColumnStretch(1, 1);
    root->addWidget(GBM153);

    GBM153L = new QGroupBox(QStringLiteral("Bewertungspunkte für Einflüsse aus der Luft nach DWA-M 153:"), this);
    GBM153L->setObjectName(QStringLiteral("GBM153L"));
    auto *ll = new QGridLayout(GBM153L);
    eLuftPunkte = Edit(GBM153L, QStringLiteral("eLuftPunkte"), 70);
    ll->addWidget(new QLabel(QStringLiteral("Luft:"), GBM153L), 0, 0);
    ll->addWidget(new QLabel(QStringLiteral("Punkte L:"), GBM153L), 0, 2);
    ll->addWidget(eLuftPunkte, 0, 3);
    ll->setColumnStretch(1, 1);
    root->addWidget(GBM153L);

    GBM153A = new QGroupBox(QStringLiteral("Abflussbelastung der angeschlossenen befestigten Auffangflächen:"), this);
    GBM153A->setObjectName(QStringLiteral("GBM153A"));
    auto *al = new QHBoxLayout(GBM153A);
    Label63 = new QLabel(QStringLiteral("Die Belastungspunkte F der Flächen werden auf der Karteireiterseite "
                                        "\"Auffangflächen\" festgelegt."),
                         GBM153A);
    Label63->setObjectName(QStringLiteral("Label63"));
    Label63->setWordWrap(true);
    BtM153GotoAu = new QPushButton(QStringLiteral("Wechseln zu..."), GBM153A);
    BtM153GotoAu->setObjectName(QStringLiteral("BtM153GotoAu"));
    al->addWidget(Label63, 1);
    al->addWidget(BtM153GotoAu);
    root->addWidget(GBM153A);

    GBM153B = new QGroupBox(QStringLiteral("Bestimmung der vorgesehenen Behandlungsmaßnahmen und des "
                                           "entsprechenden Durchgangswerts:"),
                            this);
    GBM153B->setObjectName(QStringLiteral("GBM153B"));
    auto *bl = new QGridLayout(GBM153B);
    bl->addWidget(new QLabel(QStringLiteral("Behandlungsmaßnahme"), GBM153B), 0, 1);
    bl->addWidget(new QLabel(QStringLiteral("Typ D"), GBM153B), 0, 2);
    bl->addWidget(new QLabel(QStringLiteral("Durchgangswert"), GBM153B), 0, 3);
    for (int i = 0; i < 3; ++i) {
        auto *box = new QComboBox(GBM153B);
        box->setObjectName(QStringLiteral("CBM153Behandlungsmassnahme%1").arg(i + 1));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(30);
        CBM153Behandlungsmassnahme[size_t(i)] = box;
        eM153TypD[size_t(i)] = Edit(GBM153B, QStringLiteral("eM153TypD%1").arg(i + 1), 60);
        eM153Di[size_t(i)] = Edit(GBM153B, QStringLiteral("eM153Di%1").arg(i + 1), 80);
        bl->addWidget(new QLabel(QStringLiteral("%1.").arg(i + 1), GBM153B), i + 1, 0);
        bl->addWidget(box, i + 1, 1);
        bl->addWidget(eM153TypD[size_t(i)], i + 1, 2);
        bl->addWidget(eM153Di[size_t(i)], i + 1, 3);
        connect(box, &QComboBox::currentIndexChanged, this, [this, i] { CBM153BehandlungsmassnahmeChange(i); });
        connect(box, &QComboBox::editTextChanged, this, [this] {
            if (!m_showing)
                m_editor->OnModify();
        });
        for (QLineEdit *e : {eM153TypD[size_t(i)], eM153Di[size_t(i)]})
            connect(e, &QLineEdit::textEdited, this, [this] { m_editor->OnModify(); });
    }
    bl->setColumnStretch(1, 1);
    root->addWidget(GBM153B);

    Label64 = new QLabel(QStringLiteral("Durchgangswert D: Anteil der Belastung, der die Behandlungsmaßnahme "
                                        "passiert (D = D1 · D2 · D3); Emissionswert E = B · D."),
                         this);
    Label64->setObjectName(QStringLiteral("Label64"));
    Label64->setWordWrap(true);
    root->addWidget(Label64);
    root->addStretch();

    connect(CBM153Bemessung, &QCheckBox::clicked, this, [this] {
        CBM153BemessungClick();
        m_editor->OnModify();
    });
    connect(BtM153GotoAu, &QPushButton::clicked, this, [this] { BtM153GotoAuClick(); });
    connect(eGewaesserPunkte, &QLineEdit::textEdited, this, [this] { m_editor->OnModify(); });
    connect(eLuftPunkte, &QLineEdit::textEdited, this, [this] { m_editor->OnModify(); });
}

void TM153Page::AttachBoxes(TExtComboBox *Gewaesser, TExtComboBox *Luft)
{
    CBGewaesserPunkte = Gewaesser;
    CBLuftPunkte = Luft;
    auto *gl = static_cast<QGridLayout *>(GBM153->layout());
    Gewaesser->setParent(GBM153);
    Gewaesser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Gewaesser->setMinimumContentsLength(30);
    gl->addWidget(Gewaesser, 0, 1);
    Gewaesser->show();
    auto *ll = static_cast<QGridLayout *>(GBM153L->layout());
    Luft->setParent(GBM153L);
    Luft->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Luft->setMinimumContentsLength(30);
    ll->addWidget(Luft, 0, 1);
    Luft->show();
    // Only a choice of the user (or a selection by stored values) fills the points.
    connect(Gewaesser, &QComboBox::currentIndexChanged, this, [this] { CBGewaesserPunkteChange(true); });
    connect(Luft, &QComboBox::currentIndexChanged, this, [this] { CBLuftPunkteChange(); });
}

void TM153Page::FillBehandlungBoxes()
{
    const bool showing = m_showing;
    m_showing = true;
    for (QComboBox *box : CBM153Behandlungsmassnahme) {
        const QString text = box->currentText();
        const QSignalBlocker block(box);
        box->clear();
        FillM153BehandlungCombo(box, &m_editor->SLM153Behandlung.Stringlist(), true);
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }
    m_showing = showing;
}

void TM153Page::CBM153BemessungClick()
{
    const bool on = CBM153Bemessung->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{GBM153, GBM153A, GBM153B, GBM153L, Label64})
        w->setEnabled(on);
}

void TM153Page::CBGewaesserPunkteChange(bool FromBox)
{
    if (!m_showing)
        m_editor->OnModify();
    if (FromBox && CBGewaesserPunkte->currentIndex() >= 0)
        eGewaesserPunkte->setText(QString::number(M153BoxPunkte(CBGewaesserPunkte)));
    MGewaesserInfo->clear();
    if (CBGewaesserPunkte->currentIndex() > 0)
        MGewaesserInfo->setPlainText(GewaesserInfoLine(SelectedWert(CBGewaesserPunkte),
                                                       M153BoxAnzeige(CBGewaesserPunkte), eGewaesserPunkte->text()));
}

void TM153Page::CBLuftPunkteChange()
{
    if (!m_showing)
        m_editor->OnModify();
    if (CBLuftPunkte->currentIndex() >= 0)
        eLuftPunkte->setText(QString::number(M153BoxPunkte(CBLuftPunkte)));
}

void TM153Page::CBM153BehandlungsmassnahmeChange(int Index)
{
    if (!m_showing)
        m_editor->OnModify();
    QComboBox *box = CBM153Behandlungsmassnahme[size_t(Index)];
    const QVariant data = box->currentIndex() >= 0 ? box->currentData() : QVariant();
    if (data.canConvert<TM153Behandlung>() && data.isValid()) {
        const TM153Behandlung b = data.value<TM153Behandlung>();
        eM153TypD[size_t(Index)]->setText(QString::number(b.Typ));
        eM153Di[size_t(Index)]->setText(FloatToStrFixed(b.Punkte, 2));
    } else {
        eM153TypD[size_t(Index)]->clear();
        eM153Di[size_t(Index)]->clear();
    }
}

void TM153Page::StoreM153Page()
{
    TVersickerungItem *v = m_editor->Projekt()->AktiveVariante();
    if (!v)
        return;
    const auto typ = [this](int i) { return StrToIntDef(eM153TypD[size_t(i)]->text().trimmed(), 0); };
    const auto punkte = [this](int i) { return TTools::StrToFloatDef(eM153Di[size_t(i)]->text(), 0.0); };
    v->BehandlungsText1 = CBM153Behandlungsmassnahme[0]->currentText();
    v->BehandlungsText2 = CBM153Behandlungsmassnahme[1]->currentText();
    v->BehandlungsText3 = CBM153Behandlungsmassnahme[2]->currentText();
    v->BehandlungsTyp1 = typ(0);
    v->BehandlungsTyp2 = typ(1);
    v->BehandlungsTyp3 = typ(2);
    v->BehandlungsPunkte1 = punkte(0);
    v->BehandlungsPunkte2 = punkte(1);
    v->BehandlungsPunkte3 = punkte(2);
}

void TM153Page::StorePoints()
{
    TVersickerungItem *v = m_editor->Projekt()->AktiveVariante();
    if (!v)
        return;
    v->GewaesserTyp = M153BoxTyp(CBGewaesserPunkte);
    v->GewaesserPunkte = StrToIntDef(eGewaesserPunkte->text().trimmed(), 0);
    v->LuftTyp = M153BoxTyp(CBLuftPunkte);
    v->LuftPunkte = StrToIntDef(eLuftPunkte->text().trimmed(), 0);
    if (TCustomVersickerung *s = m_editor->Projekt()->GetActiveVersickerung())
        s->BemessungM153 = CBM153Bemessung->isChecked();
}

void TM153Page::ShowM153Behandlung()
{
    TVersickerungItem *v = m_editor->Projekt()->AktiveVariante();
    if (!v)
        return;
    const bool showing = m_showing;
    m_showing = true;
    const QString texte[3] = {v->BehandlungsText1, v->BehandlungsText2, v->BehandlungsText3};
    const int typen[3] = {v->BehandlungsTyp1, v->BehandlungsTyp2, v->BehandlungsTyp3};
    const double punkte[3] = {v->BehandlungsPunkte1, v->BehandlungsPunkte2, v->BehandlungsPunkte3};
    for (int i = 0; i < 3; ++i) {
        QComboBox *box = CBM153Behandlungsmassnahme[size_t(i)];
        const QSignalBlocker block(box);
        box->setCurrentIndex(box->findText(texte[i]));
        box->setEditText(texte[i]);
        eM153TypD[size_t(i)]->setText(QString::number(typen[i]));
        eM153Di[size_t(i)]->setText(FloatToStrF(punkte[i], 4, 2));
    }
    m_showing = showing;
}

void TM153Page::ShowM153Page()
{
    TVersickerungItem *v = m_editor->Projekt()->AktiveVariante();
    const bool showing = m_showing;
    m_showing = true;
    if (v) {
        M153BoxSelect(CBGewaesserPunkte, v->GewaesserTyp, v->GewaesserPunkte);
        M153BoxSelect(CBLuftPunkte, v->LuftTyp, v->LuftPunkte);
        eGewaesserPunkte->setText(QString::number(v->GewaesserPunkte));
        eLuftPunkte->setText(QString::number(v->LuftPunkte));
        CBGewaesserPunkteChange(false);
    }
    const TCustomVersickerung *s = m_editor->Projekt()->GetActiveVersickerung();
    CBM153Bemessung->setChecked(s && s->BemessungM153);
    CBM153BemessungClick();
    ShowM153Behandlung();
    m_showing = showing;
}

void TM153Page::BtM153GotoAuClick()
{
    TProjekt *p = m_editor->Projekt();
    int index = -1;
    for (size_t i = 0; i < p->Daecher().size(); ++i)
        if (p->Daecher()[i]->FlaechenbelastungsPunkte == 0) {
            index = int(i);
            break;
        }
    m_editor->ShowEditorPage(pgDacher);
    if (index < 0)
        return;
    // The catchment list shows the areas in project order.
    if (auto *list = m_editor->findChild<QTreeWidget *>(QStringLiteral("LVDacher")))
        if (QTreeWidgetItem *item = list->topLevelItem(index))
            list->setCurrentItem(item);
    if (m_editor->CBDachFBewertung && m_editor->CBDachFBewertung->isVisible())
        m_editor->CBDachFBewertung->showPopup();
}

void TM153Page::UpdateLabel63()
{
    const TATVDVWKM153 bewertung(m_editor->Projekt()->AktiveVariante());
    const bool red = (bewertung.GetFehlerFlags() & TATVDVWKM153::FehlerWirksameFlaechen) != 0;
    QPalette p = Label63->palette();
    p.setColor(QPalette::WindowText, red ? Qt::red : Qt::black);
    Label63->setPalette(p);
}

// ------------------------------------------------------------------------------------------
// The editor's side

void TAnlageBear::AddResultLine(QTreeWidget *List, const QString &Text, const QString &Second)
{
    if (!List)
        return;
    const TResultLine line = SplitResultLine(Text, Second);
    new QTreeWidgetItem(List, QStringList{line.Caption, line.Value});
}

QString TAnlageBear::AnlageText() const
{
    const auto *box = findChild<QComboBox *>(QStringLiteral("CBAnlage"));
    return box ? box->currentText() : QString();
}

void TAnlageBear::EvaluateM153(bool Own, const QString &Title)
{
    TVersickerungItem *v = m_projekt->AktiveVariante();
    QTreeWidget *LVVersickerung = m_vers->LVVersickerung;
    if (Own) {
        LVVersickerung->clear();
        M153Page->StorePoints();
        M153Page->StoreM153Page();
    }
    const TATVDVWKM153 bewertung(v);
    const TM153Auswertung a = EvaluateM153Lines(bewertung, Own);
    if (TATVDVWKM153::IsFehlerfrei(a.Flags)) {
        for (const QString &line : a.Lines)
            AddResultLine(LVVersickerung, line);
        if (Own) {
            const QString title = Title.trimmed().isEmpty() ? AnlageText() : Title;
            ShowResultsWindow(LVVersickerung, title, false, true);
        }
        return;
    }
    AddFehler(M153UnvollstaendigText(), 3, true, M153UnvollstaendigHilfe(), M153UnvollstaendigAuswirkung(a.FehlerText));
    ShowFehler(TabbedNotebook1->tabText(ActivePage()) + QStringLiteral(" ") + AnlageText());
}

void TAnlageBear::BtAbflussrechnerClick()
{
    if (m_projekt->Daecher().empty()) {
        StdMeldung()->ShowHinweis(QStringLiteral("Abflussrechner..."),
                                  QStringLiteral("Es wurden keine Auffangflächen definiert oder angeschlossen."),
                                  QString(),
                                  QStringLiteral("Bitte geben Sie diese auf der Karteireiterseite \"Auffangflächen\" an."),
                                  smfOk);
        RunEditorCommands(QStringLiteral("30"));
        return;
    }
    ExecAbflussberechnung(this, m_projekt.get(), [this] { SetModified(true); });
}

void TAnlageBear::BtnUberflutungsnachweisClick()
{
    if (m_projekt->Daecher().empty()) {
        StdMeldung()->ShowHinweis(QStringLiteral("Überflutungsnachweis..."),
                                  QStringLiteral("Es wurden keine Auffangflächen definiert oder angeschlossen."),
                                  QString(),
                                  QStringLiteral("Bitte geben Sie diese auf der Karteireiterseite \"Auffangflächen\" an."),
                                  smfOk);
        RunEditorCommands(QStringLiteral("30"));
        return;
    }
    ExecUeberflutnachweis(this, m_projekt.get(), [this] {
        SetModified(true);
        if (auto *list = findChild<QWidget *>(QStringLiteral("LVDacher")))
            list->setFocus();
    });
}

QGroupBox *TAnlageBear::BuildAredZusatz(QWidget *Parent)
{
    GBAredZusatz = new QGroupBox(QStringLiteral("Weitere Berechnungen"), Parent);
    GBAredZusatz->setObjectName(QStringLiteral("GBAredZusatz"));
    auto *l = new QHBoxLayout(GBAredZusatz);
    BtnUberflutungsnachweis = new QPushButton(QStringLiteral("Überflutungsnachweis..."), GBAredZusatz);
    BtnUberflutungsnachweis->setObjectName(QStringLiteral("BtnUberflutungsnachweis"));
    BtAbflussrechner = new QPushButton(QStringLiteral("Abflussrechner..."), GBAredZusatz);
    BtAbflussrechner->setObjectName(QStringLiteral("BtAbflussrechner"));
    l->addWidget(BtnUberflutungsnachweis);
    l->addWidget(BtAbflussrechner);
    l->addStretch();
    connect(BtnUberflutungsnachweis, &QPushButton::clicked, this, [this] { BtnUberflutungsnachweisClick(); });
    connect(BtAbflussrechner, &QPushButton::clicked, this, [this] { BtAbflussrechnerClick(); });
    return GBAredZusatz;
}

void TAnlageBear::RunM153ScriptCode(int Code)
{
    switch (Code) {
    case 74: BtnUberflutungsnachweisClick(); break;
    case 75: BtAbflussrechnerClick(); break;
    case 76:
        if (!M153Page->CBM153Bemessung->isChecked()) {
            M153Page->CBM153Bemessung->setChecked(true);
            M153Page->CBM153BemessungClick();
            if (M153Page->CBGewaesserPunkte->isVisible())
                M153Page->CBGewaesserPunkte->showPopup();
        }
        break;
    case 77: EvaluateM153(true, PGlobalTitle->text()); break;
    case 78:
        if (CBDachFBewertung && CBDachFBewertung->isVisible()) {
            CBDachFBewertung->setFocus();
            CBDachFBewertung->showPopup();
        }
        break;
    default: break;
    }
}
