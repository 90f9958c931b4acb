#include "app/InstanceServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Runs f on another thread (a second start blocks in its socket calls) while this thread's event loop serves
// the server; gives up after ten seconds so a fault fails the test instead of hanging it.
template <typename F> auto RunWhileServing(F f)
{
    auto result = std::async(std::launch::async, f);
    QDeadlineTimer deadline(10000);
    while (result.wait_for(0ms) != std::future_status::ready && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(result.wait_for(0ms), std::future_status::ready) << "the exchange did not finish";
    return result.get();
}

// Lets queued signals arrive.
void Settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A blocking connection to the socket at server, as any local program could make one; -1 when none.
int ConnectRaw(const QString& server)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(server);
    if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
        return -1;
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends raw bytes as a peer would and returns the answer, "closed" when the server hung up without one, or
// "no answer" when it kept the connection open for three seconds without a word.
QByteArray SendRaw(const QString& server, const QByteArray& bytes)
{
    const int fd = ConnectRaw(server);
    if (fd < 0)
        return "no connection";
    // The server may hang up before it has read everything; what it answers is read below all the same.
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += n;
    }
    QByteArray answer;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 3000) <= 0) {
        ::close(fd);
        return "no answer";
    }
    char buffer[64];
    ssize_t n = 0;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, n);
    ::close(fd);
    return answer.isEmpty() ? QByteArray("closed") : answer;
}

// Points XDG_RUNTIME_DIR somewhere else for one test.
class CRuntimeDirSetting
{
public:
    explicit CRuntimeDirSetting(const QString& dir)
        : m_saved(qgetenv("XDG_RUNTIME_DIR")), m_bWasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    }
    ~CRuntimeDirSetting()
    {
        if (m_bWasSet)
            qputenv("XDG_RUNTIME_DIR", m_saved);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

private:
    QByteArray m_saved;
    bool m_bWasSet;
};

class InstanceServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_strSocket = m_tmp.filePath("vyt.sock");
        QObject::connect(&m_server, &CInstanceServer::OpenRequested,
                         [this](const QString& path) { m_received.append(path); });
    }

    QTemporaryDir m_tmp; // mkdtemp: mode 0700, as a private folder must be
    QString m_strSocket;
    CInstanceServer m_server;
    QStringList m_received;
};

TEST_F(InstanceServerTest, HandsTheAbsolutePathToTheRunningProgram)
{
    ASSERT_TRUE(m_server.Listen(m_strSocket));
    EXPECT_TRUE(m_server.IsListening());
    EXPECT_EQ(m_server.SocketPath(), m_strSocket);
    QString path = QStringLiteral("/home/mother/Days \"one\"/Gr\u00FC\u00DFe [open(\"x\")].qdy");
    EXPECT_TRUE(RunWhileServing([&] { return CInstanceServer::SendOpenRequest(path, m_strSocket); }));
    Settle();
    EXPECT_EQ(m_received, QStringList{path});

    // A relative path is made absolute by the sender, against its own current folder.
    EXPECT_TRUE(RunWhileServing([&] { return CInstanceServer::SendOpenRequest("Mon.qdy", m_strSocket); }));
    Settle();
    ASSERT_EQ(m_received.size(), 2);
    EXPECT_EQ(m_received[1], QDir::current().absoluteFilePath("Mon.qdy"));
}

