/*
 * Moves one day between memory and its file. ReadDayFile and WriteDayFile do the work, and their
 * exceptions become returned CFileError values here. Path, title and modified flag change after
 * the file call has come back without an exception. The proposed save name comes from the path, or
 * from the title while the path is empty.
 */
#include "core/VytDoc.h"

#include "core/DayArchive.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

bool CVytDoc::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    m_bModified = false;
    return true;
}

void CVytDoc::DeleteContents()
{
    for (CMeal& meal : m_meal)
        meal.RemoveAll();
}

std::optional<CFileError> CVytDoc::OnOpenDocument(const std::string& path)
{
    try {
        // Read into a day of its own first, so that a failure leaves this one untouched.
        CDayMeals meals = ReadDayFile(path);
        m_meal = std::move(meals);
    } catch (const CFileError& error) {
        return error;
    } catch (const std::exception&) {
        return CFileError(FileErrorKind::OtherOpening); // out of memory, say
    }
    SetPathName(path);
    m_bModified = false;
    return std::nullopt;
}

std::optional<CFileError> CVytDoc::OnSaveDocument(const std::string& path)
{
    try {
        WriteDayFile(path, m_meal);
    } catch (const CFileError& error) {
        return error;
    } catch (const std::exception&) {
        return CFileError(FileErrorKind::OtherSaving);
    }
    SetPathName(path);
    m_bModified = false;
    return std::nullopt;
}

void CVytDoc::SetPathName(const std::string& path, bool bSetTitle)
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    // An empty path, or one that absolute cannot resolve, is kept as it came, so empty still means
    // no file. Otherwise dots are folded by text alone: /a/../b/x.qdy becomes /b/x.qdy.
    m_strPathName = ec || path.empty() ? path : full.lexically_normal().string();
    if (bSetTitle)
        m_strTitle = std::filesystem::path(m_strPathName).filename().string();
}

std::string CVytDoc::GetProposedFileName() const
{
    if (!m_strPathName.empty())
        return m_strPathName;
    return ProposeFileName(m_strTitle);
}

std::string CVytDoc::ProposeFileName(const std::string& title)
{
    // Count characters, not bytes, so that a UTF-8 title is never cut inside a character.
    std::size_t end = 0;
    for (int nChars = 0; end < title.size() && nChars < 8; ++nChars) {
        ++end;
        while (end < title.size() && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80)
            ++end;
    }
    std::string name = title.substr(0, end);
    // "Breakfast" ends as "Breakfas.qdy" and "Day 12" as "Day.qdy"; an empty title, or one that
    // starts with a stop character, leaves just the extension.
    const std::size_t stop = name.find_first_of(" #%;/\\");
    if (stop != std::string::npos)
        name.erase(stop);
    return name + DAY_FILE_EXTENSION;
}
