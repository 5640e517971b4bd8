// Compiled by the tests "task_is_nodiscard_*", never linked: dropping a task unawaited must be
// diagnosed, since a forgotten co_await loses the task's result and its failure.
#include "engine/core/task.h"

engine::Task<PALVEX_TASK_RESULT> Make();

void Forgets() { Make(); }
