/*
 * Variant manages one VARIANT's lifetime and conversions. Dispatch looks each member name up with
 * IdOf on every Put or Get, then calls IDispatch::Invoke through the Invoke helper. A name the
 * object does not know fails before any invocation, and every failure comes back as false or an
 * empty Variant.
 */
#include <vector>

#include "text/com_dispatch.h"

namespace velmora {

namespace {

DISPID IdOf(IDispatch* object, const wchar_t* name) {
  DISPID id = DISPID_UNKNOWN;
  // GetIDsOfNames takes an array of non-const names; this passes an array of one.
  auto* names = const_cast<LPOLESTR>(name);
  if (FAILED(object->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id)))
    return DISPID_UNKNOWN;
  return id;
}

HRESULT Invoke(IDispatch* object, DISPID id, WORD flags, DISPPARAMS& parameters, VARIANT* result) {
  EXCEPINFO exception{};
  HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result,
                              &exception, nullptr);
  // The exception strings are freed every time: the record starts zeroed, and SysFreeString of a
  // null string does nothing.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  return hr;
}

}  // namespace

Variant::Variant(const std::wstring& text) {
  VariantInit(&value_);
  value_.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (value_.bstrVal) value_.vt = VT_BSTR;
}

Variant::Variant(bool flag) {
  VariantInit(&value_);
  value_.vt = VT_BOOL;
  value_.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
}

Variant::Variant(long number) {
  VariantInit(&value_);
  value_.vt = VT_I4;
  value_.lVal = number;
}

Variant::Variant(const Variant& other) {
  VariantInit(&value_);
  VariantCopy(&value_, &other.value_);
}

Variant& Variant::operator=(const Variant& other) {
  if (this != &other) VariantCopy(&value_, &other.value_);  // clears the old value first
  return *this;
}

std::wstring Variant::Text() const {
  VARIANT text;
  VariantInit(&text);
  if (FAILED(VariantChangeType(&text, &value_, 0, VT_BSTR))) return {};
  // SysStringLen keeps the whole string, embedded zeros included, where a plain C-string copy
  // would stop at the first zero.
  std::wstring result(text.bstrVal, SysStringLen(text.bstrVal));
  VariantClear(&text);
  return result;
}

long Variant::Number() const {
  VARIANT number;
  VariantInit(&number);
  // VT_I4 truncation would round; go through a double and cut toward zero.
  if (FAILED(VariantChangeType(&number, &value_, 0, VT_R8))) return 0;
  double value = number.dblVal;
  // 2147483647.9 passes and truncates to 2147483647. -2147483649.0 fails and gives 0, as does a
  // NaN, which fails both comparisons.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return 0;
  return static_cast<long>(value);
}

Dispatch::Dispatch(const Variant& value) {
  const VARIANT& v = value.value();
  if (v.vt == VT_DISPATCH && v.pdispVal) {
    object_ = v.pdispVal;
    object_->AddRef();
  }
}

Dispatch& Dispatch::operator=(const Dispatch& other) {
  // AddRef comes first: when both sides hold the same object, Reset could otherwise release its
  // last reference before it is taken.
  if (other.object_) other.object_->AddRef();
  Reset();
  object_ = other.object_;
  return *this;
}

void Dispatch::Reset() {
  if (object_) object_->Release();
  object_ = nullptr;
}

Dispatch Dispatch::Create(const wchar_t* progId) {
  Dispatch result;
  CLSID id;
  // On failure CoCreateInstance leaves the slot null, so the result stays empty.
  if (SUCCEEDED(CLSIDFromProgID(progId, &id)))
    CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                     reinterpret_cast<void**>(&result.object_));
  return result;
}

bool Dispatch::Put(const wchar_t* name, const Variant& value) const {
  if (!object_) return false;
  DISPID id = IdOf(object_, name);
  if (id == DISPID_UNKNOWN) return false;
  Variant argument = value;
  DISPID named = DISPID_PROPERTYPUT;
  // A property put must name its single argument DISPID_PROPERTYPUT, or the call is rejected.
  DISPPARAMS parameters{argument.get(), &named, 1, 1};
  return SUCCEEDED(Invoke(object_, id, DISPATCH_PROPERTYPUT, parameters, nullptr));
}

Variant Dispatch::Get(const wchar_t* name, std::initializer_list<Variant> arguments) const {
  Variant result;
  if (!object_) return result;
  DISPID id = IdOf(object_, name);
  if (id == DISPID_UNKNOWN) return result;
  // IDispatch takes its arguments last one first.
  std::vector<Variant> reversed(arguments.begin(), arguments.end());
  std::vector<VARIANT> values;
  // values holds shallow copies of VARIANTs that reversed still owns until Invoke returns;
  // Get(L"Item", {a, b}) passes b first.
  for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) values.push_back(*it->get());
  DISPPARAMS parameters{values.data(), nullptr, static_cast<UINT>(values.size()), 0};
  if (FAILED(Invoke(object_, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, parameters, result.get())))
    return Variant();
  return result;
}

}  // namespace velmora
