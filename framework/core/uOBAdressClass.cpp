/*
 * Describes the address records for component streaming and composes address texts from their
 * single fields. Each class description names its parent's, so the firm record reaches the
 * client's properties through that chain. Loaded fills the printed block Bauherr when it is blank,
 * and a block with content is left as it is. ComposeAddressText reads the name and then overwrites
 * it with the whole text, so its result depends on being called once per set of fields.
 */
#include "uOBAdressClass.h"

#include <QIODevice>
#include <QRegularExpression>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Trims like the address fields always were: every control character and blank at both ends.
QString TrimText(const QString &Text)
{
    // Unlike QString::trimmed this cuts by character code, so a no-break space stays. A text of
    // nothing but blanks gives an empty one.
    qsizetype begin = 0;
    qsizetype end = Text.size();
    while (begin < end && Text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && Text.at(end - 1).unicode() <= 0x20)
        --end;
    return Text.mid(begin, end - begin);
}

} // namespace

// ---------------------------------------------------------------------------------------------

TOBAdressClass::TOBAdressClass(TComponent *Owner) : TComponent(Owner) {}

TOBAdressClass::~TOBAdressClass() = default;

const TClassInfo &TOBAdressClass::StaticClassInfo()
{
    // The list is empty although the class owns Bemerkung and Intern; both are listed by TKlient.
    static const TClassInfo info("TOBAdressClass", &TComponent::StaticClassInfo(), {});
    return info;
}

TStreamResult TOBAdressClass::LoadFromStream(QIODevice &Stream)
{
    return ReadComponentRecord(Stream, *this);
}

// ---------------------------------------------------------------------------------------------

const TClassInfo &TKlient::StaticClassInfo()
{
    using P = TProps<TKlient>;
    // Name goes through its accessors to FName; the other entries are tied to their fields
    // directly.
    static const TClassInfo info("TKlient", &TOBAdressClass::StaticClassInfo(),
                                 {
                                     P::String("Anrede", &TKlient::Anrede),
                                     P::String("Name", &TKlient::GetName, &TKlient::SetName),
                                     P::String("Vorname", &TKlient::Vorname),
                                     P::String("Zusatz", &TKlient::Zusatz),
                                     P::String("Strasse", &TKlient::Strasse),
                                     P::String("Land", &TKlient::Land),
                                     P::String("PLZ", &TKlient::PLZ),
                                     P::String("Ort", &TKlient::Ort),
                                     P::String("Telefon", &TKlient::Telefon),
                                     P::String("Telefax", &TKlient::Telefax),
                                     P::String("Email", &TKlient::Email),
                                     P::String("URL", &TKlient::URL),
                                     P::Strings("Bemerkung", &TKlient::Bemerkung),
                                     P::Strings("Intern", &TKlient::Intern),
                                     P::String("Bauherr", &TKlient::Bauherr),
                                     P::String("Standort", &TKlient::Standort),
                                 });
    return info;
}

QString TKlient::CountryLine(const QString &Code)
{
    // Blanks and case do not matter, so " ch " gives "Schweiz".
    const QString c = TrimText(Code).toUpper();
    if (c == QLatin1String("A"))
        return QStringLiteral("Österreich");
    if (c == QLatin1String("B"))
        return QStringLiteral("Belgien");
    if (c == QLatin1String("CH"))
        return QStringLiteral("Schweiz");
    if (c == QLatin1String("F"))
        return QStringLiteral("Frankreich");
    if (c == QLatin1String("I"))
        return QStringLiteral("Italien");
    if (c == QLatin1String("L"))
        return QStringLiteral("Luxemburg");
    if (c == QLatin1String("NL"))
        return QStringLiteral("Niederlande");
    return {};
}

void TKlient::ComposeBauherr()
{
    // An empty field still leaves its line or blank. An empty Zusatz disappears in the outer trim,
    // but an empty Strasse stays as an empty line in the middle.
    QStringList lines = {Zusatz, Anrede + QLatin1Char(' ') + Vorname + QLatin1Char(' ') + FName,
                         Strasse, PLZ + QLatin1Char(' ') + Ort};
    const QString country = CountryLine(Land);
    if (!country.isEmpty())
        lines << country;
    // Only the block as a whole is trimmed; inner lines keep their blanks.
    const QString text = TrimText(lines.join(kCrLf));
    // With all fields empty only blanks and line breaks were joined. Bauherr is then cleared and
    // does not hold a lone line break.
    if (text.isEmpty()) {
        Bauherr.clear();
        return;
    }
    // A field may hold breaks of its own. The pair comes first in the pattern so that CR LF counts
    // as one break, and each line, the last included, then ends in CR LF.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString block;
    for (const QString &line : text.split(lineBreak))
        block += line + kCrLf;
    Bauherr = block;
}

// Empty fields keep their empty line, so a reader can find each part by its position.
void TKlient::ComposeAddressText()
{
    const QLatin1Char blank(' ');
    const QStringList lines = {
        TrimText(Anrede + blank + Vorname + blank + FName),
        TrimText(Zusatz),
        TrimText(Strasse),
        TrimText(Land + blank + PLZ + blank + Ort),
        TrimText(Telefon + blank + Telefax),
        TrimText(Email + blank + URL),
    };
    // The old name is already part of the first line. A second call would put the whole text into
    // that line again.
    FName = lines.join(kCrLf);
}

void TKlient::Loaded()
{
    TOBAdressClass::Loaded();
    if (TrimText(Bauherr).isEmpty())
        ComposeBauherr();
}

// ---------------------------------------------------------------------------------------------

const TClassInfo &TFachFirma::StaticClassInfo()
{
    static const TClassInfo info("TFachFirma", &TKlient::StaticClassInfo(), {});
    return info;
}

TStreamResult WriteComponentRecord(const TComponent &Component, QIODevice &FileStream)
{
    return AppendComponentRecord(FileStream, Component);
}
