#pragma once

// Part of the print module (app/print/PrintModule.h).

#include "controls/PdfFile.h"
#include "core/Canvas.h"

class QPrinter;
class QString;

// The printer every print-out and Print Setup share; made on first use, it lives until the program ends
// (it goes just before the QApplication does).
QPrinter& VytPrinter();

// Where printer prints to a file, and with what page setup.
CPdfPages PdfPagesOf(const QPrinter& printer);

// The pages chosen in the print dialog ("Pages from ... to ..."); all of them unless a range was chosen.
CPageRange PagesChosen(const QPrinter& printer);
// Makes the next print dialog on printer offer all pages again: a range is chosen for one job.
void ChooseAllPages(QPrinter& printer);
// "1 page", "3 pages".
QString PageCountText(int nPages);
