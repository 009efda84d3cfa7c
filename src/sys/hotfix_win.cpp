/*
 * Asks WMI's root\CIMV2 namespace for Win32_QuickFixEngineering rows and collects each row's
 * HotFixID string in the caller's list. ConnectWmi makes a locator, connects and sets the proxy's
 * security. IsHotfixInstalled then builds a WQL query, filtered to one id when one is given, and
 * reads the result one row at a time. A failure to connect or to run the query returns 0 with the
 * list empty.
 */
#include <objbase.h>
#include <oleauto.h>
#include <wbemidl.h>

#include <string>

#include "sys/hotfix.h"
#include "text/com_ownership.h"
#include "text/wide_text.h"

namespace velmora {

namespace {

// The services of the namespace, their proxy set to impersonate the caller;
// null when WMI cannot be reached.
IWbemServices* ConnectWmi(const std::wstring& nameSpace) {
  ComRef<IWbemLocator> locator;
  if (FAILED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                              reinterpret_cast<void**>(locator.out()))) ||
      !locator.get())
    return nullptr;
  IWbemServices* services = nullptr;
  // ConnectServer takes a BSTR, so the namespace is copied into one and freed right after the
  // call.
  BSTR path = SysAllocString(nameSpace.c_str());
  HRESULT connected =
      locator->ConnectServer(path, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services);
  SysFreeString(path);
  if (FAILED(connected) || !services) return nullptr;
  CoSetProxyBlanket(services, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                    RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
  return services;
}

}  // namespace

int IsHotfixInstalled(TextArray& hotfixes, const Text& id) {
  hotfixes.clear();
  ComRef<IWbemServices> services;
  *services.out() = ConnectWmi(TextToWide(Text("root\\CIMV2")));
  if (!services.get()) return 0;
  // The identifier goes in as given: a quote in it makes the query invalid.
  Text query("SELECT HotFixID FROM Win32_QuickFixEngineering");
  // With the id KB123 the query ends in WHERE HotFixID = 'KB123'.
  if (!id.empty()) query += Text(" WHERE HotFixID = '") + id + Text("'");
  BSTR language = SysAllocString(TextToWide(Text("WQL")).c_str());
  BSTR statement = SysAllocString(TextToWide(query).c_str());
  ComRef<IEnumWbemClassObject> rows;
  // The two flags have WMI hand rows over as Next asks for them, rather than building the whole
  // set first.
  HRESULT ran = services->ExecQuery(language, statement,
                                    WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr,
                                    rows.out());
  SysFreeString(language);
  SysFreeString(statement);
  if (FAILED(ran) || !rows.get()) return 0;
  std::wstring property = TextToWide(Text("HotFixID"));
  for (;;) {
    ComRef<IWbemClassObject> row;
    ULONG returned = 0;
    // One row per call, waiting as long as it takes; a returned count of 0 or no row ends the
    // loop.
    rows->Next(static_cast<LONG>(WBEM_INFINITE), 1, row.out(), &returned);
    if (returned == 0 || !row.get()) break;
    VARIANT value;
    VariantInit(&value);
    if (SUCCEEDED(row->Get(property.c_str(), 0, &value, nullptr, nullptr))) {
      // Anything but a string (an empty value, say) is skipped.
      if (value.vt == VT_BSTR && value.bstrVal) hotfixes.push_back(WideToText(value.bstrVal));
      VariantClear(&value);
    }
  }
  // Only string values were added, so a skipped row is not counted.
  return static_cast<int>(hotfixes.size());
}

}  // namespace velmora
