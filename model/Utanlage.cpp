/*
 * Holds the project document as a tree of owned parts (variants, areas, consumers, discharge
 * items, pump) and turns it into a project file and back. Edits and queries mostly go through the
 * active variant, whose type index decides which system the accessors return, so a variant has to
 * be selected before a type can be set. Changing the variant or the type marks the design as out
 * of date. WriteRecords and ReadRecords walk the same record sequence, and the project record
 * comes first because its counts and stream version tell the reader what follows. SaveProjektAs
 * and LoadProjekt wrap these two with file handling, log entries and messages.
 */
#include "Utanlage.h"

#include "uDach.h"
#include "uEventClasses.h"
#include "uPumpe.h"
#include "uRainTabControl.h"
#include "uRinneRohrAbfluss.h"
#include "uSchachtV.h"
#include "uMuldenRigolenV.h"
#include "uSpeichersimulation.h"
#include "uSysTools.h"
#include "uUeberflutungsnachweis.h"
#include "uVersickerungItem.h"
#include "uVersionConstants.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

namespace {

// The newest version gate of the project file: the tank options record (StreamVersion > 54).
constexpr int kNeuesteVersionsgrenze = 55;
// The stream version written when the program's build number is older than the file layout
// it writes (a development build): the generation of that layout.
constexpr int kAktuelleStreamVersion = 85;

QString LeseFehler(const QString &Name)
{
    return QStringLiteral("Fehler beim Lesen von \"%1\".").arg(Name);
}

QString SchreibFehler(const QString &Name)
{
    return QStringLiteral("Fehler beim Schreiben von \"%1\".").arg(Name);
}

// Hands the result back unchanged, so a call that reads or writes a record can be wrapped in
// place. Only a failure is logged, with Text saying which record it was.
TStreamResult Logged(const TStreamResult &r, const QString &Text, const QString &ObjectName)
{
    if (!r)
        LogStreamError(r.Error, ObjectName, Text);
    return r;
}

} // namespace

// Build 12 is below 55 and gives 85; build 55 or 60 is returned as it stands. ReadRecords compares
// the same number with the file's version to recognise a file from a newer program.
int ProgramStreamVersion()
{
    // A file whose StreamVersion is below a gate is read without the records behind that gate,
    // so the version written must never be older than the layout written.
    return OBVersion::Build >= kNeuesteVersionsgrenze ? OBVersion::Build : kAktuelleStreamVersion;
}

// WriteRecords stores this text as SavedWithVersion, and ReadRecords quotes it when the file turns
// out to be too new. It is for display only; the gates compare StreamVersion.
QString ProgramVersionText()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(OBVersion::Major)
        .arg(OBVersion::Minor)
        .arg(OBVersion::Release)
        .arg(OBVersion::Build);
}

// ---- TSLC -------------------------------------------------------------------------------------

const TClassInfo &TSLC::StaticClassInfo()
{
    using C = TSLC;
    using P = TProps<C>;
    // The table is built on the first call and shared by all objects of the class, like the tables
    // of the classes below.
    static const TClassInfo info("TSLC", &TComponent::StaticClassInfo(), {
        P::Strings("Items", &C::Items),
    });
    return info;
}

// ---- TPlanung ----

const TClassInfo &TPlanung::StaticClassInfo()
{
    using C = TPlanung;
    using P = TProps<C>;
    static const TClassInfo info("TPlanung", &TFachFirma::StaticClassInfo(), {
        P::Float("Datum", &C::Datum),
        P::String("Techniker", &C::Techniker),
    });
    return info;
}

// ---- TProjekt ---------------------------------------------------------------------------------

