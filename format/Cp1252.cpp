// Windows-1252 conversion that loses nothing: every byte maps to one character and back.
#include "format/Cp1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Unicode code points of the bytes 0x80 to 0x9F; the undefined ones map to themselves.
constexpr std::array<char16_t, 32> HighControlBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Byte for a character, or -1.
int byteFor(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (size_t i = 0; i < HighControlBlock.size(); ++i) {
        if (HighControlBlock[i] == ch)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

} // namespace

namespace Cp1252 {

QChar decodeByte(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(HighControlBlock[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

QString decode(const char *bytes, qsizetype size)
{
    // Latin-1 agrees with the code page everywhere but 0x80 … 0x9F.
    QString text = QString::fromLatin1(bytes, size);
    qsizetype i = 0;
    // Skip eight plain ASCII bytes at a time; only bytes from 0x80 need a look.
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    for (; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b <= 0x9F)
            text[i] = QChar(HighControlBlock[b - 0x80]);
    }
    return text;
}

QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}

bool canEncode(QChar ch)
{
    return byteFor(ch.unicode()) >= 0;
}

int firstUnencodable(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (!canEncode(text.at(i)))
            return i;
    }
    return -1;
}

QByteArray encode(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        const int b = byteFor(ch.unicode());
        bytes.append(b >= 0 ? static_cast<char>(b) : '?');
    }
    return bytes;
}

bool appendEncoded(QByteArray &out, const QString &text)
{
    const qsizetype start = out.size();
    const qsizetype size = text.size();
    if (size == 0)
        return true;
    out.resize(start + size);
    char *dst = out.data() + start;
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t ch = src[i];
        if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
            dst[i] = static_cast<char>(ch);
            continue;
        }
        const int b = byteFor(ch);
        if (b < 0) {
            out.truncate(start);
            return false;
        }
        dst[i] = static_cast<char>(b);
    }
    return true;
}

QString describeCharacter(const QString &text, int index)
{
    if (index < 0 || index >= text.size())
        return QString();
    // Keep a surrogate pair (an emoji) together.
    QString shown = text.mid(index, 1);
    char32_t code = text.at(index).unicode();
    if (text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
        shown = text.mid(index, 2);
        code = QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
    }
    return QStringLiteral("„%1“ (U+%2)").arg(shown, QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

} // namespace Cp1252
