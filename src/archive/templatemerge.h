// New documents from a word-processing template, filled with the mail-merge data file
// ("Adresse.txt", tab-separated, the column names on its first line) by our own code: a
// .docx/.dotx template's MERGEFIELD fields and an .odt/.ott template's database fields are
// replaced by the values of the data records (the body once per record) and the result is
// a plain document (.docx or .odt) that no longer refers to a data source.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ostrel::archive {

struct TMergeData {
    QStringList Columns;
    QList<QStringList> Records;
};

// The data file's first line.
QString MergeFileHeader();
// Writes the data file (UTF-8): the header and then the lines given, each tab-separated.
void WriteMergeFile(const QString& path, const QStringList& lines);
TMergeData ReadMergeFile(const QString& path);

// The extension of the document a template makes: ".docx" for .docx and .dotx, ".odt" for
// .odt and .ott (any case). Raises for templates that cannot be filled here.
QString MergedFileExtension(const QString& templatePath);

// Fills the template and writes the document to outputPath, which must not exist.
// Raises Exception with the reason.
void MergeTemplate(const QString& templatePath, const TMergeData& data, const QString& outputPath);

} // namespace ostrel::archive
