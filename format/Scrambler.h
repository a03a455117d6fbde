// The cell scrambler: a reversible shift of the characters blank to "z" that makes cells illegible.
#pragma once

#include <QString>
#include <cstdint>

class Grid;

namespace Scrambler {

// One fixed value for every encode and decode of both programs; files are exchanged only
// because of it. Changing any of these three makes every existing file unreadable.
constexpr uint32_t Seed = 0x416E6B72u;       // "Ankr"
constexpr uint32_t Multiplier = 134775813u;  // a ≡ 1 (mod 4) with an odd increment: full period 2^32
constexpr uint32_t Increment = 1u;
constexpr uint32_t DrawRange = 90;           // draws lie in [0, 90)

// The scrambler's own generator; nothing else draws from it.
class Generator
{
public:
    explicit Generator(uint32_t seed = Seed) : m_state(seed) {}
    // Advances the state, then returns the upper 32 bits of state × range.
    uint32_t draw(uint32_t range)
    {
        m_state = m_state * Multiplier + Increment;
        return static_cast<uint32_t>((static_cast<uint64_t>(m_state) * range) >> 32);
    }
    uint32_t state() const { return m_state; }

private:
    uint32_t m_state;
};

enum class Direction { Write = -1, Read = +1 };

// The shift of one in-range character code (32 … 122) by one draw.
int shiftCode(int code, int draw, Direction direction);

// Scrambles every character 32 … 122 of the text; all others stay and take no draw.
QString scramble(const QString &text, Direction direction);
inline QString encode(const QString &text) { return scramble(text, Direction::Write); }
inline QString decode(const QString &text) { return scramble(text, Direction::Read); }

// fileGrid := encode(testGrid) for every cell inside the file grid's counts.
void encodeAll(const Grid &testGrid, Grid &fileGrid);
// testGrid := decode(fileGrid) for every cell inside the file grid's counts.
void decodeAll(const Grid &fileGrid, Grid &testGrid);

} // namespace Scrambler
