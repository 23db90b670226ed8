/*
 * Converts between a field's integer count and the text it shows, for each value type. Format
 * builds the text from the count, step, offset, range and temperature code. Commit takes the text
 * the user typed when the field loses the focus, and Parse re-reads the present text silently.
 * Both first check NamesValue and then read the text with ReadNumber or ReadInteger, which parse
 * blanks, sign, digits, point and exponent by hand and ignore whatever follows. Delay types share
 * DelayOfDistance and the speed-of-sound helpers; level types share LevelOfText and CommitLevel.
 */
#include "graphs/NumEditValue.h"

#include <charconv>
#include <cmath>
#include <string>

#include "model/FrequencyTables.h"
#include "model/Units.h"
#include "platform/core/Language.h"

namespace {
// Every number ReadNumber returns is capped at this magnitude, and ReadInteger stops growing at
// it, so a long run of digits can never overflow.
constexpr double kMagnitudeLimit = 1e9;
constexpr double kDelayLimitMs = 20.0;
constexpr double kFeetPerMetre = 3.2808;
constexpr double kInchesPerMetre = kFeetPerMetre * 12;  // 39.3696
constexpr double kLongDelayStepMs = 0.021;
constexpr double kLongDelayLimitMs = 8400.0;
constexpr int kLongDelayKnee = 9616;  // the display's 100 ms point
constexpr double kVppAtZeroDb = 2.2;
// The off level of type 23 (the noise gate's -100 dB); count 20 shows it.
constexpr int kLevelOffCount = 20;
// A value this close below a whole number (relative) is that number: the
// floating-point error of a shown decimal read back.
constexpr double kNearWhole = 1e-9;

// IsOffText compares exactly, so "off" or " OFF" is not the off text.
const QString kOffEnglish = QStringLiteral("OFF");
const QString kOffChinese = QStringLiteral("关闭");

// The six blanks of C's isspace in the C locale.
bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Checks the index first, so callers may probe one past the end.
bool IsDigit(const QString& text, int i)
{
    return i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9';
}

// Where a number's digits start: past the leading blanks and one sign,
// which sets negative.
int NumberStart(const QString& text, bool* negative)
{
    int i = 0;
    while (i < text.size() && IsBlank(text.at(i)))
        ++i;
    *negative = false;
    // Only one sign is taken: in "+-5" the digits would start at '-', which is no digit, so no
    // number is read.
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        *negative = text.at(i) == u'-';
        ++i;
    }
    return i;
}

// The format must match the argument type: %f-style formats go with this overload, %d with the int
// one, since asprintf is variadic.
QString Printf(const char* format, double value)
{
    return QString::asprintf(format, value);
}

QString Printf(const char* format, int value)
{
    return QString::asprintf(format, value);
}

// Adds one half before TruncateToInt, so a non-negative value rounds to the nearest whole number,
// halves up.
int Nearest(double v)
{
    return TruncateToInt(v + 0.5);
}

bool IsOffText(const QString& text)
{
    return text == kOffEnglish || text == kOffChinese;
}

// The types that read the off text as a level.
bool IsLevelType(int type)
{
    switch (type) {
    case CNumEditValue::TYPE_GAIN:
    case CNumEditValue::TYPE_LEVEL_DB:
    case CNumEditValue::TYPE_LEVEL_DBU:
    case CNumEditValue::TYPE_LEVEL_OFF_BOTTOM:
    case CNumEditValue::TYPE_LEVEL_WHOLE:
    case CNumEditValue::TYPE_LEVEL_OFF_TOP:
    case CNumEditValue::TYPE_VOLTAGE:
        return true;
    default:
        return false;
    }
}
}  // namespace

// ---- Reading and rounding ----------------------------------------------------

