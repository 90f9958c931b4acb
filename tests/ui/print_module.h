#pragma once

#include "app/print/PrintModule.h"

#include <QString>

#include <cstdlib>
#include <iostream>

// The print module as the program loads it (controls/PrintService.h): tests reach the printer, the jobs and
// the hooks through the module's own interface, so they run the module's code, not a copy linked in.
inline IPrintModule& PrintModule()
{
    QString message;
    IPrintService* service = PrintService(message);
    if (!service) {
        std::cerr << message.toStdString() << '\n';
        std::abort();
    }
    return static_cast<IPrintModule&>(*service);
}
