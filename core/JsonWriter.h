#pragma once

#include <string>
#include <string_view>
#include <vector>

// One JSON document (RFC 8259), indented by two blanks a level; a container begun "compact" stays on one
// line. The caller pairs every Begin with its End and gives each member of an object a Key first.
class CJsonWriter
{
public:
    void BeginObject(bool bCompact = false);
    void EndObject();
    void BeginArray(bool bCompact = false);
    void EndArray();
    // The name of the next member of the current object.
    void Key(std::string_view name);

    // A string. Bytes that are not UTF-8 are read as Windows-1252; quotes, backslashes, control characters
    // and the line and paragraph separators U+2028 and U+2029 are escaped.
    void String(std::string_view text);
    // A number written as given: only for the texts of the number functions, which are JSON numbers.
    void Number(std::string_view number);
    void Bool(bool b);
    void Null();

    // The document, ending with a line end once the outermost container is closed.
    const std::string& GetText() const { return m_str; }

private:
    struct SLevel
    {
        bool bCompact = false;
        bool bEmpty = true;
    };
    void BeforeValue();
    void NewLine();
    void Begin(char open, bool bCompact);
    void End(char close);
    void AppendString(std::string_view text);

    std::string m_str;
    std::vector<SLevel> m_levels;
    bool m_bAfterKey = false;
};
