// A loaded resource, and a typed reader over it.
//
// `baseResource` holds what a `ResHandle` found (sharing it with the handle): whether it is
// there, its bytes and its identity. `Resource<T>` reads those bytes as elements of T with a
// read position: `Resource<char>` as characters (a run of zero-terminated strings; the bytes
// are always followed by a zero byte, so the last string ends even when the data does not),
// `Resource<unsigned short>` as little-endian 16-bit words. A trailing part smaller than one
// element is not an element.
//
// The bytes belong to the module that holds the resource. One object is used by one thread at
// a time. Nothing throws except `Ptr()` on a missing resource (a failed fatal check).
#pragma once

#include <bit>

#include "standard/res_id.h"
#include "standard/resources.h"
#include "standard/widths.h"

class baseResource {
 public:
  explicit baseResource(const ResHandle& handle);
  // The resource `name` of `type` as the registry finds it (note the order: type first).
  baseResource(const ResId& type, const ResId& name, HINSTANCE module = nullptr, unsigned short language = 0);

  // True when the resource was found and has bytes.
  bool IsOK() const { return handle_.Ok() && handle_.Size() > 0; }
  // Its number of bytes; 0 when missing.
  DWORD Size() const { return handle_.Size(); }
  // Its first byte; requires IsOK().
  const void* Ptr() const;

  // What was asked for, or what was found when found.
  const ResId& Type() const { return type_; }
  const ResId& Name() const { return name_; }
  HINSTANCE Module() const { return module_; }
  unsigned short Language() const { return language_; }

  // Whether the registry finds a resource (the same search as the constructor).
  static bool Exists(const ResId& type, const ResId& name, HINSTANCE module = nullptr, unsigned short language = 0);

 private:
  void Take(const ResHandle& handle);

  ResHandle handle_;
  ResId type_;
  ResId name_;
  HINSTANCE module_ = nullptr;
  unsigned short language_ = 0;
};

template <typename T>
class Resource : public baseResource {
  static_assert(sizeof(T) == 1 || std::endian::native == std::endian::little,
                "resource words are little-endian");

 public:
  explicit Resource(const ResHandle& handle) : baseResource(handle) {}
  Resource(const ResId& type, const ResId& name, HINSTANCE module = nullptr, unsigned short language = 0)
      : baseResource(type, name, module, language) {}

  // True while an element remains at the read position.
  bool IsOK() const { return Current() != nullptr; }
  // The element at the read position, or null at the end.
  const T* Current() const {
    if (position_ >= Count()) return nullptr;
    return static_cast<const T*>(Ptr()) + position_;
  }
  // Moves the read position on by `count` elements unless it is at the end (never past the
  // end); the new current element, or null at the end.
  const T* Next(unsigned int count = 1) {
    if (position_ < Count()) position_ = count < Count() - position_ ? position_ + count : Count();
    return Current();
  }
  // The read position in elements.
  unsigned int Position() const { return position_; }
  void Rewind() { position_ = 0; }
  // The number of whole elements.
  unsigned int Count() const { return baseResource::IsOK() ? Size() / sizeof(T) : 0; }

 private:
  unsigned int position_ = 0;
};
