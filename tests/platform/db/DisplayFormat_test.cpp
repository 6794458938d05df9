// Number and date masks, default text forms and reading typed values, with
// the Brazilian separators.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/db/DisplayFormat.h"
#include "PrintQString.h"

namespace {

using db::DisplayFormat;

// Runs tables of masks, values and typed texts through the formatter and the parsers and compares
// the results with the expected Brazilian forms. Masks are written with a comma for grouping and a
// point for decimals, while the output takes its separators from the shared format settings. One
// case changes those settings and puts them back, because the other cases rely on the defaults.
// Parsing goes the other way and reports success by its return value, with the result in an out
// parameter.
TEST(DisplayFormat, FormatFloatMasks) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    // A mask may have up to three sections, for positive, negative and zero values. The section is
    // settled after rounding: -0.001 under "0.00;(0.00);zero" rounds to zero and prints "zero",
    // not "(0,00)". Digits fill the placeholders from the right, so 1234 in "00-00" gives "12-34".
    // The double 2.675 lies slightly below its written value, yet must round up to "2,68".
    const Case cases[] = {
        {",0.00", 1234.5, "1.234,50"},
        {",0.00", -1234.5, "-1.234,50"},
        {",0.00", 0, "0,00"},
        {"#,##0", 1234567, "1.234.567"},
        {"#,##0", 999, "999"},
        {"#,##0", -1000, "-1.000"},
        {"###,##0.000000", 1234.5, "1.234,500000"},
        {",0.00000", 0.000004, "0,00000"},
        {"0", 0.5, "1"},          // half away from zero
        {"0", -0.5, "-1"},
        {"0", 2.5, "3"},
        {"0.00", 2.675, "2,68"},  // decimal digits, not binary ones
        {"0.00", 1.005, "1,01"},
        {"0.00", -0.004, "0,00"},  // rounds to zero: no minus sign
        {"0.00", 0.996, "1,00"},
        {"0.00", 999.999, "1000,00"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 1, "1"},         // no decimal separator without decimals
        {"#.##", 0.25, ",25"},
        {"#", 0, ""},
        {"000", 7, "007"},
        {"00-00", 1234, "12-34"},
        {"0", 123456, "123456"},  // extra digits go to the first placeholder
        {"Total:,0", 12, "Total:12"},
        {"Total:,0", -12, "Total:-12"},
        {"\"R$ \",0.00", 1500, "R$ 1.500,00"},
        {"0.00 'kg'", 3, "3,00 kg"},
        {"0.00;(0.00)", -5, "(5,00)"},
        {"0.00;(0.00)", 5, "5,00"},
        {"0.00;(0.00);zero", 0, "zero"},
        {"0.00;(0.00);zero", -0.001, "zero"},
        {"0.00;;-", 0, "-"},
        {"0.00;;-", -2, "-2,00"},  // empty negative section: the positive one with a sign
        {"0", 1e15, "1000000000000000"},
        {"", 1234.5, "1234,5"},
        {"", -0.1, "-0,1"},
        {"", 2026, "2026"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayFormat::formatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected))
            << "mask \"" << c.format << "\" value " << c.value;
}

TEST(DisplayFormat, FloatToTextIsShortest) {
    struct Case {
        double value;
        const char* expected;
    };
    // Fifteen significant digits are kept, which hides binary noise: 0.1 + 0.2 is
    // 0.30000000000000004 as a double and prints "0,3". Negative zero loses its sign, and very
    // large values switch to an exponent.
    const Case cases[] = {
        {0, "0"},        {-0.0, "0"},        {15, "15"},      {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},      {1e20, "1E20"},  {123456789012.5, "123456789012,5"},
        {NAN, "NAN"},
    };
    for (const Case& c : cases) EXPECT_EQ(DisplayFormat::floatToText(c.value), QString::fromUtf8(c.expected));
}

