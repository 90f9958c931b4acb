#pragma once

#include "core/ReportFormats.h"

#include <QPageLayout>
#include <QPageSize>

#include <optional>
#include <string>
#include <vector>

// The page size of a report's PDF where none is asked for: Letter where the locale measures in US units,
// A4 elsewhere, as a print dialog proposes.
QPageSize::PageSizeId DefaultReportPaper();

// The page layout of a new printer (the program's printer before Print Setup changes it) on paper.
QPageLayout ReportPageLayout(QPageSize::PageSizeId paper);

// The report of days in format: the text formats of core/ReportFormats.h, or for Pdf the analysis
// print-out of every day, each day from a new page, at the printer's resolution on the page layout, in the
// default print font (a font chosen for printing in this run is not used, so the file is the same whoever
// makes it). The PDF needs a QGuiApplication. Returns the file's bytes, or nothing with error set to a
// one-line reason.
std::optional<std::string> RenderReport(const std::vector<CReportedDay>& days, const CReportTargets& targets,
                                        ReportFormat format, const QPageLayout& layout, std::string& error);
