// The shipped example projects edited through the main window, saved, closed and opened again:
// every field of the saved file is the one the user typed or the one the example shipped. The
// examples are read from their files at the start of each test, so that the test follows when
// the shipped examples change.
#include "GX_Outlook.h"
#include "Udalmek.h"
#include "Udalmek_Flaechen.h"
#include "Udalmek_M153.h"
#include "Udalmek_Speicher.h"
#include "Udalmek_Versickerung.h"
#include "Utanlage.h"
#include "uComponentStream.h"
#include "uDach.h"
#include "uHauptform.h"
#include "uShellSettings.h"
#include "uStdMeldungRecorder.h"
#include "uVersickerungItem.h"

#include "ShellModalAnswers.h"
#include "ShellTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace ShellTest;

namespace {

// The stored fields of a project file, read from its bytes as the record layout gives them:
// "<record>:<class>[/<child class>].<property>" and the value as text. Bytes between records
// (none in a project file) would show up as "<n>:Daten".
class TStoredFields
{
public:
    static QMap<QString, QString> Read(const QString &File)
    {
        QFile f(File);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << File.toStdString();
        TStoredFields r(f.readAll());
        r.All();
        return r.m_fields;
    }

private:
    explicit TStoredFields(QByteArray Bytes) : m_bytes(std::move(Bytes)) {}

    void All()
    {
        int record = 0;
        while (m_pos < m_bytes.size()) {
            if (m_bytes.mid(m_pos, 4) != "TPF0") {
                const qsizetype next = m_bytes.indexOf("TPF0", m_pos);
                const qsizetype end = next < 0 ? m_bytes.size() : next;
                m_fields.insert(QStringLiteral("%1:Daten").arg(record++), QString::fromLatin1(m_bytes.mid(m_pos, end - m_pos).toHex()));
                m_pos = end;
                continue;
            }
            m_pos += 4;
            if (!Object(QString::number(record++) + QLatin1Char(':')))
                return;
        }
    }

    bool Object(const QString &Prefix)
    {
        if ((quint8(Byte()) & 0xF0) == 0xF0)
            ++m_pos; // flags of a child object
        else
            --m_pos;
        const QString path = Prefix + Short();
        Short(); // object name
        while (m_pos < m_bytes.size() && m_bytes[m_pos] != 0) {
            const QString name = Short();
            m_fields.insert(path + QLatin1Char('.') + name, Value());
        }
        ++m_pos;
        while (m_pos < m_bytes.size() && m_bytes[m_pos] != 0)
            if (!Object(path + QLatin1Char('/')))
                return false;
        ++m_pos;
        return m_pos <= m_bytes.size();
    }

    char Byte() { return m_pos < m_bytes.size() ? m_bytes[m_pos++] : char(0); }
    QByteArray Take(qsizetype N)
    {
        const QByteArray b = m_bytes.mid(m_pos, N);
        m_pos += N;
        return b;
    }
    template <class T>
    T Little()
    {
        T v{};
        const QByteArray b = Take(sizeof(T));
        for (qsizetype i = b.size() - 1; i >= 0; --i)
            v = T((quint64(v) << 8) | quint8(b[i]));
        return v;
    }
    QString Short() { return QString::fromLatin1(Take(quint8(Byte()))); }
    // The memo boxes of the general page give their lines back with a line feed alone, where a
    // file written on Windows has carriage return and line feed: the same text to the user.
    static QString Lines(QString Text) { return Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

    QString Value()
    {
        const quint8 type = quint8(Byte());
        switch (TValueType(type)) {
        case TValueType::vaNull: return QString();
        case TValueType::vaFalse: return QStringLiteral("False");
        case TValueType::vaTrue: return QStringLiteral("True");
        case TValueType::vaNil: return QStringLiteral("nil");
        case TValueType::vaInt8: return QString::number(qint8(Byte()));
        case TValueType::vaInt16: return QString::number(Little<qint16>());
        case TValueType::vaInt32: return QString::number(Little<qint32>());
        case TValueType::vaInt64: return QString::number(Little<qint64>());
        case TValueType::vaExtended: {
            const QByteArray b = Take(10);
            unsigned char e[10] = {};
            for (int i = 0; i < 10 && i < b.size(); ++i)
                e[i] = quint8(b[i]);
            return QString::number(ExtendedToDouble(e), 'g', 15);
        }
        case TValueType::vaString:
        case TValueType::vaIdent: return Lines(Short());
        case TValueType::vaLString:
        case TValueType::vaBinary: return Lines(QString::fromLatin1(Take(Little<quint32>())));
        case TValueType::vaWString: return QString::fromLatin1(Take(qsizetype(Little<quint32>()) * 2).toHex());
        case TValueType::vaSingle:
        case TValueType::vaCurrency:
        case TValueType::vaDate: return QString::fromLatin1(Take(type == quint8(TValueType::vaSingle) ? 4 : 8).toHex());
        case TValueType::vaList: {
            QStringList items;
            while (m_pos < m_bytes.size() && m_bytes[m_pos] != 0)
                items << Value();
            ++m_pos;
            return QLatin1Char('[') + items.join(QLatin1Char('|')) + QLatin1Char(']');
        }
        case TValueType::vaSet: {
            QStringList members;
            for (QString m = Short(); !m.isEmpty(); m = Short())
                members << m;
            return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
        }
        case TValueType::vaCollection: {
            QStringList items;
            while (m_pos < m_bytes.size() && m_bytes[m_pos] != 0) {
                const quint8 t = quint8(m_bytes[m_pos]);
                if (t == 2 || t == 3 || t == 4)
                    Value(); // the item's order value
                ++m_pos;     // vaList
                QStringList props;
                while (m_pos < m_bytes.size() && m_bytes[m_pos] != 0) {
                    const QString name = Short();
                    props << name + QLatin1Char('=') + Value();
                }
                ++m_pos;
                items << props.join(QLatin1Char(';'));
            }
            ++m_pos;
            return QLatin1Char('<') + items.join(QLatin1Char('|')) + QLatin1Char('>');
        }
        }
        ADD_FAILURE() << "unbekannter Wertcode " << int(type);
        m_pos = m_bytes.size();
        return QString();
    }

    QByteArray m_bytes;
    qsizetype m_pos = 0;
    QMap<QString, QString> m_fields;
};

// The keys of Fields whose class part ends with Class and whose property is Name.
QStringList Keys(const QMap<QString, QString> &Fields, const QString &Class, const QString &Name)
{
    QStringList keys;
    for (auto it = Fields.cbegin(); it != Fields.cend(); ++it)
        if (it.key().endsWith(QLatin1Char(':') + Class + QLatin1Char('.') + Name) ||
            it.key().endsWith(QLatin1Char('/') + Class + QLatin1Char('.') + Name))
            keys << it.key();
    return keys;
}

// The first record of Class.
QString Record(const QMap<QString, QString> &Fields, const QString &Class)
{
    for (auto it = Fields.cbegin(); it != Fields.cend(); ++it) {
        const QString k = it.key();
        const QString rec = k.section(QLatin1Char('.'), 0, 0);
        if (rec.section(QLatin1Char(':'), 1) == Class)
            return rec;
    }
    return QString();
}

// Every difference between the expected and the saved fields, one line each. A field that the
// shipped file leaves out (its default) may be written with the value the program fills in on
// the way (today's date, the planner, the default document folders, derived element sizes);
// every field the file holds must keep its value. The rain values r15,1 and n of a type are its
// own, from its last design: no type may take them from another.
QStringList Differences(const QMap<QString, QString> &Expected, const QMap<QString, QString> &Saved)
{
    QStringList d;
    for (auto it = Expected.cbegin(); it != Expected.cend(); ++it)
        if (!Saved.contains(it.key()))
            d << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" fehlt");
        else if (Saved.value(it.key()) != it.value())
            d << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" -> ") + Saved.value(it.key());
    for (auto it = Saved.cbegin(); it != Saved.cend(); ++it)
        if (!Expected.contains(it.key()) && (it.key().endsWith(QStringLiteral(".r151")) || it.key().endsWith(QStringLiteral(".n"))))
            d << it.key() + QStringLiteral(": neu ") + it.value();
    return d;
}