double CNumEditValue::ReadNumber(const QString& text)
{
    bool negative = false;
    int i = NumberStart(text, &negative);
    // An ASCII copy of the accepted characters, handed to std::from_chars, which does not depend
    // on the locale.
    std::string number;
    // Decimal exponent of the leading significant digit, to tell a number
    // too large for a double from one too small.
    long long magnitude = 0;
    // Leading zeros do not count as significant. For "00123.4" magnitude ends at 3; for "0.005"
    // the two fraction zeros before the 5 take it to -2.
    bool significant = false;
    int digits = 0;
    for (; IsDigit(text, i); ++i, ++digits) {
        number += char(text.at(i).unicode());
        significant = significant || text.at(i) != u'0';
        if (significant)
            ++magnitude;
    }
    if (i < text.size() && text.at(i) == u'.') {
        number += '.';
        for (++i; IsDigit(text, i); ++i, ++digits) {
            number += char(text.at(i).unicode());
            if (!significant) {
                significant = text.at(i) != u'0';
                if (!significant)
                    --magnitude;
            }
        }
    }
    // No digits at all (".", "") or only zeros give 0.0 without reading an exponent or calling
    // from_chars; "-0" also gives +0.0.
    if (digits == 0 || !significant)
        return 0.0;
    // An exponent counts only with at least one digit.
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        int j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text.at(j) == u'+' || text.at(j) == u'-')) {
            negativeExponent = text.at(j) == u'-';
            ++j;
        }
        if (IsDigit(text, j)) {
            long long exponent = 0;
            for (; IsDigit(text, j); ++j)
                exponent = std::min(exponent * 10 + (text.at(j).unicode() - u'0'), 1000000LL);
            magnitude += negativeExponent ? -exponent : exponent;
            number += 'e';
            number += negativeExponent ? "-" : "";
            number += std::to_string(exponent);
        }
    }
    double value = 0.0;
    // A magnitude of 12 or more is at least 1e11, far over the cap, so the text is not parsed:
    // "5e20" has magnitude 1 + 20 = 21 and gives the cap.
    if (magnitude > 11) {
        value = kMagnitudeLimit;
    } else if (magnitude < -400) {
        value = 0.0;
    } else {
        const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
        if (result.ec != std::errc())
            value = 0.0;  // below the smallest double
    }
    // Magnitudes of 10 and 11 still parse above the cap: "12345678901" has magnitude 11, parses to
    // about 1.23e10 and is cut to 1e9.
    value = std::min(value, kMagnitudeLimit);
    return negative ? -value : value;
}

// True when a digit, or a point followed by a digit, comes after the blanks and sign: "5.", ".5"
// and "5abc" hold a number; ".", "-" and "abc" do not.
bool CNumEditValue::HoldsNumber(const QString& text)
{
    bool negative = false;
    const int i = NumberStart(text, &negative);
    return IsDigit(text, i) || (i < text.size() && text.at(i) == u'.' && IsDigit(text, i + 1));
}

bool CNumEditValue::NamesValue(const QString& text) const
{
    return HoldsNumber(text) || (IsOffText(text) && IsLevelType(m_nType));
}

// Reads only the whole digits: "12.9" gives 12, "1e3" gives 1, and text with no digits gives 0.
int CNumEditValue::ReadInteger(const QString& text)
{
    bool negative = false;
    int i = NumberStart(text, &negative);
    long long value = 0;
    for (; IsDigit(text, i); ++i)
        value = std::min(value * 10 + (text.at(i).unicode() - u'0'), (long long)kMagnitudeLimit);
    return int(negative ? -value : value);
}

// Scales by ten to the n+1, truncates, and uses the extra last digit to round. For x = 1.2345, n =
// 2: 1234.5 truncates to 1234, d = 4, r = 1230, result 1.23; for 1.2355, d = 5 lifts r to 1240,
// result 1.24. A negative n counts as 0.
double CNumEditValue::RoundToDecimals(double x, int n)
{
    if (n < 0)
        n = 0;
    for (int i = 0; i <= n; ++i)
        x *= 10;
    double r = std::trunc(x);
    const double d = std::fmod(r, 10.0);
    r -= d;
    if (d >= 5)
        r += 10;
    for (int i = 0; i <= n; ++i)
        r /= 10;
    return r;
}

// Absorbs the error of a decimal read back: 2.9999999999 has ceiling 3 and a gap of 1e-10, within
// 3e-9, so it gives 3; 2.5 gives 2.
int CNumEditValue::TruncateNearWhole(double v)
{
    const double whole = std::ceil(v);
    if (whole > v && whole - v <= kNearWhole * std::fabs(whole))
        return TruncateToInt(whole);
    return TruncateToInt(v);
}

