// The grade key: grade names with the lowest percentage that earns them, the presets, and the grade ladder.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace Evaluation {

// Rows 1 … 8 are the grade key window's main rows (a grade name under its threshold field), rows
// 9 … 15 those of its points panel, used only for the fifteen-point scale.
constexpr int GradeRows = 15;
constexpr int MainGradeRows = 8;

struct GradeKey
{
    std::array<QString, GradeRows> names;      // shown verbatim, leading blanks included
    std::array<QString, GradeRows> thresholds; // as typed, read as decimal numbers in the locale
    bool sekII = false;                        // the fifteen-point scale ("Sek. II") is chosen
};

enum class GradePreset { Ue8, OneToSix, Foerderschule, Esa, Msa, Ahr, Ue1To7, Ue2To8, SekII };

// The key as the grade key window shows it at program start, and `ankrix evaluate --preset design`
// (grade names with uneven blanks, kept as they are).
GradeKey designGradeKey();

// The sixteen texts a preset writes: names 1 … 8 then thresholds 1 … 8 (empty where unused).
QStringList presetTexts(GradePreset preset);

// Writes the preset's names and thresholds of rows 1 … 8 and its scale flag; rows 9 … 15 stay.
void applyPreset(GradeKey &key, GradePreset preset);

// The preset for a command-line name: ue8, 1-6, foerderschule, esa, msa, ahr, ue1-7, ue2-8, sek2.
std::optional<GradePreset> presetFromId(const QString &id);
QStringList presetIds();

// The grade below the lowest threshold of the fifteen-point scale, "0 Pkt.", which has no row of its own.
constexpr int ZeroPointsGrade = GradeRows;

// The name of grade row index (0 … 14), or "0 Pkt." for ZeroPointsGrade.
QString gradeName(const GradeKey &key, int index);

// The grades the key gives, best first: rows 1 … 6, 7 or 8 by the thresholds that are filled in,
// or on the fifteen-point scale rows 1 … 15 and "0 Pkt.".
QList<int> gradesInUse(const GradeKey &key);

// A percentage or threshold as a fixed-point number in ten-thousandths (85.5 % is 855000).
using Fixed4 = qint64;

// A threshold typed by the teacher: blanks around it allowed, an optional sign, digits with the
// locale's decimal separator, rounded to four decimal places (ties to even). Empty when it is not
// such a number.
std::optional<Fixed4> parseThreshold(const QString &text, const QLocale &locale);

// The grade key made ready for grading: every threshold the ladder compares is a number.
class GradeLadder
{
public:
    // Checks the thresholds the ladder compares. On failure returns nothing and error names the
    // field in German.
    static std::optional<GradeLadder> fromKey(const GradeKey &key, const QLocale &locale, QString *error);

    // The grade for a percentage: the first grade whose threshold it reaches, the last grade below
    // the lowest threshold ("0 Pkt." on the fifteen-point scale).
    QString grade(Fixed4 percent) const { return gradeName(gradeIndex(percent)); }
    // The same grade as its row of the key (0 … 14), or ZeroPointsGrade.
    int gradeIndex(Fixed4 percent) const;
    QString gradeName(int index) const { return Evaluation::gradeName(m_key, index); }

private:
    GradeKey m_key;
    std::array<std::optional<Fixed4>, GradeRows> m_limits;
};

} // namespace Evaluation