const TClassInfo &TProjekt::StaticClassInfo()
{
    using C = TProjekt;
    using P = TProps<C>;
    // Zuschlag and VersickerungsTyp have setters here because a plain field write would not be
    // enough: the first must also reach the rain controller, the second lives in the active
    // variant and not in the project. The lambda only adapts the enum value to the setter's int
    // parameter.
    static const TClassInfo info("TProjekt", &TComponent::StaticClassInfo(), {
        P::Strings("AngebotsListe", &C::AngebotsListe),
        P::Integer("Grosse", &C::Grosse),
        P::Integer("Inhalt", &C::Inhalt),
        P::Integer("Zuschlag", &C::Zuschlag, &C::SetZuschlag),
        P::Integer("Dauer", &C::Dauer),
        P::Integer("Verbrauchercount", &C::Verbrauchercount),
        P::Integer("DacherCount", &C::DacherCount),
        P::Boolean("Bewasserung", &C::Bewasserung),
        P::Boolean("nachspeisen", &C::nachspeisen),
        P::String("Regenfilename", &C::Regenfilename),
        P::Integer("StreamVersion", &C::StreamVersion),
        P::Enum("VersickerungsTyp", &C::GetVersickerungsTyp,
                [](C &c, TVerfuegInfos v) { c.SetVersickerungsTyp(v); }, VerfuegInfoNamen()),
        P::String("Aktenzeichen", &C::Aktenzeichen),
        P::Integer("LastOpenedItem", &C::LastOpenedItem),
        P::Boolean("TageMit0BedarfIgnorieren", &C::TageMit0BedarfIgnorieren),
        P::Boolean("TageMit0BedarfSkippen", &C::TageMit0BedarfSkippen),
        P::Integer("AbflussBCount", &C::AbflussBCount),
        P::Integer("Konstanterzufluss", &C::Konstanterzufluss),
        P::Boolean("PruefeAlsRRS", &C::PruefeAlsRRS),
        P::String("SavedWithVersion", &C::SavedWithVersion),
        // SpeichersimulationTankOptionen refers to an unnamed owned component: no entry.
    });
    return info;
}

TProjekt::TProjekt(TComponent *Owner) : TComponent(Owner)
{
    // The parts get the project as owner while it is still being constructed, so at this point
    // they can rely only on members that were set up before them.
    m_tankOptionen = std::make_unique<TSpeichersimulationTankOptionen>(this);
    m_rain = std::make_unique<TRainTabControl>();
    for (auto &r : m_anlageResults)
        r = std::make_unique<TAnlageResult>(this);
    m_slc = std::make_unique<TSLC>(this);
    m_items = std::make_unique<TVersickerungsItems>(this);
    // One variant must exist before the selection below, since a project without an active variant
    // has no type and no systems.
    TVersickerungItem *standard = m_items->AddItem();
    standard->VAName = QStringLiteral("Standard");
    SelectVersickerungItem(0);
    m_klient = std::make_unique<TKlient>(this);
    m_planung = std::make_unique<TPlanung>(this);
    m_pumpe = std::make_unique<TPumpe>(this);
    m_ueberflutung = std::make_unique<TUeberflutungsnachweis>(this);
    RegisterClass(QStringLiteral("TVerbraucher"), [](TComponent *Owner) -> std::unique_ptr<TComponent> {
        // An owner that is not a TProjekt becomes nullptr through the cast, so the consumer is
        // then created without a project.
        return std::make_unique<TVerbraucher>(dynamic_cast<TProjekt *>(Owner));
    });
    TageMit0BedarfIgnorieren = true;
    // Works only after the selection above: without an active variant the setter drops the value.
    SetVersickerungsTyp(viMV);
}

TProjekt::~TProjekt()
{
    UnRegisterClass(QStringLiteral("TVerbraucher"));
    // Areas tell the variants when they go; the variants go after them.
    m_daecher.clear();
    m_verbraucher.clear();
    m_abfluesse.clear();
    // The raw pointer is cleared before the variants it points into are freed, so nothing that
    // runs during their destruction can reach a dead variant through it.
    m_aktiv = nullptr;
    m_items.reset();
}

// A missing variant or an index outside 0 to VerfuegInfosCount - 1 reads as viFV, so callers get a
// valid enum value in every case.
TVerfuegInfos TProjekt::GetVersickerungsTyp() const
{
    if (!m_aktiv || m_aktiv->VIndex < 0 || m_aktiv->VIndex >= VerfuegInfosCount)
        return viFV;
    return TVerfuegInfos(m_aktiv->VIndex);
}

// The value is stored without a range check; GetVersickerungsTyp and getVersickerungsItem check it
// when they read it. Setting the same type again keeps the finished design valid.
void TProjekt::SetVersickerungsTyp(int Value)
{
    if (m_aktiv) {
        if (m_aktiv->VIndex != Value)
            VersickerungBerechnet = false;
        m_aktiv->VIndex = Value;
    }
}

