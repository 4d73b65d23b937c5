/*
 * Builds, copies and compares chains of list cells. Copies first gather the elements in a rooted
 * list and then cons from the back, so allocation cannot lose them. Several functions answer null
 * where no cell is left, which is not the same as the empty list; MakeList and MakeSentence
 * convert it with EmptyIfNil. Comparison uses the operand stack as its work list and leaves it at
 * its former height.
 */
#include "core/data/lists.h"

#include <vector>

#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"

namespace tav {
namespace {

// Cells in front of `tail`, one per element of `elements` from the last to the first.
Value ConsAll(const RootedList& elements, size_t count, Value tail) {
  // With a count of 0 the tail comes back as it is, so a null tail gives null.
  Root result(tail);
  for (size_t i = count; i-- > 0;) result = NewListCell(0, elements[i], result);
  return result;
}

void CollectElements(Value list, RootedList& out) {
  // The empty list is a value of its own and not null, so the loop would take it for an element.
  if (IsEmptyList(list)) return;
  for (Value c = list; c; c = ListNext(c)) out.push_back(ListFirst(c));
}

// Compares references, not pictures: two images with equal pictures in different phases differ.
// Equal subtypes mean equal phase counts.
bool SamePhases(Value a, Value b) {
  uint8_t sa = GetU8(a, word_node::kSubtype), sb = GetU8(b, word_node::kSubtype);
  if (sa != sb) return false;
  for (int i = sa - kWordImage - 1; i >= 0; --i)
    if (GetU32(a, word_node::kData + 4 * i) != GetU32(b, word_node::kData + 4 * i)) return false;
  return true;
}

}  // namespace

Value MakeList(int n) {
  // The last input is popped first and becomes the end of the chain: 1, 2, 3 are popped as 3, 2, 1
  // and the list reads 1 2 3.
  Root result;
  while (n-- > 0) result = NewListCell(0, PopOperand(), result);
  return EmptyIfNil(result);
}

Value MakeSentence(int n) {
  Root result;
  while (n-- > 0) {
    Root v(PopOperand());
    if (IsWord(v)) {
      result = NewListCell(0, v, result);
    } else if (!IsEmptyList(v)) {
      // A list that ends the sentence is shared whole; only lists in front of other elements are
      // copied.
      result = result.get() ? AppendLists(v, result) : v.get();
    }
  }
  return EmptyIfNil(result);
}

Value AppendLists(Value a, Value b) {
  // An a that is empty or no list gives null, not b, so callers must handle that case first.
  if (!IsList(a)) return Value();
  Root tail(b);
  RootedList elements;
  CollectElements(a, elements);
  if (elements.empty()) return Value();
  return ConsAll(elements, elements.size(), tail);
}

Value CopyAllButLast(Value list) {
  RootedList elements;
  CollectElements(list, elements);
  // A list of one element gives null here, not the empty list.
  if (elements.size() <= 1) return Value();
  return ConsAll(elements, elements.size() - 1, Value());
}

Value CopyFirstN(int n, Value list) {
  RootedList elements;
  CollectElements(list, elements);
  size_t count = n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), elements.size());
  return ConsAll(elements, count, Value());
}

Value ReverseList(Value list) {
  if (IsEmptyList(list) || !ListNext(list)) return list;
  Root rest(list), result;
  for (; rest.get(); rest = ListNext(rest)) result = NewListCell(0, ListFirst(rest), result);
  return result;
}

uint32_t LineBreaksUpTo(Value line, Value stop) {
  uint32_t breaks = 0;
  std::vector<Value> pending;  // inner lists still to count; nothing allocates meanwhile
  auto count = [&](Value cell) {
    if (GetU8(cell, list_cell::kLayout)) ++breaks;
    Value item = ListFirst(cell);
    if (IsList(item) && !IsEmptyList(item)) pending.push_back(item);
  };
  if (IsEmptyList(line)) return 0;
  // The stop cell itself is not counted. Lists inside the counted cells go to the pending store
  // and are later counted to their ends.
  for (Value c = line; c && c != stop; c = ListNext(c)) count(c);
  while (!pending.empty()) {
    Value c = pending.back();
    pending.pop_back();
    for (; c; c = ListNext(c)) count(c);
  }
  return breaks;
}

bool AtomsEqual(Value a, Value b) {
  if (a == b) return true;
  bool aImage = IsImage(a), bImage = IsImage(b);
  if (aImage || bImage) return aImage && bImage && SamePhases(a, b);
  if (!IsWord(b)) return false;
  NumberRecord na, nb;
  // Words that are numbers compare by value, so a whole 2 equals a real 2.0. A number never equals
  // a word that is none.
  if (WordToNumber(a, na)) {
    if (!WordToNumber(b, nb)) return false;
    if (na.IsWhole() && nb.IsWhole()) return na.whole == nb.whole;
    return na.AsReal() == nb.AsReal();
  }
  return CompareWords(a, b) == 0;
}

bool ValuesEqual(Value a, Value b) {
  if (a == b) return true;
  if (IsWord(a)) return AtomsEqual(a, b);
  if (IsWord(b)) return false;
  if (IsEmptyList(a)) return IsEmptyList(b);
  if (IsEmptyList(b)) return false;

  // Pairs of list cells still to compare wait on the operand stack, so nesting costs no
  // native depth.
  int pending = 1;
  // Pushing a may allocate, so b must be rooted first.
  Root second(b);
  PushOperand(a);
  PushOperand(second);
  bool equal = true;
  while (equal && pending > 0) {
    Value y = PopOperand(), x = PopOperand();
    --pending;
    Value xn = ListNext(x), yn = ListNext(y);
    if (xn) {
      if (!yn) {
        equal = false;
      } else if (xn != yn) {
        Root keepX(x), keepY(y), nextY(yn);
        PushOperand(xn);
        PushOperand(nextY);
        ++pending;
        x = keepX;
        y = keepY;
      }
    } else if (yn) {
      equal = false;
    }
    if (!equal) break;
    Value xe = ListFirst(x), ye = ListFirst(y);
    if (xe == ye) continue;
    if (IsWord(xe)) {
      equal = AtomsEqual(xe, ye);
    } else if (IsWord(ye)) {
      equal = false;
    } else {
      Root keep(ye);
      PushOperand(xe);
      PushOperand(keep);
      ++pending;
    }
  }
  // A mismatch can leave pairs waiting, two operands each: with 3 pending, 6 are dropped.
  DropOperands(2 * pending);
  return equal;
}

}  // namespace tav
