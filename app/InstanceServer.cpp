#include "app/InstanceServer.h"

#include "core/CommandLine.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char ANSWER_TAKEN = '1';
constexpr char ANSWER_REFUSED = '0';

QString EnvFolder(const char* name)
{
    QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? value : QString();
}

// Makes dir with mode 0700 unless it exists; either way it must end up private to this user. A folder of
// this user's own that others may enter is closed to them; anything else is not used.
bool MakePrivateFolder(const QString& dir)
{
    QByteArray path = QFile::encodeName(dir);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st
    {
    };
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return IsPrivateFolder(dir);
}

// The address of a socket file; false when the path does not fit one.
bool MakeAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray name = QFile::encodeName(path);
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path || name.contains('\0'))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

// A stream socket that does not block and is not handed to child processes; -1 on failure.
int NewSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// Waits up to ms milliseconds (none when negative or 0) for events on fd; the events that came, 0 on timeout.
short WaitFor(int fd, short events, qint64 ms)
{
    pollfd p{fd, events, 0};
    int rc = 0;
    do {
        rc = ::poll(&p, 1, int(std::clamp<qint64>(ms, 0, 1 << 30)));
    } while (rc < 0 && errno == EINTR);
    return rc > 0 ? p.revents : 0;
}

// Connects fd to the socket at address before the deadline; a listener whose queue is full is tried again.
bool ConnectBefore(int fd, const sockaddr_un& address, const QDeadlineTimer& deadline)
{
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN || deadline.hasExpired())
            return false;
        // A moment's pause (poll on no descriptor) before the next try.
        WaitFor(-1, 0, std::min<qint64>(10, deadline.remainingTime()));
    }
}

// True when path is a socket of this user's that no program answers any more.
bool IsStaleSocket(const QString& path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
        return false;
    sockaddr_un address{};
    const int fd = NewSocket();
    if (fd < 0 || !MakeAddress(path, address)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    int rc = 0;
    do {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    const int error = rc == 0 ? 0 : errno;
    ::close(fd);
    // A full queue (EAGAIN) is a program that is alive but busy.
    return error == ECONNREFUSED || error == ENOENT;
}

// One trusted peer's connection: reads one NUL-terminated request, answers it, and deletes itself once it
// is closed (answered, dropped, hung up or timed out).
class CPeerConnection : public QObject
{
public:
    using Handler = std::function<void(const QString& path)>;

    CPeerConnection(int fd, int timeoutMs, Handler onOpen, QObject* parent)
        : QObject(parent), m_fd(fd), m_onOpen(std::move(onOpen))
    {
        m_pNotifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        connect(m_pNotifier, &QSocketNotifier::activated, this, [this] { OnReadable(); });
        // A stuck peer cannot hold its connection longer.
        QTimer::singleShot(timeoutMs, this, [this] { Finish(); });
        // Bytes may have come with the connection itself.
        OnReadable();
    }
    ~CPeerConnection() override { CloseSocket(); }

private:
    void OnReadable()
    {
        if (m_fd < 0)
            return;
        char buffer[4096];
        for (;;) {
            const qsizetype room = MAX_OPEN_REQUEST_BYTES - m_data.size();
            const ssize_t n =
                ::recv(m_fd, buffer, size_t(std::min<qsizetype>(room, qsizetype(sizeof buffer))), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return; // the rest is still on its way
            if (n <= 0) {
                Finish(); // the peer went away unheard, or the socket failed
                return;
            }
            m_data.append(buffer, n);
            const qsizetype end = m_data.indexOf('\0');
            if (end >= 0) {
                Answer(end);
                return;
            }
            if (m_data.size() >= MAX_OPEN_REQUEST_BYTES) {
                Finish(); // too long: dropped unanswered
                return;
            }
        }
    }

    void Answer(qsizetype end)
    {
        std::optional<std::string> command =
            ParseOpenCommand(std::string_view(m_data.constData(), size_t(end)));
        const QString path = command ? QFile::decodeName(QByteArray::fromStdString(*command)) : QString();
        const bool bTaken = !path.isEmpty() && QDir::isAbsolutePath(path);
        // One byte into a fresh connection's empty buffer cannot block.
        const char answer = bTaken ? ANSWER_TAKEN : ANSWER_REFUSED;
        ssize_t rc = 0;
        do {
            rc = ::send(m_fd, &answer, 1, MSG_NOSIGNAL);
        } while (rc < 0 && errno == EINTR);
        Finish();
        if (bTaken && m_onOpen)
            m_onOpen(path);
    }

    void CloseSocket()
    {
        if (m_fd < 0)
            return;
        m_pNotifier->setEnabled(false);
        ::close(m_fd);
        m_fd = -1;
    }

    // Closes the connection now and deletes this object from the event loop.
    void Finish()
    {
        CloseSocket();
        deleteLater();
    }

    int m_fd;
    QSocketNotifier* m_pNotifier = nullptr; // child of this
    QByteArray m_data;                      // what the peer sent so far
    Handler m_onOpen;
};

} // namespace

bool IsTrustedPeer(std::optional<uid_t> peerUid, uid_t ownUid)
{
    return peerUid.has_value() && *peerUid == ownUid;
}

std::optional<uid_t> PeerUidOf(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return std::nullopt;
    struct ucred cred
    {
    };
    socklen_t length = sizeof cred;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 ||
        length != sizeof cred)
        return std::nullopt;
    return cred.uid;
}

bool IsPrivateFolder(const QString& dir)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(dir).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

CInstanceServer::CInstanceServer(QObject* parent) : QObject(parent), m_peerUid(PeerUidOf) {}

CInstanceServer::~CInstanceServer()
{
    Close();
}

QString CInstanceServer::DefaultSocketPath(bool create)
{
    QString base = EnvFolder("XDG_RUNTIME_DIR");
    QString folder = base.isEmpty() ? QStringLiteral("/tmp/quorvanta-gravidel-%1").arg(::getuid())
                                    : base + QStringLiteral("/quorvanta-gravidel");
    bool usable = create ? MakePrivateFolder(folder) : IsPrivateFolder(folder);
    return usable ? folder + QStringLiteral("/vyt.sock") : QString();
}

bool CInstanceServer::Listen(const QString& socketPath)
{
    if (IsListening())
        return true;
    QString path = socketPath.isEmpty() ? DefaultSocketPath(true) : socketPath;
    sockaddr_un address{};
    if (path.isEmpty() || !IsPrivateFolder(QFileInfo(path).path()) || !MakeAddress(path, address))
        return false;

    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::lstat(name.constData(), &st) == 0) {
        // Binding over a name another program answers on would take it away from that program: look first.
        if (!IsStaleSocket(path) || ::unlink(name.constData()) != 0)
            return false;
    }

    const int fd = NewSocket();
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    // Only this user may connect, whatever the umask made of the file.
    if (::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0 || ::lstat(name.constData(), &st) != 0 ||
        ::listen(fd, 16) != 0) {
        ::close(fd);
        ::unlink(name.constData());
        return false;
    }
    m_fdListen = fd;
    m_socketDevice = st.st_dev;
    m_socketInode = st.st_ino;
    m_strSocketPath = path;
    m_pNotifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CInstanceServer::OnNewConnection);
    return true;
}

