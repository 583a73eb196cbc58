// Comparing outputs with the reference files under tests/data (OSTREL_TEST_DATA). A missing
// reference fails; with OSTREL_UPDATE_REFERENCES=1 the output is written as the reference.
#pragma once

#include <QString>
#include <QStringList>

// The output of a program (stdout), failing the test when it does not end with code 0.
QString RunTool(const QString& program, const QStringList& args);
// Compares text with tests/data/<name>; an empty string when equal, else what differs.
QString CompareText(const QString& name, const QString& actual);
// Renders every page of a PDF at a low resolution in grey and compares each with
// tests/data/<name>-<page>.png: equal sizes and at most 1 % of pixels far apart.
QString ComparePdfPages(const QString& name, const QString& pdfFile);
