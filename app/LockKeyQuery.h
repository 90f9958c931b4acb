#pragma once

#include <cstdint>
#include <optional>

// Lock-key states as the X server's keyboard extension reports them.
struct CLockStates
{
    bool bCaps = false;
    bool bNum = false;
    bool bScroll = false;

    bool operator==(const CLockStates&) const = default;
};

// Asks the X server for the lock-key states over the connection Qt's xcb platform already has. The three
// questions go out together, so a query costs one round trip (two in the process's first: the lock keys'
// names are looked up once), and the answers can be taken without waiting for them, so that the program need
// not stand idle while the server is still busy with what was sent before (a window's first picture). libxcb
// is only asked where the xcb platform has loaded it already; elsewhere (offscreen, Wayland) there is no
// server to ask and the states are unknown.
class CLockKeyQuery
{
public:
    CLockKeyQuery() = default;
    ~CLockKeyQuery();
    CLockKeyQuery(const CLockKeyQuery&) = delete;
    CLockKeyQuery& operator=(const CLockKeyQuery&) = delete;

    // Sends the questions, dropping the answers of any earlier query still outstanding; false when there is
    // no X server to ask.
    bool Send();
    // The states asked for by the last Send once every answer has come, or std::nullopt while one is
    // outstanding (and when nothing was sent). With bWait it waits for them.
    std::optional<CLockStates> Take(bool bWait);
    // True from Send until Take has given its states.
    bool IsPending() const { return m_bPending; }

private:
    enum : int
    {
        LOCK_KEYS = 3
    };

    void SendIndicator(int key);
    void Drop();

    void* m_pConnection = nullptr;
    bool m_bPending = false;
    // Per key: the sequence numbers of the outstanding name and state questions (0: none).
    unsigned m_atomRequest[LOCK_KEYS] = {};
    unsigned m_stateRequest[LOCK_KEYS] = {};
    bool m_bOn[LOCK_KEYS] = {};
};
