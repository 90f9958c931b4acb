#pragma once

#include <QCursor>
#include <QGuiApplication>

// The wait cursor over the whole program for as long as the object lives (a command that takes more than a
// moment); nested ones stack.
class CWaitCursor
{
public:
    CWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