// Field and rain controller must carry the same percentage, so code that changes it should call
// this and not write the public field.
void TProjekt::SetZuschlag(int Value)
{
    Zuschlag = Value;
    if (m_rain)
        m_rain->SetZuschlag(Value);
}

// The list owns the area. The returned pointer stays valid while the list grows, because only the
// owning pointers move in memory, and ends with DeleteDach, a new load or the project.
TDach *TProjekt::AddDach()
{
    m_daecher.push_back(std::make_unique<TDach>(this));
    return m_daecher.back().get();
}

TVerbraucher *TProjekt::AddVerbraucher()
{
    m_verbraucher.push_back(std::make_unique<TVerbraucher>(this));
    return m_verbraucher.back().get();
}

void TProjekt::DeleteDach(TDach *Dach)
{
    for (auto it = m_daecher.begin(); it != m_daecher.end(); ++it)
        if (it->get() == Dach) {
            // Erasing frees the area and invalidates the iterator, so the loop must be left at
            // once. A pointer that is not in the list changes nothing.
            m_daecher.erase(it);
            return;
        }
}

void TProjekt::DeleteVerbraucher(TVerbraucher *Verbraucher)
{
    for (auto it = m_verbraucher.begin(); it != m_verbraucher.end(); ++it)
        if (it->get() == Verbraucher) {
            m_verbraucher.erase(it);
            return;
        }
}

bool TProjekt::ExchangeDach(int Index1, int Index2)
{
    const int n = int(m_daecher.size());
    if (Index1 < 0 || Index2 < 0 || Index1 >= n || Index2 >= n)
        return false;
    // Only the owning pointers change places. The areas stay where they are in memory, so pointers
    // to them held elsewhere remain valid. Two equal indexes in range count as success.
    std::swap(m_daecher[size_t(Index1)], m_daecher[size_t(Index2)]);
    return true;
}

TRinneRohrAbfluss *TProjekt::AddRinneRohrAbfluss()
{
    auto item = std::make_unique<TRinneRohrAbfluss>();
    // Areas link items by number: a new item takes a number that no item of the project carries
    // and that no area still holds from a removed item, so no area links to the wrong item.
    const auto vergeben = [this](int Uid) {
        for (const auto &a : m_abfluesse)
            if (a->uid == Uid)
                return true;
        for (const auto &d : m_daecher)
            if (d->HasAbflussUID(Uid))
                return true;
        return false;
    };
    // The number the item was created with is kept if it is free. Otherwise up to 64 random
    // numbers from 1 to 32766 are tried, since bounded(32766) yields 0 to 32765.
    for (int versuch = 0; vergeben(item->uid) && versuch < 64; ++versuch)
        item->uid = 1 + int(QRandomGenerator::global()->bounded(32766));
    // Runs only when the random tries found nothing free, and then takes the lowest free number:
    // with 1 and 2 taken it assigns 1, then 2, then 3 and stops there.
    for (int uid = 1; vergeben(item->uid) && uid < 32767; ++uid)
        item->uid = uid;
    // The number in the name is the list size plus one, not the uid: with two items present the
    // new one is called "Berechnung 3". After a removal a name can therefore occur twice, while
    // links go by uid.
    item->bezeichner = QStringLiteral("Berechnung") + QStringLiteral(" ") + QString::number(m_abfluesse.size() + 1);
    m_abfluesse.push_back(std::move(item));
    return m_abfluesse.back().get();
}

std::unique_ptr<TRinneRohrAbfluss> TProjekt::RemoveRinneRohrAbfluss(TRinneRohrAbfluss *Item)
{
    for (auto it = m_abfluesse.begin(); it != m_abfluesse.end(); ++it)
        if (it->get() == Item) {
            // Ownership is moved out first, so the erase below destroys an empty pointer and the
            // item survives for the caller.
            std::unique_ptr<TRinneRohrAbfluss> out = std::move(*it);
            m_abfluesse.erase(it);
            if (m_selectedAbfluss == Item)
                m_selectedAbfluss = nullptr;
            return out;
        }
    return nullptr;
}

// Exactly the given item carries the flag afterwards. With nullptr or an item outside the list,
// all flags are cleared.
void TProjekt::SelectRinneRohrAbfluss(TRinneRohrAbfluss *Item)
{
    for (auto &a : m_abfluesse)
        a->Selected = a.get() == Item;
}