// What the program itself writes on every save: its version; the box "Ausbl." of the storage
// page, hidden and ticked outside the DEBUG mode, as ticked.
void AsTheProgramSaves(QMap<QString, QString> &Fields)
{
    for (const QString &k : Keys(Fields, QStringLiteral("TProjekt"), QStringLiteral("SavedWithVersion")))
        Fields.remove(k);
    for (const QString &k : Keys(Fields, QStringLiteral("TProjekt"), QStringLiteral("TageMit0BedarfSkippen")))
        Fields[k] = QStringLiteral("True");
    // A stored kind of 0 or less opens as kind 1, which the next save stores.
    for (const QString &k : Keys(Fields, QStringLiteral("TProjekt"), QStringLiteral("LastOpenedItem")))
        if (Fields.value(k).toInt() <= 0)
            Fields[k] = QStringLiteral("1");
}

class ShellEditorRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_started = StartMain(true);
        ASSERT_TRUE(Form());
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override
    {
        m_started.reset();
        QLocale::setDefault(m_locale);
    }
    THauptform *Form() const { return m_started->Result.Hauptform; }
    TAnlageBear *Editor() const { return ProjectEditor(Form()); }

    // Opens File with Ctrl+O as the user picks it in the file dialog.
    TAnlageBear *Open(const QString &File)
    {
        bool seen = false;
        {
            TFileDialogAnswer answer(File, seen);
            Press(Form(), QKeySequence(Qt::CTRL | Qt::Key_O));
        }
        EXPECT_TRUE(seen);
        QCoreApplication::processEvents();
        return Editor();
    }
    // Ctrl+S, or "Speichern unter..." for a project without changes; a project of the examples
    // folder asks for a new name, given as SaveAs.
    void Save(const QString &SaveAs = QString())
    {
        bool seen = false;
        {
            TFileDialogAnswer answer(SaveAs, seen);
            if (Editor() && !Editor()->Modified())
                Select(Form(), 104);
            else
                Press(Form(), QKeySequence(Qt::CTRL | Qt::Key_S));
        }
        EXPECT_EQ(seen, !SaveAs.isEmpty());
        ASSERT_TRUE(Editor());
        EXPECT_FALSE(Editor()->Modified());
    }
    void CloseProject()
    {
        m_rec.Clear();
        EXPECT_EQ(Form()->CloseEditor(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // A saved project closes without a question.
        EXPECT_EQ(m_rec.Count(), 0);
        EXPECT_FALSE(Form()->CurrentEditor());
    }
    // Clicks the work-step group with Tag in the main window's bar.
    void ClickGroup(int Tag)
    {
        TVTGXOutlookBar *bar = Form()->OutlookBar();
        QCoreApplication::processEvents();
        for (int g = 0; g < bar->GroupCount(); ++g)
            if (bar->Group(g)->Tag == Tag) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->CurrentLayout().Buttons[g].center());
                QCoreApplication::processEvents();
                ASSERT_EQ(Editor()->ProjectMode(), Tag - 1010);
                return;
            }
        ADD_FAILURE() << "keine Gruppe " << Tag;
    }
    void ShowPage(int Page)
    {
        ASSERT_TRUE(Editor()->IsPageShown(Page)) << Page;
        Editor()->TabbedNotebook1->setCurrentIndex(Page);
        QCoreApplication::processEvents();
    }
    static void Type(QSpinBox *Box, int Value)
    {
        Box->setFocus();
        Box->selectAll();
        QTest::keyClicks(Box, QString::number(Value));
        EXPECT_EQ(Box->value(), Value) << Box->objectName().toStdString();
    }
    static void Type(QLineEdit *Edit, const QString &Text)
    {
        Edit->setFocus();
        Edit->selectAll();
        QTest::keyClicks(Edit, Text);
    }
    // Moves a slider with the arrow keys to Value.
    static void Slide(QSlider *Slider, int Value)
    {
        while (Slider->value() < Value && Slider->value() < Slider->maximum())
            QTest::keyClick(Slider, Qt::Key_Right);
        while (Slider->value() > Value && Slider->value() > Slider->minimum())
            QTest::keyClick(Slider, Qt::Key_Left);
        EXPECT_EQ(Slider->value(), Value) << Slider->objectName().toStdString();
    }
    // Picks a type in the type box of the infiltration page as the user does.
    void Pick(int Typ)
    {
        QComboBox *box = Editor()->VersUi()->CBAnlage;
        const int index = box->findData(Typ);
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
        emit box->activated(index);
        QCoreApplication::processEvents();
    }
    // The row of the parameter grid whose caption contains Caption, typed into.
    void TypeCell(const QString &Caption, const QString &Text)
    {
        QTableWidget *grid = Editor()->VersUi()->APGrid;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (!grid->isRowHidden(r) && grid->item(r, 0)->text().contains(Caption)) {
                grid->item(r, 1)->setText(Text);
                return;
            }
        ADD_FAILURE() << "keine Zeile " << Caption.toStdString();
    }
    // Selects the catchment area Name in the list as the user clicks it.
    void SelectArea(const QString &Name)
    {
        QTreeWidget *list = Editor()->Flaechen->LVDacher;
        for (int c = 0; c < list->columnCount(); ++c)
            if (const QList<QTreeWidgetItem *> found = list->findItems(Name, Qt::MatchExactly, c); !found.isEmpty()) {
                list->setCurrentItem(found.first());
                QCoreApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "keine Fläche " << Name.toStdString();
    }
    QString Projects(const QString &Name) const { return ShellSettings()->ProjektPfad() + Name; }

    TStdMeldungRecorder m_rec;
    QLocale m_locale;
    std::unique_ptr<TStartedMain> m_started;
};

} // namespace

