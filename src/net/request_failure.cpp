/*
 * Maps each request failure to the fixed GBK-encoded status text reported for it.
 */
#include "net/request_failure.h"

#include <map>

#include "text/charset.h"

namespace velmora {

const Text& FailureText(RequestFailure failure) {
  using enum RequestFailure;
  // Built once, on the first call, from UTF-8 literals converted by GbkText; each of the 14
  // enumerators has an entry.
  static const std::map<RequestFailure, Text> texts = {
      {kPlatform, GbkText(u8"700 当前系统不支持WinHttp服务!")},
      {kAddress, GbkText(u8"701 解析URL地址失败!")},
      {kSession, GbkText(u8"702 创建WinHttp会话失败!")},
      {kTimeouts, GbkText(u8"705 设置超时时间失败!")},
      {kConnection, GbkText(u8"703 创建WinHttp连接失败!")},
      {kRequest, GbkText(u8"704 创建WinHttp请求失败!")},
      {kCredentials, GbkText(u8"707 设置代理凭证失败!")},
      {kCertificates, GbkText(u8"忽略错误/证书错误  失败！")},
      {kCookies, GbkText(u8"708 禁止自动设置Cookies失败!")},
      {kRedirects, GbkText(u8"709 重定向设置失败!")},
      {kHeaders, GbkText(u8"710 设置协议头失败!")},
      {kSend, GbkText(u8"711 发送请求失败!")},
      {kNoAnswer, GbkText(u8"712 服务器未响应!")},
      {kRead, GbkText(u8"713 读取数据失败!")},
  };
  // For each declared enumerator, find hits an entry.
  return texts.find(failure)->second;
}

}  // namespace velmora
