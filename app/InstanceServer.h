#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

class QSocketNotifier;

// Longest open request a server reads, in bytes with its closing NUL; longer ones are dropped.
inline constexpr int MAX_OPEN_REQUEST_BYTES = 16 * 1024;

// Whether a connecting peer may send open requests: only this user's own programs may.
bool IsTrustedPeer(std::optional<uid_t> peerUid, uid_t ownUid);

// The user id of the process at the other end of a local socket descriptor; nothing when it cannot be asked.
std::optional<uid_t> PeerUidOf(qintptr socketDescriptor);

// Whether dir is a real folder (not a link) owned by this user that nobody else may enter.
bool IsPrivateFolder(const QString& dir);

// The running program's end of the shell's open command. It listens on a local (AF_UNIX) socket in a folder
// only its user can reach, served from the event loop through socket notifiers, checks every peer's user id,
// and reads one NUL-terminated [open("path")] request per connection; a taken request is answered "1" and
// announced through OpenRequested, anything else "0" or nothing (a stranger's connection is closed unread).
class CInstanceServer : public QObject
{
    Q_OBJECT
public:
    using PeerUidSource = std::function<std::optional<uid_t>(qintptr socketDescriptor)>;

    explicit CInstanceServer(QObject* parent = nullptr);
    ~CInstanceServer() override;

    // This user's socket: $XDG_RUNTIME_DIR/quorvanta-gravidel/vyt.sock, or
    // /tmp/quorvanta-gravidel-<uid>/vyt.sock when that is unset. With create the folder is made (mode 0700);
    // empty when no private folder can be had.
    static QString DefaultSocketPath(bool create);

    // Starts listening at socketPath (the default one when empty). A socket left by a crashed run is removed
    // first; one that still answers belongs to a running program and is left alone. False when not listening.
    bool Listen(const QString& socketPath = QString());

    // True while the server listens.
    bool IsListening() const;

    // Where the server listens; empty before Listen succeeds.
    QString SocketPath() const { return m_strSocketPath; }

    // Replaces how a peer's user id is found (for tests); the default asks the kernel (SO_PEERCRED).
    void SetPeerUidSource(PeerUidSource source);

    // Milliseconds a peer has to send its whole request before it is cut off (5000 unless changed).
    void SetConnectionTimeout(int ms) { m_nConnectionTimeoutMs = ms; }

    // A second start's hand-over: sends path (made absolute here) to the program listening at socketPath (the
    // default one when empty) and waits up to timeoutMs for its answer. True only when that program took it;
    // false when none runs, the folder or its owner is not this user's, or no answer came in time.
    static bool SendOpenRequest(const QString& path, const QString& socketPath = QString(),
                                int timeoutMs = 3000);

signals:
    // A trusted peer asked to open this absolute path as a day; sent from the event loop after the answer.
    void OpenRequested(const QString& path);

private:
    void OnNewConnection();
    void Close();

    int m_fdListen = -1;
    QSocketNotifier* m_pNotifier = nullptr; // child of this
    dev_t m_socketDevice = 0; // the socket file this server made, removed again only if unchanged
    ino_t m_socketInode = 0;
    QString m_strSocketPath;
    PeerUidSource m_peerUid;
    int m_nConnectionTimeoutMs = 5000; // a stuck peer cannot hold its connection longer
};
