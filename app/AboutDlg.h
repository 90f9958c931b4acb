#pragma once

#include "app/SystemInfo.h"
#include "controls/DialogUnits.h"

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

// The program's icon at twice its size in a black frame with a dark grey drop shadow, as both the splash
// window and the About box show it. Disabled, never takes the focus, draws nothing when the icon is missing.
class CIconFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CIconFrame(QWidget* parent = nullptr);

    // Sets the size, keeping the position, to (2 x icon width + 8) by (2 x icon height + 8) pixels, with the
    // system's icon size (normally 32 by 32, giving 72 by 72).
    void SizeToContent();

    // The system's icon size, pixels.
    static QSize IconSize();

    // Draws another icon (a resource or file path, SVG or bitmap); a path that cannot be loaded leaves the
    // control blank.
    void SetIconPath(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_strIconPath;
};

// Texts of the About box's three facts, from strings 18-22, numbers in whole kilobytes.
QString MemoryText(const std::optional<std::uint64_t>& kb);
QString CoprocessorText(bool present);
QString DiskSpaceText(const std::optional<std::uint64_t>& kb);

// The modal About box: the framed icon, the title and three live facts about the machine.
class CAboutBox : public QDialog
{
    Q_OBJECT
public:
    // Shows facts as given (tests pass their own; ShowAboutBox asks the system).
    explicit CAboutBox(const CSystemFacts& facts, QWidget* parent = nullptr);

    CIconFrame* IconFrame() const { return m_icon; }
    // The filled-in texts (controls 131, 134 and 135).
    QString MemoryValue() const;
    QString CoprocessorValue() const;
    QString DiskValue() const;

private:
    CIconFrame* m_icon;    // child
    QLabel* m_memory;      // child
    QLabel* m_coprocessor; // child
    QLabel* m_disk;        // child
};

// Runs the About box modally over parent with the facts of this machine and the current folder.
void ShowAboutBox(QWidget* parent);
