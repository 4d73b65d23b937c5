/*
 * Tests the calendar arithmetic, the writing of dates and times by picture, and the dateword and
 * timeword primitives built on them. The calendar tests call the functions directly with fixed
 * values. The primitive tests run instruction lines with the configuration folder redirected to a
 * scratch folder, so regional settings come from a WIN.INI that the test writes, or from the
 * defaults when there is none.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/codes/error_numbers.h"
#include "core/heap/error_state.h"
#include "core/primitives/data_primitives.h"
#include "core/texts/calendar.h"
#include "core/texts/numbered_texts.h"
#include "tests/core/eval_fixture.h"
#include "tests/platform/scratch_folder.h"

namespace tav {
namespace {

// Names of days and months are fetched by number from the program's own texts, so the expectations
// follow whatever wording those hold.
std::string Text(int n) { return std::string(reinterpret_cast<const char*>(GetText(static_cast<uint16_t>(n)))); }

TEST(Calendar, LeapYearsDaysAndWeekdays) {
  for (int year : {1600, 1996, 2000, 2024, 2400}) EXPECT_TRUE(IsLeapYear(year)) << year;
  // 4000 is expected to be no leap year although 400 divides it, unlike 1600, 2000 and 2400.
  for (int year : {1700, 1900, 2023, 2100, 4000}) EXPECT_FALSE(IsLeapYear(year)) << year;
  EXPECT_EQ(DaysInMonth(2, 1900), 28);
  EXPECT_EQ(DaysInMonth(2, 2000), 29);
  EXPECT_EQ(DaysInMonth(13, 2000), 0);
  EXPECT_FALSE(IsValidDate(29, 2, 1900));
  EXPECT_TRUE(IsValidDate(29, 2, 2000));
  EXPECT_FALSE(IsValidDate(1, 1, 1599));
  EXPECT_FALSE(IsValidDate(1, 1, 4000));
  struct Day {
    int day, month, year;
    int32_t number;
    int weekday;
  };
  // Days count from 1 January 1600 as 0, a Saturday, and weekdays run from 0 for Sunday. The start
  // of March 1600 is 31 + 29 = 60; day 366 falls on (366 + 6) mod 7 = 1, a Monday.
  const Day days[] = {
      {1, 1, 1600, 0, 6},      {31, 1, 1600, 30, 1},    {1, 2, 1600, 31, 2},  {1, 3, 1600, 60, 3},
      {1, 1, 1601, 366, 1},    {1, 1, 1970, 135140, 4}, {29, 2, 2000, 146156, 2},
      {19, 12, 2026, 155946, 6},
  };
  for (const Day& d : days) {
    EXPECT_EQ(DayNumber(d.day, d.month, d.year), d.number) << d.day << "." << d.month << "." << d.year;
    EXPECT_EQ(WeekdayOf(d.number), d.weekday) << d.day << "." << d.month << "." << d.year;
  }
  // A date that does not exist yields -1, which cannot be mistaken for a day because numbering
  // starts at 0.
  EXPECT_EQ(DayNumber(30, 2, 2000), -1);
}

TEST(Calendar, DatePictures) {
  struct Case {
    const char* picture;
    std::string written;
  };
  // Repeated letters choose the form: d is plain, dd has two digits, ddd is the short name and
  // dddd the full one. Quoted text is copied, and a doubled quote writes one quote, inside or
  // outside quoted text. Of yyyyy, four letters make the year and the odd y is copied as it
  // stands.
  const Case cases[] = {
      {"dd.mm.yyyy", "01.01.1600"},
      {"d.m.yy", "1.1.00"},
      {"dddd d. mmmm yyyy", Text(330) + " 1. " + Text(300) + " 1600"},
      {"DDD MMM", Text(337) + " " + Text(312)},
      {"dd''mm", "01'01"},
      {"'dd mm' dd", "dd mm 01"},
      {"'it''s' y", "it's y"},
      {"yyyyy", "1600y"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDate(ByteString::Ascii(c.picture), 1, 1, 1600, 6).bytes(), c.written) << c.picture;
}

TEST(Calendar, TimePictures) {
  struct Case {
    const char* picture;
    int hour, minute, second, hundredths;
    const char* written;
  };
  // The forms h and hh use the 12-hour clock, so 13 becomes 01 and 0 becomes 12, while hhhh keeps
  // 13. A part passed as -1 is absent, and mm writes it as 00.
  const Case cases[] = {
      {"hh:mm", 13, 5, -1, -1, "01:05"},
      {"hhhh:mm:ss", 13, 5, 7, -1, "13:05:07"},
      {"hhh.m.s.x", 9, 5, 7, 3, "9.5.7.3"},
      {"h 'h' xx", 0, 0, 0, 4, "12 h 04"},
      {"HH", 12, 0, 0, 0, "12"},
      {"hhhh", 24, -1, -1, -1, "24"},
      {"mm", -1, -1, -1, -1, "00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatTime(ByteString::Ascii(c.picture), c.hour, c.minute, c.second, c.hundredths).bytes(), c.written)
        << c.picture;
  }
}

class DatePrimitivesTest : public testing::EvalTest {
 protected:
  void WinIni(const std::string& intl) {
    config.MakeFolder("tavrino");
    config.MakeFile("tavrino/WIN.INI", "[intl]\r\n" + intl);
  }
  testing::ScratchFolder config;
  // Declared after config because members are built in order and the path must exist first; on
  // destruction the variable is restored before the folder goes.
  testing::ScopedEnvironment configHome{"XDG_CONFIG_HOME", config.path().c_str()};
};

TEST_F(DatePrimitivesTest, DatewordWithPicturesAndDates) {
  // Kept in a named string because the row below holds just a pointer into it.
  const std::string saturday = Text(330) + "\n";
  // A year of 99 means 1999, but 150 is refused. A fourth item is the weekday, at most 6. An empty
  // date gives the picture itself back, and an empty word or list as picture selects the short or
  // long default.
  RunRows({
      {"[print ( dateword \"dd.mm.yyyy [1 1 99] )]", "01.01.1999\n"},
      {"[print ( dateword [d m yy] [5 6 2004] )]", "5 6 04\n"},
      {"[print ( dateword \" [5 6 2004 4] )]", "05.06.2004\n"},
      {"[print ( dateword [] [5 6 2004] )]", "05.06.2004\n"},
      {"[print ( dateword \"dddd [1 1 1600] )]", saturday.c_str()},
      {"[print ( dateword \"d.m [] )]", "d.m\n"},
      {"[print ( dateword \"d [29 2 1900] )]", "", kErrorBadListItem, "[29 2 1900]"},
      {"[print ( dateword \"d [29 2 2000] )]", "29\n"},
      {"[print ( dateword \"d [1 1 150] )]", "", kErrorOutOfRange, "[1600 3999 150]"},
      {"[print ( dateword \"d [1 13 2000] )]", "", kErrorOutOfRange, "[1 12 13]"},
      {"[print ( dateword \"d [1 1] )]", "", kErrorBadListItem},
      {"[print ( dateword \"d [1 1 2000 1 1] )]", "", kErrorBadListItem},
      {"[print ( dateword \"d [1 1 2000 7] )]", "", kErrorOutOfRange},
      {"[print ( dateword \"d \"x )]", "", kErrorNeedsList},
      {"[print ( dateword \"d [1 1 2000] 3 )]", "", kErrorTooManyInputs},
  });
}

TEST_F(DatePrimitivesTest, TheRegionalSettingsAreReadAtEveryCall) {
  RunRows({
      {"[print ( dateword [] [5 6 2004] )]", "05.06.2004\n"},
      {"[print ( timeword \" [13 5 7] )]", "13:05:07\n"},
      {"[print ( timeword \" [] )]", "hhhh\n"},
  });
  WinIni("sLongDate=yyyy-mm-dd\r\nsShortDate=d/m\r\niTime=0\r\nsTime=.\r\ns1159=AM\r\ns2359=PM\r\n");
  // With iTime=0 a default time uses the 12-hour clock and adds the morning or evening mark. A
  // picture made of two lists works the same way: the second serves 13 o'clock.
  RunRows({
      {"[print ( dateword [] [5 6 2004] )]", "2004-06-05\n"},
      {"[print ( dateword \" [5 6 2004] )]", "5/6\n"},
      {"[print ( timeword \" [13 5 7] )]", "01.05.07 PM\n"},
      {"[print ( timeword \" [1 5] )]", "01.05 AM\n"},
      {"[show ( timeword \" [] )]", "[[hh 'AM'][hh 'PM']]\n"},
      {"[print ( timeword [[morning hh] [evening hh]] [13] )]", "evening 01\n"},
      {"[show ( timeword [[morning] [evening]] [] )]", "[[morning][evening]]\n"},
  });
  // This replaces the whole file, so the separator and the 12-hour setting of the earlier one are
  // gone and just the leading zeros are off.
  WinIni("iTLZero=0\r\n");
  RunRows({
      {"[print ( timeword \" [9 5 7 3] )]", "9:5:7.3\n"},
  });
}

TEST_F(DatePrimitivesTest, TodayAndNow) {
  Run("[make \"d date make \"t time]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  Run("[print count :d print count :t]");
  EXPECT_EQ(output, "4\n4\n");
  // Without a picture the current time has no hundredths: hh:mm:ss.
  std::string now = Run("[print timeword]");
  // Eight characters of hh:mm:ss and the line end.
  EXPECT_EQ(now.size(), 9u) << now;
  EXPECT_EQ(now[2], ':');
  std::string today = Run("[print dateword]");
  EXPECT_EQ(today.size(), 11u) << today;
}

}  // namespace
}  // namespace tav
