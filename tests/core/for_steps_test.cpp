/*
 * Checks the stepping rules of counting loops over single numbers and over pairs. Visits and
 * PairVisits drive them as a loop would: DefaultForStep supplies a step if none is given,
 * ForContinues decides whether there is a first round, and ForStep advances the value after each
 * round and tells whether another follows. The tests compare the visited values with lists, or
 * call the functions directly for overflow and for the kind of number produced.
 */
#include "core/eval/for_steps.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <utility>
#include <vector>

namespace tav {
namespace {

NumberRecord W(int32_t v) { return NumberRecord::Whole(v); }
NumberRecord R(long double v) { return NumberRecord::Real(v); }

// The values a loop visits, as the evaluator runs it, capped at `limit` rounds.
std::vector<long double> Visits(NumberRecord start, NumberRecord end, const NumberRecord* step,
                                int limit = 50) {
  NumberRecord s;
  if (step) {
    s = *step;
  } else {
    EXPECT_EQ(DefaultForStep(start, end, s), 0);
  }
  std::vector<long double> seen;
  NumberRecord value = start;
  // Tested before the first round, so a start already beyond the end in the step's direction gives
  // an empty list.
  if (!ForContinues(value, end, s)) return seen;
  // The cap keeps a step that fails to end the loop from hanging the test.
  for (int round = 0; round < limit; ++round) {
    seen.push_back(value.AsReal());
    bool goOn = false;
    EXPECT_EQ(ForStep(value, end, s, goOn), 0);
    if (!goOn) break;
  }
  return seen;
}

using Values = std::vector<long double>;

TEST(ForSteps, NumberLoops) {
  const NumberRecord zero = W(0), two = W(2), minusOne = W(-1), half = R(0.5L);
  EXPECT_EQ(Visits(W(1), W(3), nullptr), (Values{1, 2, 3}));
  EXPECT_EQ(Visits(W(3), W(1), nullptr), (Values{3, 2, 1}));
  EXPECT_EQ(Visits(W(1), W(1), nullptr), (Values{1}));
  // A step of 0 gives one round, not an endless loop.
  EXPECT_EQ(Visits(W(1), W(5), &zero), (Values{1}));
  EXPECT_EQ(Visits(W(1), W(6), &two), (Values{1, 3, 5}));
  EXPECT_EQ(Visits(W(1), W(3), &minusOne), (Values{}));
  EXPECT_EQ(Visits(W(3), W(1), &two), (Values{}));
  EXPECT_EQ(Visits(W(0), W(2), &half), (Values{0, 0.5L, 1, 1.5L, 2}));
  // The distance 1.5 gives a step of 1, not 1.5: after 0.5 and 1.5 the next value, 2.5, is past
  // the end 2.
  EXPECT_EQ(Visits(R(0.5L), W(2), nullptr), (Values{0.5L, 1.5L}));
}

TEST(ForSteps, DefaultStepIsTheSignOfTheDistance) {
  NumberRecord step;
  // A whole and a real operand at distance 0 still give a whole step.
  ASSERT_EQ(DefaultForStep(W(5), R(5.0L), step), 0);
  EXPECT_EQ(step.kind, kWholeNumber);
  EXPECT_EQ(step.whole, 0);
  ASSERT_EQ(DefaultForStep(R(0.1L), R(0.2L), step), 0);
  EXPECT_EQ(step.kind, kWholeNumber);
  EXPECT_EQ(step.whole, 1);
  // The distance between the 32-bit extremes overflows into a real, no fault.
  ASSERT_EQ(DefaultForStep(W(2147483647), W(-2147483647 - 1), step), 0);
  EXPECT_EQ(step.whole, -1);
  // The distance here is twice LDBL_MAX, which even a real cannot hold.
  EXPECT_EQ(DefaultForStep(R(-LDBL_MAX), R(LDBL_MAX), step), kErrorFloatingPoint);
}

TEST(ForSteps, CrossingTheWholeLimitContinuesInReals) {
  NumberRecord value = W(2147483647);
  bool goOn = false;
  ASSERT_EQ(ForStep(value, R(2147483648.0L), W(1), goOn), 0);
  EXPECT_TRUE(goOn);
  // 2147483647 + 1 does not fit a 32-bit whole number, so the value turns into a real and the loop
  // goes on.
  EXPECT_EQ(value.kind, kRealNumber);
  EXPECT_EQ(value.real, 2147483648.0L);
}

TEST(ForSteps, AFaultInTheAdditionEndsTheLoop) {
  NumberRecord value = R(LDBL_MAX);
  bool goOn = true;
  EXPECT_EQ(ForStep(value, R(LDBL_MAX), R(LDBL_MAX), goOn), kErrorFloatingPoint);
  EXPECT_FALSE(goOn);
  // The failed addition leaves the value as it was.
  EXPECT_EQ(value.real, LDBL_MAX);
}

std::vector<std::pair<long double, long double>> PairVisits(NumberPair start, NumberPair end,
                                                            const NumberPair* step) {
  NumberPair s;
  if (step) {
    s = *step;
  } else {
    EXPECT_EQ(DefaultForStep(start, end, s), 0);
  }
  std::vector<std::pair<long double, long double>> seen;
  NumberPair value = start;
  if (!ForContinues(value, end, s)) return seen;
  for (int round = 0; round < 50; ++round) {
    seen.emplace_back(value.x.AsReal(), value.y.AsReal());
    bool goOn = false;
    // The x of the start is passed along because x returns to it whenever y moves on.
    EXPECT_EQ(ForStep(value, start.x, end, s, goOn), 0);
    if (!goOn) break;
  }
  return seen;
}

using Points = std::vector<std::pair<long double, long double>>;

TEST(ForSteps, PairLoopsCountLikeAnOdometer) {
  // x runs through its whole range before y takes a step, and the loop ends when y is past its end
  // too.
  EXPECT_EQ(PairVisits({W(0), W(0)}, {W(1), W(1)}, nullptr),
            (Points{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(PairVisits({W(2), W(0)}, {W(0), W(1)}, nullptr),
            (Points{{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}, {0, 1}}));
  // A component whose step is 0 stays put.
  EXPECT_EQ(PairVisits({W(5), W(0)}, {W(5), W(2)}, nullptr), (Points{{5, 0}, {5, 1}, {5, 2}}));
  EXPECT_EQ(PairVisits({W(0), W(7)}, {W(2), W(7)}, nullptr), (Points{{0, 7}, {1, 7}, {2, 7}}));
  // Both steps 0: the body runs once.
  const NumberPair still{W(0), W(0)};
  EXPECT_EQ(PairVisits({W(0), W(0)}, {W(3), W(3)}, &still), (Points{{0, 0}}));
  EXPECT_EQ(PairVisits({W(1), W(1)}, {W(1), W(1)}, nullptr), (Points{{1, 1}}));
  // A start already beyond the end in a tested component: no round at all.
  const NumberPair up{W(1), W(1)};
  EXPECT_EQ(PairVisits({W(3), W(0)}, {W(1), W(1)}, &up), (Points{}));
  const NumberPair byTwo{W(2), W(3)};
  // x visits 0 and 2, as 4 is past 3, then returns to 0 while y goes from 0 to 3; the next y would
  // be 6, past 4, which ends the loop.
  EXPECT_EQ(PairVisits({W(0), W(0)}, {W(3), W(4)}, &byTwo),
            (Points{{0, 0}, {2, 0}, {0, 3}, {2, 3}}));
}

}  // namespace
}  // namespace tav
