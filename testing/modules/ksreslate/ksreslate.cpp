// A module that only carries resources; the resource registry tests load it at run time.
extern "C" int ksreslate_marker() { return 1; }
