/*
 * Appends to a single buffer through chained calls, so the order of the calls is the order of the
 * bytes. Begin writes the header, the property calls add a name, a type byte and a value, and End
 * closes the record before Data is read. Keeping that order is up to the caller.
 */
#pragma once
// Builds component records byte by byte, as the record layout describes them, so that tests
// compare the writer's output with an independent picture of the file.

#include "uComponentStream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class RecordBytes
{
public:
    RecordBytes &Begin(const char *ClassName)
    {
        m_data += "TPF0";
        Short(ClassName);
        Short(""); // object name: empty for every object of a project
        return *this;
    }
    RecordBytes &End()
    {
        m_data += char(0); // end of properties
        m_data += char(0); // end of children
        return *this;
    }
    // Picks the narrowest width that holds the value, low byte first: 127 takes one byte after tag
    // 2, while 300 (0x012C) becomes 3, 0x2C, 0x01.
    RecordBytes &Int(const char *Name, qint32 Value)
    {
        Short(Name);
        if (Value >= -128 && Value <= 127) {
            m_data += char(2);
            m_data += char(qint8(Value));
        } else if (Value >= -32768 && Value <= 32767) {
            m_data += char(3);
            const qint16 v = qint16(Value);
            m_data += char(v & 0xFF);
            m_data += char((v >> 8) & 0xFF);
        } else {
            m_data += char(4);
            for (int i = 0; i < 4; ++i)
                m_data += char((Value >> (8 * i)) & 0xFF);
        }
        return *this;
    }
    RecordBytes &Bool(const char *Name, bool Value)
    {
        Short(Name);
        // The type byte is itself the value, so no payload follows.
        m_data += char(Value ? 9 : 8);
        return *this;
    }
    RecordBytes &Ident(const char *Name, const char *Value)
    {
        Short(Name);
        m_data += char(7);
        Short(Value);
        return *this;
    }
    RecordBytes &Str(const char *Name, const QString &Value)
    {
        Short(Name);
        m_data += char(6);
        const QByteArray b = Value.toLatin1();
        m_data += char(b.size());
        m_data += b;
        return *this;
    }
    RecordBytes &Float(const char *Name, double Value)
    {
        Short(Name);
        m_data += char(5);
        unsigned char ext[10];
        DoubleToExtended(Value, ext);
        // The explicit length keeps zero bytes inside the number from ending the copy early.
        m_data.append(reinterpret_cast<const char *>(ext), 10);
        return *this;
    }
    RecordBytes &Lines(const char *Name, const QStringList &Lines)
    {
        Short((QString::fromLatin1(Name) + QStringLiteral(".Strings")).toLatin1().constData());
        // Opens a list that the zero byte below closes; an empty list is just 1, 0.
        m_data += char(1);
        for (const QString &l : Lines) {
            m_data += char(6);
            const QByteArray b = l.toLatin1();
            m_data += char(b.size());
            m_data += b;
        }
        m_data += char(0);
        return *this;
    }
    // Adds neither name, tag nor length, so the bytes passed must already be complete.
    RecordBytes &Raw(const QByteArray &Bytes)
    {
        m_data += Bytes;
        return *this;
    }
    const QByteArray &Data() const { return m_data; }

private:
    // The length takes one byte, so Text may have at most 255 characters; an empty one gives a
    // single zero byte.
    void Short(const char *Text)
    {
        const QByteArray b(Text);
        m_data += char(b.size());
        m_data += b;
    }
    QByteArray m_data;
};
