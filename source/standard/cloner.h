// `Cloner`: the common base of objects that take their contents from another object of their
// own class (the model records and the list-item data classes). An implementation of
// `Clone(const Cloner&)` casts the argument to its own class (a failed cast is a fatal check)
// and copies from it. No data, no lock.
#pragma once

class Cloner {
 public:
  Cloner() = default;
  Cloner(const Cloner&) = default;
  Cloner& operator=(const Cloner&) = default;
  virtual ~Cloner() = default;

  // Copies the contents of `source`, an object of the same class.
  virtual void Clone(const Cloner& source) = 0;
  // The same for a source given as an untyped pointer to a `Cloner`.
  void Clone(void* source) { Clone(*static_cast<const Cloner*>(source)); }
};
