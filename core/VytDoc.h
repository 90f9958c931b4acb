#pragma once

#include "core/FileError.h"
#include "core/Meal.h"

#include <optional>
#include <string>

// One day document: six meals, the modified flag, the path it was read from or saved to, and its title.
// The document manager of the user interface creates, names, opens, saves and closes it.
class CVytDoc
{
public:
    CVytDoc() = default;

    // Starts an empty day: six empty meals, no path, flag clear. Always succeeds.
    bool OnNewDocument();
    // Destroys every entry of the six meals.
    void DeleteContents();

    // Reads the day file at path. On success the meals are replaced, the flag is cleared and the path and
    // title taken from path; on failure the error is returned and the document is exactly as it was.
    std::optional<CFileError> OnOpenDocument(const std::string& path);
    // Writes the day to path, replacing the file only once the new bytes are complete. On success the flag is
    // cleared and the path and title taken from path; on failure the error is returned, the document and any
    // previous file at path are unchanged and no partial file is left.
    std::optional<CFileError> OnSaveDocument(const std::string& path);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }

    // Full path of the day file; empty for a day never saved.
    const std::string& GetPathName() const { return m_strPathName; }
    // Sets the path; with bSetTitle the title becomes the path's file name.
    void SetPathName(const std::string& path, bool bSetTitle = true);

    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }

    // The name a Save As dialog proposes: the path of a saved day, else ProposeFileName of the title.
    std::string GetProposedFileName() const;
    // The title cut to at most 8 characters, cut again before the first space, '#', '%', ';', '/' or '\',
    // followed by ".qdy" ("KVX1" gives "KVX1.qdy").
    static std::string ProposeFileName(const std::string& title);

    CDayMeals m_meal;

private:
    bool m_bModified = false;
    std::string m_strPathName;
    std::string m_strTitle;
};