TRinneRohrAbfluss *TProjekt::GetSelectedRinneRohrAbfluss() const
{
    for (auto &a : m_abfluesse)
        if (a->Selected)
            return a.get();
    return nullptr;
}

// Returns the type index of the selected variant, or -1 when there is none. Selecting the variant
// that is already active keeps VersickerungBerechnet.
int TProjekt::SelectVersickerungItem(int Index)
{
    TVersickerungItem *item = m_items ? m_items->GetItem(Index) : nullptr;
    if (item != m_aktiv)
        VersickerungBerechnet = false;
    m_aktiv = item;
    // Each variant has its own shaft object, so the handlers must be attached again after a
    // change, or the progress display would not follow the new shaft.
    HandOnSimulationEvents();
    return item ? item->VIndex : -1;
}

void TProjekt::SetOnSimulationStart(TSimulationStartEvent Handler)
{
    m_onStart = std::move(Handler);
    HandOnSimulationEvents();
}

void TProjekt::SetOnSimulationStep(TSimulationStepEvent Handler)
{
    m_onStep = std::move(Handler);
    HandOnSimulationEvents();
}

void TProjekt::HandOnSimulationEvents()
{
    // Only the shaft of the active variant is connected. Without one the handlers simply stay
    // stored until the next selection.
    auto *schacht = dynamic_cast<TSchachtV *>(CurrentSystem(viSV));
    if (!schacht)
        return;
    // The shaft runs its own time loop; the editor's progress bar follows it through the
    // project's events.
    if (m_onStart)
        schacht->OnSimulationStart = [this](TSchachtV *, int A, int B, int C) {
            // The handler is looked up when the event fires, not copied into the lambda, so the
            // check is needed in case it has been emptied since.
            if (m_onStart)
                m_onStart(this, A, B, C);
        };
    else
        schacht->OnSimulationStart = nullptr;
    if (m_onStep)
        schacht->OnSimulationPosition = [this](TSchachtV *, int Position) {
            if (m_onStep)
                m_onStep(this, Position);
        };
    else
        schacht->OnSimulationPosition = nullptr;
}

// The pointer leads into the system's own list: it shows later changes and must not be kept beyond
// a change of variant or a new load.
const QStringList *TProjekt::GetActiveErgebnisTexte()
{
    TCustomVersickerung *system = getVersickerungsItem();
    return system ? &system->RTResultList : nullptr;
}

double TProjekt::GetJahresniederschlag() const
{
    TRainTabControl *rain = m_rain.get();
    if (!rain)
        return 0;
    if (rain->IsOpen() && !rain->StatisticsValid) {
        int days = 0;
        double sum = 0;
        // Called for its effect on the controller, which fills Avg; the two output values are not
        // used. StatisticsValid saves repeating the work on later calls.
        rain->GetStatistics(days, sum);
    }
    return rain->Avg;
}

// With 800 mm and a Zuschlag of 10 the result is 880 mm; a negative Zuschlag lowers it.
double TProjekt::GetJahresniederschlagMitZuschlag() const
{
    const double avg = GetJahresniederschlag();
    return avg + avg * Zuschlag / 100.0;
}

TCustomVersickerung *TProjekt::CurrentSystem(int Typ) const
{
    return m_aktiv ? m_aktiv->System(Typ) : nullptr;
}

TCustomVersickerung *TProjekt::getVersickerungsItem()
{
    // Without an active variant type 0 passes the range check and CurrentSystem returns nullptr,
    // so this ordinary case leaves no log entry. Only an index outside the range is logged as an
    // error.
    const int typ = m_aktiv ? m_aktiv->VIndex : 0;
    if (typ < 0 || typ >= VerfuegInfosCount) {
        EventHandler()->AddEvent(QStringLiteral("TProjekt, getVersickerungsItem"),
                                 QStringLiteral("Anlagentyp [%1] nicht gefunden.").arg(typ), LOG_ERR);
        return nullptr;
    }
    return CurrentSystem(typ);
}

