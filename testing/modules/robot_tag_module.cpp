// A module whose version block names it a robot module; the tagged-file search finds it.
extern "C" int ksrobottest_marker() { return 1; }
