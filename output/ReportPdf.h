#pragma once

#include "core/ReportFormats.h"

#include <QPageSize>

#include <string>
#include <vector>

// The page size of a report's PDF where none is asked for: Letter where the locale measures in US units,
// A4 elsewhere, as a print dialog proposes.
QPageSize::PageSizeId DefaultReportPaper();

// The analysis print-out of every day, each day from a new page, as a PDF of the given page size at the
// printer's resolution, in the default print font (a font chosen for printing is not used, so the file is
// the same whoever makes it). Needs a QGuiApplication. Returns the file's bytes, or nothing with error set
// to a one-line reason.
std::optional<std::string> RenderReportPdf(const std::vector<CReportedDay>& days, QPageSize::PageSizeId paper,
                                           std::string& error);
