#pragma once

// Part of the print module (app/print/PrintModule.h): the Print button of the nutrient graph.

#include "output/PrintHooks.h"

class CChartControl;
class QPrinter;
class QString;
class QWidget;

// Asks where to print, on the program's printer, then prints graph there, as a PDF titled title when the
// printer prints to a file.
void PrintGraphAsked(const CChartControl& graph, const QString& title, QWidget* parent);
// graph on the upper half of a page of printer (IPrintModule::PrintChart).
bool PrintChartOn(const CChartControl& graph, QPrinter& printer);

void SetGraphPrintDialogHook(GraphPrintDialogHook hook);
