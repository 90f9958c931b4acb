/*
 * Gives each test a private folder and reads, writes and lists files in it. SetUp makes a CTempDir
 * and copies its path to m_dir; TearDown destroys it, and the destructor deletes the whole tree. A
 * folder that could not be made is carried as an empty path, which the destructor skips and SetUp
 * turns into a failure.
 */
#include "TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

namespace testsupport {

CTempDir::CTempDir(const std::string& prefix)
{
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in the string itself, so pattern must be writable and holds the
    // real path afterwards.
    if (::mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
}

CTempDir::~CTempDir()
{
    if (m_path.empty())
        return;
    std::error_code ec;
    // A test may have locked a folder or file against its own user; open them up so all of it can go.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    // A folder gets its rights before increment(ec) descends into it, so locked ones can be walked
    // too. Symbolic links are skipped because permissions() would follow them and change a target
    // outside the tree.
    for (auto it = fs::recursive_directory_iterator(m_path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(m_path, ec);
}

void TempDirTest::SetUp()
{
    m_temp = std::make_unique<CTempDir>(
        ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name());
    m_dir = m_temp->Path();
    // A fatal failure in SetUp keeps the test body from running.
    ASSERT_FALSE(m_dir.empty()) << "no temporary folder";
}

void TempDirTest::TearDown()
{
    m_temp.reset();
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Bytes above 127 survive the char conversion modulo 256: 0xE9 arrives as 233.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> FolderNames(const fs::path& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    // Directory order is unspecified; sorting lets two listings be compared with ==.
    std::sort(names.begin(), names.end());
    return names;
}

fs::path MakeDeepFolder(const fs::path& under, std::size_t length)
{
    std::string path = under.string();
    EXPECT_LT(path.size() + 1, length) << "the temporary folder is too deep already";
    while (path.size() + 1 < length) {
        // Whole folder names of 200 bytes, the last one what is left (never a lone byte after a slash).
        std::size_t name = std::min<std::size_t>(200, length - path.size() - 1);
        // Each turn adds a slash and a name, so one byte left over could not be filled. From 50
        // bytes to 252, 201 remain after the slash: the name shrinks to 199, giving 250, and "/d"
        // completes 252.
        if (length - path.size() - 1 - name == 1)
            --name;
        path += "/" + std::string(name, 'd');
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    EXPECT_FALSE(ec) << ec.message();
    return path;
}

} // namespace testsupport
