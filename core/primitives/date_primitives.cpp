/*
 * Answers the date and time as number lists and writes them after a picture, the user's own or one
 * built from the "intl" settings. The word routines start from the clock, replace its values with
 * those of a given list, settle the picture, and hand both to the calendar formatter. An empty
 * date or time list asks for the picture itself instead of a filled-in text. In a time, −1 marks
 * an item that was not given, and the default picture leaves such minutes, seconds and hundredths
 * out. Failures go to the error state, which is tested after each item read.
 */
#include "core/primitives/date_primitives.h"

#include <time.h>

#include <optional>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/texts/calendar.h"
#include "core/heap/error_state.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/syntax/printer.h"
#include "core/syntax/reader.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/data/text_utils.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "platform/ini_file.h"

namespace tav {
namespace {

constexpr size_t kTimeSeparatorLimit = 4;
constexpr size_t kSuffixLimit = 19;

struct Today {
  int day, month, year, weekday;
  int hour, minute, second, hundredths;
};

Today Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // The C library counts months from 0 and years from 1900, so 124 becomes 2024. Ten million
  // nanoseconds make one hundredth, which gives 0 to 99.
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_wday,
          local.tm_hour, local.tm_min,     local.tm_sec,         static_cast<int>(now.tv_nsec / 10000000)};
}

ByteString Intl(const char* key, const char* fallback) {
  return GetProfileString("intl", key, ByteString::Ascii(fallback));
}

Value NumberList(std::initializer_list<int> numbers) {
  for (int n : numbers) PushOperand(IntegerWord(n));
  return MakeList(static_cast<int>(numbers.size()));
}

// The n-th item of a list, null past its end.
Value Item(Value list, int n) {
  // The empty list is a value of its own and not null, so it is turned into null here before the
  // walk.
  Value cell = IsEmptyList(list) ? Value() : list;
  while (cell && n-- > 0) cell = ListNext(cell);
  return cell ? ListFirst(cell) : Value();
}

int ItemCount(Value list) { return IsEmptyList(list) ? 0 : CountOf(list); }

// The picture's text: a word's, or a list's as `print` writes it; nullopt (with 3074)
// for anything else.
std::optional<ByteString> PictureText(Value picture) {
  // An image also passes as a word, so it is ruled out separately and gets the error below.
  if (IsList(picture)) return ValueToString(picture);
  if (IsWord(picture) && !IsImage(picture)) return WordText(picture);
  SetError(kErrorBadListItem, picture);
  return std::nullopt;
}

// ---- dateword ---------------------------------------------------------------------------

struct DateItems {
  int day, month, year, weekday;
};

// The items of a non-empty date list; false with the error set.
bool ReadDateList(Value listValue, DateItems* date) {
  Root list(listValue);
  const int count = ItemCount(list);
  if (count < 3 || count > 4) {
    SetError(kErrorBadListItem, list);
    return false;
  }
  // Each item is read only while no error is set, so the first bad one is the one reported.
  date->day = GetIntegerInput(Item(list, 0), 1, 31);
  if (!ErrorState.ErrorCode) date->month = GetIntegerInput(Item(list, 1), 1, 12);
  if (ErrorState.ErrorCode) return false;
  // A year below 100 is one of the 1900s.
  int year = GetIntegerInput(Item(list, 2), 0, 99);
  // The error of the first try only means that the year is not 0 to 99, so it is cleared and the
  // wider range is tried. 85 gives 1985, 2024 passes the second try, and 150 fails both.
  if (ErrorState.ErrorCode) {
    ClearError();
    year = GetIntegerInput(Item(list, 2), 1600, 3999);
  } else {
    year += 1900;
  }
  if (ErrorState.ErrorCode) return false;
  date->year = year;
  // With three items the 0 only holds the place until the date has proved valid and the weekday
  // can be worked out. A fourth item is used as given.
  date->weekday = count == 4 ? GetIntegerInput(Item(list, 3), 0, 6) : 0;
  if (ErrorState.ErrorCode) return false;
  // The ranges above judge each item alone and let 30 2 2024 through, so the three are also tested
  // together.
  if (!IsValidDate(date->day, date->month, date->year)) {
    SetError(kErrorBadListItem, list);
    return false;
  }
  if (count == 3) date->weekday = WeekdayOf(DayNumber(date->day, date->month, date->year));
  return true;
}