QStringList *TProjekt::getVersickerungsOrtWerte(bool Rigole)
{
    const int typ = m_aktiv ? m_aktiv->VIndex : 0;
    if (typ < 0 || typ >= VerfuegInfosCount) {
        EventHandler()->AddEvent(QStringLiteral("TProjekt, getVersickerungsOrtWerte"),
                                 QStringLiteral("OrtWerte [%1] nicht gefunden.").arg(typ), LOG_ERR);
        return nullptr;
    }
    TCustomVersickerung *s = CurrentSystem(typ);
    if (!s)
        return nullptr;
    // Rigole matters only for a TMuldenRigolenV, which keeps a second list; for other systems the
    // flag is ignored. The caller gets the system's own list and can change it directly.
    if (auto *mr = dynamic_cast<TMuldenRigolenV *>(s); mr && Rigole)
        return &mr->OrtWerteRigole;
    return &s->OrtWerte;
}

void TProjekt::VersickStr(int Anlagentyp, int VerNr, QString &Text, int VersEnum)
{
    TVersickStrRequest request;
    request.Bereich = 4;
    request.Anlagentyp = quint8(Anlagentyp);
    request.VerNr = VerNr;
    request.VersEnum = quint8(VersEnum);
    request.Form = 0;
    request.MitGleich = false;
    // Cleared first so that a text left over from the caller cannot pass for a result. An answer
    // that is empty or only blanks is logged as a warning, and the text is returned as it is.
    Text.clear();
    if (request.Bereich == 4 && m_items)
        m_items->VersickStr(request, Text);
    if (Text.trimmed().isEmpty())
        EventHandler()->AddEvent(QStringLiteral("TProjekt.VersickStr"),
                                 QStringLiteral("VersickStr(VerNr=%1, VersEnum=%2) lieferte kein Ergebnis.")
                                     .arg(VerNr)
                                     .arg(VersEnum),
                                 LOG_WARNING);
}

// Gives 2 for SchachtTypB whatever the rain data type is, otherwise 1 when that type is not
// vrdt_Reinhold and 0 when it is. A nullptr or a system that is no shaft also gives 0.
quint8 TProjekt::GetSchachtModus(TCustomVersickerung *Schacht) const
{
    auto *s = dynamic_cast<TSchachtV *>(Schacht);
    if (!s)
        return 0;
    if (s->SchachtTypB)
        return 2;
    return s->GetRDatenTyp() != vrdt_Reinhold ? 1 : 0;
}

// ---- sums ---------------------------------------------------------------------------------------

double TProjekt::GetDachflaechenSumme(bool Alle) const
{
    // With Alle false, only areas with Anschluss set count: 100 connected and 40 unconnected give
    // 100, with Alle true 140.
    double sum = 0;
    for (const auto &d : m_daecher)
        if (Alle || d->Anschluss)
            sum += d->Flache;
    return sum;
}

double TProjekt::GetAuSumme(bool Alle) const
{
    double sum = 0;
    for (const auto &d : m_daecher)
        if (Alle || d->Anschluss)
            sum += d->GetAu();
    return sum;
}

double TProjekt::GetDachflaechenSummeVSystem1() const
{
    // Anschluss plays no part here: an unconnected area with VSystem 1 is included.
    double sum = 0;
    for (const auto &d : m_daecher)
        if (d->VSystem == 1)
            sum += d->Flache;
    return sum;
}

double TProjekt::GetTagesbedarf(int Tag) const
{
    return GetBedarfAmTag(Tag, -1, 0);
}

double TProjekt::GetBedarfAmTag(int Tag, int Verbraucher, double Regen) const
{
    // A negative index means the sum over all consumers, an index past the end gives 0. With three
    // consumers, -1 adds them all, 2 is the last one and 3 yields 0.
    if (Verbraucher >= 0) {
        if (Verbraucher >= int(m_verbraucher.size()))
            return 0;
        return m_verbraucher[size_t(Verbraucher)]->GetTagesbedarf(Tag, Bewasserung, Regen);
    }
    double sum = 0;
    for (const auto &v : m_verbraucher)
        sum += v->GetTagesbedarf(Tag, Bewasserung, Regen);
    return sum;
}

