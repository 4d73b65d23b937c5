#include "core/interpreter_units.h"

#include "core/console_line_source.h"
#include "core/data_primitives.h"
#include "core/definition_primitives.h"
#include "core/primitive_handlers.h"
#include "core/primitive_names.h"
#include "core/text_output.h"

namespace tav {
namespace {

// The file and system group: the definition primitives so far.
Value DispatchFileGroup(uint16_t code, int inputs) {
  if (IsDefinitionPrimitive(code)) return DispatchDefinitionPrimitive(code, inputs);
  return UnknownPrimitive(code, inputs);
}

}  // namespace

void InstallPrimitiveGroups() {
  InstallDataPrimitives();
  InstallGroupDispatcher(PrimitiveGroup::File, DispatchFileGroup);
}

bool StartTextUnits() {
  InstallConsoleLineSource();
  ByteString greeting = GetWelcomeText();
  ByteString shown;
  for (size_t i = 0; i < greeting.size(); ++i) {
    if (greeting[i] == '@') {
      shown.appendAscii("1.0");
    } else {
      shown.push_back(greeting[i]);
    }
  }
  WriteText(shown);
  WriteNewLine();
  return true;
}

}  // namespace tav
