// The grade key: grade names with the lowest percentage that earns them, the presets, and the grade ladder.
#include "evaluation/GradeKey.h"

namespace Evaluation {

namespace {

// Spares fromUtf16() at each literal. The text is read up to its terminating zero, so a literal
// cannot carry a null character of its own.
QString u(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

GradeKey designGradeKey()
{
    // sekII stays false, so rows 9 to 15 are filled here but not compared. Once applyPreset()
    // chooses SekII they continue its eight rows: 60 for "8 Pkt." is followed by 55 for " 7 Pkt."
    // here.
    GradeKey key;
    const QStringList names = {u(u"  Ü  1"), u(u" Ü  2"), u(u" Ü  3"), u(u" Ü  4"), u(u"  Ü 5"),
                               u(u"  Ü 6"),  u(u" Ü 7"),  u(u" Ü 8"),  u(u" 7 Pkt."), u(u" 6 Pkt."),
                               u(u"5 Pkt."), u(u"4 Pkt."), u(u" 3 Pkt."), u(u"2 Pkt."), u(u"1 Pkt.")};
    const QStringList thresholds = {u(u"95"), u(u"84"), u(u"73"), u(u"62"), u(u"51"),
                                    u(u"34"), u(u"17"), u(u" 0"), u(u"55"), u(u"50"),
                                    u(u"45"), u(u"40"), u(u"35"), u(u"30"), u(u"19")};
    // Both lists need GradeRows entries in the same order, because at(i) pairs a name with its
    // threshold and does not allow an index past the end.
    for (int i = 0; i < GradeRows; ++i) {
        key.names[i] = names.at(i);
        key.thresholds[i] = thresholds.at(i);
    }
    return key;
}

QStringList presetTexts(GradePreset preset)
{
    // Numbers count upwards from the first one: ue(3, 6) gives " Ü 3" to " Ü 8".
    const auto ue = [](int from, int count) {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << u(u" Ü ") + QString::number(from + i);
        return names;
    };
    // Fills up with empty texts to MainGradeRows, so that the thresholds in the joined list begin
    // at index 8 whatever the preset. An empty threshold also tells gradesInUse() and the ladder
    // where a shorter scale ends.
    const auto pad = [](QStringList list) {
        while (list.size() < MainGradeRows)
            list << QString();
        return list;
    };
    // Six thresholds leave the seventh empty after padding, so only six rows count as in use. The
    // blank in " 0" does no harm, as parseThreshold() trims it.
    const QStringList sixStates = {u(u"93"), u(u"84"), u(u"67"), u(u"50"), u(u"34"), u(u" 0")};
    const QStringList sevenGrades = {u(u"95"), u(u"84"), u(u"73"), u(u"62"), u(u"51"), u(u"26"), u(u" 0")};
    QStringList names;
    QStringList thresholds;
    switch (preset) {
    case GradePreset::Ue8:
        names = ue(1, 8);
        thresholds = {u(u"95"), u(u"84"), u(u"73"), u(u"62"), u(u"51"), u(u"34"), u(u"17"), u(u" 0")};
        break;
    case GradePreset::OneToSix:
        names = {u(u"   1"), u(u"   2"), u(u"   3"), u(u"   4"), u(u"   5"), u(u"   6")};
        thresholds = {u(u"85"), u(u"70"), u(u"55"), u(u"40"), u(u"19"), u(u" 0")};
        break;
    case GradePreset::Foerderschule:
        names = {u(u"Fö 1"), u(u"Fö 2"), u(u"Fö 3"), u(u"Fö 4"), u(u"Fö 5"), u(u"Fö 6")};
        thresholds = {u(u"90"), u(u"70"), u(u"55"), u(u"40"), u(u"20"), u(u" 0")};
        break;
    case GradePreset::Esa:
        names = ue(3, 6);
        thresholds = sixStates;
        break;
    case GradePreset::Msa:
        names = ue(2, 6);
        thresholds = sixStates;
        break;
    case GradePreset::Ahr:
        names = ue(1, 6);
        thresholds = sixStates;
        break;
    case GradePreset::Ue1To7:
        names = ue(1, 7);
        thresholds = sevenGrades;
        break;
    case GradePreset::Ue2To8:
        names = ue(2, 7);
        thresholds = sevenGrades;
        break;
    // Covers only the points 15 to 8, which fill the eight main rows. The grades from 7 points
    // down come from rows 9 to 15 of the key, which a preset does not touch.
    case GradePreset::SekII:
        for (int points = 15; points >= 8; --points)
            names << QString::number(points) + u(u" Pkt.");
        thresholds = {u(u"95"), u(u"90"), u(u"85"), u(u"80"), u(u"75"), u(u"70"), u(u"65"), u(u"60")};
        break;
    }
    return pad(names) + pad(thresholds);
}

void applyPreset(GradeKey &key, GradePreset preset)
{
    const QStringList texts = presetTexts(preset);
    for (int i = 0; i < MainGradeRows; ++i) {
        key.names[i] = texts.at(i);
        // The second half of the list holds the thresholds, so row i finds its own MainGradeRows
        // places after its name.
        key.thresholds[i] = texts.at(MainGradeRows + i);
    }
    // Written for each preset, so that choosing another scale after SekII also takes the points
    // rows out of the comparison.
    key.sekII = preset == GradePreset::SekII;
}

namespace {

struct PresetId
{
    const char *id;
    GradePreset preset;
};

// Serves both directions, presetFromId() and presetIds(), so a new preset needs one entry here to
// be found and listed. The order here is the order of the listed ids.
const PresetId PresetIdTable[] = {
    {"ue8", GradePreset::Ue8},       {"1-6", GradePreset::OneToSix},   {"foerderschule", GradePreset::Foerderschule},
    {"esa", GradePreset::Esa},       {"msa", GradePreset::Msa},        {"ahr", GradePreset::Ahr},
    {"ue1-7", GradePreset::Ue1To7},  {"ue2-8", GradePreset::Ue2To8},   {"sek2", GradePreset::SekII},
};

} // namespace

std::optional<GradePreset> presetFromId(const QString &id)
{
    for (const PresetId &entry : PresetIdTable) {
        // The comparison is exact and case-sensitive: "ahr" is found, "AHR" gives nothing.
        if (id == QLatin1String(entry.id))
            return entry.preset;
    }
    return std::nullopt;
}

QStringList presetIds()
{
    QStringList ids;
    for (const PresetId &entry : PresetIdTable)
        ids << QLatin1String(entry.id);
    return ids;
}

// Works on the digits as text, without floating point, so the decimal places are exact. With a
// decimal comma "85,5" gives whole "85" and fraction "5", hence 855000. Group separators and
// exponents are not accepted.
std::optional<Fixed4> parseThreshold(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    const QString separator = locale.decimalPoint();
    int pos = 0;
    bool negative = false;
    if (pos < trimmed.size() && (trimmed.at(pos) == QLatin1Char('+') || trimmed.at(pos) == QLatin1Char('-'))) {
        negative = trimmed.at(pos) == QLatin1Char('-');
        ++pos;
    }
    QString whole;
    // isDigit() is also true for digits of other scripts; the limit of 128 leaves only 0 to 9.
    while (pos < trimmed.size() && trimmed.at(pos).isDigit() && trimmed.at(pos).unicode() < 128)
        whole += trimmed.at(pos++);
    QString fraction;
    if (!separator.isEmpty() && QStringView(trimmed).mid(pos).startsWith(separator)) {
        pos += separator.size();
        while (pos < trimmed.size() && trimmed.at(pos).isDigit() && trimmed.at(pos).unicode() < 128)
            fraction += trimmed.at(pos++);
    }
    // The whole text must be used up and hold at least one digit. ",5" and "5," pass with a
    // decimal comma, while "85 %", a lone sign or a lone separator fail.
    if (pos != trimmed.size() || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    // Leading zeros go first, so that the length check below counts only digits that matter. One
    // zero is kept for "000".
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.size() > 14)
        return std::nullopt; // beyond any percentage, and beyond the fixed-point range
    qint64 value = whole.isEmpty() ? 0 : whole.toLongLong();
    // Padding before cutting gives exactly four places: "5" becomes "5000", "12345" becomes "1234"
    // with "5" left in rest.
    const QString kept = (fraction + QStringLiteral("0000")).left(4);
    value = value * 10000 + kept.toLongLong();
    const QString rest = fraction.mid(4);
    if (!rest.isEmpty()) {
        // Round to four places, a tie to the even last digit.
        const QChar first = rest.at(0);
        bool beyondHalf = first > QLatin1Char('5');
        bool tie = first == QLatin1Char('5');
        if (tie) {
            // A leading 5 is a tie only if nothing but zeros follows; any other digit puts the
            // rest above one half.
            for (int i = 1; i < rest.size(); ++i) {
                if (rest.at(i) != QLatin1Char('0')) {
                    tie = false;
                    beyondHalf = true;
                    break;
                }
            }
        }
        // With a decimal comma, "0,00005" stays at 0 because 0 is even, "0,00015" goes from 1 to
        // 2, and "0,000051" goes up to 1 as it lies beyond the half.
        if (beyondHalf || (tie && value % 2 != 0))
            ++value;
    }
    // The sign comes last, so rounding and the parity test above work on the magnitude alone.
    return negative ? -value : value;
}

// Stops at the first field that is not a number. error may be null; it is written only on failure.
// The ladder keeps its own copy of the key.
std::optional<GradeLadder> GradeLadder::fromKey(const GradeKey &key, const QLocale &locale, QString *error)
{
    GradeLadder ladder;
    ladder.m_key = key;
    for (int i = 0; i < GradeRows; ++i) {
        // Rows 1 to 6 are always needed, row 7 only if filled, and all fifteen on the points
        // scale. Otherwise row 8 is not compared, since it is simply what remains below row 7. A
        // seventh field holding only blanks is not empty here and is reported.
        const bool compared = i < 6 || (key.sekII ? true : (i == 6 && !key.thresholds[i].isEmpty()));
        if (!compared)
            continue;
        ladder.m_limits[i] = parseThreshold(key.thresholds[i], locale);
        if (ladder.m_limits[i])
            continue;
        if (error) {
            const QString field = QStringLiteral("Prozentwert %1 (Note „%2“)").arg(i + 1).arg(key.names[i].trimmed());
            const QString problem = key.thresholds[i].trimmed().isEmpty()
                ? QStringLiteral("Im Notenschlüssel ist das Feld %1 leer.").arg(field)
                : QStringLiteral("Im Notenschlüssel steht im Feld %1 keine Zahl, sondern „%2“.")
                      .arg(field, key.thresholds[i]);
            *error = problem
                + QStringLiteral("\rBitte trage eine Zahl ein. Es wurde nichts ausgewertet und keine Datei verschoben.");
        }
        return std::nullopt;
    }
    return ladder;
}

// Relies on fromKey() having set each limit dereferenced here. With the design key, 70 % (700000)
// misses 95, 84 and 73 but reaches 62, so the index moves 1, 2, 3 and stays at 3, the fourth row.
int GradeLadder::gradeIndex(Fixed4 percent) const
{
    // Each threshold the percentage stays below hands the next grade down; the last one wins.
    int grade = percent >= *m_limits[0] ? 0 : 1;
    for (int i = 1; i <= 5; ++i) {
        if (percent < *m_limits[i])
            grade = i + 1;
    }
    if (!m_key.sekII) {
        // The seventh limit is unset when its field was empty; the ladder then ends at index 6.
        if (m_limits[6] && percent < *m_limits[6])
            grade = 7;
        return grade;
    }
    for (int i = 6; i <= 13; ++i) {
        if (percent < *m_limits[i])
            grade = i + 1;
    }
    // The fifteenth threshold has no row after it, so missing it leads to the extra grade: with 19
    // there, 18 % gives "0 Pkt.".
    if (percent < *m_limits[14])
        grade = ZeroPointsGrade;
    return grade;
}

QString gradeName(const GradeKey &key, int index)
{
    // Must come before the array access, as ZeroPointsGrade equals GradeRows and lies one past the
    // last name. Any other index outside the rows gives an empty text.
    if (index == ZeroPointsGrade)
        return QStringLiteral("0 Pkt.");
    return index >= 0 && index < GradeRows ? key.names[index] : QString();
}

// Looks only at whether the seventh and eighth thresholds are empty, not whether they are numbers.
// An empty seventh ends the list at six rows even if the eighth is filled.
QList<int> gradesInUse(const GradeKey &key)
{
    int rows = MainGradeRows;
    if (key.sekII)
        rows = GradeRows;
    else if (key.thresholds[6].isEmpty())
        rows = 6;
    else if (key.thresholds[7].isEmpty())
        rows = 7;
    QList<int> grades;
    for (int i = 0; i < rows; ++i)
        grades << i;
    if (key.sekII)
        grades << ZeroPointsGrade;
    return grades;
}

} // namespace Evaluation