double TProjekt::GetJahresbedarfVerbraucher(int Index) const
{
    // The active days of all consumers are refreshed once before the day loop, even when Index
    // picks a single one, so the 365 daily calls need not do it.
    for (const auto &v : m_verbraucher)
        v->UpdateActiveDays();
    double sum = 0;
    // Always 365 days without a leap day, and with rain 0, so the total is the demand of a year
    // without rain.
    for (int d = 1; d <= 365; ++d)
        sum += GetBedarfAmTag(d, Index, 0);
    return sum;
}

double TProjekt::GetJahresbedarf() const
{
    return GetJahresbedarfVerbraucher(-1);
}

int TProjekt::CountActiveConsumers(int Tag) const
{
    int count = 0;
    for (const auto &v : m_verbraucher)
        if (v->Anschluss && v->Personen > 0 && v->IsActiveOnDay(Tag) == 1)
            ++count;
    return count;
}

void TProjekt::BerechneDachErtraege()
{
    DachErtraege.clear();
    double total = 0;
    for (const auto &d : m_daecher) {
        double sum = 0;
        for (int r = 1; r <= 10; ++r)
            sum += d->GetErtrag(0, r);
        const double mean = sum / 10.0;
        total += mean;
        DachErtraege << FloatToStr(mean);
    }
    // Without areas the list still gets its total line, a 0, so the first line exists in every
    // case.
    if (DachErtraege.isEmpty())
        DachErtraege << FloatToStr(total);
    else
        DachErtraege.insert(0, FloatToStr(total));
}

// ---- project file -------------------------------------------------------------------------------

TStreamResult TProjekt::WriteRecords(QIODevice &Stream)
{
    // Counts and version are refreshed before the project record is written, because the reader
    // learns from them how many consumers, areas and discharge items follow. A stale count would
    // make it take one kind of record for another.
    Verbrauchercount = int(m_verbraucher.size());
    DacherCount = int(m_daecher.size());
    AbflussBCount = int(m_abfluesse.size());
    SavedWithVersion = ProgramVersionText();
    StreamVersion = ProgramStreamVersion();

    // From here each step runs only while r is good, so the first failure ends the writing and is
    // what the caller gets. The order must match ReadRecords; a new record belongs at the end,
    // behind a new version gate.
    TStreamResult r = Logged(AppendComponentRecord(Stream, *this), SchreibFehler(QStringLiteral("Projekt")), ClassName());
    if (r)
        r = Logged(AppendComponentRecord(Stream, *m_klient), SchreibFehler(QStringLiteral("Klient")), m_klient->ClassName());
    // The planner's record stands twice in a row: the readers of all generations expect both.
    for (int i = 0; r && i < 2; ++i)
        r = Logged(AppendComponentRecord(Stream, *m_planung), SchreibFehler(QStringLiteral("Planung")),
                   m_planung->ClassName());
    if (r)
        r = m_items->SaveToStream(Stream);
    if (r)
        r = m_pumpe->SaveToStream(Stream);
    for (size_t i = 0; r && i < m_verbraucher.size(); ++i)
        r = m_verbraucher[i]->SaveToStream(Stream);
    for (size_t i = 0; r && i < m_daecher.size(); ++i)
        r = m_daecher[i]->SaveToStream(Stream);
    if (r)
        r = Logged(AppendComponentRecord(Stream, *m_slc), SchreibFehler(QStringLiteral("Dokumente & Vernküpfungen")),
                   m_slc->ClassName());
    for (size_t i = 0; r && i < m_abfluesse.size(); ++i)
        r = Logged(AppendComponentRecord(Stream, *m_abfluesse[i]), SchreibFehler(QStringLiteral("RinneRohrAbfluss")),
                   m_abfluesse[i]->ClassName());
    if (r)
        r = Logged(AppendComponentRecord(Stream, *m_ueberflutung), SchreibFehler(QStringLiteral("Überflutungsnachweis")),
                   m_ueberflutung->ClassName());
    if (r)
        r = Logged(AppendComponentRecord(Stream, *m_tankOptionen),
                   SchreibFehler(QStringLiteral("SpeichersimulationNachspeisung")), m_tankOptionen->ClassName());
    return r;
}

