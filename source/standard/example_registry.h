// Objects created by class name.
//
// A streamable class that can be created from its name alone derives from `BaseExample` and
// holds one static `BaseExample::Registration` (name and factory), which joins a process-wide
// chain while its library is loaded. `CreateInstance` finds the newest registration of a name
// (exact, case-sensitive) and makes an object; `Stream` writes it into a sink or reads it from
// a source without knowing its class. The chain has its own lock.
#pragma once

#include <memory>

class InStream;
class OutStream;

class BaseExample {
 public:
  using Factory = std::unique_ptr<BaseExample> (*)();

  class Registration {
   public:
    // The name is not copied: it must outlive the registration ("name != NULL",
    // "createfunc != NULL").
    Registration(const char* name, Factory createfunc);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    const char* Name() const { return name_; }

   private:
    friend class BaseExample;
    const char* name_;
    Factory createfunc_;
    Registration* next_ = nullptr;
  };

  virtual ~BaseExample();
  // Fills the object with demonstration content.
  virtual void LoadExample() = 0;
  // The class's streaming routine (exactly one stream given).
  virtual void StreamExample(InStream* inStream, OutStream* outStream) = 0;

  // A new object of the class registered under `name`, or null.
  static std::unique_ptr<BaseExample> CreateInstance(const char* name);

  void Stream(InStream& sink) { StreamExample(&sink, nullptr); }
  void Stream(const OutStream& source) { StreamExample(nullptr, const_cast<OutStream*>(&source)); }

  // The registration the object was created through (null for objects made otherwise).
  const Registration* GetRegistration() const { return registration_; }

 private:
  const Registration* registration_ = nullptr;
};
