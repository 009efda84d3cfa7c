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

using velmora::BindSymbol;

#define VELMORA_ICU_TEXT(x) #x
// An entry point's exported name: the headers give it ICU's version suffix.
#define VELMORA_ICU_SYMBOL(name) VELMORA_ICU_TEXT(name)
#define VELMORA_ICU_LIBRARY(name) "lib" name ".so." VELMORA_ICU_SYMBOL(U_ICU_VERSION_MAJOR_NUM)

struct IcuEntryPoints {
  decltype(&ucnv_open) converterOpen = nullptr;
  decltype(&ucnv_close) converterClose = nullptr;
  decltype(&ucnv_setSubstChars) setSubstChars = nullptr;
  decltype(&ucnv_toUChars) toUChars = nullptr;
  decltype(&ucnv_fromUChars) fromUChars = nullptr;
  decltype(&ucnv_convertEx) convertEx = nullptr;
  decltype(&uregex_open) regexOpen = nullptr;
  decltype(&uregex_clone) regexClone = nullptr;
  decltype(&uregex_close) regexClose = nullptr;
  decltype(&uregex_setText) setText = nullptr;
  decltype(&uregex_findNext) findNext = nullptr;
  decltype(&uregex_start) start = nullptr;
  decltype(&uregex_end) end = nullptr;
  decltype(&uregex_groupCount) groupCount = nullptr;
  decltype(&uregex_replaceAll) replaceAll = nullptr;
  decltype(&uregex_replaceFirst) replaceFirst = nullptr;
};

// Loaded once, kept for the rest of the run; null where unavailable.
const IcuEntryPoints& Icu() {
  static const IcuEntryPoints entryPoints = [] {
    IcuEntryPoints e;
    void* common = velmora::OpenLibrary(VELMORA_ICU_LIBRARY("icuuc"));
    void* i18n = velmora::OpenLibrary(VELMORA_ICU_LIBRARY("icui18n"));
    BindSymbol(common, VELMORA_ICU_SYMBOL(ucnv_open), e.converterOpen);
    BindSymbol(common, VELMORA_ICU_SYMBOL(ucnv_close), e.converterClose);
    BindSymbol(common, VELMORA_ICU_SYMBOL(ucnv_setSubstChars), e.setSubstChars);
    BindSymbol(common, VELMORA_ICU_SYMBOL(ucnv_toUChars), e.toUChars);
    BindSymbol(common, VELMORA_ICU_SYMBOL(ucnv_fromUChars), e.fromUChars);
    BindSymbol(common, VELMORA_ICU_SYMBOL(ucnv_convertEx), e.convertEx);
    BindSymbol(i18n, VELMORA_ICU_SYMBOL(uregex_open), e.regexOpen);
    BindSymbol(i18n, VELMORA_ICU_SYMBOL(uregex_clone), e.regexClone);
    BindSymbol(i18n, VELMORA_ICU_SYMBOL(uregex_close), e.regexClose);
    BindSymbol(i18n, VELMORA_ICU_SYMBOL(uregex_setText), e.setText);
    BindSymbol(i18n, VELMORA_ICU_SYMBOL(uregex_findNext), e.findNext);
    BindSymbol(i18n, VELMORA_ICU_SYMBOL(uregex_start), e.start);
    BindSymbol(i18n, VELMORA_ICU_SYMBOL(uregex_end), e.end);
    BindSymbol(i18n, VELMORA_ICU_SYMBOL(uregex_groupCount), e.groupCount);
    BindSymbol(i18n, VELMORA_ICU_SYMBOL(uregex_replaceAll), e.replaceAll);
    BindSymbol(i18n, VELMORA_ICU_SYMBOL(uregex_replaceFirst), e.replaceFirst);
    return e;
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
  return Usable(Icu().converterOpen, status) ? Icu().converterOpen(name, status) : nullptr;
}

void ucnv_close(UConverter* converter) {
  if (converter && Icu().converterClose) Icu().converterClose(converter);
}

void ucnv_setSubstChars(UConverter* converter, const char* chars, int8_t length,
                        UErrorCode* status) {
  if (Usable(Icu().setSubstChars, status)) Icu().setSubstChars(converter, chars, length, status);
}

int32_t ucnv_toUChars(UConverter* converter, UChar* target, int32_t capacity, const char* source,
                      int32_t length, UErrorCode* status) {
  return Usable(Icu().toUChars, status)
             ? Icu().toUChars(converter, target, capacity, source, length, status)
             : 0;
}

int32_t ucnv_fromUChars(UConverter* converter, char* target, int32_t capacity, const UChar* source,
                        int32_t length, UErrorCode* status) {
  return Usable(Icu().fromUChars, status)
             ? Icu().fromUChars(converter, target, capacity, source, length, status)
             : 0;
}

void ucnv_convertEx(UConverter* to, UConverter* from, char** target, const char* targetLimit,
                    const char** source, const char* sourceLimit, UChar* pivotStart,
                    UChar** pivotSource, UChar** pivotTarget, const UChar* pivotLimit, UBool reset,
                    UBool flush, UErrorCode* status) {
  if (Usable(Icu().convertEx, status))
    Icu().convertEx(to, from, target, targetLimit, source, sourceLimit, pivotStart, pivotSource,
                    pivotTarget, pivotLimit, reset, flush, status);
}

URegularExpression* uregex_open(const UChar* pattern, int32_t length, uint32_t flags,
                                UParseError* error, UErrorCode* status) {
  return Usable(Icu().regexOpen, status) ? Icu().regexOpen(pattern, length, flags, error, status)
                                         : nullptr;
}

URegularExpression* uregex_clone(const URegularExpression* regex, UErrorCode* status) {
  return Usable(Icu().regexClone, status) ? Icu().regexClone(regex, status) : nullptr;
}

void uregex_close(URegularExpression* regex) {
  if (regex && Icu().regexClose) Icu().regexClose(regex);
}

void uregex_setText(URegularExpression* regex, const UChar* text, int32_t length,
                    UErrorCode* status) {
  if (Usable(Icu().setText, status)) Icu().setText(regex, text, length, status);
}

UBool uregex_findNext(URegularExpression* regex, UErrorCode* status) {
  return Usable(Icu().findNext, status) && Icu().findNext(regex, status);
}

int32_t uregex_start(URegularExpression* regex, int32_t group, UErrorCode* status) {
  return Usable(Icu().start, status) ? Icu().start(regex, group, status) : -1;
}

int32_t uregex_end(URegularExpression* regex, int32_t group, UErrorCode* status) {
  return Usable(Icu().end, status) ? Icu().end(regex, group, status) : -1;
}

int32_t uregex_groupCount(URegularExpression* regex, UErrorCode* status) {
  return Usable(Icu().groupCount, status) ? Icu().groupCount(regex, status) : 0;
}

int32_t uregex_replaceAll(URegularExpression* regex, const UChar* replacement, int32_t length,
                          UChar* target, int32_t capacity, UErrorCode* status) {
  return Usable(Icu().replaceAll, status)
             ? Icu().replaceAll(regex, replacement, length, target, capacity, status)
             : 0;
}

int32_t uregex_replaceFirst(URegularExpression* regex, const UChar* replacement, int32_t length,
                            UChar* target, int32_t capacity, UErrorCode* status) {
  return Usable(Icu().replaceFirst, status)
             ? Icu().replaceFirst(regex, replacement, length, target, capacity, status)
             : 0;
}

}  // extern "C"
