/*
 * Asks for the one or two inputs of a primitive or procedure and returns them as Logo text.
 * RunUniversalChooser first gathers the name, the input count, the kinds and the labels into a
 * UniversalRequest, from the primitive's record or from the name tree, and answers without a
 * dialog when the name cannot be served. The dialog then works from that request, and its CanClose
 * converts the fields and fills the caller's text. An empty first label is the sign that there is
 * nothing to ask.
 */
#include "media/universal_chooser.h"

#include <cstring>

#include "core/data/char_case.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_table.h"
#include "core/texts/numbered_texts.h"
#include "frame/dialog_control_ids.h"
#include "frame/frame_options.h"
#include "frame/help_contexts.h"
#include "frame/logo_dialog.h"
#include "media/chooser_frame.h"
#include "media/quote_input.h"
#include "platform/dialog_view.h"

namespace tav {
namespace {

// `code` 0 stands for a procedure, whose inputs have no recorded kinds and so keep kInputValue.
struct UniversalRequest {
  ByteString name;
  uint16_t code = 0;
  int inputs = 0;
  int kind1 = kInputValue, kind2 = kInputValue;  // a procedure's inputs
  ByteString label1, label2;
};

class UniversalChooser : public LogoDialog {
 public:
  UniversalChooser(LogoWindow* parent, ByteString* text, UniversalRequest request)
      : LogoDialog(parent, "CH_UNIVERSAL"), text_(text), request_(std::move(request)) {}

 protected:
  void SetupWindow() override {
    LogoDialog::SetupWindow();
    SetupChooserButtons(*this);
    ByteString caption = request_.name.substr(0, 39);
    if (!caption.empty()) {
      ByteString upper;
      // Just the first letter is raised: forward gives the caption Forward.
      upper.push_back(AnsiUpperChar(caption[0]));
      upper += caption.substr(1);
      caption = upper;
    }
    SetCaptionText(caption);
    platform::DialogView* view = View();
    view->LimitText(kIdUniversalFirst, 128);
    SetLabel(kIdUniversalFirstLabel, request_.label1);
    // The template holds both fields, so the second and its label are hidden when there is one
    // input.
    if (request_.inputs < 2) {
      view->ShowControl(kIdUniversalSecondLabel, false);
      view->ShowControl(kIdUniversalSecond, false);
    } else {
      view->LimitText(kIdUniversalSecond, 128);
      SetLabel(kIdUniversalSecondLabel, request_.label2);
    }
    view->FocusControl(kIdUniversalFirst);
  }

  bool CanClose() override {
    // An empty answer from QuoteInput means that the field is refused, so the dialog stays open
    // with the focus on it.
    const ByteString first = QuoteInput(ItemText(kIdUniversalFirst, 127), request_.kind1);
    if (first.empty()) return Refuse(kIdUniversalFirst);
    *text_ = first;
    if (request_.inputs < 2) return true;
    const ByteString second = QuoteInput(ItemText(kIdUniversalSecond, 127), request_.kind2);
    if (second.empty()) return Refuse(kIdUniversalSecond);
    // Fields that convert to 50 and 90 are joined as 50 90.
    ByteString both = first;
    both.push_back(' ');
    both += second;
    *text_ = ChooserText(both);
    return true;
  }

  void OnControl(int id, int notification) override {
    // A primitive's code serves as its help context; procedures share a general one.
    if (ChooserDoItOrHelp(*this, id, notification, request_.code != 0 ? request_.code : kHelpProcedureInputs)) return;
    LogoDialog::OnControl(id, notification);
  }

 private:
  // Gives back false, so that CanClose can return it directly.
  bool Refuse(int field) {
    Beep();
    View()->FocusControl(field);
    return false;
  }

  ByteString* text_;
  UniversalRequest request_;
};

// The text of the input's name when the input list's item is a non-empty word.
ByteString InputName(Value item) {
  // An item that is not a non-empty word gives an empty label; for the first input this keeps the
  // chooser from opening.
  if (!IsNonEmptyWord(item)) return ByteString();
  return GetString(item).substr(0, 29);
}

}  // namespace

ByteString InputKindLabel(int kind) {
  ByteString label = ProgramTexts().Text(static_cast<uint16_t>(kInputKindTextBase + kind));
  // "@" is the table's mark for a kind without a label; callers test for empty instead.
  if (label == ByteString::Ascii("@")) return ByteString();
  return label;
}

int RunUniversalChooser(LogoWindow* owner, ByteString* text, uint16_t code, int answerForProcedures) {
  UniversalRequest request;
  request.code = code;
  if (code != 0) {
    text->clear();
    Value record = PrimitiveNameRecord(code, 1);
    if (!record) return kChooserCommandList;
    const uint8_t kinds = GetPrimitiveInputKinds(code);
    if (kinds == kNoChooser) return kChooserCommandList;
    request.name = GetString(GetRef(record, name_record::kName));
    request.inputs = GetU8(record, name_record::kInputs);
    // One byte holds both kinds, the first in the high four bits: 0x35 gives kinds 3 and 5.
    request.kind1 = kinds >> 4;
    request.kind2 = kinds & 15;
    request.label1 = InputKindLabel(request.kind1);
    request.label2 = InputKindLabel(request.kind2);
  } else {
    // The name comes in through `text`, so it has to be looked up before the text is emptied.
    Value record = text->empty() ? Value() : LookupName(NameStore.NameTree, *text);
    text->clear();
    if (!record || !GetRef(record, name_record::kProcedure)) return kChooserCommandList;
    request.name = GetString(GetRef(record, name_record::kName));
    request.inputs = GetU8(record, name_record::kInputs);
    if ((GetU8(record, name_record::kFlags) & kNameVariableInputs) || request.inputs > 2) return answerForProcedures;
    // The first item of the procedure's list is its input list: with [x y] there, the labels
    // become x and y.
    Value inputs = ListFirst(GetRef(record, name_record::kProcedure));
    if (IsList(inputs)) {
      request.label1 = InputName(ListFirst(inputs));
      if (Value rest = ListNext(inputs)) request.label2 = InputName(ListFirst(rest));
    }
    // With no inputs the label is emptied, so that the test below answers with the command list.
    if (request.inputs == 0) request.label1.clear();
  }
  if (request.label1.empty()) return kChooserCommandList;
  return ExecDialog(new UniversalChooser(owner, text, std::move(request)));
}

}  // namespace tav