// Opened and saved without a change, each example keeps every stored field, its active design
// among them; the design list shows that design.
TEST_F(ShellEditorRoundTrip, UntouchedExampleSavedKeepsEveryStoredField)
{
    for (const char *name : {"Beispiel Einfamilienhaus.OB5", "Beispiel Gewerbegrundstueck.OB5"}) {
        SCOPED_TRACE(name);
        const QString example = InstallExample(QString::fromLatin1(name));
        QMap<QString, QString> expected = TStoredFields::Read(example);
        ASSERT_FALSE(expected.isEmpty());
        TProjekt shipped;
        QString message;
        ASSERT_TRUE(shipped.LoadProjekt(example, message)) << message.toStdString();
        TAnlageBear *e = Open(example);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Projekt()->AktiveVariante(), e->Projekt()->VersickerungsItems()->GetItem(0));
        QTreeWidget *list = e->VersUi()->TVSAnlage;
        ASSERT_TRUE(list->currentItem());
        EXPECT_EQ(list->currentItem()->text(0), shipped.AktiveVariante()->VAName);
        EXPECT_EQ(e->GetAnlagentyp(), shipped.AktiveVariante()->VIndex);

        const QString saved = Projects(QStringLiteral("Unveraendert.OB5"));
        QFile::remove(saved);
        Save(saved);
        QMap<QString, QString> fields = TStoredFields::Read(saved);
        AsTheProgramSaves(expected);
        AsTheProgramSaves(fields);
        {
        const QStringList d = Differences(expected, fields);
        EXPECT_TRUE(d.isEmpty()) << d.join(QLatin1Char('\n')).toStdString();
    }
        CloseProject();
    }
}

