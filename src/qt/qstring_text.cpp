/*
 * Converts Text to and from QString through UTF-16 code units, leaving the character-set work to
 * the charset.h helpers.
 */
#include "qt/qstring_text.h"

#include "text/charset.h"

namespace velmora {

QString ToQString(const Text& text) {
  std::u16string units = TextToUtf16Units(text);
  return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

Text FromQString(const QString& string) {
  QStringView view(string);
  return Utf16UnitsToText(std::u16string_view(view.utf16(), view.size()));
}

}  // namespace velmora
