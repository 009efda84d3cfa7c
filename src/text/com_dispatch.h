#pragma once
// Late-bound COM automation: objects driven by name through IDispatch.
// Nothing here raises: a failed call gives an empty object or value.

#include <oaidl.h>
#include <windows.h>

#include <initializer_list>
#include <string>

namespace velmora {

// Owns one VARIANT.
class Variant {
 public:
  Variant() { VariantInit(&value_); }
  explicit Variant(const std::wstring& text);
  explicit Variant(bool flag);
  explicit Variant(long number);
  ~Variant() { VariantClear(&value_); }
  Variant(const Variant& other);
  Variant& operator=(const Variant& other);

  VARIANT* get() { return &value_; }
  const VARIANT& value() const { return value_; }
  bool empty() const { return value_.vt == VT_EMPTY; }

  // The value as text or number, converted as automation converts; empty or
  // 0 when it cannot be.
  std::wstring Text() const;
  long Number() const;

 private:
  mutable VARIANT value_;  // the automation calls take no const source
};

// A counted reference to an automation object; empty after any failure.
class Dispatch {
 public:
  Dispatch() = default;
  explicit Dispatch(const Variant& value);  // the object a value holds, if any
  ~Dispatch() { Reset(); }
  Dispatch(const Dispatch& other) : object_(other.object_) {
    if (object_) object_->AddRef();
  }
  Dispatch& operator=(const Dispatch& other);

  // A new object of the class registered under progId.
  static Dispatch Create(const wchar_t* progId);

  explicit operator bool() const { return object_ != nullptr; }
  void Reset();

  bool Put(const wchar_t* name, const Variant& value) const;
  // A property read or a method call with the arguments in their order.
  Variant Get(const wchar_t* name, std::initializer_list<Variant> arguments = {}) const;

 private:
  IDispatch* object_ = nullptr;
};

}  // namespace velmora
