#include "app/LockKeyQuery.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <type_traits>

#include <dlfcn.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
// The keyboard extension's header names a member "explicit", which C++ reserves; Qt's xcb platform includes
// it the same way.
#define explicit dont_use_cxx_explicit
#include <xcb/xkb.h>
#undef explicit

namespace {

// The keys' indicators by the names the keyboard extension gives them, in the order of CLockKeyQuery's keys.
const char* const LOCK_KEY_NAMES[] = {"Caps Lock", "Num Lock", "Scroll Lock"};

// The few libxcb calls the query makes, taken from the libraries Qt's xcb platform has loaded, so that no
// other platform loads them.
struct CXcbCalls
{
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_xkb_get_named_indicator) getNamedIndicator = nullptr;
    decltype(&xcb_xkb_get_named_indicator_reply) getNamedIndicatorReply = nullptr;
    decltype(&xcb_poll_for_reply) pollForReply = nullptr;
    decltype(&xcb_discard_reply) discardReply = nullptr;
    decltype(&xcb_flush) flush = nullptr;
    decltype(&xcb_connection_has_error) hasError = nullptr;

    bool Complete() const
    {
        return internAtom && internAtomReply && getNamedIndicator && getNamedIndicatorReply && pollForReply &&
               discardReply && flush && hasError;
    }
};

const CXcbCalls* XcbCalls()
{
    static const CXcbCalls calls = [] {
        CXcbCalls found;
        // One look-up: a handle's symbols include those of the libraries it needs (libxcb).
        void* xkb = dlopen("libxcb-xkb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (xkb == nullptr)
            return found;
        auto take = [xkb](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(xkb, name));
        };
        take(found.internAtom, "xcb_intern_atom");
        take(found.internAtomReply, "xcb_intern_atom_reply");
        take(found.getNamedIndicator, "xcb_xkb_get_named_indicator");
        take(found.getNamedIndicatorReply, "xcb_xkb_get_named_indicator_reply");
        take(found.pollForReply, "xcb_poll_for_reply");
        take(found.discardReply, "xcb_discard_reply");
        take(found.flush, "xcb_flush");
        take(found.hasError, "xcb_connection_has_error");
        return found;
    }();
    return calls.Complete() ? &calls : nullptr;
}

xcb_connection_t* XConnection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The keys' name atoms, looked up once per connection; 0 for a name the server does not know (yet): it is
// asked again next time.
struct CLockKeyAtoms
{
    xcb_connection_t* pConnection = nullptr;
    xcb_atom_t atoms[std::size(LOCK_KEY_NAMES)] = {};
};

CLockKeyAtoms& KnownAtoms(xcb_connection_t* pConnection)
{
    static CLockKeyAtoms known;
    if (known.pConnection != pConnection)
        known = CLockKeyAtoms{pConnection, {}};
    return known;
}

} // namespace

CLockKeyQuery::~CLockKeyQuery()
{
    Drop();
}

void CLockKeyQuery::Drop()
{
    const CXcbCalls* xcb = XcbCalls();
    // Answers still to come are left to libxcb to throw away, while the connection they belong to is open.
    auto* pConnection = static_cast<xcb_connection_t*>(m_pConnection);
    const bool bOpen = xcb != nullptr && pConnection != nullptr && pConnection == XConnection();
    for (unsigned* requests : {m_atomRequest, m_stateRequest})
        for (int key = 0; key < LOCK_KEYS; ++key) {
            if (requests[key] != 0 && bOpen)
                xcb->discardReply(pConnection, requests[key]);
            requests[key] = 0;
        }
    m_bPending = false;
}

bool CLockKeyQuery::Send()
{
    Drop();
    const CXcbCalls* xcb = XcbCalls();
    xcb_connection_t* pConnection = XConnection();
    if (xcb == nullptr || pConnection == nullptr || xcb->hasError(pConnection) != 0)
        return false;
    m_pConnection = pConnection;
    const CLockKeyAtoms& known = KnownAtoms(pConnection);
    for (int key = 0; key < LOCK_KEYS; ++key) {
        m_bOn[key] = false;
        if (known.atoms[key] != 0)
            SendIndicator(key);
        else
            m_atomRequest[key] =
                xcb->internAtom(pConnection, 1, static_cast<std::uint16_t>(std::strlen(LOCK_KEY_NAMES[key])),
                                LOCK_KEY_NAMES[key])
                    .sequence;
    }
    xcb->flush(pConnection);
    m_bPending = true;
    return true;
}

void CLockKeyQuery::SendIndicator(int key)
{
    auto* pConnection = static_cast<xcb_connection_t*>(m_pConnection);
    m_stateRequest[key] =
        XcbCalls()
            ->getNamedIndicator(pConnection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_LED_CLASS_DFLT_XI_CLASS,
                                XCB_XKB_ID_DFLT_XI_ID, KnownAtoms(pConnection).atoms[key])
            .sequence;
}

std::optional<CLockStates> CLockKeyQuery::Take(bool bWait)
{
    if (!m_bPending)
        return std::nullopt;
    const CXcbCalls* xcb = XcbCalls();
    auto* pConnection = static_cast<xcb_connection_t*>(m_pConnection);
    if (xcb == nullptr || pConnection != XConnection()) {
        Drop();
        return std::nullopt;
    }
    // An answer that has come, or with bWait the answer once it comes; false while it is still to come.
    // A failed question (an error, a broken connection) is answered with no reply.
    auto answer = [&](unsigned request, auto replyFn, auto*& reply) {
        xcb_generic_error_t* error = nullptr;
        if (bWait) {
            reply = replyFn(pConnection, {request}, &error);
        } else {
            void* polled = nullptr;
            if (xcb->pollForReply(pConnection, request, &polled, &error) == 0)
                return false;
            reply = static_cast<std::remove_reference_t<decltype(reply)>>(polled);
        }
        std::free(error);
        return true;
    };
    bool bSent = false;
    CLockKeyAtoms& known = KnownAtoms(pConnection);
    for (int key = 0; key < LOCK_KEYS; ++key) {
        xcb_intern_atom_reply_t* reply = nullptr;
        if (m_atomRequest[key] == 0 || !answer(m_atomRequest[key], xcb->internAtomReply, reply))
            continue;
        m_atomRequest[key] = 0;
        known.atoms[key] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        // A name the server does not know has no indicator to be on.
        if (known.atoms[key] != XCB_ATOM_NONE) {
            SendIndicator(key);
            bSent = true;
        }
    }
    if (bSent && !bWait)
        xcb->flush(pConnection);
    bool bOutstanding = false;
    for (int key = 0; key < LOCK_KEYS; ++key) {
        xcb_xkb_get_named_indicator_reply_t* reply = nullptr;
        if (m_stateRequest[key] == 0)
            continue;
        if (!answer(m_stateRequest[key], xcb->getNamedIndicatorReply, reply)) {
            bOutstanding = true;
            continue;
        }
        m_stateRequest[key] = 0;
        m_bOn[key] = reply != nullptr && reply->found != 0 && reply->on != 0;
        std::free(reply);
    }
    for (int key = 0; key < LOCK_KEYS; ++key)
        bOutstanding = bOutstanding || m_atomRequest[key] != 0;
    if (bOutstanding)
        return std::nullopt;
    m_bPending = false;
    return CLockStates{m_bOn[0], m_bOn[1], m_bOn[2]};
}
