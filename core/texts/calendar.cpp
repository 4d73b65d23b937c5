/*
 * Checks dates, turns them into day numbers and weekdays, and writes dates and times after a
 * picture. Both writers share one splitter, which copies quoted text and hands the runs outside
 * quotes to the writer's own formatting function. Dates are formatted in one scan from left to
 * right, because names contain letters that are themselves tokens; times insert only digits and
 * can use one replacement pass per token.
 */
#include "core/texts/calendar.h"

#include <string>
#include <string_view>

#include "core/texts/numbered_texts.h"
#include "platform/letter_case.h"

namespace tav {
namespace {

constexpr size_t kInsertLimit = 20;
// The month bases lie one below January, since months count from 1: January is text 300, or 312
// for the short name. Weekdays count from 0, so Sunday is text 324 itself.
constexpr int kMonthNames = 299;       // + month
constexpr int kShortMonthNames = 311;  // + month
constexpr int kWeekdayNames = 324;     // + weekday
constexpr int kShortWeekdayNames = 331;

// A month's or weekday's name, as long as an insert may be.
ByteString NameText(int number) { return ProgramTexts().Text(static_cast<uint16_t>(number)).substr(0, kInsertLimit); }

ByteString Number(int value, bool twoDigits) {
  if (value < 0) value = 0;
  std::string digits = std::to_string(value);
  if (twoDigits && value < 10) digits = "0" + digits;
  return ByteString(digits.substr(0, kInsertLimit));
}

// Whether the token stands at `pos`, its letters in either case.
bool TokenAt(const ByteString& text, size_t pos, std::string_view token) {
  if (pos + token.size() > text.size()) return false;
  for (size_t i = 0; i < token.size(); ++i)
    if (UpperLetter1257(text[pos + i]) != static_cast<uint8_t>(token[i])) return false;
  return true;
}

// Splits a picture into runs outside quotes (formatted by `format`) and the text
// inside quotes (copied).
template <typename Format>
ByteString ApplyPicture(const ByteString& picture, Format format) {
  ByteString out, segment;
  size_t i = 0;
  while (i < picture.size()) {
    uint8_t c = picture[i];
    if (c != '\'') {
      segment.push_back(c);
      ++i;
      continue;
    }
    // Two quotes outside quoted text give one quote and open nothing. The run before them is
    // formatted first to keep the order, so a token cannot span them.
    if (i + 1 < picture.size() && picture[i + 1] == '\'') {
      out += format(segment);
      segment.clear();
      out.push_back('\'');
      i += 2;
      continue;
    }
    out += format(segment);
    segment.clear();
    ++i;
    // A quoted part without a closing quote runs to the end of the picture. With hour 3, the
    // picture H 'o''clock' gives 3 o'clock.
    while (i < picture.size()) {
      if (picture[i] == '\'' && i + 1 < picture.size() && picture[i + 1] == '\'') {
        out.push_back('\'');
        i += 2;
      } else if (picture[i] == '\'') {
        ++i;
        break;
      } else {
        out.push_back(picture[i++]);
      }
    }
  }
  return out + format(segment);
}

// Replaces every occurrence of the token in the segment.
void ReplaceAll(ByteString& segment, std::string_view token, const ByteString& value) {
  ByteString out;
  size_t i = 0;
  while (i < segment.size()) {
    if (TokenAt(segment, i, token)) {
      out += value;
      i += token.size();
    } else {
      out.push_back(segment[i++]);
    }
  }
  segment = std::move(out);
}

}  // namespace

bool IsLeapYear(int year) {
  return year % 4 == 0 && year % 4000 != 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int month, int year) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return IsLeapYear(year) ? 29 : 28;
    default: return 0;
  }
}

bool IsValidDate(int day, int month, int year) {
  return day >= 1 && year >= 1600 && year <= 3999 && month >= 1 && month <= 12 && day <= DaysInMonth(month, year);
}