// Follows the language at each call, so text formatted before a switch keeps the old word.
QString CNumEditValue::OffText()
{
    return g_bChinese ? kOffChinese : kOffEnglish;
}

// ---- Set-up -----------------------------------------------------------------

void CNumEditValue::SetType(int type, const QString& unit)
{
    // The count and range are left as they stand.
    m_nType = type;
    m_strUnit = unit;
}

// The count jumps to the minimum; min and max are not checked against each other.
void CNumEditValue::SetRange(int min, int max)
{
    m_nMin = min;
    m_nMax = max;
    m_nCount = min;
}

// The maximum is applied first, so when min exceeds max the result is min.
int CNumEditValue::Clamp(int value) const
{
    if (value > m_nMax)
        value = m_nMax;
    if (value < m_nMin)
        value = m_nMin;
    return value;
}

double CNumEditValue::Clamp(double value, double low, double high) const
{
    if (value > high)
        value = high;
    if (value < low)
        value = low;
    return value;
}

// The temperature code is degrees Celsius + 50, so code 50 is 0 C at 331 m/s, plus 0.6 m/s per
// degree: code 75 gives 346 m/s.
double CNumEditValue::SpeedOfSound() const
{
    return 331 + 0.6 * (m_nTemperature - 50);
}

// The same slope from 331.4 m/s, used by the long types and for the top of the inch type: code 75
// gives 346.4 m/s.
double CNumEditValue::SpeedOfSoundLong() const
{
    return 331.4 + 0.6 * (m_nTemperature - 50);
}

// ---- Shown text ---------------------------------------------------------------

double CNumEditValue::DelayMs() const
{
    // The top count stands for exactly the 20 ms limit rather than count times step.
    return m_nCount == m_nMax ? kDelayLimitMs : m_nCount * g_dDelayStepMs;
}

QString CNumEditValue::DelayUnit(const char* chinese, const char* english) const
{
    // Any unit text asks for the unit; which one is the language's choice.
    if (m_strUnit.isEmpty())
        return QString();
    // The Chinese unit literals are UTF-8 source text; the English ones are plain ASCII.
    return g_bChinese ? QString::fromUtf8(chinese) : QString::fromLatin1(english);
}

