#pragma once
// The name tree: one record for every name the system knows (primitive names in both
// languages, procedures, variables, property lists), in one AVL tree.
//
// Records live in the name regions, which are never collected, so a record once made
// stays where it is for the whole run and may be referred to from anywhere.
//
// The tree is ordered by the names folded to upper case, and among names that fold
// alike by their exact bytes. So it stays ordered whatever `DataOptions.CaseFolding` says when a
// name is entered: while folding is on, a lookup finds the first record whose name
// folds like the one sought; while it is off, only the record of exactly that name.

#include <cstdint>
#include <functional>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

// The name tree's own state, which only this unit changes.
struct NameTreeState {
  Value NameTree;  // the root record, null when empty; a permanent root
  // Grows whenever a record is made and whenever the tree is set up, and only then: a
  // lookup's answer stays the same while it does (and `DataOptions.CaseFolding` does).
  uint64_t NameTreeChanges = 0;
};
extern NameTreeState NameStore;

// Flags of a name record.
enum NameFlags : uint8_t {
  kNameVariableInputs = 0x01,
  kNameProcedureBuried = 0x02,
  kNameVariableBuried = 0x04,
  kNamePropertiesBuried = 0x08,
  kNameSecondLanguage = 0x10,
  kNameAbbreviation = 0x20,
  kNameSecret = 0x40,
  kNameShownInBox = 0x80,
};

// Whether buried procedures, variables and property lists are listed (the workspace
// option of `setbury`, which the project writer also turns on while it writes). Only
// this unit keeps it.
bool BuriedShown();
void SetBuriedShown(bool shown);

// Start-up: an empty tree, registered as a root.
void InitNameTree();

// Lookups on the first 255 characters. Null when missing. Do not allocate.
Value LookupName(Value root, const ByteString& name);
Value LookupNameOfWord(Value root, Value word);
// The value of the global variable `name` (looked up as LookupName does); null when it
// has none. Does not allocate.
Value GlobalValue(const ByteString& name);
Value FindName(Value word);
// Finds the record of the name, making it when missing; true when the subtree grew.
// Allocates.
bool InsertName(Value* subtree, const ByteString& name, Value* record);
Value MakeName(const ByteString& name);

void WalkNameTree(Value root, const std::function<void(Value)>& visit);
void WalkNameTreeDescending(Value root, const std::function<void(Value)>& visit);

// Names of one kind in ascending order, in front of `tail`: 1 buried procedures that are
// not secret, 2 buried variables, 3 buried property lists, 4 procedures that are not
// secret, 5 variables, 6 property lists. Allocates.
Value ListWorkspaceNames(int kind, Value tail = Value());

// The height of the tree, for tests of its balance.
int NameTreeHeight(Value root);

}  // namespace tav
