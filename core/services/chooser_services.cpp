#include "core/services/chooser_services.h"

#include "core/data/number_parse.h"
#include "core/data/values.h"
#include "core/heap/cell_layout.h"
#include "core/names/name_tree.h"

namespace tav {
namespace {

long double NoHeading() { return 0; }
uint32_t PaletteZero() { return 0x01000000; }
uint32_t PaletteFifteen() { return 0x0100000F; }
int NoPattern() { return 0; }
int NoWidth() { return 1; }
// Gives a defined colour of 0 even though it reports failure.
bool NoRgb(Value, uint32_t* rgb) {
  *rgb = 0;
  return false;
}
void NoShape(Value* shape, int* phase) {
  *shape = Value();
  *phase = 0;
}
TurtleTextFont NoFont() { return TurtleTextFont{}; }
const ChooserTurtleFacts kNoTurtles = {NoHeading, PaletteZero, PaletteZero, PaletteZero, PaletteFifteen,
                                       NoPattern, NoPattern,   NoWidth,     NoRgb,       NoShape,
                                       NoFont};

// Empties the text as well as answering false, so a caller that looks only at the text also sees
// that nothing was chosen.
bool Cancelled(LogoWindow*, uint16_t, ByteString* text, const ChooserFlags&, const Value*) {
  text->clear();
  return false;
}
bool NoMenu(LogoWindow*, ByteString* text, bool) {
  text->clear();
  return false;
}
const ChooserEntry kNoChoosers = {Cancelled, NoMenu};

const ChooserTurtleFacts* gFacts = &kNoTurtles;
const ChooserEntry* gEntry = &kNoChoosers;

// Whether the word, read where a command stands, names nothing that could be called: it is
// no number and no variable, and neither a primitive nor a procedure has its name.
bool CallsNothing(const ByteString& word) {
  // A leading colon marks a variable, and an empty word is no word to replace.
  if (word.empty() || word[0] == ':') return false;
  long double number = 0;
  if (ReadRealNumber(word.data(), word.size(), number).ok) return false;
  if (PrimitiveCodeOfWord(word) != 0) return false;
  Value record = LookupName(NameStore.NameTree, word);
  // A record alone does not make a word callable, since it may hold just a variable or a property
  // list.
  return !record || !GetRef(record, name_record::kProcedure);
}

}  // namespace

void InstallChooserTurtleFacts(const ChooserTurtleFacts* facts) { gFacts = facts ? facts : &kNoTurtles; }
void InstallChooserEntry(const ChooserEntry* entry) { gEntry = entry ? entry : &kNoChoosers; }

const ChooserTurtleFacts& ChooserFacts() { return *gFacts; }

bool ChooseInput(LogoWindow* owner, uint16_t code, ByteString* text, const ChooserFlags& flags,
                 const Value* initial) {
  return gEntry->chooseInput(owner, code, text, flags, initial);
}

bool ShowChooserMenu(LogoWindow* owner, ByteString* text, bool restricted) {
  return gEntry->showChooserMenu(owner, text, restricted);
}

uint16_t PrimitiveCodeOfWord(const ByteString& word) {
  if (word.empty()) return 0;
  // Primitive names are found whatever the case option says.
  const uint8_t folding = DataOptions.CaseFolding;
  // The option is shared by all lookups, so it is changed for this one only and put back straight
  // after.
  DataOptions.CaseFolding = 1;
  Value record = LookupName(NameStore.NameTree, word);
  DataOptions.CaseFolding = folding;
  return record ? GetU16(record, name_record::kCode) : 0;
}

bool ChooseInputForWord(LogoWindow* owner, const ByteString& word, ByteString* text, const ChooserFlags& flags,
                        bool* replacesWord) {
  // Settled before the chooser opens, because choosers let messages through and the names could
  // change meanwhile.
  const bool callsNothing = CallsNothing(word);
  *text = word;
  const bool chosen = ChooseInput(owner, PrimitiveCodeOfWord(word), text, flags, nullptr);
  // Depends on the text and not on `chosen`: an unknown word with a non-empty text gives true,
  // with an empty text false.
  if (replacesWord != nullptr) *replacesWord = callsNothing && !text->empty();
  return chosen;
}

bool PopupChooserMenu(LogoWindow* owner, ByteString* text, bool restricted) {
  text->clear();
  return ShowChooserMenu(owner, text, restricted);
}

}  // namespace tav