// Returns false and leaves text untouched for a type it does not know. y is the common level
// value: with step 0.5 and offset 60, count 100 gives -10. Some cases also pull m_nCount into the
// range, so formatting can change the stored count.
bool CNumEditValue::Format(QString* text)
{
    const int c = m_nCount;
    const double y = c * m_dStep - m_dOffset;
    switch (m_nType) {
    case TYPE_DELAY_MS:
    case TYPE_DELAY_MS_60:
        *text = Printf("%0.3f", RoundToDecimals(DelayMs(), 3)) + DelayUnit("毫秒", "MS");
        return true;
    case TYPE_DELAY_CM: {
        // Metres per millisecond times milliseconds times 100 gives centimetres: at code 50 the
        // top count shows 331 / 1000 * 20 * 100 = 662 CM.
        const double cm = SpeedOfSound() / 1000 * DelayMs() * 100;
        *text = Printf("%0.0f", RoundToDecimals(cm, 0)) + DelayUnit("厘米", "CM");
        return true;
    }
    case TYPE_DELAY_INCH: {
        // The full delay is measured at the long types' speed of sound.
        const double inches = c == m_nMax ? SpeedOfSoundLong() / 1000 * kDelayLimitMs * kInchesPerMetre
                                          : SpeedOfSound() / 1000 * (c * g_dDelayStepMs) * kInchesPerMetre;
        *text = Printf("%0.0f", RoundToDecimals(inches, 0)) + DelayUnit("英寸", "INCH");
        return true;
    }
    case TYPE_CENTRED:
        *text = Printf("%0.1f", (c - m_nMax / 2) * m_dStep);
        return true;
    case TYPE_INTEGER:
        *text = Printf("%d", c);
        return true;
    case TYPE_ATTACK:
        *text = c <= 6 ? Printf("%0.1fms", (c + 3) * 0.1) : Printf("%dms", c - 6);
        return true;
    case TYPE_INTEGER_UNIT:
        *text = Printf("%d", c) + m_strUnit;
        return true;
    case TYPE_OCTAVES:
        *text = Printf("%0.2f", c * m_dStep + 0.05);
        return true;
    case TYPE_FREQUENCY:
        *text = Printf("%dHz", c);
        return true;
    case TYPE_FREQUENCY_20K:
        *text = c == m_nMax ? QStringLiteral("20000Hz") : Printf("%dHz", c);
        return true;
    case TYPE_GAIN:
        *text = Printf("%0.1f", y);
        return true;
    case TYPE_Q: {
        const double q = BandwidthIndexToQ(c);
        *text = Printf(q > 10 ? "%0.2f" : "%0.3f", q);
        return true;
    }
    case TYPE_TEMPERATURE: {
        const int celsius = c - 50;
        // Code 75 gives 25 C and 25 * 1.8 + 32 + 0.5 = 77.5, truncated to 77: "25C(77F)".
        const int fahrenheit = TruncateToInt(celsius * 1.8 + 32 + 0.5);
        *text = QString::asprintf("%dC(%dF)", celsius, fahrenheit);
        return true;
    }
    case TYPE_PERCENT:
        *text = Printf("%d%%", TruncateToInt(c * m_dStep)) + m_strUnit;
        return true;
    case TYPE_SCALED:
        *text = Printf("%d", TruncateToInt(c * m_dStep)) + m_strUnit;
        return true;
    case TYPE_LEVEL_INTEGER:
        *text = Printf("%ddB", TruncateToInt(c * m_dStep)) + m_strUnit;
        return true;
    case TYPE_HUNDREDTHS:
        *text = Printf("%.2f", c * 0.01) + m_strUnit;
        return true;
    case TYPE_TENTHS:
        *text = Printf("%.1f", c * 0.1) + m_strUnit;
        return true;
    case TYPE_CAPPED:
        *text = Printf("%d", c > m_nMax ? m_nMax : c) + m_strUnit;
        return true;
    case TYPE_DOUBLED:
        *text = Printf("%d", 2 * (c > m_nMax ? m_nMax : c)) + m_strUnit;
        return true;
    case TYPE_LONG_DELAY_MS:
        // Two segments meet at the knee: below it, 0.0104 ms per count with four decimals; from
        // it, 100 ms plus 0.021 ms per count, so count 9626 shows 100.210.
        if (c < kLongDelayKnee)
            *text = Printf("%0.4f", c == 0 ? 0.0 : c * 0.0104);
        else
            *text = Printf("%0.3f", c == kLongDelayKnee ? 100.0 : 100 + (c - kLongDelayKnee) * kLongDelayStepMs);
        return true;
    case TYPE_LONG_DELAY_CM:
        *text = Printf("%0.3f", SpeedOfSoundLong() / 1000 * (c * kLongDelayStepMs) * 100);
        return true;
    case TYPE_LONG_DELAY_FEET:
        *text = Printf("%0.3f", SpeedOfSoundLong() / 1000 * (c * kLongDelayStepMs) * kFeetPerMetre);
        return true;
    case TYPE_LEVEL_DB:
        // Count 20 shows the off text whatever the range; a unit of exactly "dBu" switches to
        // whole numbers with dBu.
        if (c == kLevelOffCount)
            *text = OffText();
        else
            *text = m_strUnit == QLatin1String("dBu") ? Printf("%0.0fdBu", y) : Printf("%0.1fdB", y);
        return true;
    case TYPE_LEVEL_DBU:
        *text = Printf("%0.1fdBu", y);
        return true;
    case TYPE_LEVEL_OFF_BOTTOM:
        *text = c == m_nMin ? OffText() : Printf("%0.0fdB", y);
        return true;
    case TYPE_LEVEL_WHOLE:
        // Clamps the stored count first, so an out-of-range count is both shown and kept at the
        // nearest bound. The unit text only chooses the suffix: empty gives dBu, anything else dB.
        m_nCount = Clamp(c);
        *text = Printf(m_strUnit.isEmpty() ? "%0.0fdBu" : "%0.0fdB", m_nCount * m_dStep - m_dOffset);
        return true;
    case TYPE_LEVEL_OFF_TOP:
        *text = c == m_nMax ? OffText() : Printf("%0.1fdBu", y);
        return true;
    case TYPE_LOW_FREQUENCY:
        *text = c == m_nMin ? QStringLiteral("20Hz") : c == m_nMax ? QStringLiteral("1000Hz") : Printf("%dHz", c);
        return true;
    case TYPE_HIGH_FREQUENCY:
        *text = c == m_nMin ? QStringLiteral("5000Hz") : c == m_nMax ? QStringLiteral("20000Hz") : Printf("%dHz", c);
        return true;
    case TYPE_BALANCE:
        // Counts below 100 lean right, 100 is the centre, and counts above lean left: count 80
        // shows R_20%, 130 shows L_30%, and a count past the maximum shows nothing.
        if (c <= 99)
            *text = Printf("R_%d%%", 100 - c);
        else if (c == 100)
            *text = kOffEnglish;  // English in both languages
        else if (c <= m_nMax)
            *text = Printf("L_%d%%", c - 100);
        else
            *text = QString();
        return true;
    // The top count is off; any other count turns its dB level into volts peak-to-peak from 2.2
    // Vpp at 0 dB, so -6 dB shows about 1.103Vpp.
    case TYPE_VOLTAGE:
        m_nCount = Clamp(c);
        if (m_nCount == m_nMax)
            *text = OffText();
        else
            *text = Printf("%0.3fVpp", kVppAtZeroDb * std::pow(10.0, (m_nCount * m_dStep - m_dOffset) / 20));
        return true;
    case TYPE_CLAMPED:
        m_nCount = Clamp(c);
        *text = Printf("%d", m_nCount);
        return true;
    case TYPE_ANGLE:
        m_nCount = Clamp(c);
        *text = Printf("%d", (m_nCount - m_nMin) * 2) + QStringLiteral("°");
        return true;
    case TYPE_RATIO:
        *text = c == 1 ? QStringLiteral("1:1") : QString::asprintf("%d.%d:1", (c + 9) / 10, (c + 9) % 10);
        return true;
    default:
        return false;
    }
}

