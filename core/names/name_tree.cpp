/*
 * Stores name records in a balanced binary tree, ordered by folded name and then by exact bytes.
 * MakeName runs InsertName on the global root; Insert descends recursively, and each level hands
 * back the root its subtree has after any rotation, which the caller must store. LookupName
 * follows the same order without changing anything, with case folding deciding which of several
 * alike names it answers. The workspace listings are built from in-order walks filtered by Listed.
 */
#include "core/names/name_tree.h"

#include <algorithm>

#include "core/codes/error_numbers.h"
#include "core/data/char_case.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/internal_error.h"
#include "core/heap/roots.h"

namespace tav {

NameTreeState NameStore;

namespace {

bool gBuriedShown = false;  // the workspace option of `setbury`

constexpr size_t kNameLimit = 255;
enum Balance : uint8_t { kEven = 0, kRightHigher = 1, kLeftHigher = 2 };

// The bytes of a record's name, which must be a text word.
struct NameBytes {
  const uint8_t* data;
  size_t size;
};

NameBytes NameOf(Value record) {
  Value word = GetRef(record, name_record::kName);
  if (!word || TagOf(word) != kTagWord || GetU8(word, word_node::kSubtype) != kWordText) InternalError(kInternalNameNotText);
  size_t n = std::min<size_t>(GetU16(word, word_node::kLength), kNameLimit);
  // The pointer leads straight into the word's cell; no bytes are copied.
  return {CellPtr(word) + word_node::kData, n};
}

// Folds whatever `DataOptions.CaseFolding` says, because the order of the tree must not depend on
// an option that can change. When one name is the beginning of the other, the shorter comes first.
int CompareFoldedAlways(const uint8_t* a, size_t na, NameBytes b) {
  size_t n = std::min(na, b.size);
  for (size_t i = 0; i < n; ++i) {
    uint8_t x = AnsiUpperChar(a[i]), y = AnsiUpperChar(b.data[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return na == b.size ? 0 : (na < b.size ? -1 : 1);
}

int CompareExact(const uint8_t* a, size_t na, NameBytes b) {
  size_t n = std::min(na, b.size);
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b.data[i]) return a[i] < b.data[i] ? -1 : 1;
  return na == b.size ? 0 : (na < b.size ? -1 : 1);
}

// The tree's total order.
int CompareKey(const ByteString& name, Value record) {
  // "ABC" and "abc" fold alike, so their bytes decide: 65 is less than 97, and "ABC" comes first.
  // Zero therefore means the very same name within 255 characters.
  NameBytes b = NameOf(record);
  size_t n = std::min(name.size(), kNameLimit);
  int c = CompareFoldedAlways(name.data(), n, b);
  return c ? c : CompareExact(name.data(), n, b);
}

Value Left(Value r) { return GetRef(r, name_record::kLeft); }
Value Right(Value r) { return GetRef(r, name_record::kRight); }
uint8_t BalanceOf(Value r) { return GetU8(r, name_record::kBalance); }
void SetBalance(Value r, uint8_t b) { SetU8(r, name_record::kBalance, b); }

Value NewRecordNamed(const ByteString& name) {
  ++NameStore.NameTreeChanges;
  // The new record needs no root while MakeWord allocates, since name regions are never collected.
  Value record = NewNameRecord();
  Value word = MakeWord(name.data(), static_cast<uint16_t>(std::min(name.size(), kNameLimit)));
  SetRef(record, name_record::kName, word);
  return record;
}

// Inserts below `node`; answers the subtree's new root. Records never move, so plain
// Values of records stay valid across the allocation of a new one.
Value Insert(Value node, const ByteString& name, Value* found, bool* grew) {
  if (!node) {
    *found = NewRecordNamed(name);
    *grew = true;
    return *found;
  }
  int c = CompareKey(name, node);
  if (c == 0) {
    *found = node;
    *grew = false;
    return node;
  }
  // The two directions are mirror images, so the rest is written once in terms of `side`, where
  // the name goes, and `other`.
  bool left = c < 0;
  unsigned side = left ? name_record::kLeft : name_record::kRight;
  unsigned other = left ? name_record::kRight : name_record::kLeft;
  Balance sideHigher = left ? kLeftHigher : kRightHigher;
  Balance otherHigher = left ? kRightHigher : kLeftHigher;

  Value child = Insert(GetRef(node, side), name, found, grew);
  // The link is stored even when the height did not grow, because a rotation below may have given
  // the child's subtree a new root.
  SetRef(node, side, child);
  if (!*grew) return node;

  uint8_t balance = BalanceOf(node);
  if (balance == kEven) {
    SetBalance(node, sideHigher);
    return node;  // still growing
  }
  *grew = false;
  // The new record filled the shorter side, so the height of this subtree is unchanged and the
  // levels above have nothing to adjust.
  if (balance == otherHigher) {
    SetBalance(node, kEven);
    return node;
  }
  // Already heavy on this side: rotate.
  if (BalanceOf(child) == sideHigher) {
    SetRef(node, side, GetRef(child, other));
    SetRef(child, other, node);
    SetBalance(node, kEven);
    SetBalance(child, kEven);
    return child;
  }
  // Double rotation, for a child that leans inward. Inserting A, C, B makes `grand` B, which rises
  // above A and C. Its two subtrees are handed to `child` and `node` before its links are
  // overwritten, or they would be lost.
  Value grand = GetRef(child, other);
  uint8_t g = BalanceOf(grand);
  SetRef(child, other, GetRef(grand, side));
  SetRef(grand, side, child);
  SetRef(node, side, GetRef(grand, other));
  SetRef(grand, other, node);
  // The taller subtree of `grand` fills up whichever node receives it; the node that gets the
  // shorter one ends up leaning away from it. If `grand` was even, both end even.
  SetBalance(node, g == sideHigher ? otherHigher : kEven);
  SetBalance(child, g == otherHigher ? sideHigher : kEven);
  SetBalance(grand, kEven);
  return grand;
}

void Walk(Value node, const std::function<void(Value)>& visit, bool descending) {
  if (!node) return;
  Walk(descending ? Right(node) : Left(node), visit, descending);
  visit(node);
  // This link is read after `visit` returns, so a visitor that inserts names could rotate nodes
  // the walk has yet to follow.
  Walk(descending ? Left(node) : Right(node), visit, descending);
}

bool Listed(Value record, int kind) {
  uint8_t flags = GetU8(record, name_record::kFlags);
  switch (kind) {
    // Kinds 1 to 3 require the buried flag whatever BuriedShown says; kinds 4 to 6 leave buried
    // entries out unless it is on. Secrecy is tested for procedures alone.
    case 1: return GetRef(record, name_record::kProcedure) && (flags & kNameProcedureBuried) && !(flags & kNameSecret);
    case 2: return GetRef(record, name_record::kValue) && (flags & kNameVariableBuried);
    case 3: return GetRef(record, name_record::kProperties) && (flags & kNamePropertiesBuried);
    case 4:
      return GetRef(record, name_record::kProcedure) && !(flags & kNameSecret) &&
             (!(flags & kNameProcedureBuried) || BuriedShown());
    case 5: return GetRef(record, name_record::kValue) && (!(flags & kNameVariableBuried) || BuriedShown());
    case 6:
      return GetRef(record, name_record::kProperties) && (!(flags & kNamePropertiesBuried) || BuriedShown());
    default: return false;
  }
}

}  // namespace

bool BuriedShown() { return gBuriedShown; }
void SetBuriedShown(bool shown) { gBuriedShown = shown; }

void InitNameTree() {
  // Counts as a change so that answers kept from an earlier tree are looked up again.
  ++NameStore.NameTreeChanges;
  NameStore.NameTree = Value();
  PushRoot(&NameStore.NameTree);
}

Value LookupName(Value root, const ByteString& name) {
  size_t n = std::min(name.size(), kNameLimit);
  Value best;
  for (Value node = root; node;) {
    NameBytes b = NameOf(node);
    int c = CompareFoldedAlways(name.data(), n, b);
    if (c == 0) {
      int exact = CompareExact(name.data(), n, b);
      if (exact == 0) return node;
      // With "ABC" and "abc" in the tree and "aBc" sought, neither matches exactly. While folding
      // is on, the match is kept and the search goes on to the left, so "ABC" is answered. While
      // it is off, the bytes steer the search and `best` stays null.
      if (DataOptions.CaseFolding == 1) {
        // Among names that fold alike the first in order wins.
        best = node;
        c = -1;
      } else {
        c = exact;
      }
    }
    node = c < 0 ? Left(node) : Right(node);
  }
  return best;
}

Value GlobalValue(const ByteString& name) {
  Value record = LookupName(NameStore.NameTree, name);
  // Null stands both for an unknown name and for a name without a value.
  return record ? GetRef(record, name_record::kValue) : Value();
}

Value LookupNameOfWord(Value root, Value word) { return LookupName(root, GetString(word)); }

Value FindName(Value word) { return LookupNameOfWord(NameStore.NameTree, word); }

bool InsertName(Value* subtree, const ByteString& name, Value* record) {
  // Insert tells "abc" from "ABC", so without this lookup a name in another case would get a
  // second record while folding is on.
  if (DataOptions.CaseFolding == 1) {
    if (Value existing = LookupName(*subtree, name)) {
      *record = existing;
      return false;
    }
  }
  // `grew` speaks of height, not of a new record: a name that fills the shorter side of the root
  // is added and still answers false.
  bool grew = false;
  *subtree = Insert(*subtree, name, record, &grew);
  return grew;
}

Value MakeName(const ByteString& name) {
  Value record;
  InsertName(&NameStore.NameTree, name, &record);
  return record;
}

void WalkNameTree(Value root, const std::function<void(Value)>& visit) { Walk(root, visit, false); }
void WalkNameTreeDescending(Value root, const std::function<void(Value)>& visit) { Walk(root, visit, true); }

Value ListWorkspaceNames(int kind, Value tail) {
  Root result(tail);
  // Each entry is put in front of the result, so visiting in descending order gives an ascending
  // list.
  WalkNameTreeDescending(NameStore.NameTree, [&](Value record) {
    if (!Listed(record, kind)) return;
    // Held in a root because making the joined word and the list cell both allocate.
    Root entry(GetRef(record, name_record::kName));
    if (kind == 2 || kind == 5 || kind == 3 || kind == 6) {
      uint8_t lead = (kind == 2 || kind == 5) ? ':' : '"';
      // The length counts the leading character: a name of 3 letters gives a word of 4.
      entry = NewJoinedWord(lead, static_cast<uint16_t>(WordLength(entry) + 1), entry);
    }
    result = NewListCell(0, entry, result);
  });
  return result;
}

// Measures the links themselves and ignores the stored balance fields, so it can be used to check
// them.
int NameTreeHeight(Value root) {
  if (!root) return 0;
  return 1 + std::max(NameTreeHeight(Left(root)), NameTreeHeight(Right(root)));
}

}  // namespace tav
