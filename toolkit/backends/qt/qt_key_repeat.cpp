#include "qt_key_repeat.h"

#include <xcb/xcb.h>
// The XKB header names a field `explicit`, a keyword of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QGuiApplication>
#include <cstdlib>

namespace tk {

RepeatMark UnrepeatedKeyMark() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return RepeatMark::Physical;
  xcb_connection_t* connection = x11->connection();
  // Qt has already asked for the extension on this connection; the flag is the client's own.
  const std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
  xcb_xkb_per_client_flags_reply_t* reply = xcb_xkb_per_client_flags_reply(
      connection,
      xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr);
  const bool detectable = reply != nullptr && (reply->value & flag) != 0;
  std::free(reply);
  return detectable ? RepeatMark::Physical : RepeatMark::Unmarked;
}

}  // namespace tk
