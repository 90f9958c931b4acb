#pragma once

// Part of the print module (app/print/PrintModule.h).

#include "controls/PdfFile.h"

class QPrinter;

// The printer every print-out and Print Setup share; made on first use, it lives until the program ends
// (it goes just before the QApplication does).
QPrinter& VytPrinter();

// Where printer prints to a file, and with what page setup.
CPdfPages PdfPagesOf(const QPrinter& printer);