bool TProjekt::SaveProjektAs(const QString &Name)
{
    if (Name.isEmpty())
        return false;
    FileName = Name;
    QString error;
    // The records go to memory first, so a record that cannot be written fails before the target
    // file is touched, and the total size is known for the checks below.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    const TStreamResult r = WriteRecords(buffer);
    if (!r) {
        error = r.Error;
    } else {
        // Written whole through a temporary file and a rename: a failure leaves the previous
        // project file as it was.
        QSaveFile file(Name);
        if (!file.open(QIODevice::WriteOnly))
            error = file.errorString();
        else if (file.write(buffer.data()) != buffer.size())
            error = file.errorString();
        // A short write (file size limit, full disk) is not always reported by the write
        // itself: the temporary file must hold every byte before it replaces the old file.
        else if (!file.flush() || file.size() != buffer.size())
            error = QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden.");
        else if (!file.commit())
            error = file.errorString();
        if (!error.isEmpty())
            file.cancelWriting();
    }
    if (error.isEmpty())
        return true;
    EventHandler()->AddEvent(QStringLiteral("TProjekt.SaveProjektAs(") + Name + QStringLiteral(")"), error, LOG_ERR);
    StdMeldung()->ShowHinweis(QString(), QStringLiteral("Fehler beim Schreiben der Datei %1").arg(Name), error,
                              QString(), smfOk);
    return false;
}

TStreamResult TProjekt::ReadRecords(QIODevice &Stream)
{
    UnreadableSystems.clear();
    TStreamResult r = ReadComponentRecord(Stream, *this);
    if (!r) {
        // A failure of the project record itself is never put down to a newer program.
        LogStreamError(r.Error, ClassName(), LeseFehler(QStringLiteral("Projekt")));
        return r;
    }
    // Valid only after the project record has been read, since that record brings the version with
    // it. All gates below use this copy.
    const int fileVersion = StreamVersion;

    r = Logged(ReadComponentRecord(Stream, *m_klient), LeseFehler(QStringLiteral("Klient")), m_klient->ClassName());
    for (int i = 0; r && i < 2; ++i)
        r = Logged(ReadComponentRecord(Stream, *m_planung), LeseFehler(QStringLiteral("Planung")), m_planung->ClassName());
    if (r) {
        if (fileVersion != 0) {
            r = m_items->LoadFromStream(Stream, fileVersion, UnreadableSystems);
        } else if (m_aktiv) {
            // Files of the first generation hold six systems instead of the variants.
            static const TVerfuegInfos legacy[6] = {viFV, viMV, viRV, viRR, viSV, viPS};
            // The array gives the record order in those files, so it must not be sorted. The
            // systems are loaded into the active variant.
            for (int i = 0; r && i < 6; ++i)
                r = m_aktiv->System(legacy[i])->LoadFromStream(Stream);
        }
    }
    if (r)
        r = m_pumpe->LoadFromStream(Stream);
    if (r) {
        // Earlier consumers are dropped so that the list ends up matching the file. A count of 0
        // leaves it empty.
        m_verbraucher.clear();
        for (int i = 0; r && i < Verbrauchercount; ++i)
            r = AddVerbraucher()->LoadFromStream(Stream);
    }
    if (r) {
        m_daecher.clear();
        for (int i = 0; r && i < DacherCount; ++i) {
            TDach *dach = AddDach();
            r = dach->LoadFromStream(Stream);
            // Relinking waits until the area's own record has been read, and is left out when that
            // fails.
            if (r)
                m_items->RelinkDach(dach);
        }
    }
    // The gates follow the growth of the format: a version 8 file has this record but no discharge
    // items, versions 9 to 54 have those but no tank options, and from 55 on all are there.
    // Reading a record the file does not hold would fail or swallow the next one.
    if (r && fileVersion > 2)
        r = Logged(ReadComponentRecord(Stream, *m_slc), LeseFehler(QStringLiteral("Dokumente & Vernküpfungen")),
                   m_slc->ClassName());
    if (r && fileVersion > 8) {
        m_abfluesse.clear();
        m_selectedAbfluss = nullptr;
        for (int i = 0; r && i < AbflussBCount; ++i) {
            m_abfluesse.push_back(std::make_unique<TRinneRohrAbfluss>());
            r = Logged(ReadComponentRecord(Stream, *m_abfluesse.back()),
                       LeseFehler(QStringLiteral("Abflussberechnung %1").arg(i)), QStringLiteral("TRinneRohrAbfluss"));
        }
        if (r)
            r = Logged(ReadComponentRecord(Stream, *m_ueberflutung), LeseFehler(QStringLiteral("Überflutungsnachweis")),
                       m_ueberflutung->ClassName());
    }
    if (r && fileVersion > 54)
        r = Logged(ReadComponentRecord(Stream, *m_tankOptionen), LeseFehler(QStringLiteral("SpeichersimulationTankOptionen")),
                   m_tankOptionen->ClassName());

    // Systems may have been replaced while reading: the current set follows the active variant.
    SelectVersickerungItem(m_aktiv ? m_items->IndexOf(m_aktiv) : 0);
    // When no variant is active after that, the first one is tried, so that type and system
    // queries have something to work on.
    if (!m_aktiv)
        SelectVersickerungItem(0);

    // Only a failed read is explained this way; a newer file that reads without error is accepted.
    // With program version 85 and file version 90 the failure text is replaced by the advice to
    // update, quoting 90 if SavedWithVersion is blank.
    if (!r && ProgramStreamVersion() < fileVersion) {
        const QString version = SavedWithVersion.trimmed().isEmpty() ? QString::number(fileVersion) : SavedWithVersion;
        return TStreamResult::Failure(
            QStringLiteral("Die Datei wurde mit einer neueren Version des Ombrix erstellt (Version %1).").arg(version) +
            QStringLiteral(" ") + QStringLiteral("Führen Sie ein Update durch und öffnen Sie dann die Datei erneut."));
    }
    return r;
}

