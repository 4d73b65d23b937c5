#include "core/services/environment_services.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/workspace_names.h"
#include "core/eval/error_report.h"
#include "core/primitives/redirection.h"
#include "core/services/halt_request.h"
#include "core/services/image_services.h"
#include "core/services/sound_services.h"
#include "core/services/project_file_services.h"
#include "core/services/run_state.h"

namespace tav {
namespace {

constexpr size_t kChooserCommandLimit = 30;

// The chooser's commands until a program gives its own.
constexpr std::array<uint16_t, 20> kBuiltInChooserCommands = {
    kCodeForward, kCodeBack, kCodeLeft, kCodeRight, kCodeLoadScreen, kCodeSetPenColour,
    kCodeSetPattern, kCodeSetPenWidth, kCodeSetShape, kCodeSetBackground, kCodeSetHeading,
    kCodeSetFillColour, kCodeSetFillPattern, kCodeMakeTurtle, kCodeSetTc, kCodeLoadImage,
    kCodePutImage, kCodePlayWave, kCodeSetTtext, kCodeSetMouseCursor};

std::vector<uint16_t> gChooserCommands;  // empty: the built-in list
uint32_t gChooserCommandsSerial = 0;     // moves on at every setting

EnvironmentServices& Defaults() {
  static EnvironmentServices defaults;
  return defaults;
}

EnvironmentServices* gServices = nullptr;

}  // namespace

void EnvironmentServices::CloseMainWindow(bool) {
  // Without a window the program ends; what `printto` wrote is kept. When it cannot be,
  // `bye` fails with that error instead, while the user can still read the report.
  if (!KeepPrintToFile()) return;
  CloseRedirections();
  RequestHalt(0);
}

void EnvironmentServices::SetRunState(uint8_t state) { RunState = state; }

void EnvironmentServices::LoadCommandLineProject(bool runTime) {
  SetRunState(runTime ? kRunTimeMode : kRunRunning);
  ProjectFiles().load(ByteString(), kProjectApplySettings, 0);
  if (ErrorCode) ReportErrorToMainWindow(0, kKindLoadFailed, 0);
  if (runTime) {
    CloseMainWindow(false);
    RequestHalt(0);
  }
  SetRunState(kRunIdle);
}

void EnvironmentServices::ResetImageOptions() { ResetImageCommandOptions(); }
void EnvironmentServices::ResetMusic() { ::tav::ResetMusic(); }

void EnvironmentServices::SetChooserCommands(Value list) {
  // Cleared first: a list that fails leaves the built-in one in force.
  gChooserCommands.clear();
  ++gChooserCommandsSerial;
  if (CheckList(list) || IsEmptyList(list)) return;
  std::vector<uint16_t> codes;
  Root whole(list);
  for (Value c = list; c && codes.size() < kChooserCommandLimit; c = ListNext(c)) {
    Value item = ListFirst(c);
    if (CheckNameWord(item)) {
      ErrorDatum = whole.get();
      return;
    }
    Value record = FindNameOfValue(item);
    uint16_t code = record ? GetU16(record, name_record::kCode) : 0;
    if (code == 0) {
      SetError(kErrorBadListItem, whole.get());
      return;
    }
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  gChooserCommands = std::move(codes);
}

Value EnvironmentServices::GetChooserCommands() {
  const std::vector<uint16_t> codes = ChooserCommandCodes();
  int n = 0;
  // Each name goes in front of the ones before it: the list comes out last code first.
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
    Value word = PrimitiveNameWord(*it, 1);
    if (IsEmptyList(word)) continue;
    PushOperand(word);
    ++n;
  }
  return MakeList(n);
}

std::vector<uint16_t> ChooserCommandCodes() {
  if (gChooserCommands.empty()) return std::vector<uint16_t>(kBuiltInChooserCommands.begin(), kBuiltInChooserCommands.end());
  return gChooserCommands;
}

uint32_t ChooserCommandsSerial() { return gChooserCommandsSerial; }

EnvironmentServices* SetEnvironmentServices(EnvironmentServices* services) {
  EnvironmentServices* old = gServices;
  gServices = services;
  return old;
}

EnvironmentServices& Environment() { return gServices != nullptr ? *gServices : Defaults(); }

}  // namespace tav
