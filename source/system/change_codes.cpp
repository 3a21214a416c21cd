#include "system/change_codes.h"

LString ModelWhatChangedText(const ModelWhatChanged& code) {
  switch (code) {
#define KS_WHAT_CHANGED_NAME_(name, value) \
  case name:                               \
    return #name;
    KS_MODEL_WHAT_CHANGED_CODES(KS_WHAT_CHANGED_NAME_)
#undef KS_WHAT_CHANGED_NAME_
  }
  return "Unknown";
}
