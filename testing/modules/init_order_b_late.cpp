// Test module "ksinittestb", first file on the link line: its registrations have the later
// priorities, so link order and priority order disagree.
#include "init_trace.h"

extern const char* const kModuleBLabels[];

namespace {

#define kSourcePath "testing\\modules\\init_order_b_late"

baseClassInit records(TracedStep<kModuleBLabels, 1>::Init, TracedStep<kModuleBLabels, 1>::Exit, 9050, kSourcePath,
                      __LINE__);
baseClassInit steps(TracedStep<kModuleBLabels, 2>::Init, TracedStep<kModuleBLabels, 2>::Exit, -1, kSourcePath,
                    __LINE__);

}  // namespace
