// xwindow: a few window-manager moves for the end-to-end tests, on an X
// server with no window manager (Xvfb).
//   xwindow wait TITLE [S] waits up to S seconds (10) for a viewable window, prints its id
//   xwindow gone TITLE [S] waits up to S seconds (10) until no such window is viewable
//   xwindow count          prints how many top-level windows are viewable
//   xwindow menu [S]       waits up to S seconds (10) for a pop-up menu to be viewable
//   xwindow close TITLE    asks the window to close, as its title-bar button does
//   xwindow own-clipboard MODE [LENGTH]
//                          owns the clipboard and offers LENGTH digits 2 (300000)
//                          as UTF-8 text, given as MODE says: whole (in one
//                          property), pieces (INCR, 64 KiB each), slow (pieces a
//                          fifth of a second apart), stall (INCR announced, no
//                          piece sent), half (half the pieces, then nothing),
//                          short (less than announced, then the end), refuse (text
//                          offered, none given), silent (no answer); says "owner" once
//                          it owns it, and runs until it loses it

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Title(Display *display, Window window)
{
    const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format,
            &count, &after, &data)
            == Success
        && data) {
        title.assign(reinterpret_cast<char *>(data), count);
        XFree(data);
    }
    return title;
}

// Top-level windows that are viewable; pop-ups (menus, hints) are the
// override-redirect ones.
std::vector<Window> ViewableWindows(Display *display, bool popups = false)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> viewable;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return viewable;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes)
            && attributes.map_state == IsViewable && attributes.c_class == InputOutput
            && (attributes.override_redirect == True) == popups)
            viewable.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return viewable;
}

Window Find(Display *display, const std::string &title)
{
    for (const Window window : ViewableWindows(display))
        if (Title(display, window) == title)
            return window;
    return 0;
}

template <class Condition> bool WaitFor(double seconds, Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

void Close(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace

// The clipboard of a program that gives its text well, slowly, or badly:
// what a busy machine, a frozen program or a broken one makes of a paste.
int OwnClipboard(Display *display, const std::string &mode, long length)
{
    const Window window
        = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    const std::string text(static_cast<std::size_t>(length), '2');
    constexpr std::size_t kPiece = 1 << 16;
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    if (XGetSelectionOwner(display, clipboard) != window)
        return 1;
    std::puts("owner");
    std::fflush(stdout);
    // The transfer in pieces under way: to which window's property, how far.
    Window requestor = 0;
    Atom property = None;
    std::size_t sent = 0;
    const std::size_t stop_at = mode == "half" ? text.size() / 2
        : mode == "short"                      ? text.size() - kPiece
                                               : text.size();
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionClear)
            return 0;
        if (event.type == PropertyNotify && event.xproperty.window == requestor
            && event.xproperty.atom == property && event.xproperty.state == PropertyDelete) {
            // The last piece was taken: the next one, or the end.
            if (mode == "slow")
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (sent >= stop_at && mode == "half")
                continue;
            const std::size_t piece = std::min(kPiece, stop_at - std::min(sent, stop_at));
            XChangeProperty(display, requestor, property, utf8, 8, PropModeReplace,
                reinterpret_cast<const unsigned char *>(text.data() + sent),
                static_cast<int>(piece));
            sent += piece;
            if (piece == 0)
                requestor = 0;
            XFlush(display);
            continue;
        }
        if (event.type != SelectionRequest || mode == "silent")
            continue;
        const XSelectionRequestEvent &request = event.xselectionrequest;
        XSelectionEvent reply = {};
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.property = request.property;
        reply.time = request.time;
        if (request.target == targets) {
            const Atom offered[] = {targets, utf8};
            XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32,
                PropModeReplace, reinterpret_cast<const unsigned char *>(offered), 2);
        } else if (request.target == utf8 && mode == "whole") {
            XChangeProperty(display, request.requestor, request.property, utf8, 8, PropModeReplace,
                reinterpret_cast<const unsigned char *>(text.data()),
                static_cast<int>(text.size()));
        } else if (request.target == utf8 && mode != "refuse") {
            // In pieces: the whole length announced, each piece once the
            // requestor has deleted the last.
            const long size = length;
            XSelectInput(display, request.requestor, PropertyChangeMask);
            XChangeProperty(display, request.requestor, request.property, incr, 32, PropModeReplace,
                reinterpret_cast<const unsigned char *>(&size), 1);
            if (mode != "stall") {
                requestor = request.requestor;
                property = request.property;
                sent = 0;
            }
        } else {
            reply.property = None;
        }
        XSendEvent(display, request.requestor, False, 0, reinterpret_cast<XEvent *>(&reply));
        XFlush(display);
    }
}

int main(int argc, char **argv)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("xwindow: no display\n", stderr);
        return 2;
    }
    const std::string command = argc > 1 ? argv[1] : "";
    const std::string title = argc > 2 ? argv[2] : "";
    const double seconds = argc > 3     ? std::atof(argv[3])
        : command == "menu" && argc > 2 ? std::atof(argv[2])
                                        : 10;
    int status = 0;
    if (command == "wait") {
        Window found = 0;
        status = WaitFor(seconds, [&] { return (found = Find(display, title)) != 0; }) ? 0 : 1;
        if (found)
            std::printf("%lu\n", found);
    } else if (command == "gone") {
        status = WaitFor(seconds, [&] { return Find(display, title) == 0; }) ? 0 : 1;
    } else if (command == "menu") {
        status = WaitFor(seconds, [&] { return !ViewableWindows(display, true).empty(); }) ? 0 : 1;
    } else if (command == "count") {
        std::printf("%zu\n", ViewableWindows(display).size());
    } else if (command == "close") {
        const Window window = Find(display, title);
        if (window)
            Close(display, window);
        status = window ? 0 : 1;
    } else if (command == "own-clipboard") {
        status = OwnClipboard(display, title, argc > 3 ? std::atol(argv[3]) : 300000);
    } else {
        std::fputs(
            "usage: xwindow wait|gone|count|close|menu|own-clipboard [TITLE|MODE]\n", stderr);
        status = 2;
    }
    XCloseDisplay(display);
    return status;
}
