/*
 * Checks how heap values are sorted into classes and what the predicates on words, lists and
 * images answer. Values are made by the fixture's BuildValue or by cell constructors, and held in
 * a Root while further calls use them. Some queries report through the shared ErrorState instead
 * of their result, so the tests read its code and datum after the call. Nested lists are put
 * together on the operand stack, which has to be empty again afterwards.
 */
#include "core/codes/error_numbers.h"
#include "core/data/values.h"

#include <gtest/gtest.h>

#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

using testing::BuildValue;
using testing::DescribeValue;
using ValueTest = testing::HeapTest;

// Makes an image word whose tag is kWordImage plus the number of phases and whose data holds one
// 4-byte reference for each. Two phases take 8 bytes, and none gives an empty image.
Value Image(int phases) {
  // The phases are made before the node that will refer to them, so they need roots of their own
  // to survive a collection during the later allocations.
  RootedList cells;
  for (int i = 0; i < phases; ++i) cells.push_back(NewPhase(0, 0));
  Value image = NewWordNode(static_cast<uint8_t>(kWordImage + phases), static_cast<uint16_t>(4 * phases));
  for (int i = 0; i < phases; ++i) SetRef(image, word_node::kData + 4 * i, cells[i]);
  return image;
}

TEST_F(ValueTest, Classes) {
  // Rows hold functions, not values, so each value is made when its turn comes and rooted at once.
  // The column nonEmptyWord is true for a text of length 0 and for an empty image: IsNonEmptyWord
  // turns down EmptyWord itself, not a word without content.
  struct Row { const char* what; Value (*make)(); uint8_t cls; bool empty, word, nonEmptyWord; uint16_t count; };
  const Row rows[] = {
      {"null", [] { return Value(); }, kClassEmptyList, true, false, false, 0},
      {"EmptyList", [] { return EmptyList; }, kClassEmptyList, true, false, false, 0},
      {"[a b]", [] { return BuildValue("[a b]"); }, kClassList, false, false, false, 2},
      {"[[] 1]", [] { return BuildValue("[[] 1]"); }, kClassList, false, false, false, 2},
      {"EmptyWord", [] { return EmptyWord; }, kClassEmptyWord, true, true, false, 0},
      {"text of length 0", [] { return MakeWord(ByteString()); }, kClassEmptyWord, true, true, true, 0},
      {"abc", [] { return BuildValue("abc"); }, kClassWord, false, true, true, 3},
      {"whole 12", [] { return IntegerWord(12); }, kClassWord, false, true, true, 2},
      {"quoted", [] { return NewJoinedWord('"', 1, Value()); }, kClassWord, false, true, true, 1},
      {"empty image", [] { return Image(0); }, kClassEmptyImage, true, true, true, 0},
      {"image of 2", [] { return Image(2); }, kClassImage, false, true, true, 2},
  };
  for (const Row& row : rows) {
    Root v(row.make());
    EXPECT_EQ(ValueClass(v), row.cls) << row.what;
    EXPECT_EQ(IsEmptyValue(v), row.empty) << row.what;
    EXPECT_EQ(IsWord(v), row.word) << row.what;
    EXPECT_EQ(IsNonEmptyWord(v), row.nonEmptyWord) << row.what;
    EXPECT_EQ(CountOf(v), row.count) << row.what;
    // Classifying these values, empty ones included, must not record an error.
    EXPECT_EQ(ErrorState.ErrorCode, 0) << row.what;
  }
}

TEST_F(ValueTest, NullAndEmptyListAreTheSameList) {
  EXPECT_TRUE(IsEmptyList(Value()));
  EXPECT_TRUE(IsEmptyList(EmptyList));
  // The two are not alike for IsList, which refuses null, so code that may hold null needs
  // EmptyIfNil first.
  EXPECT_FALSE(IsList(Value()));
  EXPECT_TRUE(IsList(EmptyList));
  EXPECT_EQ(EmptyIfNil(Value()), EmptyList);
  Root l(BuildValue("[[] 1]"));
  EXPECT_TRUE(IsNonEmptyList(l));
  EXPECT_EQ(ListFirst(l), EmptyList) << "elements are never null";
}

TEST_F(ValueTest, NumberWordsAndTextNumbers) {
  Root number(IntegerWord(12)), text(BuildValue("12"));
  EXPECT_TRUE(IsNumberWord(number));
  // The test is about how the word is stored, not its characters: a text word spelling "12" is no
  // number word, though both have class kClassWord.
  EXPECT_FALSE(IsNumberWord(text));
  EXPECT_EQ(ValueClass(text), kClassWord);
}

TEST_F(ValueTest, SpecialWordsAreInvalidInput) {
  Root special(NewWordNode(kWordSpecial3, 0));
  // Asking for the class has a side effect here, as it records the error with the word itself as
  // datum.
  EXPECT_EQ(ValueClass(special), kClassEmptySpecial);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorBadInput);
  EXPECT_EQ(ErrorState.ErrorDatum, special.get());
}

TEST_F(ValueTest, EmptinessErrors) {
  struct Row { Value (*make)(); uint16_t error; };
  const Row rows[] = {{[] { return EmptyList; }, kErrorEmptyList},
                      {[] { return EmptyWord; }, kErrorEmptyWord},
                      {[] { return Image(0); }, kErrorEmptyImage},
                      {[] { return BuildValue("x"); }, 0}};
  for (const Row& row : rows) {
    // The error code stays set until it is cleared. Without this the last row, which expects 0,
    // would still see the error of the empty image.
    ClearError();
    Root v(row.make());
    NonEmptyClass(v);
    EXPECT_EQ(ErrorState.ErrorCode, row.error);
    if (row.error) {
      EXPECT_EQ(ErrorState.ErrorDatum, v.get());
    }
  }
}

TEST_F(ValueTest, ListsOfWordsAndImagesInside) {
  EXPECT_TRUE(IsListOfWords(BuildValue("[a 1 \"b]")));
  EXPECT_FALSE(IsListOfWords(BuildValue("[[] 1]")));
  EXPECT_TRUE(IsListOfWords(EmptyList));
  EXPECT_FALSE(IsListOfWords(BuildValue("a")));

  Root image(Image(1));
  PushOperand(image);
  // MakeList takes its elements off the operand stack, here the image alone. Each round then
  // pushes a word, the list so far and another list, which ends in [x [x [image] [y]] [y]]. The
  // search must go down into a middle element and not stop at its neighbours.
  Root deep(MakeList(1));
  for (int i = 0; i < 2; ++i) {
    PushOperand(BuildValue("x"));
    PushOperand(deep);
    PushOperand(BuildValue("[y]"));
    deep = MakeList(3);
  }
  EXPECT_TRUE(ContainsImage(deep));
  EXPECT_EQ(OperandCount(), 0);
  EXPECT_FALSE(ContainsImage(BuildValue("[a [b [c]]]")));
  // An image counts as containing one even outside a list and without phases.
  EXPECT_TRUE(ContainsImage(Image(0)));
}

}  // namespace
}  // namespace tav