// ---- Commit and re-parse --------------------------------------------------------

double CNumEditValue::LevelOfText(const QString& text) const
{
    // The levels at the two ends of the range; the off text maps to a fixed level per type, and
    // CommitLevel clamps it later.
    const double low = m_nMin * m_dStep - m_dOffset;
    const double high = m_nMax * m_dStep - m_dOffset;
    if (IsOffText(text)) {
        switch (m_nType) {
        case TYPE_LEVEL_DB:
            return -100;
        case TYPE_LEVEL_DBU:
            return 20;
        case TYPE_LEVEL_OFF_TOP:
        case TYPE_VOLTAGE:
            return 12;
        case TYPE_LEVEL_OFF_BOTTOM:
            return -60;
        default:  // gain and whole levels: the bottom of the range
            return low;
        }
    }
    // For every level type but voltage, the number read is the level itself.
    const double x = ReadNumber(text);
    if (m_nType != TYPE_VOLTAGE)
        return x;
    // A voltage of 0 is the lowest level; below 0 it names none, and takes
    // the top (the off level) as it always has.
    if (x < 0)
        return high;
    if (x == 0)
        return low;
    // The inverse of Format's voltage: 2.2 Vpp gives 0 dB, 1.1 Vpp about -6.02 dB.
    return 20 * std::log10(x / kVppAtZeroDb);
}

// The inverse of y = count * step - offset: y = -10 with offset 60 and step 0.5 gives 50 * 10 / 5
// = 100.
int CNumEditValue::LevelCount(double y) const
{
    return TruncateNearWhole((y + m_dOffset) * 10 / (m_dStep * 10));
}

// The level is clamped to the range before it turns into a count. The result is store, so a caller
// passing the typed flag gets that flag back.
bool CNumEditValue::CommitLevel(const QString& text, bool store)
{
    const double y = Clamp(LevelOfText(text), m_nMin * m_dStep - m_dOffset, m_nMax * m_dStep - m_dOffset);
    if (store)
        m_nCount = LevelCount(y);
    return store;
}

