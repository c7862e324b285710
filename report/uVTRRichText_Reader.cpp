// The reader of the RTF subset of the print templates, building a QTextDocument.

#include "uVTRRichText.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <map>
#include <vector>

namespace {

struct TCharState
{
    bool Bold = false, Italic = false, Underline = false;
    int Font = -1;       // index into the font table; -1 = the default font
    int HalfPoints = 0;  // 0 = the default size
    int Color = 0;       // index into the colour table; 0 = automatic
    int Skip = 0;        // 1: destination that is left out
    int UcSkip = 1;      // characters after \u that stand in for it
    enum { dNone, dFontTable, dColorTable } Destination = dNone;
};

struct TParaState
{
    Qt::Alignment Align = Qt::AlignLeft;
    QList<QTextOption::Tab> Tabs;
    QTextOption::TabType NextTabType = QTextOption::LeftTab;
};

class TRtfReader
{
public:
    TRtfReader(QTextDocument &Doc, const TVTRFont &Font) : m_doc(Doc), m_cursor(&Doc)
    {
        m_defaultFont = QFont(Font.Name);
        m_defaultFont.setPixelSize(qMax(1, int(std::lround(std::abs(Font.Size()) * VTRRichTextDpi / 72.0))));
        m_defaultFont.setBold(Font.Style & TVTRFont::fsBold);
        m_defaultFont.setItalic(Font.Style & TVTRFont::fsItalic);
        m_defaultFont.setUnderline(Font.Style & TVTRFont::fsUnderline);
        m_defaultColor = (Font.Color & 0xFF000000) ? QColor(Qt::black)
                                                   : QColor(Font.Color & 0xFF, (Font.Color >> 8) & 0xFF,
                                                            (Font.Color >> 16) & 0xFF);
        m_doc.setDefaultFont(m_defaultFont);
        m_colors.push_back(m_defaultColor);
        m_firstBlock = true;
    }

    void ReadRtf(const QString &Text)
    {
        std::vector<TCharState> Stack;
        TCharState State;
        QByteArray Pending; // bytes of \'hh escapes, decoded together
        const auto FlushBytes = [&] {
            if (Pending.isEmpty())
                return;
            QStringDecoder Dec("windows-1252");
            const QString S = Dec.decode(Pending);
            Pending.clear();
            AddText(S, State);
        };
        int UcPending = 0;
        const int N = int(Text.size());
        for (int i = 0; i < N;) {
            const QChar C = Text.at(i);
            if (C == QLatin1Char('{')) {
                FlushBytes();
                Stack.push_back(State);
                if (Stack.size() > 200) // nesting of a damaged file is cut off
                    State.Skip = 1;
                ++i;
                // "{\*" marks a destination that readers may leave out.
                if (i + 1 < N && Text.at(i) == QLatin1Char('\\') && Text.at(i + 1) == QLatin1Char('*')) {
                    State.Skip = 1;
                    i += 2;
                }
                continue;
            }
            if (C == QLatin1Char('}')) {
                FlushBytes();
                if (State.Destination == TCharState::dFontTable && !m_fontName.trimmed().isEmpty())
                    EndFontEntry();
                if (!Stack.empty()) {
                    State = Stack.back();
                    Stack.pop_back();
                }
                ++i;
                continue;
            }
            if (C == QLatin1Char('\r') || C == QLatin1Char('\n')) {
                ++i;
                continue;
            }
            if (C != QLatin1Char('\\')) {
                FlushBytes();
                if (UcPending > 0 || State.Skip) {
                    UcPending = qMax(0, UcPending - 1);
                    ++i;
                    continue;
                }
                if (State.Destination == TCharState::dFontTable) {
                    if (C == QLatin1Char(';'))
                        EndFontEntry();
                    else
                        m_fontName += C;
                } else if (State.Destination == TCharState::dColorTable) {
                    if (C == QLatin1Char(';')) {
                        m_colors.push_back(m_colorSet ? m_color : m_defaultColor);
                        m_color = QColor(0, 0, 0);
                        m_colorSet = false;
                    }
                } else {
                    AddText(QString(C), State);
                }
                ++i;
                continue;
            }
            // A control symbol or a control word.
            ++i;
            if (i >= N)
                break;
            const QChar S = Text.at(i);
            if (!S.isLetter()) {
                ++i;
                if (S == QLatin1Char('\'')) {
                    if (i + 1 < N) {
                        bool Ok = false;
                        const int Byte = Text.mid(i, 2).toInt(&Ok, 16);
                        i += 2;
                        if (UcPending > 0) {
                            --UcPending;
                            continue;
                        }
                        if (Ok && !State.Skip && State.Destination == TCharState::dNone)
                            Pending.append(char(Byte));
                        else if (Ok && !State.Skip && State.Destination == TCharState::dFontTable)
                            m_fontName += QChar(Byte);
                    }
                    continue;
                }
                FlushBytes();
                if (S == QLatin1Char('\\') || S == QLatin1Char('{') || S == QLatin1Char('}'))
                    AddText(QString(S), State);
                else if (S == QLatin1Char('~'))
                    AddText(QString(QChar(0xA0)), State);
                else if (S == QLatin1Char('_'))
                    AddText(QString(QChar(0x2011)), State);
                else if (S == QLatin1Char('\r') || S == QLatin1Char('\n'))
                    NewParagraph();
                continue;
            }
            int j = i;
            while (j < N && Text.at(j).isLetter() && j - i < 32)
                ++j;
            const QString Word = Text.mid(i, j - i);
            bool HasParam = false;
            int Param = 0;
            int k = j;
            if (k < N && (Text.at(k) == QLatin1Char('-') || Text.at(k).isDigit())) {
                int e = k + 1;
                while (e < N && Text.at(e).isDigit() && e - k < 10)
                    ++e;
                Param = Text.mid(k, e - k).toInt(&HasParam);
                k = e;
            }
            if (k < N && Text.at(k) == QLatin1Char(' '))
                ++k;
            i = k;
            FlushBytes();
            Control(Word, HasParam, Param, State, UcPending);
        }
        FlushBytes();
    }

