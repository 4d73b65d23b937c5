/*
 * Runs instruction lines through the evaluator and compares the printed text, the error code and,
 * where given, the error's datum with the expected values. Words and lists are written directly in
 * the lines, while images are built in the heap by MakeImageVariable, reached through variables
 * and read back by Phases. Some tests look at the cells themselves, to check tags or that a result
 * shares its input. Random seeds, the text sink and the installed services outlive a single line,
 * so tests set them before use and put the sink and services back afterwards.
 */
#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/data/words.h"
#include "core/primitives/data_primitives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/data/numbers.h"
#include "core/data/random_numbers.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/names/workspace_names.h"
#include "core/services/desktop_services.h"
#include "core/services/image_services.h"
#include "core/services/text_output.h"
#include "tests/core/eval_fixture.h"

namespace tav {
namespace {

using testing::DescribeValue;

class DataPrimitivesTest : public testing::EvalTest {
 protected:
  // An image of phases labelled by their hot-spot x, kept in the variable.
  void MakeImageVariable(const std::string& name, const std::vector<int>& labels) {
    // The phases are held in a rooted list because more cells are allocated before the image
    // refers to them.
    RootedList phases;
    for (int label : labels) {
      Value p = NewPhase(0, 0);
      SetI16(p, phase::kHotX, static_cast<int16_t>(label));
      phases.push_back(p);
    }
    // The phase count is added into the node's kind byte and the data takes four bytes a phase:
    // three phases give kWordImage + 3 and 12 bytes. The cast to uint8_t limits how many phases
    // this helper can build.
    Value image = NewWordNode(static_cast<uint8_t>(kWordImage + phases.size()),
                              static_cast<uint16_t>(4 * phases.size()));
    for (size_t i = 0; i < phases.size(); ++i) SetRef(image, word_node::kData + 4 * unsigned(i), phases[i]);
    SetVariable(ByteString(name), image);
  }