TEST_F(InstanceServerTest, IgnoresGarbageAndKeepsServing)
{
    ASSERT_TRUE(m_server.Listen(m_strSocket));
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QByteArray answer;
    };
    const Case cases[] = {
        {"binary", QByteArray("\xFF\xFE\x01\x02\0", 5), "0"},
        {"other verb", QByteArray("[print(\"/d.qdy\")]\0", 19), "0"},
        {"relative path", QByteArray("[open(\"d.qdy\")]\0", 16), "0"},
        {"empty path", QByteArray("[open(\"\")]\0", 11), "0"},
        {"empty request", QByteArray("\0", 1), "0"},
        {"too long", QByteArray(MAX_OPEN_REQUEST_BYTES + 100, 'x'), "closed"},
        {"too long with a request at the end",
         QByteArray(MAX_OPEN_REQUEST_BYTES, ' ') + QByteArray("[open(\"/d.qdy\")]\0", 17), "closed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunWhileServing([&] { return SendRaw(m_strSocket, c.bytes); }), c.answer) << c.name;
    }
    // A peer that connects and goes away unheard does no harm either.
    EXPECT_TRUE(RunWhileServing([&] {
        const int fd = ConnectRaw(m_strSocket);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0;
    }));
    Settle();
    EXPECT_TRUE(m_received.isEmpty());

    EXPECT_TRUE(RunWhileServing([&] { return CInstanceServer::SendOpenRequest("/d.qdy", m_strSocket); }));
    Settle();
    EXPECT_EQ(m_received, QStringList{"/d.qdy"});
}

TEST_F(InstanceServerTest, CutsOffAPeerThatNeverFinishes)
{
    m_server.SetConnectionTimeout(100);
    ASSERT_TRUE(m_server.Listen(m_strSocket));
    // Half a request, then silence: the server hangs up rather than wait for ever.
    EXPECT_EQ(RunWhileServing([&] { return SendRaw(m_strSocket, "[open(\"/d.qdy"); }), "closed");
    Settle();
    EXPECT_TRUE(m_received.isEmpty());
}

TEST_F(InstanceServerTest, RefusesAPeerOfAnotherUser)
{
    ASSERT_TRUE(m_server.Listen(m_strSocket));
    const std::optional<uid_t> strangers[] = {::getuid() + 1, std::nullopt};
    for (std::optional<uid_t> stranger : strangers) {
        m_server.SetPeerUidSource([stranger](qintptr) { return stranger; });
        EXPECT_FALSE(
            RunWhileServing([&] { return CInstanceServer::SendOpenRequest("/d.qdy", m_strSocket); }));
        EXPECT_EQ(
            RunWhileServing([&] { return SendRaw(m_strSocket, QByteArray("[open(\"/d.qdy\")]\0", 17)); }),
            "closed");
    }
    Settle();
    EXPECT_TRUE(m_received.isEmpty());

    // Back to the kernel's answer, which names this very user.
    m_server.SetPeerUidSource(nullptr);
    EXPECT_TRUE(RunWhileServing([&] { return CInstanceServer::SendOpenRequest("/d.qdy", m_strSocket); }));
}

TEST(PeerCheck, TrustsOnlyThisUser)
{
    EXPECT_TRUE(IsTrustedPeer(1000, 1000));
    EXPECT_TRUE(IsTrustedPeer(0, 0));
    EXPECT_FALSE(IsTrustedPeer(0, 1000)); // not even the administrator
    EXPECT_FALSE(IsTrustedPeer(1001, 1000));
    EXPECT_FALSE(IsTrustedPeer(std::nullopt, 1000));

    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    EXPECT_EQ(PeerUidOf(fds[0]), ::getuid());
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(PeerUidOf(-1), std::nullopt);
    EXPECT_EQ(PeerUidOf(fds[0]), std::nullopt); // closed
}

TEST_F(InstanceServerTest, NoRunningProgramMeansNoHandOver)
{
    EXPECT_FALSE(CInstanceServer::SendOpenRequest("/d.qdy", m_strSocket, 1000));
    EXPECT_FALSE(CInstanceServer::SendOpenRequest("", m_strSocket, 1000));
}

