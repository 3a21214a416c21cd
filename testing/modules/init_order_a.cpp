// Test module "ksinittesta": initialisers registered out of priority order, including equal
// priorities, the high "negative" ones, an exit-only one and one whose init throws; and a few
// exports for the entry-binding tests.
#include "init_trace.h"
#include "standard/exceptions.h"

namespace {

#define kSourcePath "testing\\modules\\init_order_a"

constexpr const char* kLabels[] = {"A", "data", "steps", "images", "zero", "first", "second", "solo", "throws",
                                   "registries"};
template <int I>
using Step = TracedStep<kLabels, I>;

void InitThatThrows() {
  Step<8>::Init();
  throw Xmsg("init failed on purpose");
}

baseClassInit data(Step<1>::Init, Step<1>::Exit, 1050, kSourcePath, __LINE__);
baseClassInit steps(Step<2>::Init, Step<2>::Exit, -1, kSourcePath, __LINE__);
baseClassInit images(Step<3>::Init, Step<3>::Exit, -2, kSourcePath, __LINE__);
baseClassInit zero(Step<4>::Init, Step<4>::Exit, 0, kSourcePath, __LINE__);
baseClassInit first(Step<5>::Init, Step<5>::Exit, 100, kSourcePath, __LINE__);
baseClassInit second(Step<6>::Init, Step<6>::Exit, 100, kSourcePath, __LINE__);
baseClassInit solo(Step<7>::Init, Step<7>::Exit, 80000, kSourcePath, __LINE__);
baseClassInit throws(InitThatThrows, Step<8>::Exit, 2000, kSourcePath, __LINE__);
baseClassInit registries(nullptr, Step<9>::Exit, 150000, kSourcePath, __LINE__);

}  // namespace

extern "C" {

int _ModuleTag() { return 'A'; }
// Both spellings exist: the decorated one must win.
int _Both() { return 1; }
int Both() { return 2; }
int PlainOnly() { return 3; }

// A registration made after the module started.
void RegisterLate() { baseClassInit late(nullptr, nullptr, 5, kSourcePath, __LINE__); }

}