Value DateWord(int inputs) {
  if (CheckInputCountDropping(inputs, 0, 2)) return Value();
  // The last input is on top of the stack, so the list is popped before the picture.
  Root dateList(inputs == 2 ? PopOperand() : Value());
  Root picture(inputs >= 1 ? PopOperand() : Value());
  Today now = Now();
  DateItems date{now.day, now.month, now.year, now.weekday};
  bool noDate = false;
  if (inputs == 2) {
    if (CheckList(dateList)) return Value();
    noDate = IsEmptyList(dateList);
    if (!noDate && !ReadDateList(dateList, &date)) return Value();
  }
  ByteString text;
  if (inputs >= 1) {
    std::optional<ByteString> given = PictureText(picture);
    if (!given) return Value();
    text = TrimText(*given);
  }
  // No input or an empty list as the picture means the long date, while an empty word means the
  // short one.
  if (inputs == 0 || (IsList(picture) && text.empty())) {
    text = Intl("sLongDate", "dd.mm.yyyy");
  } else if (text.empty()) {
    text = Intl("sShortDate", "dd.mm.yyyy");
  }
  // By now the defaults are filled in, so an empty date list with an empty picture answers the
  // default picture.
  if (noDate) return MakeWord(text);
  return MakeWord(FormatDate(text, date.day, date.month, date.year, date.weekday));
}

// ---- timeword ---------------------------------------------------------------------------

struct TimeItems {
  int hour = -1, minute = -1, second = -1, hundredths = -1;
};

bool ReadTimeList(Value listValue, TimeItems* time) {
  Root list(listValue);
  const int count = ItemCount(list);
  if (count > 4) {
    SetError(kErrorBadListItem, list);
    return false;
  }
  // The hour may be 24, not only 23. A shorter list leaves its remaining fields at −1, so [9 30]
  // gives no seconds.
  static constexpr int kMaximum[] = {24, 59, 59, 99};
  int* fields[] = {&time->hour, &time->minute, &time->second, &time->hundredths};
  for (int i = 0; i < count; ++i) {
    *fields[i] = GetIntegerInput(Item(list, i), 0, kMaximum[i]);
    if (ErrorState.ErrorCode) return false;
  }
  return true;
}

// The picture WIN.INI's settings give for a time of which the items not −1 are given.
ByteString DefaultTimePicture(const TimeItems& time) {
  const bool twentyFour = GetProfileInt("intl", "iTime", 1) != 0;
  const size_t w = GetProfileInt("intl", "iTLZero", 1) != 0 ? 2 : 1;
  const ByteString separator = Intl("sTime", ":").substr(0, kTimeSeparatorLimit);
  // The number of h's carries both settings: two more for the 24-hour clock, and one more for a
  // leading zero. That gives hhhh or hhh for 24 hours, and hh or h for 12.
  ByteString picture = ByteString::Ascii(std::string_view("hhhh").substr(0, (twentyFour ? 2 : 0) + w));
  if (time.minute >= 0) picture += separator + ByteString::Ascii(std::string_view("mm").substr(0, w));
  if (time.second >= 0) picture += separator + ByteString::Ascii(std::string_view("ss").substr(0, w));
  if (time.hundredths >= 0) {
    picture.push_back(DataOptions.DecimalSeparator);
    picture.appendAscii(std::string_view("xx").substr(0, w));
  }
  // The 24-hour clock takes "s2359" at every hour; the 12-hour clock takes it from 12 on and
  // "s1159" before.
  const bool afternoon = twentyFour || time.hour > 11;
  ByteString suffix = Intl(afternoon ? "s2359" : "s1159", "").substr(0, kSuffixLimit);
  if (!suffix.empty()) picture += ByteString::Ascii(" '") + QuotedPictureText(suffix) + ByteString::Ascii("'");
  return picture;
}