    void ReadPlain(const QString &Text)
    {
        TCharState State;
        QString T = Text;
        T.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        T.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // Paragraphs end at "\par" (with the blank that may follow it) and at line ends.
        T.replace(QLatin1String("\\par "), QLatin1String("\n"));
        T.replace(QLatin1String("\\par"), QLatin1String("\n"));
        const QStringList Paras = T.split(QLatin1Char('\n'));
        for (int p = 0; p < Paras.size(); ++p) {
            if (p > 0)
                NewParagraph();
            AddText(Paras.at(p), State);
        }
    }

private:
    void EndFontEntry()
    {
        QString Name = m_fontName.trimmed();
        if (Name.endsWith(QLatin1Char(';')))
            Name.chop(1);
        if (m_fontIndex >= 0 && !Name.isEmpty())
            m_fonts[m_fontIndex] = Name;
        m_fontName.clear();
    }

    void Control(const QString &W, bool HasParam, int Param, TCharState &S, int &UcPending)
    {
        const auto On = [&] { return !HasParam || Param != 0; };
        if (S.Destination == TCharState::dFontTable) {
            if (W == QLatin1String("f"))
                m_fontIndex = Param;
            return;
        }
        if (S.Destination == TCharState::dColorTable) {
            const int V = qBound(0, Param, 255);
            if (W == QLatin1String("red")) {
                m_color.setRed(V);
                m_colorSet = true;
            } else if (W == QLatin1String("green")) {
                m_color.setGreen(V);
                m_colorSet = true;
            } else if (W == QLatin1String("blue")) {
                m_color.setBlue(V);
                m_colorSet = true;
            }
            return;
        }
        if (W == QLatin1String("fonttbl")) {
            S.Destination = TCharState::dFontTable;
            m_fontName.clear();
        } else if (W == QLatin1String("colortbl")) {
            S.Destination = TCharState::dColorTable;
            m_colors.clear();
            m_color = QColor(0, 0, 0);
            m_colorSet = false;
        } else if (W == QLatin1String("stylesheet") || W == QLatin1String("info") || W == QLatin1String("pict")
                   || W == QLatin1String("header") || W == QLatin1String("footer") || W == QLatin1String("headerl")
                   || W == QLatin1String("headerr") || W == QLatin1String("footerl") || W == QLatin1String("footerr")
                   || W == QLatin1String("object") || W == QLatin1String("filetbl") || W == QLatin1String("listtable")
                   || W == QLatin1String("listoverridetable") || W == QLatin1String("revtbl")
                   || W == QLatin1String("generator") || W == QLatin1String("xmlnstbl")) {
            S.Skip = 1;
        } else if (S.Skip) {
            return;
        } else if (W == QLatin1String("par")) {
            NewParagraph();
        } else if (W == QLatin1String("line")) {
            AddText(QString(QChar::LineSeparator), S);
        } else if (W == QLatin1String("tab")) {
            AddText(QStringLiteral("\t"), S);
        } else if (W == QLatin1String("pard")) {
            m_para = TParaState();
            ApplyParagraph();
        } else if (W == QLatin1String("plain")) {
            S.Bold = S.Italic = S.Underline = false;
            S.Font = -1;
            S.HalfPoints = 0;
            S.Color = 0;
        } else if (W == QLatin1String("b")) {
            S.Bold = On();
        } else if (W == QLatin1String("i")) {
            S.Italic = On();
        } else if (W == QLatin1String("ul")) {
            S.Underline = On();
        } else if (W == QLatin1String("ulnone")) {
            S.Underline = false;
        } else if (W == QLatin1String("f")) {
            S.Font = Param;
        } else if (W == QLatin1String("fs")) {
            S.HalfPoints = qBound(0, Param, 3200);
        } else if (W == QLatin1String("cf")) {
            S.Color = Param;
        } else if (W == QLatin1String("ql")) {
            SetAlign(Qt::AlignLeft);
        } else if (W == QLatin1String("qr")) {
            SetAlign(Qt::AlignRight);
        } else if (W == QLatin1String("qc")) {
            SetAlign(Qt::AlignHCenter);
        } else if (W == QLatin1String("qj")) {
            SetAlign(Qt::AlignJustify);
        } else if (W == QLatin1String("tqr")) {
            m_para.NextTabType = QTextOption::RightTab;
        } else if (W == QLatin1String("tqc")) {
            m_para.NextTabType = QTextOption::CenterTab;
        } else if (W == QLatin1String("tqdec")) {
            m_para.NextTabType = QTextOption::DelimiterTab;
        } else if (W == QLatin1String("tx") && HasParam && Param >= 0 && m_para.Tabs.size() < 64) {
            QTextOption::Tab T(Param / 1440.0 * VTRRichTextDpi, m_para.NextTabType,
                               m_para.NextTabType == QTextOption::DelimiterTab ? QLatin1Char(',') : QChar());
            m_para.Tabs << T;
            m_para.NextTabType = QTextOption::LeftTab;
            ApplyParagraph();
        } else if (W == QLatin1String("uc")) {
            S.UcSkip = qBound(0, Param, 8);
        } else if (W == QLatin1String("u") && HasParam) {
            AddText(QString(QChar(char16_t(Param < 0 ? Param + 65536 : Param))), S);
            UcPending = S.UcSkip;
        } else if (W == QLatin1String("lquote")) {
            AddText(QString(QChar(0x2018)), S);
        } else if (W == QLatin1String("rquote")) {
            AddText(QString(QChar(0x2019)), S);
        } else if (W == QLatin1String("ldblquote")) {
            AddText(QString(QChar(0x201C)), S);
        } else if (W == QLatin1String("rdblquote")) {
            AddText(QString(QChar(0x201D)), S);
        } else if (W == QLatin1String("bullet")) {
            AddText(QString(QChar(0x2022)), S);
        } else if (W == QLatin1String("endash")) {
            AddText(QString(QChar(0x2013)), S);
        } else if (W == QLatin1String("emdash")) {
            AddText(QString(QChar(0x2014)), S);
        }
    }

