// On X11 the text of another program's clipboard (or selection) is read as
// the selection's protocol (ICCCM) gives it, on a connection and a window of
// the program's own: asked for as UTF-8 text (as Latin-1 where the owner has
// no UTF-8), in one property or in pieces (INCR), each piece waited for a
// while and checked to be text, and the whole against the length the owner
// announced. An owner that does not answer, answers with something else or
// stops half-way has lost the paste; the memory is asked for as the text
// grows, and what was read is given back where it cannot be had.
#include "widgets/clipboard_text.h"

#include <QApplication>
#include <QGuiApplication>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <xcb/xcb.h>

namespace widgets {

namespace {

using Clock = std::chrono::steady_clock;
// How long the owner may take to answer, and to give each piece after the
// last: as long as Qt waits.
constexpr auto kPatience = std::chrono::seconds(5);
// A long property is read in parts of this many bytes.
constexpr uint32_t kPart = 1 << 22;

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> Take(T *reply) { return Reply<T>(reply, &std::free); }

class Requestor {
public:
    Requestor() : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    }
    ~Requestor() { xcb_disconnect(connection_); }
    Requestor(const Requestor &) = delete;
    Requestor &operator=(const Requestor &) = delete;

    bool connected() const { return !xcb_connection_has_error(connection_); }

    xcb_atom_t Atom(const char *name) const
    {
        const auto reply = Take(xcb_intern_atom_reply(connection_,
            xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    bool HasOwner(xcb_atom_t selection) const
    {
        const auto reply = Take(xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, selection), nullptr));
        return reply && reply->owner != XCB_NONE;
    }

    // The owner's answer to a conversion of selection to target into the
    // window's property: the property it wrote (XCB_NONE where it refused),
    // nothing where it did not answer in time.
    std::optional<xcb_atom_t> Convert(
        xcb_atom_t selection, xcb_atom_t target, xcb_atom_t property) const
    {
        xcb_convert_selection(connection_, window_, selection, target, property, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        const auto notified = WaitFor([&](const xcb_generic_event_t *event) {
            const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
            return (event->response_type & ~0x80) == XCB_SELECTION_NOTIFY
                && notify->requestor == window_ && notify->selection == selection;
        });
        if (!notified)
            return std::nullopt;
        return reinterpret_cast<const xcb_selection_notify_event_t *>(notified.get())->property;
    }

    // Waits for the next piece to be written into the property.
    bool NextPiece(xcb_atom_t property) const
    {
        return static_cast<bool>(WaitFor([&](const xcb_generic_event_t *event) {
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            return (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY
                && change->window == window_ && change->atom == property
                && change->state == XCB_PROPERTY_NEW_VALUE;
        }));
    }

    // The property's whole value, appended to into, with its type and format;
    // the property is deleted (which asks an INCR owner for its next piece).
    bool Read(xcb_atom_t property, std::string &into, xcb_atom_t &type, uint8_t &format) const
    {
        for (uint32_t offset = 0;;) {
            const auto reply = Take(xcb_get_property_reply(connection_,
                xcb_get_property(connection_, 0, window_, property, XCB_GET_PROPERTY_TYPE_ANY,
                    offset, kPart / 4),
                nullptr));
            if (!reply)
                return false;
            type = reply->type;
            format = reply->format;
            const int length = xcb_get_property_value_length(reply.get());
            into.append(static_cast<const char *>(xcb_get_property_value(reply.get())),
                static_cast<std::size_t>(length));
            offset += static_cast<uint32_t>(length) / 4;
            if (reply->bytes_after == 0)
                break;
        }
        xcb_delete_property(connection_, window_, property);
        xcb_flush(connection_);
        return true;
    }

private:
    template <class Wanted> Reply<xcb_generic_event_t> WaitFor(const Wanted &wanted) const
    {
        const auto deadline = Clock::now() + kPatience;
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
                auto taken = Take(event);
                if (wanted(event))
                    return taken;
            }
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (xcb_connection_has_error(connection_) || left.count() <= 0)
                return Take<xcb_generic_event_t>(nullptr);
            pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&ready, 1, static_cast<int>(left.count()));
        }
    }

    xcb_connection_t *connection_;
    xcb_window_t window_ = XCB_NONE;
};

// The text of the selection of that name, or nothing where it was lost.
std::optional<QString> ReadSelection(const char *name)
{
    Requestor requestor;
    const xcb_atom_t selection
        = requestor.connected() ? requestor.Atom(name) : xcb_atom_t{XCB_ATOM_NONE};
    if (selection == XCB_ATOM_NONE || !requestor.HasOwner(selection))
        return QString();
    const xcb_atom_t utf8 = requestor.Atom("UTF8_STRING"), incr = requestor.Atom("INCR");
    const xcb_atom_t property = requestor.Atom("FATTORITA_PASTE");
    // What the owner offers (an owner may not say): text it offers and then
    // does not give is lost, text it does not offer is not there.
    bool offers_text = false;
    {
        const std::optional<xcb_atom_t> answered
            = requestor.Convert(selection, requestor.Atom("TARGETS"), property);
        if (!answered)
            return std::nullopt;  // the owner does not answer
        std::string offered;
        xcb_atom_t type = XCB_NONE;
        uint8_t format = 0;
        if (*answered != XCB_NONE && requestor.Read(*answered, offered, type, format)
            && format == 32) {
            for (std::size_t at = 0; at + sizeof(xcb_atom_t) <= offered.size();
                 at += sizeof(xcb_atom_t)) {
                xcb_atom_t target = XCB_NONE;
                std::memcpy(&target, offered.data() + at, sizeof target);
                offers_text = offers_text || target == utf8 || target == XCB_ATOM_STRING;
            }
        }
    }
    for (const xcb_atom_t target : {utf8, xcb_atom_t{XCB_ATOM_STRING}}) {
        const std::optional<xcb_atom_t> answered = requestor.Convert(selection, target, property);
        if (!answered)
            return std::nullopt;  // the owner did not answer
        if (*answered == XCB_NONE)
            continue;  // no text of that kind
        std::string bytes;
        xcb_atom_t type = XCB_NONE;
        uint8_t format = 0;
        if (!requestor.Read(*answered, bytes, type, format))
            return std::nullopt;
        if (type == incr) {
            // In pieces: the value is at least the length announced; each
            // piece follows the deletion of the last, and an empty one ends.
            uint32_t announced = 0;
            if (bytes.size() >= sizeof announced)
                std::memcpy(&announced, bytes.data(), sizeof announced);
            bytes.clear();
            bytes.reserve(announced);
            for (;;) {
                if (!requestor.NextPiece(*answered))
                    return std::nullopt;  // stopped half-way
                const std::size_t before = bytes.size();
                if (!requestor.Read(*answered, bytes, type, format) || type != target
                    || format != 8)
                    return std::nullopt;
                if (bytes.size() == before)
                    break;
            }
            if (bytes.size() < announced)
                return std::nullopt;  // less than it announced
        } else if (type != target || format != 8) {
            return std::nullopt;
        }
        return target == utf8
            ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
            : QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    if (offers_text)
        return std::nullopt;  // offered, and not given
    return QString();         // the owner has no text
}

}  // namespace

std::optional<QString> ClipboardTextForPaste(QClipboard::Mode mode)
{
    // The program's own copies, and the other platforms', are Qt's to give.
    const QClipboard *clipboard = QApplication::clipboard();
    const bool own
        = mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    if (QGuiApplication::platformName() != u"xcb" || own)
        return QtClipboardText(mode);
    return ReadSelection(mode == QClipboard::Selection ? "PRIMARY" : "CLIPBOARD");
}

}  // namespace widgets
