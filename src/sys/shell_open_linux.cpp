#include <QProcess>
#include <QString>

#include "sys/shell_open.h"
#include "sys/web_address.h"
#include "text/charset.h"

namespace velmora {

void ShellOpen(const Text& text) {
  // The opener would as readily open a local file or run a handler.
  if (!IsWebAddress(text)) return;
  Bytes utf8 = TextToUtf8(text);
  // The process argument carries exactly these bytes; QDesktopServices would
  // re-encode the address, so the opener is started directly.
  QProcess::startDetached(QStringLiteral("xdg-open"),
                          {QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))});
}

}  // namespace velmora
