#pragma once
// The calendar of the date primitives and of the file dates others show: leap years,
// valid dates, day numbers counted from 1 January 1600 (day 0, a Saturday), weekdays
// (0 Sunday … 6 Saturday), and dates and times written after a picture.
//
// Pictures: text between single quotes is copied as it stands and two single quotes
// stand for one quote character (inside quotes as outside); elsewhere tokens are
// replaced, their letters matching in either case.
//   Dates, tried in this order at each position (a position where none matches passes
//   one character on): DDDD the weekday's name, DDD its short name, DD the day with two
//   digits, D the day, MMMM the month's name, MMM its short name, MM, M, YYYY the year,
//   YY the year's last two digits.
//   Times, each replaced wherever it stands, in this order: HHHH the hour (0 to 24)
//   with two digits, HHH the hour, HH and H the hour of the 12-hour clock, MM and M the
//   minutes, SS and S the seconds, XX and X the hundredths; the doubled letter gives
//   two digits, and an item that is not given (−1) counts as 0.
// Names come from the numbered texts, so they follow the program's language; anything
// inserted is at most 20 characters.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

bool IsLeapYear(int year);
// 0 for a month outside 1..12.
int DaysInMonth(int month, int year);
// Years 1600 to 3999.
bool IsValidDate(int day, int month, int year);
// Days since 1 January 1600, or −1 for a date that is not valid.
int32_t DayNumber(int day, int month, int year);
int WeekdayOf(int32_t dayNumber);

ByteString FormatDate(const ByteString& picture, int day, int month, int year, int weekday);
ByteString FormatTime(const ByteString& picture, int hour, int minute, int second, int hundredths);

// A picture's text as it stands between single quotes: every quote doubled.
ByteString QuotedPictureText(const ByteString& text);

}  // namespace tav
