/*
 * Edits a document's phases through a list of entries, where an entry is either the number of a
 * phase in the image or a record copied in from doc.clipboard. The dialog turns control messages
 * into calls on this list, refills its thumbnails after an insert or delete, and converts between
 * 0-based rows and 1-based positions. doc.clipboard is the buffer that inserts read from and
 * copies are put into. The numbers refer to the image's table as it stood at the start, so that
 * table must keep its order until Finish moves the phases to their new places.
 */
#include "imageeditor/dialogs/phase_list_dialog.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <algorithm>
#include <string>

#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/boxes/paint_help.h"
#include "imageeditor/dialogs/thumbnail_list.h"
#include "imageeditor/files/paint_clipboard.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

constexpr uint32_t kPhaseListHelp = 605;  // the help page about the phase list
constexpr uint32_t kClipboardChanged = platform::kWmUser + 7;

std::unique_ptr<Bitmap> Copied(const std::unique_ptr<Bitmap>& b) { return b ? b->Clone() : nullptr; }

ByteString Decimal(int n) { return ByteString::Ascii(std::to_string(n)); }

// The phase as the list shows it: the colour as drawn, no side longer than 64.
QImage ListPicture(const PhaseRecord& r) {
  const Bitmap* colour = r.working ? r.working.get() : r.stored.get();
  if (colour == nullptr) return QImage();
  QImage picture = colour->ToImage().convertToFormat(QImage::Format_RGB32);
  const int longer = std::max(picture.width(), picture.height());
  if (longer <= kThumbnailPlace) return picture;
  // With 64 allowed for the longer side, 200 x 50 becomes 64 x 16. For 200 x 2 the division gives
  // 0, which is raised to 1 because a picture without height would be empty.
  return picture.scaled(std::max(1, picture.width() * kThumbnailPlace / longer),
                        std::max(1, picture.height() * kThumbnailPlace / longer), Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

}  // namespace

PhaseListEdit::PhaseListEdit(ImageDocument& doc) : doc_(doc) {
  for (int i = 1; i <= doc.image.count; ++i) {
    PhaseRecord& r = doc.image[i];
    r.previous = i;
    if (!r.working) SplitPhaseRecord(r);
    entries_.push_back(Entry{i, PhaseRecord()});
  }
  selected_ = std::clamp(doc.current, 1, std::max(1, doc.image.count));
  // An empty buffer makes the first Insert read the system clipboard instead of phases left from
  // earlier.
  FreePhaseTable(doc.clipboard);
}

PhaseListEdit::~PhaseListEdit() {
  if (!finished_) Finish(false);
}

// The position must lie in 1 to Count(), which is not checked here. The reference holds until the
// list changes.
const PhaseRecord& PhaseListEdit::Record(int position) const {
  const Entry& e = entries_[position - 1];
  return e.previous > 0 ? doc_.image[e.previous] : e.own;
}

// The bitmaps are cloned, so the copy shares none with its source; `previous` is left out, since a
// copy has no number in the image.
PhaseRecord PhaseListEdit::CopyOfRecord(const PhaseRecord& r) const {
  PhaseRecord copy;
  copy.hotX = r.hotX;
  copy.hotY = r.hotY;
  copy.width = r.width;
  copy.height = r.height;
  copy.stored = Copied(r.stored);
  copy.working = Copied(r.working);
  copy.mask = Copied(r.mask);
  return copy;
}

// For three entries and caret 2, inserting before gives index 1 and the new phases begin at
// position 2; inserting after gives index 2 and they begin at position 3. The selection is
// position 2 both times: the first new phase in one case, the old entry in the other. The list is
// unchanged when this returns false.
bool PhaseListEdit::Insert(bool after, int caret, bool* empty) {
  *empty = false;
  // Phases already in the buffer are used again, so repeated inserts need no new reading until
  // ForgetBuffer empties it.
  if (doc_.clipboard.count == 0) LoadFromClipboard(doc_, doc_.phaseLimit);
  PhaseTable& buffer = doc_.clipboard;
  if (buffer.count == 0) {
    *empty = true;
    return false;
  }
  if (Count() + buffer.count > doc_.phaseLimit) {
    doc_.Hooks().ShowMessage(FormatText(P(kMessageTooManyPhases), {Decimal(doc_.phaseLimit)}));
    return false;
  }
  int p = caret;
  if (Count() == 0) p = after ? 0 : 1;
  const int at = after ? p : std::max(0, p - 1);
  std::vector<Entry> inserted;
  for (int i = 1; i <= buffer.count; ++i) inserted.push_back(Entry{0, CopyOfRecord(buffer[i])});
  entries_.insert(entries_.begin() + std::clamp(at, 0, Count()), std::make_move_iterator(inserted.begin()),
                  std::make_move_iterator(inserted.end()));
  changed_ = true;
  selected_ = std::max(1, p);
  return true;
}

// The selection goes to the first entry kept after a deleted one, or to the last when none
// follows. Of five entries without 2 and 3, old entry 4 finds one kept before it and gets position
// 2. Taking out a phase of the image drops its number here; the phase itself stays in the table
// until Finish.
void PhaseListEdit::Delete(const std::vector<int>& positions) {
  if (positions.empty() || Count() == 0) return;
  std::vector<Entry> kept;
  int next = 0;
  bool afterDeleted = false;
  for (int i = 1; i <= Count(); ++i) {
    const bool gone = std::find(positions.begin(), positions.end(), i) != positions.end();
    if (gone) {
      afterDeleted = true;
      continue;  // a phase from the clipboard goes with its entry
    }
    if (afterDeleted && next == 0) next = static_cast<int>(kept.size()) + 1;
    kept.push_back(std::move(entries_[i - 1]));
  }
  entries_ = std::move(kept);
  selected_ = next > 0 ? next : std::max(1, Count());
  changed_ = true;
}

bool PhaseListEdit::Copy(const std::vector<int>& positions) {
  FreePhaseTable(doc_.clipboard);
  PhaseTable& buffer = doc_.clipboard;
  for (int p : positions) {
    if (p < 1 || p > Count() || buffer.count >= kPhaseCapacity) continue;
    buffer[++buffer.count] = CopyOfRecord(Record(p));
  }
  return buffer.count > 0 && CopyImageToClipboard(doc_);
}

void PhaseListEdit::Finish(bool accepted) {
  finished_ = true;
  FreePhaseTable(doc_.clipboard);
  if (accepted && changed_) {
    std::vector<PhaseRecord> phases;
    // Phases are moved out before the table is freed, since the entries still refer to them by old
    // number. From phases 1, 2, 3 and the list 3, 1, old 3 becomes phase 1, old 1 becomes phase 2,
    // and old 2 goes with the table.
    for (Entry& e : entries_) phases.push_back(e.previous > 0 ? std::move(doc_.image[e.previous]) : std::move(e.own));
    FreePhaseTable(doc_.image);
    doc_.image.count = static_cast<int>(phases.size());
    for (int i = 1; i <= doc_.image.count; ++i) doc_.image[i] = std::move(phases[i - 1]);
    doc_.work.imageModified = true;
  }
  entries_.clear();
  // The lower bound falls to 0 with an empty image, giving a current phase of 0; a fixed 1 would
  // exceed the upper bound, which std::clamp forbids.
  if (accepted) doc_.current = std::clamp(selected_, doc_.image.count > 0 ? 1 : 0, doc_.image.count);
}

namespace {

class PhaseListDialog : public EditorDialog {
 public:
  PhaseListDialog(PhaseListEdit& edit, bool* keep) : EditorDialog(kPhaseListDialog), edit_(edit), keep_(keep) {}

 protected:
  void SetupWindow() override {
    platform::DialogView* v = View();
    SetCaption(DialogTextCopy(kDialogPhaseListCaption));
    SetItemText(kIdPhasesInsertBefore, S(kDialogInsertBefore));
    SetItemText(kIdPhasesInsertAfter, S(kDialogInsertAfter));
    SetItemText(kIdPhasesDelete, S(kDialogDeletePhase));
    SetItemText(kIdPhasesCopy, S(kDialogCopyPhase));
    SetItemText(kIdOk, S(kDialogOk));
    SetItemText(kIdCancel, S(kDialogCancel));
    SetItemText(kIdPhasesLabel, S(kDialogPhasesLabel));
    SetItemText(kIdHelpButton, S(kDialogHelp));
    v->FitControlToText(kIdHelpButton);
    const int th = QFontMetrics(v->Control(kIdPhasesList)->font()).height();
    MakeThumbnailList(v->Control(kIdPhasesList), 70, th + 68, th, ThumbnailLayout::kFileCentred);
    List()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QRect rect = v->ControlRect(kIdPhasesList);
    rect.setHeight(std::max(rect.height(), ThumbnailListHeight(v->Control(kIdPhasesList), 1)));
    v->MoveControl(kIdPhasesList, rect);
    ShowClipboardState(ClipboardHasImage());
    // QGuiApplication::clipboard() needs an application object. With the view as context the
    // connection ends when the view is destroyed.
    if (QGuiApplication::instance() != nullptr)
      QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, v,
                       [this] { platform::PostMessage(this, kClipboardChanged); });
    Fill();
  }

  void HandleMessage(const platform::Message& message) override {
    if (message.code == kClipboardChanged) {
      if (!active_) return;
      edit_.ForgetBuffer();
      return ShowClipboardState(ClipboardHasImage());
    }
    EditorDialog::HandleMessage(message);
  }

  void OnControl(int id, int notification) override {
    platform::DialogView* v = View();
    if (id == kIdPhasesList && notification == platform::kLbnSelChange) return ShowSize();
    if (id == kIdPhasesList && notification == platform::kLbnDblClk) return Accept();
    if (notification != platform::kBnClicked) return;
    switch (id) {
      case kIdOk: return Accept();
      case kIdHelpButton: return ShowEditorHelp(kPhaseListHelp);
      case kIdCancel:
        if (edit_.Changed()) {
          const int answer = AskYesNoCancel(S(kDialogPhaseListCaption), P(kMessageKeepPhaseListChanges));
          // Cancel here returns to the dialog. Yes still ends it with kIdCancel and reports the
          // answer through keep_, which makes RunPhaseListDialog accept the list.
          if (answer == kIdCancel) return;
          *keep_ = answer == kIdYes;
        }
        return EndDialog(kIdCancel);
      case kIdPhasesInsertBefore:
      case kIdPhasesInsertAfter: {
        active_ = false;
        bool empty = false;
        // Row -1, nothing selected, gives 0 and is raised to 1 below when the list has entries; 0
        // is left for an empty list.
        const int caret = v->ItemCount(kIdPhasesList) > 0 ? v->Selection(kIdPhasesList) + 1 : 0;
        if (edit_.Insert(id == kIdPhasesInsertAfter, std::max(caret, v->ItemCount(kIdPhasesList) > 0 ? 1 : 0), &empty)) Fill();
        if (empty) ShowClipboardState(false);
        active_ = true;
        v->FocusControl(kIdPhasesList);
        return;
      }
      case kIdPhasesDelete:
        if (v->ItemCount(kIdPhasesList) == 0) return;
        edit_.Delete(SelectedPositions());
        Fill();
        v->FocusControl(kIdPhasesList);
        return;
      case kIdPhasesCopy: {
        if (v->ItemCount(kIdPhasesList) == 0) return;
        active_ = false;
        const bool copied = edit_.Copy(SelectedPositions());
        if (copied) ShowClipboardState(true);
        active_ = true;
        return;
      }
      default: EditorDialog::OnControl(id, notification);
    }
  }

 private:
  QListWidget* List() const { return qobject_cast<QListWidget*>(View()->Control(kIdPhasesList)); }

  // Positions come out ascending. Without a selection the current row stands in, so the result is
  // empty only when there is neither.
  std::vector<int> SelectedPositions() const {
    std::vector<int> positions;
    QListWidget* list = List();
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->isSelected()) positions.push_back(i + 1);
    if (positions.empty() && list->currentRow() >= 0) positions.push_back(list->currentRow() + 1);
    return positions;
  }

  void Accept() {
    const int caret = View()->Selection(kIdPhasesList);
    if (caret >= 0) edit_.Select(caret + 1);
    EndDialog(kIdOk);
  }

  void ShowClipboardState(bool holdsImage) {
    View()->EnableControl(kIdPhasesInsertBefore, holdsImage);
    View()->EnableControl(kIdPhasesInsertAfter, holdsImage);
    View()->CheckControl(kIdPhasesIndicator, holdsImage);
  }

  void Fill() {
    platform::DialogView* v = View();
    v->ClearItems(kIdPhasesList);
    for (int p = 1; p <= edit_.Count(); ++p) {
      const int at = v->AddItem(kIdPhasesList, Decimal(p));
      SetThumbnail(v->Control(kIdPhasesList), at, ListPicture(edit_.Record(p)), Decimal(p));
    }
    if (edit_.Count() > 0) {
      v->SetSelection(kIdPhasesList, std::clamp(edit_.Selected(), 1, edit_.Count()) - 1);
      List()->scrollToItem(List()->currentItem());
    }
    ShowSize();
  }

  void ShowSize() {
    const int caret = View()->Selection(kIdPhasesList);
    // After a Delete the control keeps its old rows until Fill clears them, so a row can lie
    // beyond the entries.
    if (caret < 0 || caret >= edit_.Count()) return SetItemText(kIdPhasesSize, ByteString());
    const PhaseRecord& r = edit_.Record(caret + 1);
    SetItemText(kIdPhasesSize, Decimal(r.width) + ByteString::Ascii(" x ") + Decimal(r.height));
  }

  PhaseListEdit& edit_;
  bool* keep_;
  bool active_ = true;
};

}  // namespace

// `edit` and `keep` live here, outside the dialog, because they are read after it has ended.
// Finish sets the current phase before the caller gets the answer.
bool RunPhaseListDialog(ImageDocument& doc, bool* keptOnCancel) {
  PhaseListEdit edit(doc);
  bool keep = false;
  const bool ok = ExecEditorDialog(new PhaseListDialog(edit, &keep)) == kIdOk;
  const bool accepted = ok || keep;
  if (keptOnCancel) *keptOnCancel = !ok && keep;
  edit.Finish(accepted);
  return accepted;
}

}  // namespace tav::paint
