#pragma once
// COM ownership on Windows, for every layer: one apartment guard and one
// interface holder.
//
// The initialisation rule: code that creates COM objects holds a ComApartment
// for as long as it uses them, declared before them so that it goes last.
// It joins the calling thread's apartment, or makes it single-threaded when
// the thread has none yet, and balances only an initialisation that took.

#include <objbase.h>

namespace velmora {

class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  // A copy joins the apartment once more, so that its own end stays
  // balanced; an assignment keeps what each side joined.
  ComApartment(const ComApartment&) : ComApartment() {}
  ComApartment& operator=(const ComApartment&) { return *this; }

 private:
  HRESULT result_;
};

// Owns one reference to a COM interface and releases it at the end of its
// scope; out() hands its slot to a call that fills it.
template <typename Interface>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() {
    if (pointer_) pointer_->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;

  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  Interface** out() { return &pointer_; }

 private:
  Interface* pointer_ = nullptr;
};

}  // namespace velmora
