#include "qt_key_repeat.h"

#include <xcb/xcb.h>
// The XKB header names a field `explicit`, a keyword of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QGuiApplication>
#include <cstdlib>
#include <utility>

namespace tk {
namespace {

constexpr std::uint32_t kDetectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;

}  // namespace

UnrepeatedKeys::UnrepeatedKeys() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  connection_ = x11->connection();
  // Qt has already asked for the extension on this connection; the flag is the client's own.
  request_ = xcb_xkb_per_client_flags(connection_, XCB_XKB_ID_USE_CORE_KBD, kDetectable,
                                      kDetectable, 0, 0, 0)
                 .sequence;  // before the window's requests: set before any key can come
}

UnrepeatedKeys::~UnrepeatedKeys() {
  if (request_ != 0) xcb_discard_reply(connection_, request_);
}

RepeatMark UnrepeatedKeys::Mark() {
  if (request_ != 0) {
    xcb_xkb_per_client_flags_reply_t* reply =
        xcb_xkb_per_client_flags_reply(connection_, {std::exchange(request_, 0u)}, nullptr);
    const bool detectable = reply != nullptr && (reply->value & kDetectable) != 0;
    std::free(reply);
    mark_ = detectable ? RepeatMark::Physical : RepeatMark::Unmarked;
  }
  return mark_;
}

}  // namespace tk