void CInstanceServer::Close()
{
    if (m_fdListen < 0)
        return;
    delete m_pNotifier;
    m_pNotifier = nullptr;
    ::close(m_fdListen);
    m_fdListen = -1;
    // The name goes with the server, unless something else has taken the path since.
    const QByteArray name = QFile::encodeName(m_strSocketPath);
    struct stat st
    {
    };
    if (::lstat(name.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == m_socketDevice &&
        st.st_ino == m_socketInode)
        ::unlink(name.constData());
}

bool CInstanceServer::IsListening() const
{
    return m_fdListen >= 0;
}

void CInstanceServer::SetPeerUidSource(PeerUidSource source)
{
    m_peerUid = source ? std::move(source) : PeerUidSource(PeerUidOf);
}

void CInstanceServer::OnNewConnection()
{
    for (;;) {
        const int fd = ::accept4(m_fdListen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // nothing more waiting (or a passing failure: the notifier calls again)
        }
        if (!IsTrustedPeer(m_peerUid(qintptr(fd)), ::getuid())) {
            ::close(fd); // a stranger's connection is closed unread
            continue;
        }
        new CPeerConnection(
            fd, m_nConnectionTimeoutMs,
            [this](const QString& path) {
                // Announced from the event loop: the receiver may run a modal message while
                // this connection goes away.
                QMetaObject::invokeMethod(
                    this, [this, path] { emit OpenRequested(path); }, Qt::QueuedConnection);
            },
            this);
    }
}

bool CInstanceServer::SendOpenRequest(const QString& path, const QString& socketPath, int timeoutMs)
{
    QString server = socketPath.isEmpty() ? DefaultSocketPath(false) : socketPath;
    if (server.isEmpty() || path.isEmpty() || !IsPrivateFolder(QFileInfo(server).path()))
        return false;
    QByteArray request = QByteArray::fromStdString(
        MakeOpenCommand(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString()));
    request += '\0';
    if (request.size() > MAX_OPEN_REQUEST_BYTES || request.indexOf('\0') != request.size() - 1)
        return false;

    sockaddr_un address{};
    if (!MakeAddress(server, address))
        return false;
    QDeadlineTimer deadline(timeoutMs);
    const int fd = NewSocket();
    if (fd < 0)
        return false;
    const auto answered = [&]() -> bool {
        if (!ConnectBefore(fd, address, deadline))
            return false;
        // The answer must come from this user's own program, not one that took the name.
        if (!IsTrustedPeer(PeerUidOf(fd), ::getuid()))
            return false;
        qsizetype sent = 0;
        while (sent < request.size()) {
            const ssize_t n =
                ::send(fd, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
            if (n > 0) {
                sent += n;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (deadline.hasExpired() || (WaitFor(fd, POLLOUT, deadline.remainingTime()) & POLLOUT) == 0)
                    return false;
            } else {
                return false;
            }
        }
        for (;;) {
            char answer = 0;
            const ssize_t n = ::recv(fd, &answer, 1, 0);
            if (n == 1)
                return answer == ANSWER_TAKEN;
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
                return false; // hung up unanswered
            if (n < 0 && errno != EINTR &&
                (deadline.hasExpired() || WaitFor(fd, POLLIN, deadline.remainingTime()) == 0))
                return false;
        }
    }();
    ::close(fd);
    return answered;
}
