#include "core/services/environment_services.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/codes/error_numbers.h"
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
  std::vector<uint16_t> codes;
  for (Value c = IsEmptyList(list) ? Value() : list; c; c = ListNext(c)) {
    Value record = FindNameOfValue(ListFirst(c));
    uint16_t code = record ? GetU16(record, name_record::kCode) : 0;
    if (code == 0) {
      SetError(kErrorBadListItem, list);
      return;
    }
    if (codes.size() < kChooserCommandLimit && std::find(codes.begin(), codes.end(), code) == codes.end())
      codes.push_back(code);
  }
  gChooserCommands = std::move(codes);
}

Value EnvironmentServices::GetChooserCommands() {
  std::vector<uint16_t> codes = gChooserCommands;
  if (codes.empty()) codes.assign(kBuiltInChooserCommands.begin(), kBuiltInChooserCommands.end());
  unsigned variant = PrimitiveLanguage == NameLanguage::Lithuanian ? 1 : 0;
  int n = 0;
  for (uint16_t code : codes) {
    Value word = PrimitiveNameWord(code, variant);
    if (IsEmptyList(word)) continue;
    PushOperand(word);
    ++n;
  }
  return MakeList(n);
}

EnvironmentServices* SetEnvironmentServices(EnvironmentServices* services) {
  EnvironmentServices* old = gServices;
  gServices = services;
  return old;
}

EnvironmentServices& Environment() { return gServices != nullptr ? *gServices : Defaults(); }

}  // namespace tav
