#pragma once

// A fresh folder for each test, and small helpers on the files in it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A new private folder under the system's temporary folder, named prefix and six random characters. It goes
// with everything in it when the object does, whatever modes a test gave the files and folders inside.
class CTempDir
{
public:
    explicit CTempDir(const std::string& prefix = "gravidel");
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    // The folder; empty when it could not be made.
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Fixture: m_dir is a new folder for each test. A derived SetUp or TearDown calls this one's.
class TempDirTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path m_dir;

private:
    std::unique_ptr<CTempDir> m_temp;
};

// The bytes of a file; empty when it cannot be read.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);
// Makes the file hold exactly these bytes.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::filesystem::path& path, const std::string& text);
// The names in a folder, sorted, so that a left-over temporary file shows.
std::vector<std::string> FolderNames(const std::filesystem::path& dir);
// Makes folders inside under until the innermost one's path is exactly length bytes long, and returns that
// path: for files whose paths come near the system's limit.
std::filesystem::path MakeDeepFolder(const std::filesystem::path& under, std::size_t length);

} // namespace testsupport