// Every input of the table below typed into the one-family house, with switches of the work-step
// group and of the infiltration type between the edits, saved, closed, opened and saved again:
// the file holds the typed values and everything else as shipped.
TEST_F(ShellEditorRoundTrip, OneFamilyHouseEditedAcrossGroupsKeepsEveryTypedValue)
{
    const QString example = InstallExample(QStringLiteral("Beispiel Einfamilienhaus.OB5"));
    QMap<QString, QString> expected = TStoredFields::Read(example);
    TProjekt shipped;
    QString message;
    ASSERT_TRUE(shipped.LoadProjekt(example, message)) << message.toStdString();
    ASSERT_EQ(shipped.AktiveVariante()->VIndex, int(viMV));
    TAnlageBear *e = Open(example);
    ASSERT_TRUE(e);

    // Rainwater use: the roof "Satteldach" (80 %, no surface type) becomes 175 m²; the storage
    // page gets new sizes, inflow, duration and surcharge.
    ClickGroup(1011);
    ShowPage(pgDacher);
    SelectArea(QStringLiteral("Satteldach"));
    Type(e->Flaechen->AF1F, 175);
    TDach *dach = nullptr;
    for (const auto &d : e->Projekt()->Daecher())
        if (d->Bezeichner == QLatin1String("Satteldach"))
            dach = d.get();
    ASSERT_TRUE(dach);
    EXPECT_EQ(dach->Beiwert, 80);
    ShowPage(pgSpeicher);
    TSpeicherPage *s = e->Speicher;
    Type(s->ESpg, 6200);
    Type(s->ESPI, 1800);
    Type(s->EKoZu, 15);
    const int jahre = std::min(10, s->SBDauer->maximum());
    ASSERT_GT(jahre, 1);
    Slide(s->SBDauer, jahre);
    Slide(s->SBRain, 10);

    // Infiltration: the group switch hides the storage page; the swale gets a throttle of 2,5 l/s
    // and a new depth; looking at types without a throttle and at the trench changes nothing.
    ClickGroup(1012);
    ShowPage(pgVersickerung);
    ASSERT_EQ(e->GetAnlagentyp(), int(viMV));
    Type(e->VersUi()->eMRVQDR, QStringLiteral("2,5"));
    TypeCell(QStringLiteral("tiefe"), QStringLiteral("0,35"));
    for (int typ : {int(viFV), int(viRV), int(viGD)}) {
        Pick(typ);
        Pick(viMV);
        EXPECT_DOUBLE_EQ(StrToFloatSafe(e->VersUi()->eMRVQDR->text(), 0), 2.5) << "nach Typ " << typ;
    }
    const QString saved = Projects(QStringLiteral("Einfamilienhaus bearbeitet.OB5"));
    QFile::remove(saved);
    Save(saved);
    {
        TProjekt p;
        ASSERT_TRUE(p.LoadProjekt(saved, message)) << message.toStdString();
        EXPECT_EQ(p.Grosse, 6200);
        EXPECT_EQ(p.Inhalt, 1800);
        EXPECT_EQ(p.Konstanterzufluss, 15);
        EXPECT_EQ(p.Dauer, jahre);
        EXPECT_EQ(p.Zuschlag, 10);
        EXPECT_DOUBLE_EQ(p.AktiveVariante()->GetQdr(), 2.5);
    }

    // Back to rainwater use: the infiltration page is hidden with its last edit on it.
    ShowPage(pgVersickerung);
    TypeCell(QStringLiteral("tiefe"), QStringLiteral("0,4"));
    ClickGroup(1011);
    Save();
    CloseProject();

    // Opened again: the page shows the surcharge, and the next save keeps it.
    e = Open(saved);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Speicher->SBRain->value(), 10);
    EXPECT_EQ(e->Projekt()->Zuschlag, 10);
    e->SetModified(true); // a save as after any edit
    Save();
    CloseProject();

    // The file: the typed values, everything else as shipped. Every type of the design with a
    // shared throttle takes the typed one; the storage and the basin keep their own.
    const QString projekt = Record(expected, QStringLiteral("TProjekt"));
    expected[projekt + QStringLiteral(".Grosse")] = QStringLiteral("6200");
    expected[projekt + QStringLiteral(".Inhalt")] = QStringLiteral("1800");
    expected[projekt + QStringLiteral(".Konstanterzufluss")] = QStringLiteral("15");
    expected[projekt + QStringLiteral(".Dauer")] = QString::number(jahre);
    expected[projekt + QStringLiteral(".Zuschlag")] = QStringLiteral("10");
    expected[projekt + QStringLiteral(".LastOpenedItem")] = QStringLiteral("1");
    bool found = false;
    for (const QString &k : Keys(expected, QStringLiteral("TDach"), QStringLiteral("Bezeichner")))
        if (expected.value(k) == QLatin1String("Satteldach")) {
            expected[k.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".Flache")] = QStringLiteral("175");
            found = true;
        }
    EXPECT_TRUE(found);
    for (const QString &k : Keys(expected, QStringLiteral("TMuldenV"), QStringLiteral("tiefe")))
        expected[k] = QStringLiteral("0.4");
    // The design's connected area with the roof's coefficient kept: 175 m² * 0,8 * 0,9 (filter)
    // + 40 m² * 0,75 = 126 + 30 = 156 m² (shipped: 150 m² * 0,8 * 0,9 + 30 = 138 m²).
    for (auto it = expected.begin(); it != expected.end(); ++it)
        if (it.key().endsWith(QStringLiteral(".Ared"))) {
            EXPECT_EQ(it.value(), QStringLiteral("138")) << it.key().toStdString();
            it.value() = QStringLiteral("156");
        }
    QMap<QString, QString> fields = TStoredFields::Read(saved);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (!it.key().endsWith(QStringLiteral(".Qdr")))
            continue;
        const QString cls = it.key().section(QLatin1Char(':'), 1).section(QLatin1Char('.'), 0, 0);
        if (cls != QLatin1String("TEinstaudach") && cls != QLatin1String("TRegenRR") &&
            cls != QLatin1String("TVersickerungItem"))
            expected[it.key()] = QStringLiteral("2.5");
    }
    AsTheProgramSaves(expected);
    AsTheProgramSaves(fields);
    {
        const QStringList d = Differences(expected, fields);
        EXPECT_TRUE(d.isEmpty()) << d.join(QLatin1Char('\n')).toStdString();
    }
}

// The commercial example opens on its trench, the design it stores as active. A throttle typed for
// the trench survives a look at a type without a throttle and a visit to another design, is saved
// into the trench's design alone, and the file keeps the trench as the active design.
TEST_F(ShellEditorRoundTrip, CommercialExampleKeepsItsTrenchAcrossTypesAndDesigns)
{
    const QString example = InstallExample(QStringLiteral("Beispiel Gewerbegrundstueck.OB5"));
    QMap<QString, QString> expected = TStoredFields::Read(example);
    TProjekt shipped;
    QString message;
    ASSERT_TRUE(shipped.LoadProjekt(example, message)) << message.toStdString();
    ASSERT_EQ(shipped.AktiveVariante()->VIndex, int(viRV));
    ASSERT_GT(shipped.VersickerungsItems()->GetItemCount(), 1);
    TAnlageBear *e = Open(example);
    ASSERT_TRUE(e);
    ClickGroup(1012);
    ShowPage(pgVersickerung);
    ASSERT_EQ(e->GetAnlagentyp(), int(viRV));
    QLineEdit *qdr = e->VersUi()->eMRVQDR;
    Type(qdr, QStringLiteral("3"));
    Pick(viFV);
    Pick(viRV);
    EXPECT_DOUBLE_EQ(StrToFloatSafe(qdr->text(), 0), 3);
    // Another design clicked in the list and the trench again.
    QTabWidget *tabs = e->VersUi()->NBVersHaupt;
    QTreeWidget *list = e->VersUi()->TVSAnlage;
    tabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(e->Projekt()->AktiveVariante(),
              e->Projekt()->VersickerungsItems()->GetItem(list->topLevelItemCount() - 1));
    list->setCurrentItem(list->topLevelItem(0));
    QCoreApplication::processEvents();
    tabs->setCurrentIndex(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(e->GetAnlagentyp(), int(viRV));
    EXPECT_DOUBLE_EQ(StrToFloatSafe(qdr->text(), 0), 3);

    const QString saved = Projects(QStringLiteral("Gewerbe bearbeitet.OB5"));
    QFile::remove(saved);
    Save(saved);
    CloseProject();
    e = Open(saved);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Projekt()->AktiveVariante(), e->Projekt()->VersickerungsItems()->GetItem(0));
    EXPECT_EQ(e->GetAnlagentyp(), int(viRV));
    e->SetModified(false);
    CloseProject();

    // The file: the throttle in every system of the trench's design that shares it (the storage
    // and the basin keep their own), the other designs and everything else as shipped.
    QMap<QString, QString> fields = TStoredFields::Read(saved);
    QList<int> designs;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (it.key().section(QLatin1Char('.'), 0, 0).endsWith(QStringLiteral(":TVersickerungItem")))
            designs << it.key().section(QLatin1Char(':'), 0, 0).toInt();
    std::sort(designs.begin(), designs.end());
    designs.erase(std::unique(designs.begin(), designs.end()), designs.end());
    ASSERT_GT(designs.size(), 1);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const int record = it.key().section(QLatin1Char(':'), 0, 0).toInt();
        const QString cls = it.key().section(QLatin1Char(':'), 1).section(QLatin1Char('.'), 0, 0);
        if (it.key().endsWith(QStringLiteral(".Qdr")) && record >= designs[0] && record < designs[1] &&
            cls != QLatin1String("TEinstaudach") && cls != QLatin1String("TRegenRR"))
            expected[it.key()] = QStringLiteral("3");
    }
    const QString projekt = Record(expected, QStringLiteral("TProjekt"));
    EXPECT_EQ(fields.value(projekt + QStringLiteral(".VersickerungsTyp")), QStringLiteral("viRV"));
    expected[projekt + QStringLiteral(".LastOpenedItem")] = QStringLiteral("2");
    AsTheProgramSaves(expected);
    AsTheProgramSaves(fields);
    const QStringList d = Differences(expected, fields);
    EXPECT_TRUE(d.isEmpty()) << d.join(QLatin1Char('\n')).toStdString();
}

