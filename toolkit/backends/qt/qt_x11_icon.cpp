#include "qt_x11_icon.h"

#include <xcb/xcb.h>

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
  std::vector<std::uint32_t> property;
  property.reserve(words);
  for (const IconImage& image : icon_) {
    property.push_back(static_cast<std::uint32_t>(image.size));
    property.push_back(static_cast<std::uint32_t>(image.size));
    property.insert(property.end(), image.pixels.begin(), image.pixels.end());
  }
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, atom, XCB_ATOM_CARDINAL, 32,
                      static_cast<std::uint32_t>(words), property.data());
}

}  // namespace tk
