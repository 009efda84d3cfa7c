#pragma once
// Why a click on 解析 gave no audio address, in a few words for the hint of
// the empty output box.

#include <optional>

#include "net/request_failure.h"
#include "text/text.h"

namespace velmora {

// In this order: the request engine's failure text when the request failed;
// "服务返回：" and the service's own message when its JSON answer refuses
// ("success":false with "message", or a "code" other than 200 with "msg");
// otherwise the note that the answer holds no address. The answer is
// hostile: a message is unescaped, control characters become blanks and it
// is cut to 100 characters before it is framed. Only an object's top-level
// keys count, in a UTF-8 answer of at most 64 KiB.
Text ResolutionFailure(const Text& answer, std::optional<RequestFailure> requestFailure);

// "返回结果中没有播放地址"
const Text& NoAddressInAnswer();

}  // namespace velmora