// Returns false without touching count for a type that is not a distance.
bool CNumEditValue::DelayOfDistance(double x, bool clampOutside, int* count) const
{
    // The distance is read in the type's unit (centimetres as metres) and
    // measured against the longest delay at the type's speed of sound.
    double value = x, speed = SpeedOfSoundLong(), limitMs = kDelayLimitMs, unitsPerMetre = 1.0;
    switch (m_nType) {
    case TYPE_DELAY_CM:
        speed = SpeedOfSound();
        value = x / 100;
        break;
    case TYPE_DELAY_INCH:
        unitsPerMetre = kInchesPerMetre;
        break;
    case TYPE_LONG_DELAY_CM:
        value = x / 100;
        limitMs = kLongDelayLimitMs;
        break;
    case TYPE_LONG_DELAY_FEET:
        limitMs = kLongDelayLimitMs;
        unitsPerMetre = kFeetPerMetre;
        break;
    default:
        return false;
    }
    // The longest delay as a distance in the unit read: at code 50 the centimetre type allows 331
    // / 1000 * 20 = 6.62 m.
    const double limit = speed / 1000 * limitMs * unitsPerMetre;
    // A distance past the limit or below zero is refused for the re-parse, and pulled to the
    // nearer end for a commit.
    if (value > limit || value < 0) {
        if (!clampOutside)
            return false;
        value = value > limit ? limit : 0;
    }
    const double ms = value / unitsPerMetre * 1000 / speed;
    if (m_nType == TYPE_LONG_DELAY_CM || m_nType == TYPE_LONG_DELAY_FEET)
        *count = Nearest(ms / kLongDelayStepMs);
    else
        *count = ms >= kDelayLimitMs ? m_nMax : Nearest(ms / g_dDelayStepMs);
    return true;
}