TEST(DisplayFormat, FormatDateTimeMasks) {
    const QDateTime dt(QDate(2024, 2, 5), QTime(14, 7, 9, 45));
    const QDateTime midnight(QDate(2024, 12, 31), QTime(0, 0));
    struct Case {
        const char* format;
        QDateTime value;
        const char* expected;
    };
    // The same "mm" means minutes after an hour, as in "hh:mm", and the month elsewhere, as in
    // "mm/yyyy". An empty mask and "c" leave out the time at midnight, and an invalid date gives
    // empty text instead of an error.
    const Case cases[] = {
        {"dd/mm/yyyy", dt, "05/02/2024"},
        {"d/m/yy", dt, "5/2/24"},
        {"hh:nn:ss", dt, "14:07:09"},
        {"hh:mm", dt, "14:07"},  // minutes right after an hour
        {"h:n:s.zzz", dt, "14:7:9.045"},
        {"dd \"de\" mmmm \"de\" yyyy", dt, "05 de fevereiro de 2024"},
        {"ddd, dd-mmm", dt, "seg, 05-fev"},
        {"hh:nn am/pm", dt, "02:07 pm"},
        {"mm/yyyy", dt, "02/2024"},
        {"", dt, "05/02/2024 14:07:09"},
        {"", midnight, "31/12/2024"},
        {"c", midnight, "31/12/2024"},
        {"dd/mm/yyyy", QDateTime(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayFormat::formatDateTime(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected))
            << "mask \"" << c.format << "\"";
}

TEST(DisplayFormat, SettingsChangeTheSeparators) {
    // A copy, not a reference: the settings are shared by the whole process and are changed in
    // place below.
    db::FormatSettings saved = db::formatSettings();
    db::formatSettings().decimalSeparator = u'.';
    db::formatSettings().thousandSeparator = u',';
    db::formatSettings().shortDateFormat = "yyyy-mm-dd";
    EXPECT_EQ(DisplayFormat::formatFloat(",0.00", 1234.5), "1,234.50");
    EXPECT_EQ(DisplayFormat::floatToText(0.5), "0.5");
    EXPECT_EQ(DisplayFormat::dateTimeToText(QDateTime(QDate(2024, 2, 5), QTime(0, 0))), "2024-02-05");
    double v = 0;
    // With the separators swapped the comma groups thousands, so the text reads as 1234.5.
    EXPECT_TRUE(DisplayFormat::parseFloat("1,234.5", &v));
    EXPECT_EQ(v, 1234.5);
    // Must be reached even when a check above fails, or later cases would run with swapped
    // separators. The EXPECT macros used above go on after a failure; an ASSERT would return
    // before this line.
    db::formatSettings() = saved;
}

TEST(DisplayFormat, ParseTypedNumbers) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // A point is read as a thousands separator in "1.234,56" and "1.234.567", but "1.5" is taken
    // as one and a half. Blanks around the number are ignored, whereas trailing letters, a second
    // decimal comma or empty text refuse the whole input.
    const Case cases[] = {
        {"12", true, 12},          {"-12,5", true, -12.5},  {"1.234,56", true, 1234.56},
        {"1.234.567", true, 1234567}, {"1.5", true, 1.5},   {" 7 ", true, 7},
        {",5", true, 0.5},         {"", false, 0},          {"doze", false, 0},
        {"1,2,3", false, 0},       {"12abc", false, 0},
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(DisplayFormat::parseFloat(QString::fromUtf8(c.text), &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST(DisplayFormat, ParseTypedDates) {
    struct Case {
        const char* text;
        QDateTime expected;  // invalid: refused
    };
    // Two-digit years are split between centuries: 24 becomes 2024 and 75 becomes 1975. A date or
    // hour that does not exist, such as 31/02 or 25:00, is refused and not carried over into the
    // next month or day.
    const Case cases[] = {
        {"05/02/2024", QDateTime(QDate(2024, 2, 5), QTime(0, 0))},
        {"5/2/24", QDateTime(QDate(2024, 2, 5), QTime(0, 0))},
        {"5/2/75", QDateTime(QDate(1975, 2, 5), QTime(0, 0))},
        {"05/02/2024 14:07", QDateTime(QDate(2024, 2, 5), QTime(14, 7))},
        {"05/02/2024 14:07:09", QDateTime(QDate(2024, 2, 5), QTime(14, 7, 9))},
        {"2024-02-05", QDateTime(QDate(2024, 2, 5), QTime(0, 0))},
        {"31/02/2024", QDateTime()},
        {"05/02/2024 25:00", QDateTime()},
        {"ontem", QDateTime()},
    };
    for (const Case& c : cases) {
        QDateTime dt;
        const bool ok = DisplayFormat::parseDateTime(QString::fromUtf8(c.text), &dt);
        // An invalid expected date stands for a refusal, so a single column covers both outcomes.
        EXPECT_EQ(ok, c.expected.isValid()) << c.text;
        if (ok) {
            EXPECT_EQ(dt, c.expected) << c.text;
        }
    }
}

}  // namespace