bool TProjekt::LoadProjekt(const QString &Name, QString &Message)
{
    if (Name.isEmpty() || !QFileInfo::exists(Name))
        return false;
    FileName = Name;
    const QFileInfo info(Name);
    const QString ext = info.suffix().toUpper();
    // The extension was put in upper case above, so "ob4" and "OB4" are treated alike. For
    // "/p/haus.ob4" the new name becomes "/p/HAUS.OB4.OB5".
    if (ext == QLatin1String("OBJ") || ext == QLatin1String("OB4")) {
        // Older generations are imported by the system editor; the project takes the new
        // extension. The folder keeps its spelling: on this system letter case matters.
        FileName = QDir(info.path()).filePath(info.fileName().toUpper() + QStringLiteral(".OB5"));
        if (!Regenfilename.trimmed().isEmpty())
            StdMeldung()->ShowHinweis(QString(),
                                      QStringLiteral("Folgende Niederschlagsdatei wurde nicht geladen: %1").arg(Regenfilename),
                                      QString(), QString(), smfOk);
        StdMeldung()->ShowHinweis(QString(),
                                  QStringLiteral("Die Ombrix 3/4-Projektdaten wurden importiert. Bitte auf Richtigkeit prüfen!"),
                                  QString(), QString(), smfOk);
        return false;
    }
    QFile file(Name);
    TStreamResult r;
    if (!file.open(QIODevice::ReadOnly))
        r = TStreamResult::Failure(file.errorString());
    else
        r = ReadRecords(file);
    file.close();
    // Unreadable systems do not make the load fail by themselves: the user is told which ones fell
    // back to default values, and the result still depends on r alone.
    if (!UnreadableSystems.isEmpty()) {
        StdMeldung()->ShowHinweis(
            QString(),
            QStringLiteral("Folgende Anlagen der Datei %1 konnten nicht gelesen werden:\n").arg(Name) +
                UnreadableSystems.join(QLatin1Char('\n')),
            QStringLiteral("Diese Anlagen haben ihre Standardwerte erhalten. Bitte prüfen Sie ihre Eingaben."),
            QString(), smfOk);
    }
    if (!r) {
        EventHandler()->AddEvent(QStringLiteral("TProjekt.LoadProjekt(") + Name + QStringLiteral(")"), r.Error, LOG_ERR);
        Message = r.Error;
        return false;
    }
    return true;
}

TStrang *TProjekt::AddStrang() { return m_pumpe->AppendStrang(); }

// Ownership passes to the pump with the move; the caller's pointer is empty afterwards.
TStrang *TProjekt::AddStrang(std::unique_ptr<TStrang> Strang) { return m_pumpe->AppendStrang(std::move(Strang)); }

void TProjekt::DeleteStrang(TStrang *Strang) { m_pumpe->DeleteStrang(Strang); }
