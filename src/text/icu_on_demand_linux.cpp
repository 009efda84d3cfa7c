// ICU is loaded on the first conversion or regular expression that needs
// it, not when the program starts: its libraries and data took about 3 MiB
// of the 16 MiB a whole download from velmora-cli peaked at, and a plain
// ASCII song ID or address never needs them (charset_linux.cpp). The
// functions below stand in for the few ICU entry points the program calls
// and forward to the real ones. Where ICU cannot be loaded, every call fails
// the way a missing converter does.

#include <unicode/ucnv.h>
#include <unicode/uregex.h>

#include "text/library_symbols.h"

namespace {

// The library's file name for ICU's version.
#define VELMORA_ICU_LIBRARY(name) "lib" name ".so." VELMORA_SYMBOL_NAME(U_ICU_VERSION_MAJOR_NUM)
// The converters (libicuuc) and regular expressions (libicui18n) the program uses.
// clang-format off
#define VELMORA_ICU_COMMON_FUNCTIONS(F) \
  F(ucnv_open) \
  F(ucnv_close) \
  F(ucnv_setSubstChars) \
  F(ucnv_toUChars) \
  F(ucnv_fromUChars) \
  F(ucnv_convertEx)
#define VELMORA_ICU_I18N_FUNCTIONS(F) \
  F(uregex_open) \
  F(uregex_clone) \
  F(uregex_close) \
  F(uregex_setText) \
  F(uregex_findNext) \
  F(uregex_start) \
  F(uregex_end) \
  F(uregex_groupCount) \
  F(uregex_replaceAll) \
  F(uregex_replaceFirst)
// clang-format on

struct IcuEntryPoints {
  VELMORA_ICU_COMMON_FUNCTIONS(VELMORA_SYMBOL_SLOT)
  VELMORA_ICU_I18N_FUNCTIONS(VELMORA_SYMBOL_SLOT)
};

// Loaded once, kept for the rest of the run; null where unavailable.
const IcuEntryPoints& Icu() {
  static const IcuEntryPoints entryPoints = [] {
    IcuEntryPoints table;
    void* library = velmora::OpenLibrary(VELMORA_ICU_LIBRARY("icuuc"));
    VELMORA_ICU_COMMON_FUNCTIONS(VELMORA_BIND_SYMBOL)
    library = velmora::OpenLibrary(VELMORA_ICU_LIBRARY("icui18n"));
    VELMORA_ICU_I18N_FUNCTIONS(VELMORA_BIND_SYMBOL)
    return table;
  }();
  return entryPoints;
}

// True when the call may go on: status is fine and the entry point is there;
// a missing one fails the call as a missing converter would.
template <typename Function>
bool Usable(Function entryPoint, UErrorCode* status) {
  if (U_FAILURE(*status)) return false;
  if (!entryPoint) *status = U_MISSING_RESOURCE_ERROR;
  return entryPoint != nullptr;
}

}  // namespace

extern "C" {

UConverter* ucnv_open(const char* name, UErrorCode* status) {
  return Usable(Icu().ucnv_open, status) ? Icu().ucnv_open(name, status) : nullptr;
}

void ucnv_close(UConverter* converter) {
  if (converter && Icu().ucnv_close) Icu().ucnv_close(converter);
}

void ucnv_setSubstChars(UConverter* converter, const char* chars, int8_t length,
                        UErrorCode* status) {
  if (Usable(Icu().ucnv_setSubstChars, status))
    Icu().ucnv_setSubstChars(converter, chars, length, status);
}

int32_t ucnv_toUChars(UConverter* converter, UChar* target, int32_t capacity, const char* source,
                      int32_t length, UErrorCode* status) {
  return Usable(Icu().ucnv_toUChars, status)
             ? Icu().ucnv_toUChars(converter, target, capacity, source, length, status)
             : 0;
}

int32_t ucnv_fromUChars(UConverter* converter, char* target, int32_t capacity, const UChar* source,
                        int32_t length, UErrorCode* status) {
  return Usable(Icu().ucnv_fromUChars, status)
             ? Icu().ucnv_fromUChars(converter, target, capacity, source, length, status)
             : 0;
}

void ucnv_convertEx(UConverter* to, UConverter* from, char** target, const char* targetLimit,
                    const char** source, const char* sourceLimit, UChar* pivotStart,
                    UChar** pivotSource, UChar** pivotTarget, const UChar* pivotLimit, UBool reset,
                    UBool flush, UErrorCode* status) {
  if (Usable(Icu().ucnv_convertEx, status))
    Icu().ucnv_convertEx(to, from, target, targetLimit, source, sourceLimit, pivotStart,
                         pivotSource, pivotTarget, pivotLimit, reset, flush, status);
}

URegularExpression* uregex_open(const UChar* pattern, int32_t length, uint32_t flags,
                                UParseError* error, UErrorCode* status) {
  return Usable(Icu().uregex_open, status)
             ? Icu().uregex_open(pattern, length, flags, error, status)
             : nullptr;
}

URegularExpression* uregex_clone(const URegularExpression* regex, UErrorCode* status) {
  return Usable(Icu().uregex_clone, status) ? Icu().uregex_clone(regex, status) : nullptr;
}

void uregex_close(URegularExpression* regex) {
  if (regex && Icu().uregex_close) Icu().uregex_close(regex);
}

void uregex_setText(URegularExpression* regex, const UChar* text, int32_t length,
                    UErrorCode* status) {
  if (Usable(Icu().uregex_setText, status)) Icu().uregex_setText(regex, text, length, status);
}

UBool uregex_findNext(URegularExpression* regex, UErrorCode* status) {
  return Usable(Icu().uregex_findNext, status) && Icu().uregex_findNext(regex, status);
}

int32_t uregex_start(URegularExpression* regex, int32_t group, UErrorCode* status) {
  return Usable(Icu().uregex_start, status) ? Icu().uregex_start(regex, group, status) : -1;
}

int32_t uregex_end(URegularExpression* regex, int32_t group, UErrorCode* status) {
  return Usable(Icu().uregex_end, status) ? Icu().uregex_end(regex, group, status) : -1;
}

int32_t uregex_groupCount(URegularExpression* regex, UErrorCode* status) {
  return Usable(Icu().uregex_groupCount, status) ? Icu().uregex_groupCount(regex, status) : 0;
}

int32_t uregex_replaceAll(URegularExpression* regex, const UChar* replacement, int32_t length,
                          UChar* target, int32_t capacity, UErrorCode* status) {
  return Usable(Icu().uregex_replaceAll, status)
             ? Icu().uregex_replaceAll(regex, replacement, length, target, capacity, status)
             : 0;
}

int32_t uregex_replaceFirst(URegularExpression* regex, const UChar* replacement, int32_t length,
                            UChar* target, int32_t capacity, UErrorCode* status) {
  return Usable(Icu().uregex_replaceFirst, status)
             ? Icu().uregex_replaceFirst(regex, replacement, length, target, capacity, status)
             : 0;
}

}  // extern "C"
