// The editor's four text tables: every number the editor names has its text, numbers
// outside a table answer "***", a missing table leaves the others alone, and the stored
// form decodes past a text longer than the program keeps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imageeditor/texts/paint_texts.h"

namespace tav::paint {
namespace {

const ByteString kMissing = ByteString::Ascii("***");

TEST(PaintTexts, EveryTextTheEditorNamesIsThere) {
  StringTables t;
  t.Load();
  // The numbers the editor's menus, hints, dialogs and messages name.
  struct Row {
    TextTable table;
    int last;
  };
  for (Row row : {Row{TextTable::kR, 46}, Row{TextTable::kT, 76}, Row{TextTable::kS, 104}, Row{TextTable::kP, 71}}) {
    EXPECT_EQ(t.Count(row.table), row.last);
    for (int n = 1; n <= row.last; ++n) {
      const ByteString& text = t.TableString(row.table, n);
      EXPECT_FALSE(text.empty()) << static_cast<int>(row.table) << " " << n;
      EXPECT_NE(text, kMissing) << static_cast<int>(row.table) << " " << n;
    }
    EXPECT_EQ(t.TableString(row.table, 0), kMissing);
    EXPECT_EQ(t.TableString(row.table, -1), kMissing);
    // The terminating empty entry is never answered.
    EXPECT_EQ(t.TableString(row.table, row.last + 1), kMissing);
  }
  EXPECT_EQ(t.MenuText(47), kMissing);
}

// A stored table of the given texts, coded as the build codes it.
std::vector<uint8_t> Stored(const std::vector<std::string>& texts, uint8_t key) {
  std::vector<uint8_t> out{key};
  auto put = [&](uint8_t b) {
    out.push_back(static_cast<uint8_t>(b - key));
    key = static_cast<uint8_t>(key + kStringKeyStep);
  };
  for (const std::string& s : texts) {
    for (char c : s) put(static_cast<uint8_t>(c));
    put(0);
  }
  put(0);
  return out;
}

std::vector<uint8_t> storedR, storedT, storedP;

bool TestResource(char name, const uint8_t** data, size_t* size) {
  const std::vector<uint8_t>* v = name == 'R' ? &storedR : name == 'T' ? &storedT : name == 'P' ? &storedP : nullptr;
  if (v == nullptr) return false;  // no "S"
  *data = v->data();
  *size = v->size();
  return true;
}

TEST(PaintTexts, AMissingTableAndALongTextLeaveTheRestAlone) {
  const std::string longText(1200, 'a');
  storedR = Stored({"one", "two"}, 0x11);
  storedT = Stored({longText, "after"}, 0xF0);
  storedP = Stored({"message"}, 0);
  StringTables t;
  t.Load(TestResource);
  EXPECT_EQ(t.MenuText(2), ByteString::Ascii("two"));
  EXPECT_EQ(t.MenuText(3), kMissing);
  EXPECT_EQ(t.HintText(1).size(), kLongestText);
  EXPECT_EQ(t.HintText(2), ByteString::Ascii("after"));
  EXPECT_EQ(t.DialogText(1), kMissing);
  EXPECT_EQ(t.MessageText(1), ByteString::Ascii("message"));
}

TEST(PaintTexts, FormatFillsFieldsInOrder) {
  EXPECT_EQ(FormatText(ByteString::Ascii("from %ld to %ld, 100%%"), {ByteString::Ascii("1"), ByteString::Ascii("255")}),
            ByteString::Ascii("from 1 to 255, 100%"));
  EXPECT_EQ(FormatText(ByteString::Ascii("%s!"), {ByteString::Ascii("x")}), ByteString::Ascii("x!"));
}

}  // namespace
}  // namespace tav::paint
