#pragma once

class QPrinter;

// The printer every print-out and Print Setup share; made on first use, it lives until the program ends
// (it goes just before the QApplication does).
QPrinter& VytPrinter();