// The pair of pictures of the 12-hour clock, each read as a list. Allocates.
Value DefaultPicturePair(TimeItems time) {
  // Hours 0 and 12 stand for the two halves of the day and differ only in the suffix they select.
  // The items are a copy, so the caller's hour stays as it was.
  time.hour = 0;
  Root morning(ParseLine(DefaultTimePicture(time)));
  time.hour = 12;
  Root afternoon(ParseLine(DefaultTimePicture(time)));
  // Nothing is pushed until both lines are parsed; the first result waits in its Root while the
  // second parse allocates.
  PushOperand(morning);
  PushOperand(afternoon);
  return MakeList(2);
}

// Only the first item has to be a list for the two to count as a morning and an afternoon picture.
bool IsPicturePair(Value picture) {
  return IsList(picture) && ItemCount(picture) == 2 && IsList(Item(picture, 0));
}

Value TimeWord(int inputs) {
  if (CheckInputCountDropping(inputs, 0, 2)) return Value();
  Root timeList(inputs == 2 ? PopOperand() : Value());
  Root picture(inputs >= 1 ? PopOperand() : Value());
  Today now = Now();
  TimeItems time{now.hour, now.minute, now.second, now.hundredths};
  bool noTime = false;
  if (inputs == 2) {
    if (CheckList(timeList)) return Value();
    noTime = IsEmptyList(timeList);
    // The clock's values are wiped so that items the list does not give count as absent and are
    // not filled from the present time.
    time = TimeItems{};
    if (!noTime && !ReadTimeList(timeList, &time)) return Value();
  }
  ByteString text;
  if (inputs >= 1) {
    if (IsPicturePair(picture)) {
      if (noTime) return picture.get();
      // An empty time list has already returned, so the hour was read from the list or the clock.
      // 11 takes the first picture and 12 the second.
      Root chosen(Item(picture, time.hour > 11 ? 1 : 0));
      text = ValueToString(chosen);
    } else {
      std::optional<ByteString> given = PictureText(picture);
      if (!given) return Value();
      text = *given;
    }
    text = TrimText(text);
  }
  if (text.empty()) {
    if (noTime) {
      time.hour = 0;
      // On the 12-hour clock one picture cannot serve both halves of the day, so the answer is a
      // pair, in the form IsPicturePair accepts.
      if (GetProfileInt("intl", "iTime", 1) == 0) return DefaultPicturePair(time);
      return MakeWord(DefaultTimePicture(time));
    }
    // The current time without a picture leaves the hundredths out.
    if (inputs == 0) time.hundredths = -1;
    text = DefaultTimePicture(time);
  } else if (noTime) {
    return MakeWord(text);
  }
  return MakeWord(FormatTime(text, time.hour, time.minute, time.second, time.hundredths));
}

// ---- date and time ----------------------------------------------------------------------

Value DateList(int) {
  // The order is the one ReadDateList expects, so this list can be given to DateWord unchanged.
  Today now = Now();
  return NumberList({now.day, now.month, now.year, now.weekday});
}

Value TimeList(int) {
  Today now = Now();
  return NumberList({now.hour, now.minute, now.second, now.hundredths});
}

constexpr DataPrimitiveEntry kTable[] = {
    {kCodeTime, TimeList},
    {kCodeTimeWord, TimeWord},
    {kCodeDate, DateList},
    {kCodeDateWord, DateWord},
};

}  // namespace

std::span<const DataPrimitiveEntry> DatePrimitiveTable() { return kTable; }

ByteString ShortDateText(int day, int month, int year) {
  return FormatDate(Intl("sShortDate", "dd.mm.yyyy"), day, month, year, WeekdayOf(DayNumber(day, month, year)));
}

// Seconds and hundredths stay at −1, so the picture ends with the minutes. With the default
// settings it is hhhh:mm.
ByteString HoursAndMinutesText(int hour, int minute) {
  TimeItems time;
  time.hour = hour;
  time.minute = minute;
  return FormatTime(DefaultTimePicture(time), hour, minute, -1, -1);
}

}  // namespace tav