int32_t DayNumber(int day, int month, int year) {
  if (!IsValidDate(day, month, year)) return -1;
  // These months would get year -1 below, where division truncates towards zero: 1 January would
  // come out as -365 + 306 + 1 + 59 = 1 instead of 0.
  if (year == 1600 && month <= 2) return month == 1 ? day - 1 : day + 30;
  int m, y;
  if (month > 2) {
    m = month - 3;
    y = year;
  } else {
    m = month + 9;
    y = year - 1;
  }
  y -= 1600;
  // Years begin in March here, so a leap day comes last and shifts no month. The third term is the
  // days in the months since March, 31 for April. 1 March 1600 gives 0 + 0 + 0 + 1 + 59 = 60.
  return ((y % 100) * 1461) / 4 + ((y / 100) * 146097) / 4 + (153 * m + 2) / 5 + day + 59;
}

// Day 0 is a Saturday, hence the 6: day 60 gives 66 % 7 = 3, a Wednesday.
int WeekdayOf(int32_t dayNumber) { return static_cast<int>((dayNumber + 6) % 7); }

ByteString FormatDate(const ByteString& picture, int day, int month, int year, int weekday) {
  auto format = [&](const ByteString& segment) {
    ByteString out;
    size_t i = 0;
    while (i < segment.size()) {
      struct Token {
        std::string_view text;
        ByteString value;
      };
      // Longer tokens stand before their shorter beginnings, since the first match wins: DDDDD is
      // read as DDDD and then D. Names are looked up only where their token stands.
      const Token tokens[] = {
          {"DDDD", TokenAt(segment, i, "DDDD") ? NameText(kWeekdayNames + weekday) : ByteString()},
          {"DDD", TokenAt(segment, i, "DDD") ? NameText(kShortWeekdayNames + weekday) : ByteString()},
          {"DD", Number(day, true)},
          {"D", Number(day, false)},
          {"MMMM", TokenAt(segment, i, "MMMM") ? NameText(kMonthNames + month) : ByteString()},
          {"MMM", TokenAt(segment, i, "MMM") ? NameText(kShortMonthNames + month) : ByteString()},
          {"MM", Number(month, true)},
          {"M", Number(month, false)},
          {"YYYY", Number(year, false)},
          {"YY", Number(year % 100, true)},
      };
      bool matched = false;
      for (const Token& token : tokens) {
        if (TokenAt(segment, i, token.text)) {
          out += token.value;
          i += token.text.size();
          matched = true;
          break;
        }
      }
      if (!matched) out.push_back(segment[i++]);
    }
    return out;
  };
  return ApplyPicture(picture, format);
}

ByteString FormatTime(const ByteString& picture, int hour, int minute, int second, int hundredths) {
  const int shown = hour < 0 ? 0 : hour;
  // Hours 0, 12 and 24 all give 12, and 13 gives 24 % 12 + 1 = 1.
  const int twelve = (shown + 11) % 12 + 1;
  auto format = [&](const ByteString& text) {
    ByteString segment = text;
    // The longer form goes first, or HH would take HHHH as two hours.
    ReplaceAll(segment, "HHHH", Number(shown, true));
    ReplaceAll(segment, "HHH", Number(shown, false));
    ReplaceAll(segment, "HH", Number(twelve, true));
    ReplaceAll(segment, "H", Number(twelve, false));
    ReplaceAll(segment, "MM", Number(minute, true));
    ReplaceAll(segment, "M", Number(minute, false));
    ReplaceAll(segment, "SS", Number(second, true));
    ReplaceAll(segment, "S", Number(second, false));
    ReplaceAll(segment, "XX", Number(hundredths, true));
    ReplaceAll(segment, "X", Number(hundredths, false));
    return segment;
  };
  return ApplyPicture(picture, format);
}

ByteString QuotedPictureText(const ByteString& text) {
  ByteString out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') out.push_back('\'');
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace tav
