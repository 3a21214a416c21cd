// Shared by the initialiser-order test modules: each init and exit function writes
// "inittrace <module> <init|exit> <label>" to the debug log, where the tests read the order.
#pragma once

#include "standard/debug_log.h"
#include "system/class_init.h"

// Registers one traced step: Trace<Module, Label> functions are distinct per (module, label).
template <const char* const* Labels, int Index>
struct TracedStep {
  static void Trace(const char* what) {
    DebugString(LString("inittrace ") + Labels[0] + " " + what + " " + Labels[Index], "testing\\modules\\init_trace",
                __LINE__);
  }
  static void Init() { Trace("init"); }
  static void Exit() { Trace("exit"); }
};
