// Placeholders and conditional blocks of rich text.

#include "uOB5Platzhalter.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// Values by id; ids not in the map are empty. Counts how often each id is asked.
struct TWerte
{
    QMap<int, QString> Werte;
    QMap<int, int> Fragen;
    std::function<TPlatzhalterWert(int)> Funktion()
    {
        return [this](int Id) {
            ++Fragen[Id];
            const QString w = Werte.value(Id);
            return TPlatzhalterWert{w, IstWertVorhanden(w)};
        };
    }
};

QString Fuelle(const QString &Text, TWerte &W)
{
    QString t = Text;
    FuellePlatzhalter(t, W.Funktion());
    return t;
}

} // namespace

TEST(Platzhalter, PresentValues)
{
    EXPECT_TRUE(IstWertVorhanden("Ja"));
    EXPECT_TRUE(IstWertVorhanden(" x "));
    EXPECT_TRUE(IstWertVorhanden("nein"));    // exact comparison
    EXPECT_FALSE(IstWertVorhanden(""));
    EXPECT_FALSE(IstWertVorhanden(" \r\n\t"));
    EXPECT_FALSE(IstWertVorhanden("Nein"));
    EXPECT_FALSE(IstWertVorhanden(" --- "));
}

TEST(Platzhalter, Table)
{
    const struct
    {
        const char *Name;
        const char *Text;
        const char *Erwartet;
    } faelle[] = {
        {"value in all three forms", "<%30134%>|[%30134%]|(%30134%)", "17.12.2026|17.12.2026|17.12.2026"},
        {"absent value", "A<%30071%>B", "AB"},
        {"present block keeps its content", "x<%if30192 mit Drossel 30192fi%>y", "x mit Drossel y"},
        {"absent block goes", "x<%if30193 Drossel 30193fi%>y", "xy"},
        {"Nein removes its block", "x[%if30241 V 30241fi%]y", "xy"},
        {"--- removes its block", "x(%if30209 V 30209fi%)y", "xy"},
        {"letter case of markers", "<%IF30192a30192FI%>", "a"},
        {"two blocks of one absent id", "1<%if30193a30193fi%>2<%if30193b30193fi%>3", "123"},
        {"start marker without end stays", "a<%if30193 b", "a<%if30193 b"},
        {"end before start stays", "a30193fi%> b <%if30193 c", "a30193fi%> b <%if30193 c"},
        {"paragraph marks around kept markers go", "<%if30192\\par Text\\par30192fi%>\\par Rest",
         " Text Rest"},
        {"\\par before a blank is no part of a marker", "<%if30192 T\\par 30192fi%>", " T\\par "},
        {"nested blocks, outer absent", "<%if30193 a <%if30192 b 30192fi%> c 30193fi%>!", "!"},
        {"nested blocks, inner absent", "<%if30192 a <%if30193 b 30193fi%> c 30192fi%>!", " a  c !"},
        {"placeholder inside a present block", "<%if30192[<%30192%>]30192fi%>", "[Ja]"},
        {"unknown id stays", "<%29999%>", "<%29999%>"},
        {"brackets of another form are no placeholder", "<%30192%]", "<%30192%]"},
    };
    for (const auto &f : faelle) {
        TWerte w;
        w.Werte = {{30134, "17.12.2026"}, {30192, "Ja"}, {30241, "Nein"}, {30209, "---"}};
        EXPECT_EQ(Fuelle(QString::fromUtf8(f.Text), w), QString::fromUtf8(f.Erwartet)) << f.Name;
    }
}

// A value that itself holds placeholders or markers is inserted as it is, never expanded.
TEST(Platzhalter, InsertedValuesAreNotScannedAgain)
{
    TWerte w;
    w.Werte = {{30022, "siehe <%30134%> und [%30134%] <%if30193"}, {30134, "HEUTE"}};
    EXPECT_EQ(Fuelle("<%30022%>|<%30134%>", w), "siehe <%30134%> und [%30134%] <%if30193|HEUTE");
    // The id inside the value is never asked for its own sake.
    TWerte w2;
    w2.Werte = {{30022, "30071"}};
    Fuelle("<%30022%>", w2);
    EXPECT_EQ(w2.Fragen.value(30071), 0);
}

// Only ids whose digits stand in the text are computed, once per bracket form.
TEST(Platzhalter, OnlyIdsInTheTextAreComputed)
{
    TWerte w;
    w.Werte = {{30134, "X"}};
    Fuelle("<%30134%> [%30134%]", w);
    EXPECT_EQ(w.Fragen.size(), 1);
    EXPECT_EQ(w.Fragen.value(30134), 2); // angle and square forms; no parenthesis marker in the text
    TWerte leer;
    Fuelle("Kein Platzhalter 12345", leer);
    EXPECT_TRUE(leer.Fragen.isEmpty());
}
