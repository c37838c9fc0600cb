#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "../../core/resources.h"

struct xcb_connection_t;

namespace tk {

// The application icon as X11 windows carry it, written by the backend itself. Qt's own route
// converts every image of a window's icon twice and sends the whole property twice, once
// when the native window is created and once more from the widget; the stored images are
// already in the property's layout, so one request carries them from where they are stored.
// (A copy would fault in and give back 358 KB of fresh memory at every start.)
class X11WindowIcon {
 public:
  // Nothing when Qt does not draw on an X11 display.
  static std::unique_ptr<X11WindowIcon> ForDisplay(const IconImages& icon);

  X11WindowIcon(xcb_connection_t* connection, const IconImages& icon);
  X11WindowIcon(const X11WindowIcon&) = delete;
  X11WindowIcon& operator=(const X11WindowIcon&) = delete;
  ~X11WindowIcon();

  // Creates the native window of the top-level `window` if it has none yet and gives it the
  // icon. Qt leaves the property alone as long as neither the window nor the application
  // has a Qt icon, so this must come after Qt created the window and before it is shown.
  void WriteTo(QWidget& window);

 private:
  std::uint32_t Atom();

  xcb_connection_t* connection_;
  IconImages icon_;
  unsigned atom_request_ = 0;  // the pending lookup of the property's atom, until answered
  std::uint32_t atom_ = 0;
};

}  // namespace tk
