#include "core/eval/eval_context.h"

namespace tav {

EvaluatorState Evaluator;

}  // namespace tav
