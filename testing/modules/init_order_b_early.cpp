// Test module "ksinittestb", second file on the link line: the earlier priorities.
#include "init_trace.h"

extern const char* const kModuleBLabels[];
const char* const kModuleBLabels[] = {"B", "records", "steps", "lock", "zero"};

namespace {

#define kSourcePath "testing\\modules\\init_order_b_early"

baseClassInit lock(TracedStep<kModuleBLabels, 3>::Init, TracedStep<kModuleBLabels, 3>::Exit, 1005, kSourcePath,
                   __LINE__);
baseClassInit zero(TracedStep<kModuleBLabels, 4>::Init, TracedStep<kModuleBLabels, 4>::Exit, 0, kSourcePath,
                   __LINE__);

}  // namespace

extern "C" int _ModuleTag() { return 'B'; }