  // "{1 2 3}" for an image of the phases labelled 1, 2, 3; "-" for anything else.
  std::string Phases(const std::string& variable) {
    Value v = Variable(variable);
    // An image without phases still passes this check and gives "{}", so "-" in a failed test
    // means that the variable holds no image at all.
    if (!IsImage(v)) return "-";
    std::string out = "{";
    for (int i = 0; i < static_cast<int>(CountOf(v)); ++i) {
      if (i) out += ' ';
      // The label is read from the hot-spot x that MakeImageVariable stored, which makes the order
      // of phases visible as text.
      out += std::to_string(GetI16(GetRef(v, word_node::kData + 4 * i), phase::kHotX));
    }
    return out + "}";
  }
};

TEST_F(DataPrimitivesTest, FirstLastButFirstButLast) {
  // A number is taken apart as its written form: 7 / 2 is 3.5, so its first character is 3. A
  // quote with nothing after it is the empty word, which has its own error code, apart from the
  // one for the empty list.
  RunRows({
      {"[print first [a b]]", "a\n"},
      {"[print first \"abc]", "a\n"},
      {"[print first 7 / 2]", "3\n"},
      {"[print last [a [b c]]]", "b c\n"},
      {"[print last \"abc]", "c\n"},
      {"[print butfirst [a b c]]", "b c\n"},
      {"[print butfirst [a]]", "\n"},
      {"[print butfirst \"abc]", "bc\n"},
      {"[print butlast [a b c]]", "a b\n"},
      {"[print butlast \"abc]", "ab\n"},
      {"[print butlast \"a]", "\n"},
      {"[print first []]", "", kErrorEmptyList, "[]"},
      {"[print last \"]", "", kErrorEmptyWord},
      {"[print butfirst []]", "", kErrorEmptyList},
      {"[print butlast []]", "", kErrorEmptyList},
  });
}

TEST_F(DataPrimitivesTest, AWordBeginningWithAQuoteKeepsItAsLeadingCharacter) {
  // The inner first takes the item "abc out of the list with its quote, since quotes inside a list
  // are not evaluated; the outer first then takes that quote as a character.
  Run("[make \"q first first [\"abc]]");
  Value q = Variable("q");
  // The tag matters here: the quote sits in the lead field of a joined word, so code that reads
  // just the text of a plain word would miss it.
  ASSERT_EQ(TagOf(q), kTagJoinedWord);
  EXPECT_EQ(GetU8(q, joined_word::kLead), '"');
  EXPECT_EQ(DescribeValue(q), "\"");
  // Butfirst removes the lead and leaves abc, and ascii sees the quote as the first character,
  // code 34.
  RunRows({{"[print butfirst first [\"abc]]", "abc\n"}, {"[print ascii first [\"x]]", "34\n"}});
  // Joining keeps the lead of the first input: "a and b become a joined word with a quote in front
  // of ab.
  Run("[make \"w word first [\"a] \"b]");
  Value w = Variable("w");
  ASSERT_EQ(TagOf(w), kTagJoinedWord);
  EXPECT_EQ(GetU8(w, joined_word::kLead), '"');
  EXPECT_EQ(DescribeValue(w), "\"ab");
}

TEST_F(DataPrimitivesTest, Constructors) {
  // Parentheses let a constructor take another number of inputs, down to none. Sentence opens one
  // level of list: [b c] adds b and c, [] adds nothing and [[d]] adds [d]. Fput and lput join
  // characters when their second input is a word, and then the first must be a word too, which is
  // why [a] is refused with "bc but accepted with [b].
  RunRows({
      {"[print sentence \"a [b c]]", "a b c\n"},
      {"[print ( sentence \"a [b c] [] [[d]] )]", "a b c [d]\n"},
      {"[print ( sentence )]", "\n"},
      {"[print list \"a [b]]", "a [b]\n"},
      {"[print ( list \"a \"b \"c )]", "a b c\n"},
      {"[print word \"ab \"cd]", "abcd\n"},
      {"[print ( word \"a \"b \"c )]", "abc\n"},
      {"[print ( word )]", "\n"},
      {"[print word \"a 3 * 4]", "a12\n"},
      {"[print word \"a [b]]", "", kErrorNeedsWord, "[b]"},
      {"[print fput \"a [b]]", "a b\n"},
      {"[print fput \"a []]", "a\n"},
      {"[print fput [a] [b]]", "[a] b\n"},
      {"[print fput \"a \"bc]", "abc\n"},
      {"[print fput [a] \"bc]", "", kErrorNeedsWord, "[a]"},
      {"[print lput \"c [a b]]", "a b c\n"},
      {"[print lput \"c []]", "c\n"},
      {"[print lput \"c \"ab]", "abc\n"},
      {"[print lput [c] \"ab]", "", kErrorNeedsWord, "[c]"},
  });
}

TEST_F(DataPrimitivesTest, CharactersCountsAndPredicates) {
  // For a range error the datum is a list of the lowest value, the highest value and the refused
  // input, so char 256 gives [0 255 256]. Count works on the written form of a number: 3.5 has
  // three characters. An unfinished exponent such as 1e does not make a number.
  RunRows({
      {"[print ascii \"A]", "65\n"},
      {"[print ascii [a]]", "", kErrorNeedsPlainWord, "[a]"},
      {"[print ascii \"]", "", kErrorEmptyWord},
      {"[print char 65]", "A\n"},
      {"[print char 256]", "", kErrorOutOfRange, "[0 255 256]"},
      {"[print char \"x]", "", kErrorOutOfRange, "[0 255 x]"},
      {"[print count [a b c]]", "3\n"},
      {"[print count \"abcd]", "4\n"},
      {"[print count []]", "0\n"},
      {"[print count 7 / 2]", "3\n"},
      {"[print empty? []]", "true\n"},
      {"[print empty? \"]", "true\n"},
      {"[print empty? [a]]", "false\n"},
      {"[print list? []]", "true\n"},
      {"[print list? \"a]", "false\n"},
      {"[print word? \"a]", "true\n"},
      {"[print word? [a]]", "false\n"},
      {"[print number? \"12]", "true\n"},
      {"[print number? \"1e]", "false\n"},
      {"[print number? \"$FF]", "false\n"},
      {"[print number? 3 + 4]", "true\n"},
  });
}

TEST_F(DataPrimitivesTest, Logic) {
  // With no inputs there is nothing false, so and reports true.
  RunRows({
      {"[print and \"true \"false]", "false\n"},
      {"[print ( and \"true \"true \"true )]", "true\n"},
      {"[print ( and )]", "true\n"},
      // From the last input back: once one is false, the earlier ones are not checked.
      {"[print and \"x \"false]", "false\n"},
      {"[print and \"false \"x]", "", kErrorNeedsBoolean, "x"},
      {"[print or \"x \"true]", "true\n"},
      {"[print or \"false \"false]", "false\n"},
      {"[print or \"true \"x]", "", kErrorNeedsBoolean, "x"},
      {"[print not \"true]", "false\n"},
      {"[print not \"x]", "", kErrorNeedsBoolean, "x"},
  });
}

TEST_F(DataPrimitivesTest, Equality) {
  // Words that are both numbers compare by value, so 1, 1.0, 01 and 1e0 are equal. Lists compare
  // item by item, letter case aside, and a list differs from a word even when its one item is that
  // word. With more than two inputs a single mismatch is enough for false: 1 2 1 fails although
  // its ends agree.
  RunRows({
      {"[print equal? 1 1.0]", "true\n"},
      {"[print ( equal? 1 1.0 01 )]", "true\n"},
      {"[print ( equal? 1 2 1 )]", "false\n"},
      {"[print 1 = 1.0]", "true\n"},
      {"[print 1 <> 2]", "true\n"},
      {"[print 1 <> 1e0]", "false\n"},
      {"[print [a [b]] = [A [b]]]", "true\n"},
      {"[print [] = [[]]]", "false\n"},
      {"[print \"abc = [abc]]", "false\n"},
  });
}

TEST_F(DataPrimitivesTest, Item) {
  // A pair means start and count. The count is cut at the end, so [3 5] of four items gives c d,
  // and a count of 0 gives an empty result even for a start past the end, as in [9 0]. A list of
  // pairs joins its pieces in the order given: [1 2] and [4 1] of a b c d give a b d. A fraction
  // is dropped, so 2.9 means 2.
  RunRows({
      {"[print item 2 [a b c]]", "b\n"},
      {"[print item 2.9 [a b c]]", "b\n"},
      {"[print item 3 [a b]]", "", kErrorNoSuchItem, "[a b]"},
      {"[print item [2 2] [a b c d]]", "b c\n"},
      {"[print item [3 5] [a b c d]]", "c d\n"},
      {"[print item [2] [a [b] c]]", "[b]\n"},
      {"[print item [2 0] [a b]]", "\n"},
      {"[print item [9 0] [a b]]", "\n"},
      {"[print item 3 \"abc]", "c\n"},
      {"[print item 4 \"abc]", "", kErrorNoSuchCharacter, "abc"},
      {"[print item [2 2] \"abcd]", "bc\n"},
      {"[print item [[1 2] [4 1]] [a b c d]]", "a b d\n"},
      {"[print item [[1 2] [3 1]] \"abcd]", "abc\n"},
      {"[print item [[1 1] [5 1]] [a b]]", "", kErrorNoSuchItem},
      // A list may hold more than 65,535 items; words and images never do.
      {"[print item 0 [a]]", "", kErrorOutOfRange, "[1 2147483647 0]"},
      {"[print item [1 x] [a]]", "", kErrorOutOfRange, "[0 2147483647 x]"},
      // Far beyond 32 bits is out of the range too, not a missing item.
      {"[print item 1e20 [a]]", "", kErrorOutOfRange, "[1 2147483647 1e20]"},
      {"[print item [1 1e20] [a]]", "", kErrorOutOfRange, "[0 2147483647 1e20]"},
      {"[print item -1e20 [a]]", "", kErrorOutOfRange, "[1 2147483647 -1e20]"},
      {"[print item 0 \"a]", "", kErrorOutOfRange, "[1 65535 0]"},
      {"[print item [] [a]]", "", kErrorEmptyList},
      {"[print item 1 []]", "", kErrorEmptyList},
      {"[print item 1 \"]", "", kErrorEmptyWord},
  });
}

TEST_F(DataPrimitivesTest, ARangeReachingTheEndSharesTheTail) {
  Run("[make \"l [a b c d] make \"t item [3 2] :l]");
  // This compares references, not contents: items 3 and 4 are the last two, so t must be the third
  // cell of l itself. Changing those cells in place through one variable would therefore show in
  // the other.
  EXPECT_EQ(Variable("t"), ListNext(ListNext(Variable("l"))));
}

TEST_F(DataPrimitivesTest, Membership) {
  // Positions count from 1, and 0 means not found. Butmember removes matches in one pass: aabb
  // loses its middle ab, and the ab formed by what remains stays. An empty thing removes nothing.
  // Frommember gives the rest from the first match on, or an empty result when there is none.
  RunRows({
      {"[print member? 1 [a 1.0]]", "true\n"},
      {"[print member? [b] [a [B]]]", "true\n"},
      {"[print member? \"z [a b]]", "false\n"},
      {"[print member? \"ab \"xaby]", "true\n"},
      {"[print member? [a] \"abc]", "", kErrorNeedsPlainWord, "[a]"},
      {"[print member? \"a [] ]", "false\n"},
      {"[print member \"c [a b c]]", "3\n"},
      {"[print member \"b \"abc]", "2\n"},
      {"[print member \"z \"abc]", "0\n"},
      // Pieces of the word compare as numbers when the thing is one.
      {"[print member \"1e1 \"x10.y]", "2\n"},
      {"[print butmember \"a [a b a]]", "b\n"},
      {"[print butmember \"z [a b]]", "a b\n"},
      {"[print butmember \"ab \"xaby]", "xy\n"},
      {"[print butmember \"ab \"aabb]", "ab\n"},
      {"[print butmember \"a \"aaa]", "\n"},
      {"[print butmember \" \"abc]", "abc\n"},
      {"[print frommember \"c [a b c d]]", "c d\n"},
      {"[print frommember \"z [a b]]", "\n"},
      {"[print frommember \"b \"abc]", "bc\n"},
      {"[print frommember \"z \"abc]", "\n"},
  });
}

TEST_F(DataPrimitivesTest, Replace) {
  // A plain number puts the new value in as one item, so [x y] stays a list, while a pair opens
  // the value and splices its items, which is why it then needs a list. A count of 0 inserts
  // before the start, and an empty value deletes. One past the end appends: 4 works on three
  // items, 5 is an error. In a word the new text may have another length than what it replaces.
  RunRows({
      {"[print replace 2 [a b c] [x y]]", "a [x y] c\n"},
      {"[print replace [2 0] [a b c] [x]]", "a x b c\n"},
      {"[print replace [2 2] [a b c] [x y z]]", "a x y z\n"},
      {"[print replace [2 9] [a b c] []]", "a\n"},
      {"[print replace 4 [a b c] \"d]", "a b c d\n"},
      {"[print replace 1 [] \"x]", "x\n"},
      {"[print replace [2 1] [a b c] \"x]", "", kErrorNeedsList, "x"},
      {"[print replace 5 [a b c] \"x]", "", kErrorNoSuchItem, "[a b c]"},
      {"[print replace 2 \"abc \"XY]", "aXYc\n"},
      {"[print replace [2 0] \"abc \"X]", "aXbc\n"},
      {"[print replace [1 3] \"abc \"]", "\n"},
      {"[print replace 4 \"abc \"d]", "abcd\n"},
      {"[print replace 5 \"abc \"x]", "", kErrorNoSuchCharacter, "abc"},
      {"[print replace 2 \"abc [x]]", "", kErrorNeedsPlainWord, "[x]"},
      {"[print replace [] [a] \"x]", "", kErrorEmptyList},
      {"[print replace \"x [a] \"y]", "", kErrorOutOfRange, "[1 2147483647 x]"},
      {"[print replace \"x \"a \"y]", "", kErrorOutOfRange, "[1 65535 x]"},
  });
  // The new text is a lone quote taken from a list. Replacing the x of xab leaves the quote in
  // front, so the result has to be a joined word again.
  Run("[make \"q replace 1 \"xab first [\"]]");
  EXPECT_EQ(TagOf(Variable("q")), kTagJoinedWord);
  EXPECT_EQ(DescribeValue(Variable("q")), "\"ab");
}

TEST_F(DataPrimitivesTest, ReverseAndShuffle) {
  // An empty word or list is no error here, unlike for first or butlast; it comes back empty.
  RunRows({
      {"[print reverse [a b c]]", "c b a\n"},
      {"[print reverse \"abc]", "cba\n"},
      {"[print reverse \"]", "\n"},
      {"[print reverse []]", "\n"},
  });
  Run("[make \"l [a] make \"r reverse :l]");
  // A list of one item reads the same backwards, so the very same cell is handed back instead of a
  // copy.
  EXPECT_EQ(Variable("r"), Variable("l"));

  // The items go, in order, into the k-th slot still empty, k drawn by `random`.
  SetRandomSeed(0);
  // The seed is set once and the rows draw from one running sequence, so adding, removing or
  // moving a row that draws changes the expected text of those after it.
  RunRows({
      {"[print shuffle [a b c d e f g h]]", "a b g d e h f c\n"},
      {"[print shuffle \"abcdefgh]", "ceabgdhf\n"},
      {"[print shuffle \"a]", "a\n"},
  });
  Run("[make \"l [x] make \"r shuffle :l]");
  // As with reverse, there is nothing to rearrange in one item, and the input itself is the
  // result.
  EXPECT_EQ(Variable("r"), Variable("l"));
}

TEST_F(DataPrimitivesTest, PickDrawsAnItem) {
  SetRandomSeed(0);
  // The first row makes four draws in a single line; a a i c are the letters 1, 1, 9 and 3 of the
  // ten.
  RunRows({
      {"[print ( word pick \"abcdefghij pick \"abcdefghij pick \"abcdefghij pick \"abcdefghij )]",
       "aaic\n"},
      {"[print pick [x]]", "x\n"},
      {"[print pick []]", "", kErrorEmptyList},
  });
}

TEST_F(DataPrimitivesTest, ImagesAsThings) {
  // The labels are all different, so a phase lost, doubled or misplaced shows in the text that
  // Phases gives. The image i1 has a single phase, for the cases that end in an empty or unchanged
  // image.
  MakeImageVariable("i3", {1, 2, 3});
  MakeImageVariable("i1", {7});
  struct ImageRow {
    const char* line;  // makes the variable r
    const char* phases;
  };
  // These rows store their result in r and are judged by its phases, since printed text would not
  // tell which phases an image holds. Word, fput and lput join images end to end, and replace
  // splices all phases of the new image: putting i1 at 2 in i3 gives 1 7 3.
  for (const ImageRow& r : std::initializer_list<ImageRow>{
           {"[make \"r first :i3]", "{1}"},
           {"[make \"r last :i3]", "{3}"},
           {"[make \"r butfirst :i3]", "{2 3}"},
           {"[make \"r butlast :i3]", "{1 2}"},
           {"[make \"r butfirst :i1]", "{}"},
           {"[make \"r item 2 :i3]", "{2}"},
           {"[make \"r item [2 5] :i3]", "{2 3}"},
           {"[make \"r item [[3 1] [1 1]] :i3]", "{3 1}"},
           {"[make \"r word :i3 :i1]", "{1 2 3 7}"},
           {"[make \"r fput :i1 :i3]", "{7 1 2 3}"},
           {"[make \"r lput :i1 :i3]", "{1 2 3 7}"},
           {"[make \"r replace 2 :i3 :i1]", "{1 7 3}"},
           {"[make \"r replace [2 0] :i3 :i1]", "{1 7 2 3}"},
           {"[make \"r replace 4 :i3 :i1]", "{1 2 3 7}"},
           {"[make \"r reverse :i3]", "{3 2 1}"},
       }) {
    Run(r.line);
    // Checked apart from the phases, because r keeps the image of the row before if this line
    // fails, and that could happen to match.
    EXPECT_EQ(ErrorState.ErrorCode, 0) << r.line;
    EXPECT_EQ(Phases("r"), r.phases) << r.line;
  }
  Run("[make \"r first :i1]");
  // The first phase of a one-phase image is the whole image, so the same reference is expected.
  EXPECT_EQ(Variable("r"), Variable("i1"));

  // An image may be empty: butfirst of i1 leaves one that empty? accepts and first refuses. Images
  // and words cannot be joined, whichever comes first, and where a plain word is needed an image
  // is refused.
  RunRows({
      {"[print count :i3]", "3\n"},
      {"[print empty? butfirst :i1]", "true\n"},
      {"[print word? :i1]", "false\n"},
      {"[print first butfirst :i1]", "", kErrorEmptyImage},
      {"[print item 4 :i3]", "", kErrorNoSuchPhase},
      {"[print replace 5 :i3 :i1]", "", kErrorNoSuchPhase},
      {"[print replace 1 :i3 \"x]", "", kErrorNeedsImage, "x"},
      {"[print word :i1 \"x]", "", kErrorImagesMixedWithWords},
      {"[print word \"x :i1]", "", kErrorImagesMixedWithWords},
      {"[print replace 1 \"abc :i1]", "", kErrorNeedsPlainWord},
      {"[print member? \"a :i1]", "", kErrorNeedsPlainWord},
  });

  // Five phases and a fixed seed give a known order, which ties the test to the random generator
  // and to the way shuffle uses it.
  MakeImageVariable("i5", {1, 2, 3, 4, 5});
  SetRandomSeed(12345);
  Run("[make \"r shuffle :i5]");
  EXPECT_EQ(Phases("r"), "{3 1 2 5 4}");
}

TEST_F(DataPrimitivesTest, JoiningStopsAtTheLimits) {
  std::vector<int> labels(200);
  for (int i = 0; i < 200; ++i) labels[i] = i;
  MakeImageVariable("big", labels);
  MakeImageVariable("small", {1});
  // 200 + 1 phases are accepted. The next line asks for 1 + 200 + 200 = 401, which is too many,
  // and the datum is the big image. Inserting big into itself with a count of 0 would make 400 and
  // fails as well.
  Run("[make \"r ( word :big :small )]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(CountOf(Variable("r")), 201);
  Run("[make \"r ( word :small :big :big )]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorTooManyPhases);
  EXPECT_EQ(ErrorState.ErrorDatum, Variable("big"));
  Run("[make \"r replace [1 0] :big :big]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorTooManyPhases);

  // A joined word may not pass 65535 characters; one that is too long for the heap's
  // regions runs out of memory instead.
  Value longWord = NewWordNode(kWordText, 30000);
  // The text is written straight into the cell, filling the 30,000 characters that the node was
  // created with.
  std::memset(CellPtr(longWord) + word_node::kData, 'a', 30000);
  SetVariable(ByteString("long"), longWord);
  Run("[make \"r word :long \"b]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(CountOf(Variable("r")), 30001);
  // Three times 30,000 is 90,000 characters, past the 65,535 limit. Two copies make 60,000, which
  // is within the limit but fails for want of memory, so the two errors stay distinguishable.
  Run("[make \"r ( word :long :long :long )]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorWordTooLong);
  Run("[make \"r word :long :long]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorOutOfMemory);
}

TEST_F(DataPrimitivesTest, ErrorsNameTheirPrimitive) {
  Run("[print first []]");
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeFirst);
  // Cleared so that the code found after the next line must have been set by that line.
  ErrorState.ErrorPrimitive = 0;
  Run("[print item 9 [a]]");
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeItem);
}

TEST_F(DataPrimitivesTest, SystemReporters) {
  // With no desktop service installed the reporters fall back to fixed values: a font of 8 by 15,
  // 0 for the speed bar and for an index, and an empty clipboard. Metric names are matched without
  // regard to letter case, while an unknown name, an empty one or a list gives the same error.
  RunRows({
      {"[print systemmetrics \"cxfont]", "8\n"},
      {"[print systemmetrics \"CyFont]", "15\n"},
      {"[print systemmetrics \"cyspeedbar]", "0\n"},
      {"[print systemmetrics 5]", "0\n"},
      {"[print systemmetrics \"nosuch]", "", kErrorBadWord, "nosuch"},
      {"[print systemmetrics \"]", "", kErrorBadWord},
      {"[print systemmetrics [a]]", "", kErrorBadWord, "[a]"},
      {"[print clipboard]", "\n"},
  });

  // The service is installed by address, so it is static to stay alive while installed. Its
  // lambdas capture nothing, and each returns values unlike the defaults, so the rows below show
  // that the service was asked.
  static const DesktopService desktop = {
      [](int32_t index) -> uint16_t { return static_cast<uint16_t>(index * 2); },
      [](int& w, int& h) {
        w = 9;
        h = 16;
      },
      [] { return 28; },
      [](std::vector<ClipboardFormat>& formats) {
        // Two formats, one without a name and one named, since clipboard reports the number for
        // the first and the name for the second.
        formats = {{1, ByteString()}, {0xC001, ByteString("lgw")}};
        return true;
      },
  };
  InstallDesktopService(&desktop);
  // An index goes through to the service as a signed number: 21 gives 42, and -1 gives -2, which
  // as uint16_t is 65534.
  RunRows({
      {"[print systemmetrics 21]", "42\n"},
      {"[print systemmetrics -1]", "65534\n"},
      {"[print systemmetrics \"cxFONT]", "9\n"},
      {"[print systemmetrics \"cyspeedbar]", "28\n"},
      {"[print clipboard]", "1 lgw\n"},
  });
  // Taken out again so that later tests in this process meet the defaults.
  InstallDesktopService(nullptr);
}

TEST_F(DataPrimitivesTest, HeapStatisticsPrintLikePrint) {
  std::string written;
  // The new sink writes to a local string by reference, so the old one must be back before this
  // test returns.
  TextSink old = SetTextSink([&](const ByteString& t) { written += t.bytes(); });
  // No output is expected in the rows, because the replaced sink receives the text.
  RunRows({{"[.mem]", ""}, {"[.cleanmem]", ""}});
  SetTextSink(old);
  EXPECT_NE(written.find("Images="), std::string::npos);
  EXPECT_EQ(written.back(), '\n');
}

TEST_F(DataPrimitivesTest, SoundAndImageStandIns) {
  MakeImageVariable("a", {1});
  MakeImageVariable("b", {2, 3});
  // The sound primitives take their inputs and print nothing. Wait accepts 1 to 65535, so 0 is
  // refused.
  RunRows({
      {"[sound [440 100]]", ""},
      {"[( play \"cde [efg] )]", ""},
      {"[playwave \"ding]", ""},
      {"[wait 1]", ""},
      {"[wait 0]", "", kErrorOutOfRange, "[1 65535 0]"},
      {"[image :a \"new]", "", kErrorCannotCopyImageOrPlay},
  });
  // With no image service installed, image joins its inputs in order, so the phase of a comes
  // before the two of b.
  Run("[make \"r image :a :b]");
  EXPECT_EQ(Phases("r"), "{1 2 3}");

  // The service is told how many inputs there are and has to remove them from the operand stack
  // itself. It returns their count as a word, so three inputs print 3.
  static const ImageService images = {[](int inputs) -> Value {
    DropOperands(inputs);
    return IntegerWord(inputs);
  }, [] {}};
  InstallImageService(&images);
  RunRows({{"[print ( image 1 2 3 )]", "3\n"}});
  InstallImageService(nullptr);
}

}  // namespace
}  // namespace tav
