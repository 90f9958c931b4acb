#include "app/InstanceServer.h"

#include "core/CommandLine.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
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
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return false;
    }
    QLocalSocket::LocalSocketError error = probe.error();
    return error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::ServerNotFoundError;
}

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

CInstanceServer::~CInstanceServer() = default;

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
    if (path.isEmpty() || !IsPrivateFolder(QFileInfo(path).path()))
        return false;

    QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) {
        // Qt's listen would silently take the name over from a running program, so look first.
        if (!IsStaleSocket(path))
            return false;
        QLocalServer::removeServer(path);
    }

    auto server = std::make_unique<QLocalServer>(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path))
        return false;
    m_server = server.release();
    m_strSocketPath = path;
    connect(m_server, &QLocalServer::newConnection, this, &CInstanceServer::OnNewConnection);
    return true;
}

bool CInstanceServer::IsListening() const
{
    return m_server != nullptr && m_server->isListening();
}

void CInstanceServer::SetPeerUidSource(PeerUidSource source)
{
    m_peerUid = source ? std::move(source) : PeerUidSource(PeerUidOf);
}

void CInstanceServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!IsTrustedPeer(m_peerUid(socket->socketDescriptor()), ::getuid())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto request = std::make_shared<CPendingRequest>();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket, request] { OnReadyRead(socket, *request); });
        QPointer<QLocalSocket> guard(socket);
        QTimer::singleShot(m_nConnectionTimeoutMs, this, [guard] {
            if (guard) {
                guard->abort();
                guard->deleteLater();
            }
        });
        // Bytes may have come with the connection itself.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket, *request);
    }
}

void CInstanceServer::OnReadyRead(QLocalSocket* socket, CPendingRequest& request)
{
    if (request.bAnswered)
        return; // one request per connection; the rest is not read
    request.data += socket->read(MAX_OPEN_REQUEST_BYTES - request.data.size());
    qsizetype end = request.data.indexOf('\0');
    if (end < 0) {
        if (request.data.size() >= MAX_OPEN_REQUEST_BYTES) {
            request.bAnswered = true;
            socket->abort();
            socket->deleteLater();
        }
        return;
    }
    request.bAnswered = true;
    std::optional<std::string> command =
        ParseOpenCommand(std::string_view(request.data.constData(), size_t(end)));
    QString path = command ? QFile::decodeName(QByteArray::fromStdString(*command)) : QString();
    bool taken = !path.isEmpty() && QDir::isAbsolutePath(path);
    socket->write(QByteArray(1, taken ? ANSWER_TAKEN : ANSWER_REFUSED));
    socket->flush();
    socket->disconnectFromServer();
    if (taken) {
        // Announced from the event loop: the receiver may run a modal message while this socket goes away.
        QMetaObject::invokeMethod(
            this, [this, path] { emit OpenRequested(path); }, Qt::QueuedConnection);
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

    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(server);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    // The answer must come from this user's own program, not one that took the name.
    if (!IsTrustedPeer(PeerUidOf(socket.socketDescriptor()), ::getuid()))
        return false;
    socket.write(request);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == ANSWER_TAKEN;
}