    void SetAlign(Qt::Alignment A)
    {
        m_para.Align = A;
        ApplyParagraph();
    }

    void ApplyParagraph()
    {
        QTextBlockFormat F = m_cursor.blockFormat();
        F.setAlignment(m_para.Align);
        F.setTabPositions(m_para.Tabs);
        m_cursor.setBlockFormat(F);
    }

    void NewParagraph()
    {
        m_cursor.insertBlock();
        ApplyParagraph();
    }

    void AddText(const QString &Text, const TCharState &S)
    {
        if (S.Skip || S.Destination != TCharState::dNone || Text.isEmpty())
            return;
        QTextCharFormat F;
        QFont Font = m_defaultFont;
        if (const auto It = m_fonts.find(S.Font); It != m_fonts.end())
            Font.setFamily(It->second);
        if (S.HalfPoints > 0)
            Font.setPixelSize(qMax(1, int(std::lround(S.HalfPoints / 2.0 * VTRRichTextDpi / 72.0))));
        Font.setBold(S.Bold || m_defaultFont.bold());
        Font.setItalic(S.Italic || m_defaultFont.italic());
        Font.setUnderline(S.Underline || m_defaultFont.underline());
        F.setFont(Font);
        F.setForeground(S.Color > 0 && S.Color < int(m_colors.size()) ? m_colors[size_t(S.Color)] : m_defaultColor);
        m_cursor.insertText(Text, F);
    }

    QTextDocument &m_doc;
    QTextCursor m_cursor;
    QFont m_defaultFont;
    QColor m_defaultColor;
    std::map<int, QString> m_fonts;
    int m_fontIndex = -1;
    QString m_fontName;
    std::vector<QColor> m_colors;
    QColor m_color;
    bool m_colorSet = false;
    TParaState m_para;
    bool m_firstBlock = true;
};

} // namespace

void VTRReadRichText(const QString &Text, QTextDocument &Doc, const TVTRFont &Font)
{
    Doc.clear();
    Doc.setDocumentMargin(0);
    QTextOption Opt = Doc.defaultTextOption();
    // Tab stops every half inch where a paragraph sets none.
    Opt.setTabStopDistance(VTRRichTextDpi / 2.0);
    Doc.setDefaultTextOption(Opt);
    TRtfReader Reader(Doc, Font);
    if (Text.trimmed().startsWith(QLatin1String("{\\rtf")))
        Reader.ReadRtf(Text);
    else
        Reader.ReadPlain(Text);
}