// Most types return the typed flag: false also when the text names no value or the type has no
// commit. TYPE_ATTACK returns true once typed, even when the count stays.
bool CNumEditValue::Commit(const QString& text)
{
    // Letters, blanks, a lone sign or point: no value, and nothing changes.
    if (!NamesValue(text))
        return false;
    // Read before any change, since the type cases decide by it whether to store.
    const bool typed = m_bTyped;
    const double x = ReadNumber(text);
    switch (m_nType) {
    case TYPE_DELAY_MS:
    case TYPE_DELAY_MS_60: {
        if (!typed)
            return false;
        const double limit = m_nType == TYPE_DELAY_MS ? kDelayLimitMs : 60.0;
        // Both delay types send 20 ms and more to the top count; negative input takes the minimum.
        if (x < 0)
            m_nCount = m_nMin;
        else if (x > limit || x >= kDelayLimitMs)
            m_nCount = m_nMax;
        else
            m_nCount = TruncateToInt(x / g_dDelayStepMs);  // truncated, unlike the re-parse
        return true;
    }
    case TYPE_DELAY_CM:
    case TYPE_DELAY_INCH:
    case TYPE_LONG_DELAY_CM:
    case TYPE_LONG_DELAY_FEET:
        if (!typed)
            return false;
        // Clamping is on, so an over-long distance takes the longest delay and a negative one
        // zero.
        DelayOfDistance(x, true, &m_nCount);
        return true;
    case TYPE_LONG_DELAY_MS:
        if (!typed)
            return false;
        if (x < 0)
            m_nCount = m_nMin;
        else if (x > kLongDelayLimitMs)
            m_nCount = m_nMax;
        else
            m_nCount = Nearest(x / kLongDelayStepMs);
        return true;
    case TYPE_CENTRED: {
        const int half = m_nMax / 2;
        const double value = Clamp(x, (m_nMin - half) * m_dStep, half * m_dStep);
        if (typed)
            m_nCount = TruncateNearWhole(half + value / m_dStep);
        return typed;
    }
    case TYPE_INTEGER:
    case TYPE_FREQUENCY:
    case TYPE_FREQUENCY_20K:
        if (text == kOffEnglish)
            return false;
        m_nCount = Clamp(ReadInteger(text));  // stored even without typing
        return typed;
    case TYPE_LOW_FREQUENCY:
    case TYPE_HIGH_FREQUENCY:
        m_nCount = Clamp(ReadInteger(text));
        return typed;
    case TYPE_ATTACK: {
        // The input is raised to 0.3 ms and lowered to max - 6. Then "0.5" gives (0.5 - 0.3) /
        // 0.1, about 1.9999, pulled to 2 by TruncateNearWhole; "4" gives 10.
        double value = x < 0.3 ? 0.3 : x;
        if (value + 6 > m_nMax)
            value = m_nMax - 6;
        if (!typed)
            return false;
        if (value >= 0.3 && value <= 0.9)
            m_nCount = TruncateNearWhole((value - 0.3) / 0.1);
        else if (value >= 1 && value <= m_nMax)
            m_nCount = TruncateNearWhole(value) + 6;
        return true;  // between 0.9 and 1 the count stays
    }
    case TYPE_INTEGER_UNIT:
    case TYPE_CLAMPED:
        if (typed)
            m_nCount = Clamp(ReadInteger(text));
        return typed;
    case TYPE_OCTAVES: {
        // Clamped to 0.05 through 3, and a tiny amount is added before truncation; the re-parse
        // does not add it.
        const double value = Clamp(x, 0.05, 3.0);
        if (typed)
            m_nCount = TruncateNearWhole((value - 0.05 + 0.0000011) * (1 / m_dStep * 10) / 10);
        return typed;
    }
    case TYPE_GAIN:
    case TYPE_LEVEL_DB:
    case TYPE_LEVEL_DBU:
    case TYPE_LEVEL_OFF_BOTTOM:
    case TYPE_LEVEL_WHOLE:
    case TYPE_LEVEL_OFF_TOP:
    case TYPE_VOLTAGE:
        return CommitLevel(text, typed);
    case TYPE_Q: {
        // The table's entries at BANDWIDTH_INDEX_MAX and at 0 bound the Q before QToBandwidthIndex
        // turns it into a count.
        const double q = Clamp(x, g_OctaveToQTable[BANDWIDTH_INDEX_MAX], g_OctaveToQTable[0]);
        if (typed)
            m_nCount = QToBandwidthIndex(q);
        return typed;
    }
    case TYPE_PERCENT:
    case TYPE_SCALED:
    case TYPE_LEVEL_INTEGER: {
        // The value is divided by the step and truncated near whole: step 0.5 and "7.3" give 14.6,
        // so 14.
        const double value = Clamp(x, m_nMin * m_dStep, m_nMax * m_dStep);
        if (typed)
            m_nCount = TruncateNearWhole(value / m_dStep);
        return typed;
    }
    case TYPE_HUNDREDTHS:
    case TYPE_TENTHS: {
        const double s = m_nType == TYPE_HUNDREDTHS ? 0.01 : 0.1;
        const double m = m_nType == TYPE_HUNDREDTHS ? 100 : 10;
        const double value = Clamp(x, m_nMin * s, m_nMax * s);
        if (typed)
            m_nCount = TruncateNearWhole(m * value);
        return typed;
    }
    case TYPE_CAPPED:
    case TYPE_DOUBLED: {
        // Format shows twice the count, so the typed value is halved first: "15" gives 7.5, so 7.
        const double value = Clamp(m_nType == TYPE_DOUBLED ? x / 2 : x, m_nMin, m_nMax);
        if (typed)
            m_nCount = TruncateNearWhole(value);
        return typed;
    }
    case TYPE_ANGLE: {
        const int degrees = ReadInteger(text);
        // Degrees are kept between 0 and 360, halved and shifted by 20, then clamped to the range:
        // "180" gives 110.
        const int count = Clamp((degrees > 360 ? 360 : degrees < 0 ? 0 : degrees) / 2 + 20);
        if (typed)
            m_nCount = count;
        return typed;
    }
    default:  // 12, 31, 35 and above, negative types: no commit
        return false;
    }
}

