// Windows-1252 conversion that loses nothing: every byte maps to one character and back.
#pragma once

#include <QByteArray>
#include <QString>

namespace Cp1252 {

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, undefined in the code page, map to U+0081 … U+009D.
QString decode(const QByteArray &bytes);
QString decode(const char *bytes, qsizetype size);
QChar decodeByte(unsigned char byte);

// True when the character has a byte in the code page.
bool canEncode(QChar ch);
// Index of the first character without a byte, or -1 when the whole text can be encoded.
int firstUnencodable(const QString &text);
// Characters without a byte become '?'; check with firstUnencodable first.
QByteArray encode(const QString &text);
// Appends the encoded text; returns false (and appends nothing) when a character has no byte.
bool appendEncoded(QByteArray &out, const QString &text);

// A readable German description of a character for messages, e.g. "„→“ (U+2192)".
QString describeCharacter(const QString &text, int index);

} // namespace Cp1252
