#pragma once
// The phase list: every phase of the image as a small picture, in which the user chooses
// the current phase, deletes phases, copies them to the clipboard and inserts the
// clipboard's phases before or after the chosen one. It works on a list of its own, so
// Cancel throws every change away (after a question when there are changes).
//
// The list refers to the image's phases by their numbers and owns only the phases that
// came from the clipboard; the image is not touched until the user accepts.

#include <memory>
#include <vector>

#include "imageeditor/document/image_document.h"

namespace tav::paint {

class PhaseListEdit {
 public:
  // Takes the image's phases (each is given its working form first).
  explicit PhaseListEdit(ImageDocument& doc);
  ~PhaseListEdit();
  PhaseListEdit(const PhaseListEdit&) = delete;
  PhaseListEdit& operator=(const PhaseListEdit&) = delete;

  int Count() const { return static_cast<int>(entries_.size()); }
  // The entry at `position` (1-based).
  const PhaseRecord& Record(int position) const;
  // Which phase of the image the entry is (0: it came from the clipboard).
  int Previous(int position) const { return entries_[position - 1].previous; }
  int Selected() const { return selected_; }
  void Select(int position) { selected_ = position; }
  bool Changed() const { return changed_; }

  // Inserts the clipboard's phases before or after the caret's entry (0 for an empty
  // list). False when the clipboard holds nothing (`empty` set) or the phases would pass
  // the limit (the message has been shown).
  bool Insert(bool after, int caret, bool* empty);
  // Takes out the entries at the positions (1-based, ascending).
  void Delete(const std::vector<int>& positions);
  // Puts copies of the entries on the clipboard. False when nothing was put there.
  bool Copy(const std::vector<int>& positions);
  // The clipboard changed: the next insert reads it again.
  void ForgetBuffer() { FreePhaseTable(doc_.clipboard); }

  // The end: accepted and changed, the list becomes the image (marked modified);
  // accepted, the current phase becomes the selected one.
  void Finish(bool accepted);

 private:
  struct Entry {
    int previous = 0;
    PhaseRecord own;  // a phase from the clipboard (previous 0)
  };
  PhaseRecord CopyOfRecord(const PhaseRecord& r) const;

  ImageDocument& doc_;
  std::vector<Entry> entries_;
  int selected_ = 1;
  bool changed_ = false;
  bool finished_ = false;
};

// The dialog on the image: true when the user accepted (OK, or Yes to keeping the
// changes on Cancel); the current phase is then the one chosen, for the caller to load.
// `keptOnCancel`, when given, tells whether it was that Yes.
bool RunPhaseListDialog(ImageDocument& doc, bool* keptOnCancel = nullptr);

}  // namespace tav::paint
