/*
 * Subclasses a control so that a screen reader's request for its client object gets a wrapper
 * around the standard object oleacc builds for it. AnswerAccessibleObject keeps the control's old
 * procedure and its answers in a heap AnsweringControl in GWLP_USERDATA, then installs
 * AnswerObjectRequests. That procedure passes every message on to the old one and frees the record
 * at WM_NCDESTROY. For each client-object request it makes an AnsweringAccessible, which forwards
 * every IAccessible and IDispatch call to the standard object except the control's own role, name,
 * description and value. oleacc is loaded only at the first such request.
 */
#include "win32/accessible_object.h"

// after windows.h, which it needs
#include <oleacc.h>

#include "text/library_symbols.h"

namespace velmora {
namespace {

// oleacc comes with the first request for an object: a window that no screen
// reader asks about starts without it.
#define VELMORA_OLEACC_FUNCTIONS(F) F(CreateStdAccessibleObject) F(LresultFromObject)

// One member for each function in VELMORA_OLEACC_FUNCTIONS, named after it, which is how
// AnswerObjectRequests calls them.
struct OleaccFunctions {
  VELMORA_OLEACC_FUNCTIONS(VELMORA_SYMBOL_SLOT)
  bool complete = false;  // both were found
};

const OleaccFunctions& Oleacc() {
  // The table is built once, on the first call. The callers check complete before they call
  // through either member.
  static const OleaccFunctions functions = [] {
    OleaccFunctions table;
    void* library = OpenLibrary("oleacc.dll");
    VELMORA_OLEACC_FUNCTIONS(VELMORA_BIND_SYMBOL)
    table.complete = true VELMORA_OLEACC_FUNCTIONS(VELMORA_SYMBOL_FOUND);
    return table;
  }();
  return functions;
}

// Windows' own object for a control, but for the role and the texts the
// answers give. It keeps the control's handle, not the control: a client may
// hold it after the control has gone, and then gets Windows' own texts.
class AnsweringAccessible final : public IAccessible {
 public:
  // Takes over the reference to standard that the caller got from CreateStdAccessibleObject; the
  // destructor releases it.
  AnsweringAccessible(HWND control, IAccessible* standard, AccessibleAnswers answers)
      : control_(control), standard_(standard), answers_(answers) {}
  AnsweringAccessible(const AnsweringAccessible&) = delete;
  AnsweringAccessible& operator=(const AnsweringAccessible&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // Only the three interfaces the wrapper implements return the wrapper. Any other iid is
    // answered by the standard object itself, whose methods then give Windows' own role and texts.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    return standard_->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  // Deletes itself when the last reference goes; the private destructor leaves Release as the only
  // way to free it.
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* badArgument) override {
    return standard_->Invoke(id, iid, locale, flags, params, result, exception, badArgument);
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    // Name, description and value share one path through Text, differing only in which of the
    // standard object's getters is the fallback.
    return Text(AccessibleText::kName, child, name, &IAccessible::get_accName);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return Text(AccessibleText::kDescription, child, description, &IAccessible::get_accDescription);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return Text(AccessibleText::kValue, child, value, &IAccessible::get_accValue);
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    // A child element of the control keeps the standard role; only the control itself takes
    // answers_.role.
    if (!IsSelf(child)) return standard_->get_accRole(child, role);
    if (!role) return E_POINTER;
    role->vt = VT_I4;
    role->lVal = answers_.role;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return standard_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return standard_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
    return standard_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  ~AnsweringAccessible() { standard_->Release(); }

  static bool IsSelf(const VARIANT& child) {
    // A child given as another variant type, or any child id other than CHILDID_SELF, counts as a
    // child and is left to the standard object.
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
  }

  using Getter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);
  // The answers are asked only for the control itself, and only while its window still exists.
  // Those cases, and an answer of nullopt, fall back to the standard getter called through the
  // member pointer. An answer of "42" becomes a BSTR of length 2 with S_OK; an empty answer gives
  // S_FALSE with a null string.
  HRESULT Text(AccessibleText which, VARIANT child, BSTR* text, Getter standardGetter) {
    if (!text) return E_POINTER;
    std::optional<std::wstring> own;
    if (IsSelf(child) && IsWindow(control_)) own = answers_.text(control_, which);
    if (!own) return (standard_->*standardGetter)(child, text);
    // An empty text is no text: S_FALSE with a null string, as Windows' own.
    if (own->empty()) {
      *text = nullptr;
      return S_FALSE;
    }
    *text = SysAllocStringLen(own->data(), static_cast<UINT>(own->size()));
    return *text ? S_OK : E_OUTOFMEMORY;
  }

  // Starts at 1, the reference held by whoever creates the object; a LONG so the Interlocked calls
  // can update it.
  LONG references_ = 1;
  HWND control_;
  IAccessible* standard_;  // owned
  // A copy of the control's answers, taken when the object is made.
  AccessibleAnswers answers_;
};

// A control that answers for its accessible object: its own procedure, which
// takes every other message, and its answers. It is kept in the control's
// user data, read within the process, not in a window property: under Wine a
// property look-up on every message the control gets is a round trip to the
// server.
struct AnsweringControl {
  // The procedure that was in place before AnswerAccessibleObject; every message goes on to it,
  // apart from client-object requests that were answered.
  WNDPROC procedure;
  AccessibleAnswers answers;
};

LRESULT CALLBACK AnswerObjectRequests(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* answering = reinterpret_cast<AnsweringControl*>(GetWindowLongPtrW(control, GWLP_USERDATA));
  // lParam is compared in its low 32 bits as a DWORD, since OBJID_CLIENT is a negative 32-bit
  // value.
  if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
    const OleaccFunctions& oleacc = Oleacc();
    IAccessible* standard = nullptr;
    if (oleacc.complete &&
        SUCCEEDED(oleacc.CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&standard)))) {
      auto* object = new AnsweringAccessible(control, standard, answering->answers);
      // LresultFromObject takes its own reference for the client, so the creator's reference is
      // dropped right away and the object lives as long as a client holds it. A result of 0 or
      // below lets the old procedure answer instead.
      LRESULT result = oleacc.LresultFromObject(__uuidof(IAccessible), wParam, object);
      object->Release();
      if (result > 0) return result;
    }
  }
  // The old procedure is read before the record is freed, since the call below still needs it
  // after WM_NCDESTROY.
  const WNDPROC procedure = answering->procedure;
  if (message == WM_NCDESTROY) delete answering;  // the last message the control gets
  return CallWindowProcW(procedure, control, message, wParam, lParam);
}

}  // namespace

void AnswerAccessibleObject(HWND control, AccessibleAnswers answers) {
  // The current procedure is read before it is replaced. The user data is set before the new
  // procedure, so the first message that procedure sees already finds its record. Any earlier
  // GWLP_USERDATA value is overwritten.
  auto* answering = new AnsweringControl{
      reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC)), answers};
  SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(answering));
  SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnswerObjectRequests));
}

}  // namespace velmora
