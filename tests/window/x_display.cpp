/*
 * Wraps one Xlib connection, held as an untyped pointer that each method casts back to a Display.
 * An object exists only if the server answered, and its destructor closes the connection. A caller
 * first gets a window id from the title search, then passes that id to the calls that read, focus
 * or close the window.
 */
#include "x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace pacery::testing {

namespace {

Display* Connection(void* connection) { return static_cast<Display*>(connection); }

std::string WindowName(Display* display, Window window) {
  char* name = nullptr;
  // A window without a name gives an empty string, so it cannot match a title that is not empty.
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return {};
  std::string text(name);
  // Xlib allocated the name, so it is copied first and then released with XFree.
  XFree(name);
  return text;
}

}  // namespace

std::unique_ptr<XDisplay> XDisplay::Open(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
  if (display == nullptr) return nullptr;
  return std::unique_ptr<XDisplay>(new XDisplay(display));
}

XDisplay::~XDisplay() { XCloseDisplay(Connection(connection_)); }

std::optional<unsigned long> XDisplay::MappedWindow(const std::string& title) {
  Display* display = Connection(connection_);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // Only direct children of the root are searched; a window that a window manager had moved into a
  // frame would not be found here.
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return std::nullopt;
  std::optional<unsigned long> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    // IsViewable asks for more than being mapped: the ancestors must be mapped too.
    if (WindowName(display, children[i]) == title &&
        XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable) {
      found = children[i];
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::vector<std::uint32_t> XDisplay::Pixels(unsigned long window, int width, int height) {
  XImage* image = XGetImage(Connection(connection_), window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<std::uint32_t> words;
  words.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // Rows go top to bottom, so pixel (x, y) lands at index y * width + x.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      words.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
  }
  XDestroyImage(image);
  return words;
}

void XDisplay::Focus(unsigned long window) {
  Display* display = Connection(connection_);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  // Waits until the server has handled the focus change, so that keys sent afterwards over another
  // connection reach this window.
  XSync(display, False);
}

void XDisplay::AskToClose(unsigned long window) {
  Display* display = Connection(connection_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  // No reply is awaited, so without the flush the request could stay in Xlib's buffer.
  XFlush(display);
}

}  // namespace pacery::testing
