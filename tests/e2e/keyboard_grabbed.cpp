// Exits 0 while another client holds the keyboard grab of the display (a host menu, once it
// takes the keys), 1 when the keyboard is free, 2 without a display. The end-to-end scripts wait
// for it before they type into a menu: keys sent in between go to the window under the menu.
#include <X11/Xlib.h>

int main(void)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    const int status
        = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (status == GrabSuccess)
        XUngrabKeyboard(display, CurrentTime);
    XCloseDisplay(display);
    return status == AlreadyGrabbed ? 0 : 1;
}