namespace {

// One input typed as the user does: the work-step group and page it is on, the infiltration
// type picked before (or -1), the control by its object name ("Zeile:<caption>" for a row of
// the parameter grid, "Fläche:#<n>" for the n-th area of the list, none for a mere switch), the
// text typed or the item picked ("#<n>" for the n-th item), and the stored field it must end
// in with its stored value ("=" for the text of the item picked).
struct TEdit
{
    int Group;
    int Page;
    int Typ;
    const char *Control;
    const char *Value;
    const char *Field;
    const char *Stored;
};

} // namespace

class ShellEditorRoundTripTable : public ShellEditorRoundTrip
{
protected:
    void Apply(const TEdit &Edit)
    {
        SCOPED_TRACE(Edit.Control);
        if (Editor()->ProjectMode() != Edit.Group - 1010)
            ClickGroup(Edit.Group);
        ShowPage(Edit.Page);
        if (Edit.Typ >= 0 && Editor()->GetAnlagentyp() != Edit.Typ)
            Pick(Edit.Typ);
        const QString control = QString::fromUtf8(Edit.Control);
        const QString value = QString::fromUtf8(Edit.Value);
        if (control.isEmpty())
            return;
        if (control.startsWith(QStringLiteral("Fläche:"))) {
            QTreeWidget *list = Editor()->Flaechen->LVDacher;
            ASSERT_GT(list->topLevelItemCount(), control.mid(8).toInt());
            list->setCurrentItem(list->topLevelItem(control.mid(8).toInt()));
            QCoreApplication::processEvents();
            return;
        }
        if (control.startsWith(QStringLiteral("Zeile:"))) {
            TypeCell(control.mid(6), value);
            return;
        }
        QWidget *w = Editor()->findChild<QWidget *>(control);
        ASSERT_TRUE(w) << Edit.Control;
        EXPECT_TRUE(w->isVisibleTo(Editor()) ) << Edit.Control << " verborgen";
        EXPECT_TRUE(w->isEnabled()) << Edit.Control << " gesperrt";
        if (auto *box = qobject_cast<QComboBox *>(w)) {
            const int index = value.startsWith(QLatin1Char('#')) ? value.mid(1).toInt() : box->findText(value);
            ASSERT_GE(index, 0) << Edit.Value;
            ASSERT_LT(index, box->count()) << Edit.Value;
            box->setCurrentIndex(index);
            emit box->activated(index);
            m_picked = box->itemText(index);
        } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
            Type(spin, value.toInt());
        } else if (auto *line = qobject_cast<QLineEdit *>(w)) {
            Type(line, value);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            memo->setFocus();
            memo->selectAll();
            QTest::keyClicks(memo, value);
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            if (check->isChecked() != (value == QLatin1String("True")))
                QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        } else {
            ADD_FAILURE() << "unbekanntes Steuerelement " << Edit.Control;
        }
        QCoreApplication::processEvents();
    }
    QString m_picked; // the text of the item picked last
};