TEST_F(InstanceServerTest, RemovesTheSocketOfACrashedRunOnly)
{
    // A crashed run leaves its socket file with nobody listening behind it.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QByteArray name = QFile::encodeName(m_strSocket);
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(m_strSocket));

    ASSERT_TRUE(m_server.Listen(m_strSocket));

    // A second program finds the first one alive and leaves its socket alone.
    CInstanceServer second;
    EXPECT_FALSE(second.Listen(m_strSocket));
    EXPECT_FALSE(second.IsListening());
    EXPECT_TRUE(RunWhileServing([&] { return CInstanceServer::SendOpenRequest("/d.qdy", m_strSocket); }));
    Settle();
    EXPECT_EQ(m_received, QStringList{"/d.qdy"});

    // Something that is not a socket is never removed.
    QString plain = m_tmp.filePath("plain");
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CInstanceServer third;
    EXPECT_FALSE(third.Listen(plain));
    EXPECT_TRUE(QFile::exists(plain));
}

TEST_F(InstanceServerTest, TheSocketIsOwnerOnlyAndGoesWithItsServer)
{
    {
        CInstanceServer server;
        ASSERT_TRUE(server.Listen(m_strSocket));
        struct stat st
        {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(m_strSocket).constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & (S_IRWXG | S_IRWXO), 0u);
    }
    EXPECT_FALSE(QFile::exists(m_strSocket));

    // A file that took the name while the server ran is not the server's to remove.
    {
        CInstanceServer server;
        ASSERT_TRUE(server.Listen(m_strSocket));
        ASSERT_TRUE(QFile::remove(m_strSocket));
        QFile file(m_strSocket);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(QFile::exists(m_strSocket));
}

TEST_F(InstanceServerTest, UsesOnlyAPrivateFolder)
{
    QString open = m_tmp.filePath("open");
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    EXPECT_FALSE(IsPrivateFolder(open));
    EXPECT_FALSE(m_server.Listen(open + "/vyt.sock"));
    EXPECT_FALSE(CInstanceServer::SendOpenRequest("/d.qdy", open + "/vyt.sock", 1000));

    QString link = m_tmp.filePath("link");
    ASSERT_EQ(::symlink(QFile::encodeName(m_tmp.path()).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_FALSE(IsPrivateFolder(link));
    EXPECT_TRUE(IsPrivateFolder(m_tmp.path()));
}

TEST_F(InstanceServerTest, DefaultSocketLivesInTheRuntimeFolder)
{
    CRuntimeDirSetting runtime(m_tmp.path());
    QString expected = m_tmp.path() + "/quorvanta-gravidel/vyt.sock";
    EXPECT_EQ(CInstanceServer::DefaultSocketPath(false), QString()); // not made yet
    EXPECT_EQ(CInstanceServer::DefaultSocketPath(true), expected);
    EXPECT_TRUE(IsPrivateFolder(m_tmp.path() + "/quorvanta-gravidel"));
    EXPECT_EQ(CInstanceServer::DefaultSocketPath(false), expected);
    // Opened up by someone's umask or hand: not trusted as it is, closed again when the server makes it.
    const QByteArray folder = QFile::encodeName(m_tmp.path() + "/quorvanta-gravidel");
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    EXPECT_EQ(CInstanceServer::DefaultSocketPath(false), QString());
    EXPECT_EQ(CInstanceServer::DefaultSocketPath(true), expected);
    EXPECT_TRUE(IsPrivateFolder(m_tmp.path() + "/quorvanta-gravidel"));
    ASSERT_TRUE(m_server.Listen());
    EXPECT_EQ(m_server.SocketPath(), expected);
    EXPECT_TRUE(RunWhileServing([&] { return CInstanceServer::SendOpenRequest("/d.qdy"); }));
}

TEST_F(InstanceServerTest, NeverFollowsALinkToTheSocketFolder)
{
    QString runtime = m_tmp.filePath("runtime");
    ASSERT_TRUE(QDir().mkdir(runtime));
    ASSERT_EQ(::symlink(QFile::encodeName(m_tmp.path()).constData(),
                        QFile::encodeName(runtime + "/quorvanta-gravidel").constData()),
              0);
    CRuntimeDirSetting setting(runtime);
    EXPECT_EQ(CInstanceServer::DefaultSocketPath(true), QString());
    EXPECT_FALSE(m_server.Listen());
    EXPECT_FALSE(CInstanceServer::SendOpenRequest("/d.qdy"));
}

} // namespace