// Never looks at the typed flag. For most types a number outside its limits leaves the count,
// where Commit would clamp it.
void CNumEditValue::Parse(const QString& text)
{
    if (!NamesValue(text))
        return;
    const double x = ReadNumber(text);
    switch (m_nType) {
    case TYPE_DELAY_MS:
    case TYPE_DELAY_MS_60: {
        const double limit = m_nType == TYPE_DELAY_MS ? kDelayLimitMs : 60.0;
        if (x < 0 || x > limit)
            return;
        // Exactly 20 ms takes the top count; other values round to the nearest step.
        m_nCount = x == kDelayLimitMs ? m_nMax : Nearest(x / g_dDelayStepMs);  // rounded, unlike the commit
        return;
    }
    case TYPE_DELAY_CM:
    case TYPE_DELAY_INCH:
    case TYPE_LONG_DELAY_CM:
    case TYPE_LONG_DELAY_FEET:
        // Clamping is off, so a distance outside the limits leaves the count.
        DelayOfDistance(x, false, &m_nCount);
        return;
    case TYPE_LONG_DELAY_MS:
        if (x >= 0 && x <= kLongDelayLimitMs)
            m_nCount = Nearest(x / kLongDelayStepMs);
        return;
    case TYPE_CENTRED: {
        const int half = m_nMax / 2;
        if (x >= (m_nMin - half) * m_dStep && x <= half * m_dStep)
            m_nCount = TruncateNearWhole(half + x / m_dStep);
        return;
    }
    case TYPE_INTEGER:
    case TYPE_FREQUENCY:
    case TYPE_FREQUENCY_20K:
    case TYPE_LOW_FREQUENCY:
    case TYPE_HIGH_FREQUENCY: {
        const int n = ReadInteger(text);
        // The count changes only when InRange accepts n.
        if (InRange(n))
            m_nCount = n;
        return;
    }
    case TYPE_ATTACK:
        if (x >= 0.3 && x <= 0.9)
            m_nCount = TruncateNearWhole((x - 0.3) / 0.1);
        else if (x >= 1 && x <= m_nMax)
            m_nCount = TruncateNearWhole(x) + 6;
        return;
    case TYPE_INTEGER_UNIT:
    case TYPE_CLAMPED:
        // No range check: the read integer is always clamped and stored.
        m_nCount = Clamp(ReadInteger(text));
        return;
    case TYPE_OCTAVES:
        if (x >= 0.05 && x <= 3)
            m_nCount = TruncateNearWhole((x - 0.05) * (1 / m_dStep * 10) / 10);
        return;
    case TYPE_GAIN:
    case TYPE_LEVEL_DB:
    case TYPE_LEVEL_DBU:
    case TYPE_LEVEL_OFF_BOTTOM:
    case TYPE_LEVEL_WHOLE:
    case TYPE_LEVEL_OFF_TOP:
        // Level text is clamped and stored even here; TYPE_VOLTAGE is not among these cases, so a
        // re-parse leaves its count.
        CommitLevel(text, true);
        return;
    case TYPE_Q:
        if (x >= g_OctaveToQTable[BANDWIDTH_INDEX_MAX] && x <= g_OctaveToQTable[0])
            m_nCount = QToBandwidthIndex(x);
        return;
    case TYPE_PERCENT:
    case TYPE_SCALED:
    case TYPE_LEVEL_INTEGER:
        if (x >= m_nMin * m_dStep && x <= m_nMax * m_dStep)
            m_nCount = TruncateNearWhole(x / m_dStep);
        return;
    case TYPE_HUNDREDTHS:
    case TYPE_TENTHS: {
        const double s = m_nType == TYPE_HUNDREDTHS ? 0.01 : 0.1;
        const double m = m_nType == TYPE_HUNDREDTHS ? 100 : 10;
        if (x >= m_nMin * s && x <= m_nMax * s)
            m_nCount = TruncateNearWhole(x * m);
        return;
    }
    case TYPE_CAPPED:
    case TYPE_DOUBLED: {
        const double value = m_nType == TYPE_DOUBLED ? x / 2 : x;
        if (value >= m_nMin && value <= m_nMax)
            m_nCount = TruncateNearWhole(value);
        return;
    }
    case TYPE_ANGLE:
        // Unlike Commit, the degrees are not held between 0 and 360 first; only the range clamp
        // applies.
        m_nCount = Clamp(ReadInteger(text) / 2 + 20);
        return;
    default:  // 12, 31, 32, 35 and above, negative types: the count stays
        return;
    }
}