// The inputs of every page, typed into each shipped example with switches of the work-step
// group and of the infiltration type between them, saved, closed, opened and saved again: each
// stored field holds the typed value (or what the pick stands for), and everything else stays
// as shipped.
TEST_F(ShellEditorRoundTripTable, EveryInputOfEveryPageIsStored)
{
    // A row without a control is a further field its row above sets. "*.<property>" is the
    // property of every system of the edited (first) design; "TDach.<property>" is the area
    // picked last.
    const TEdit edits[] = {
        // project information
        {1012, pgAllgemein, -1, "eAZ", "AZ-4711", "TProjekt.Aktenzeichen", "AZ-4711"},
        {1012, pgAllgemein, -1, "eBauherr", "Frau Muster", "TKlient.Bauherr", "Frau Muster"},
        {1011, pgAllgemein, -1, "eStandort", "Hauptstr. 5", "TKlient.Standort", "Hauptstr. 5"},
        {1011, pgAllgemein, -1, "ADInfo", "Info neu", "TKlient.Bemerkung.Strings", "[Info neu]"},
        {1013, pgAllgemein, -1, "ADIntern", "Intern neu", "TKlient.Intern.Strings", "[Intern neu]"},
        {1014, pgAllgemein, -1, "ADEmail", "bau@muster.de", "TKlient.Email", "bau@muster.de"},
        {1013, pgAllgemein, -1, "PLDatum", "01.02.2026", "TPlanung.Datum", "46054"},
        // catchment areas: the first area of the list gets 199 m², the second surface type
        // (metal/glass pitched roof, 0,9), the downpipe filter (90 %), no connection to the
        // storage and the kind "Fläche"
        {1011, pgDacher, -1, "Fläche:#0", "", "", ""},
        {1011, pgDacher, -1, "AF1F", "199", "TDach.Flache", "199"},
        {1011, pgDacher, -1, "AF1R", "#2", "TDach.cRetention", "Schrägdach, Metall/Glas"},
        {0, 0, -1, "", "", "TDach.Beiwert", "90"},
        {1011, pgDacher, -1, "AF1FT", "#1", "TDach.cFilter", "Fallrohrfilter"},
        {0, 0, -1, "", "", "TDach.Filter", "90"},
        {1011, pgDacher, -1, "AF1A", "False", "TDach.Anschluss", "False"},
        {1012, pgDacher, -1, "CBDachArt", "#2", "TDach.Art", "daFlaeche"},
        // the second area renamed
        {1012, pgDacher, -1, "Fläche:#1", "", "", ""},
        {1012, pgDacher, -1, "eAFBezeichnung", "Carport Nord", "TDach.Bezeichner", "Carport Nord"},
        // the load entry 3 of DWA-M 153: class F3, 12 points, with its catalogue wording
        {1014, pgDacher, -1, "CBDachFBewertung", "#3", "TDach.FlaechenbelastungsText", "="},
        {0, 0, -1, "", "", "TDach.FlaechenbelastungsTyp", "3"},
        {0, 0, -1, "", "", "TDach.FlaechenbelastungsPunkte", "12"},
        // infiltration: permeabilities of the design, factors, sizes of the types
        {1012, pgOertlich, -1, "EVsKf", "0,00042", "*.kf", "0.00042"},
        {1012, pgVersickerung, 8, "Zeile:Drosselleistung", "1,7", "TEinstaudach.Qdr", "1.7"},
        {1012, pgVersickerung, 2, "Zeile:Sohlbreite", "0,61", "TRigolenV.b", "0.61"},
        {1012, pgVersickerung, 2, "Zeile:Nutzbare H", "0,52", "TRigolenV.h", "0.52"},
        {1012, pgVersickerung, 2, "Zeile:Porenanteil", "33", "TRigolenV.s", "0.33"},
        {1012, pgVersickerung, 2, "eVsZF", "1,15", "*.fz", "1.15"},
        {0, 0, -1, "", "", "TVersickerungItem.Zuschlagsfaktor", "1.15"},
        {1011, pgSpeicher, -1, "", "", "", ""}, // a look at the storage page between the types
        {1012, pgVersickerung, 10, "Zeile:Einstauh", "0,45", "TVersBecken.vb_BTiefe", "0.45"},
        {1012, pgVersickerung, 10, "Zeile:schungsneigung", "2", "TVersBecken.vb_BoeschNeigung", "2"},
        {1012, pgVersickerung, 10, "Zeile:Seitenl", "4,5", "TVersBecken.vb_Seitenlaenge", "4.5"},
        {1012, pgVersickerung, 10, "Zeile:Seitenbreite", "3,5", "TVersBecken.vb_Seitenbreite", "3.5"},
        {1012, pgVersickerung, 10, "eVsAF", "0,8", "*.fa", "0.8"},
        {0, 0, -1, "", "", "TVersickerungItem.Abminderungsfaktor", "0.8"},
        {1012, pgVersickerung, 11, "Zeile:Drosselabflu", "12", "TRegenRR.Qdr", "12"},
        {1012, pgVersickerung, 3, "Zeile:Rohrinnen", "0,3", "TRoRilV.d", "0.3"},
        {1012, pgVersickerung, 3, "Zeile:Rohraussen", "0,35", "TRoRilV.dd", "0.35"},
        {1012, pgVersickerung, 3, "Zeile:Anzahl der Rohr", "2", "TRoRilV.rohrstraenge", "2"},
        {1012, pgVersickerung, 4, "Zeile:Schachtinnen", "1,5", "TSchachtV.rd", "1.5"},
        {1012, pgVersickerung, 4, "Zeile:Schachtwand", "0,12", "TSchachtV.rw", "0.12"},
        {1012, pgVersickerung, 4, "Zeile:Zulauftiefe", "1,1", "TSchachtV.Zulauf", "1.1"},
        {1012, pgVersickerung, 7, "Zeile:Substrat", "120", "TGruendach.SubstrS", "120"},
        {1012, pgVersickerung, 7, "Zeile:Dauer des Bemessungsregens", "15", "TGruendach.t", "15"},
        // The second tunnel of the list: id 2, 120 x 80 x 50 cm.
        {1012, pgVersickerung, 6, "CBDGindabmess", "#1", "TCisternoV.Zusatztext1", "="},
        {0, 0, -1, "", "", "TCisternoV.indabmessid", "2"},
        {0, 0, -1, "", "", "TCisternoV.indabmess", "True"},
        {0, 0, -1, "", "", "TCisternoV.TankLaenge", "1.2"},
        {0, 0, -1, "", "", "TCisternoV.Tankbreite", "0.8"},
        {0, 0, -1, "", "", "TCisternoV.Tankhoehe", "0.5"},
        {1012, pgVersickerung, 6, "Zeile:bereinander", "2", "TCisternoV.Tankstapel", "2"},
        {1012, pgVersickerung, 6, "Zeile:nebeneinander", "4", "TCisternoV.Tankreihen", "4"},
        {1012, pgVersickerung, 13, "Zeile:Breite pro Block", "1,1", "TSorbexTunnel.b_kiesbett", "1.1"},
        {1012, pgVersickerung, 0, "Zeile:Fugenanteil", "30", "TFlachenV.sf", "0.3"},
        {1012, pgOertlich, 2, "ekfSeitenflaechen", "0,0001", "TRigolenV.kfSeitenflaechen", "0.0001"},
        {1012, pgVersickerung, 15, "Zeile:Muldenbreite B", "0,8", "TMuldenrinneStrassenMulde.Breite", "0.8"},
        {1012, pgVersickerung, 15, "Zeile:ngsneigung Il", "1,5", "TMuldenrinneStrassenMulde.Neigung", "1.5"},
        {1012, pgVersickerung, 16, "Zeile:Rinnenquerneigung", "2,5", "TBordSpitzrinne.Querneigung", "2.5"},
        {1012, pgVersickerung, 9, "CBMRUeberlauf", "True", "TMuldenRigolenV.UeberlaufDrossel", "True"},
        {1012, pgVersickerung, 13, "Zeile:Maximale L", "12", "TSorbexTunnel.SysMaxLen", "12"},
        {1012, pgVersickerung, 9, "Zeile:Muldentiefe", "0,25", "TMuldenRigolenV.tiefe", "0.25"},
        {1012, pgVersickerung, 9, "Zeile:Muldenbreite", "1,5", "TMuldenRigolenV.bMulde", "1.5"},
        // The box of the trench panel holds the permeability the swale-trench keeps as
        // kfSeitenflaechen (and shows from there).
        {1012, pgOertlich, 9, "EVskfRigole", "0,0003", "TMuldenRigolenV.kfSeitenflaechen", "0.0003"},
        // The element 1 of the crate list: 120 x 60 x 66 cm.
        {1012, pgVersickerung, 14, "CBDGindabmess", "#1", "TSorbexGitterbox.indabmessid", "1"},
        {0, 0, -1, "", "", "TSorbexGitterbox.indabmess", "True"},
        {0, 0, -1, "", "", "TSorbexGitterbox.TankLaenge", "1.2"},
        {0, 0, -1, "", "", "TSorbexGitterbox.Tankbreite", "0.6"},
        {0, 0, -1, "", "", "TSorbexGitterbox.Tankhoehe", "0.66"},
        {1012, pgVersickerung, 14, "Zeile:bereinander", "2", "TSorbexGitterbox.Tankstapel", "2"},
        {1012, pgVersickerung, 14, "Zeile:nebeneinander", "3", "TSorbexGitterbox.Tankreihen", "3"},
        // pumps: a pressure pump, the hose and fitting 1 with their loss factors
        {1013, pgPumpe, -1, "CBPTyp", "#0", "", ""},
        {1013, pgPumpe, -1, "edNPSH", "2,5", "TPumpe.enpsh", "2.5"},
        {1013, pgPumpe, -1, "CBPTyp", "#1", "TPumpe.saugpumpe", "False"},
        {1013, pgPumpe, -1, "EHGeoP", "7", "TPumpe.hgeop", "7"},
        {1013, pgPumpe, -1, "PLSL", "25", "TPumpe.schlauchlaenge", "25"},
        {1013, pgPumpe, -1, "PSv", "3", "TPumpe.hschlauchsonst", "3"},
        {1013, pgPumpe, -1, "CBLeitung", "#1", "TPumpe.schlauchsel", "1"},
        {0, 0, -1, "", "", "TPumpe.hfschlauch", "0.0001111"},
        {1013, pgPumpe, -1, "CBArmatur", "#1", "TPumpe.armatursel", "1"},
        {0, 0, -1, "", "", "TPumpe.hfarmatur", "0.00028345"},
        {1013, pgPumpe, -1, "CBGKf", "#2", "TPumpe.gkfsel", "3"},
        // DWA-M 153: the work step designs the active type after DWA-M 153; water body G2
        // (24 points), air L2 (2 points), measure D2 with the typed passage value
        {1014, pgM153, -1, "CBGewaesserPunkte", "#2", "TVersickerungItem.GewaesserTyp", "2"},
        {0, 0, -1, "", "", "TVersickerungItem.GewaesserPunkte", "24"},
        {0, 0, -1, "", "", "TSorbexGitterbox.BemessungM153", "True"},
        {1014, pgM153, -1, "CBLuftPunkte", "#2", "TVersickerungItem.LuftTyp", "2"},
        {0, 0, -1, "", "", "TVersickerungItem.LuftPunkte", "2"},
        {1014, pgM153, -1, "CBM153Behandlungsmassnahme1", "#2", "TVersickerungItem.BehandlungsTyp1", "2"},
        {0, 0, -1, "", "", "TVersickerungItem.BehandlungsText1", "D2 Versickerung durch 20 cm bewachsenen Oberboden"},
        {1014, pgM153, -1, "eM153Di1", "0,55", "TVersickerungItem.BehandlungsPunkte1", "0.55"},
        {1014, pgM153, -1, "eGewaesserPunkte", "20", "TVersickerungItem.GewaesserPunkte", "20"},
        {1014, pgM153, -1, "eLuftPunkte", "3", "TVersickerungItem.LuftPunkte", "3"},
        {1014, pgM153, -1, "CBM153Behandlungsmassnahme2", "#3", "TVersickerungItem.BehandlungsText2", "="},
        {0, 0, -1, "", "", "TVersickerungItem.BehandlungsTyp2", "3"},
        // what the last group and the last type picked leave
        {0, 0, -1, "", "", "TProjekt.LastOpenedItem", "4"},
        {0, 0, -1, "", "", "TProjekt.VersickerungsTyp", "viSG"},
        {0, 0, -1, "", "", "TVersickerungItem.VIndex", "14"},
    };
    for (const char *name : {"Beispiel Einfamilienhaus.OB5", "Beispiel Gewerbegrundstueck.OB5"}) {
        SCOPED_TRACE(name);
        const QString example = InstallExample(QString::fromLatin1(name));
        QMap<QString, QString> expected = TStoredFields::Read(example);
        TAnlageBear *e = Open(example);
        ASSERT_TRUE(e);
        QString area;
        QList<std::pair<const TEdit *, QString>> stored;
        QStringList picked;
        for (const TEdit &edit : edits) {
            if (edit.Group) {
                Apply(edit);
                if (TDach *d = e->Flaechen->SelectedArea(); d && edit.Page == pgDacher)
                    area = d->Bezeichner;
            }
            if (*edit.Field) {
                stored << std::make_pair(&edit, area);
                picked << m_picked;
            }
        }
        const QString saved = Projects(QStringLiteral("Alle Eingaben.OB5"));
        QFile::remove(saved);
        Save(saved);
        CloseProject();
        e = Open(saved);
        ASSERT_TRUE(e);
        e->SetModified(true); // a save after any edit
        Save();
        CloseProject();

        QMap<QString, QString> fields = TStoredFields::Read(saved);
        // The records of the first design: from its own record to the next design or the pump.
        int first = -1, end = std::numeric_limits<int>::max();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            const int record = it.key().section(QLatin1Char(':'), 0, 0).toInt();
            const QString cls = it.key().section(QLatin1Char(':'), 1).section(QLatin1Char('.'), 0, 0);
            if (cls == QLatin1String("TVersickerungItem") && (first < 0 || record < first))
                first = record;
        }
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            const int record = it.key().section(QLatin1Char(':'), 0, 0).toInt();
            const QString cls = it.key().section(QLatin1Char(':'), 1).section(QLatin1Char('.'), 0, 0);
            if (record > first && (cls == QLatin1String("TVersickerungItem") || cls == QLatin1String("TPumpe")))
                end = std::min(end, record);
        }
        ASSERT_GE(first, 0);
        for (qsizetype i = 0; i < stored.size(); ++i) {
            const TEdit *edit = stored[i].first;
            const QString &area = stored[i].second;
            const QString field = QString::fromLatin1(edit->Field);
            const QString cls = field.section(QLatin1Char('.'), 0, 0);
            const QString property = field.section(QLatin1Char('.'), 1);
            QStringList keys;
            for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
                const int record = it.key().section(QLatin1Char(':'), 0, 0).toInt();
                const QString c = it.key().section(QLatin1Char(':'), 1).section(QLatin1Char('.'), 0, 0);
                const QString p = it.key().section(QLatin1Char('.'), 1);
                if (p != property)
                    continue;
                if (cls == QLatin1String("*") ? record > first && record < end
                    : cls == QLatin1String("TDach") ? c == cls && fields.value(it.key().section(QLatin1Char('.'), 0, 0) + QStringLiteral(".Bezeichner")) == area
                    : c == cls && ((record >= first && record < end) || c == QLatin1String("TProjekt") || c == QLatin1String("TKlient") || c == QLatin1String("TPlanung") || c == QLatin1String("TPumpe")))
                    keys << it.key();
            }
            EXPECT_FALSE(keys.isEmpty()) << edit->Field;
            const QString value = QString::fromUtf8(edit->Stored);
            for (const QString &k : keys)
                expected[k] = value == QLatin1String("=") ? picked[i] : value;
        }
        // The area's new size, coefficient and filter give the design's connected area: the
        // shipped one less the area's shipped share plus 199 m² * 0,9 * 0,9 = 161,19 m².
        {
            const QMap<QString, QString> shipped = TStoredFields::Read(example);
            QString record;
            QString area;
            for (const auto &[edit, name] : stored)
                if (QLatin1String(edit->Field) == QLatin1String("TDach.Flache"))
                    area = name;
            for (const QString &k : Keys(shipped, QStringLiteral("TDach"), QStringLiteral("Bezeichner")))
                if (record.isEmpty() && shipped.value(k) == area)
                    record = k.section(QLatin1Char('.'), 0, 0);
            ASSERT_FALSE(record.isEmpty());
            const double share = shipped.value(record + QStringLiteral(".Flache")).toDouble() *
                                 shipped.value(record + QStringLiteral(".Beiwert")).toDouble() / 100 *
                                 shipped.value(record + QStringLiteral(".Filter"), QStringLiteral("100")).toDouble() / 100;
            for (auto it = expected.begin(); it != expected.end(); ++it) {
                const int r = it.key().section(QLatin1Char(':'), 0, 0).toInt();
                if (it.key().endsWith(QStringLiteral(".Ared")) && r > first && r < end)
                    it.value() = QString::number(qRound(it.value().toDouble() - share + 199 * 0.9 * 0.9));
            }
        }
        // Looking at the swale-trench takes the trench's rain data from the design's.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (it.key().endsWith(QStringLiteral(".RDatenTypRigole")) && it.value() == QLatin1String("vrdt_Automatic") &&
                fields.value(it.key()) == QLatin1String("vrdt_SNT"))
                it.value() = QStringLiteral("vrdt_SNT");
        AsTheProgramSaves(expected);
        AsTheProgramSaves(fields);
        const QStringList d = Differences(expected, fields);
        EXPECT_TRUE(d.isEmpty()) << d.join(QLatin1Char('\n')).toStdString();
    }
}

