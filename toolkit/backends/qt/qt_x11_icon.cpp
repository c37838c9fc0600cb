#include "qt_x11_icon.h"

#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <array>

#include <QGuiApplication>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace tk {
namespace {

constexpr std::string_view kIconProperty = "_NET_WM_ICON";

}  // namespace

std::unique_ptr<X11WindowIcon> X11WindowIcon::ForDisplay(const IconImages& icon) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
  return std::make_unique<X11WindowIcon>(x11->connection(), icon);
}

X11WindowIcon::X11WindowIcon(xcb_connection_t* connection, const IconImages& icon)
    : connection_(connection), icon_(icon) {
  // Asked now and read when the first window needs it, so that start-up does not wait for
  // the server's answer.
  atom_request_ =
      xcb_intern_atom(connection_, 0, kIconProperty.size(), kIconProperty.data()).sequence;
}

X11WindowIcon::~X11WindowIcon() {
  if (atom_request_ != 0) xcb_discard_reply(connection_, atom_request_);
}

std::uint32_t X11WindowIcon::Atom() {
  if (atom_request_ != 0) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection_, {std::exchange(atom_request_, 0u)}, nullptr);
    if (reply != nullptr) atom_ = reply->atom;
    std::free(reply);
  }
  return atom_;
}

void X11WindowIcon::WriteTo(QWidget& window) {
  const auto id = static_cast<xcb_window_t>(window.winId());
  const std::uint32_t atom = Atom();
  if (icon_.empty() || atom == XCB_ATOM_NONE) return;

  // Per image: width, height, then the pixels.
  std::size_t words = 0;
  for (const IconImage& image : icon_) words += 2 + image.pixels.size();
  // Beyond the server's request size the window goes without an icon, as with Qt's route.
  constexpr std::size_t kRequestHeaderWords = 7;  // ChangeProperty with a big length
  if (words + kRequestHeaderWords > xcb_get_maximum_request_length(connection_)) return;
  // The images go out from where the program stores them, each after its size twice.
  xcb_change_property_request_t request{};
  request.mode = XCB_PROP_MODE_REPLACE;
  request.window = id;
  request.property = atom;
  request.type = XCB_ATOM_CARDINAL;
  request.format = 32;
  request.data_len = static_cast<std::uint32_t>(words);
  std::vector<std::array<std::uint32_t, 2>> sizes;
  sizes.reserve(icon_.size());
  std::vector<iovec> parts(2);  // two for xcb's own use, before the request
  parts.push_back({&request, sizeof request});
  for (const IconImage& image : icon_) {
    const auto& size = sizes.emplace_back(
        std::array{static_cast<std::uint32_t>(image.size), static_cast<std::uint32_t>(image.size)});
    parts.push_back({const_cast<std::uint32_t*>(size.data()), sizeof size});
    parts.push_back({const_cast<std::uint32_t*>(image.pixels.data()), image.pixels.size_bytes()});
  }
  const xcb_protocol_request_t kind{parts.size() - 2, nullptr, XCB_CHANGE_PROPERTY, 1};
  xcb_send_request(connection_, 0, parts.data() + 2, &kind);
}

}  // namespace tk