// The box "Bemessung nach DWA-M 153" shows the choice of the type on screen: a look at other
// types neither hands the one-family house's swale choice (ticked) to the type shown last nor
// changes any other stored field.
TEST_F(ShellEditorRoundTripTable, LookingAtOtherTypesKeepsEachTypesM153Choice)
{
    const QString example = InstallExample(QStringLiteral("Beispiel Einfamilienhaus.OB5"));
    QMap<QString, QString> expected = TStoredFields::Read(example);
    const QStringList ticked = Keys(expected, QStringLiteral("TMuldenV"), QStringLiteral("BemessungM153"));
    ASSERT_FALSE(ticked.isEmpty());
    for (const QString &k : ticked)
        ASSERT_EQ(expected.value(k), QStringLiteral("True"));
    TAnlageBear *e = Open(example);
    ASSERT_TRUE(e);
    ClickGroup(1012);
    ShowPage(pgVersickerung);
    EXPECT_TRUE(e->M153Page->CBM153Bemessung->isChecked());
    for (int typ : {int(viRV), int(viVB)}) {
        Pick(typ);
        EXPECT_FALSE(e->M153Page->CBM153Bemessung->isChecked()) << "Typ " << typ;
    }
    const QString saved = Projects(QStringLiteral("Typen angesehen.OB5"));
    QFile::remove(saved);
    Save(saved);
    CloseProject();
    const QString projekt = Record(expected, QStringLiteral("TProjekt"));
    expected[projekt + QStringLiteral(".LastOpenedItem")] = QStringLiteral("2");
    expected[projekt + QStringLiteral(".VersickerungsTyp")] = QStringLiteral("viVB");
    expected[Record(expected, QStringLiteral("TVersickerungItem")) + QStringLiteral(".VIndex")] = QString::number(int(viVB));
    QMap<QString, QString> fields = TStoredFields::Read(saved);
    AsTheProgramSaves(expected);
    AsTheProgramSaves(fields);
    const QStringList d = Differences(expected, fields);
    EXPECT_TRUE(d.isEmpty()) << d.join(QLatin1Char('\n')).toStdString();
}
