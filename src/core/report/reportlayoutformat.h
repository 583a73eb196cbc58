// The text form of report layouts. One statement per line: a keyword and name=value pairs
// (values with blanks in double quotes, \" \\ and \n inside them). "#" begins a comment line.
//
//   ostrel-rapport 1
//   report title="Vareliste" page=A4 orientation=portrait margins="10 12.7 10 12.7"
//   dataset name=qryVarer
//     param name=FraVare type=string prompt=yes
//     sql
//       select Va_Id, Va_Navn from Vare where Va_Id >= :FraVare order by Va_Id
//     endsql
//   end
//   band kind=pageheader name=qrbPageHeader height=12
//     label name=qrlblTitle x=0 y=0 w=120 h=6 text="Vareliste" font="Arial 12 bold"
//     expr name=sdPageNumber x=150 y=0 w=35 h=5 expr="'Side ' + STR(PAGENUMBER)" align=right
//   end
//   band kind=detail name=Master dataset=qryVarer height=5
//     field x=0 y=0 w=30 h=5 field=qryVarer.Va_Id
//   end
//
// Band kinds: title, pageheader, columnheader, detail, subdetail (master=<band>),
// groupheader (master=<band> expr=<key>), groupfooter (group=<header>), summary, pagefooter.
// Items: label, field, expr, image, line, rect, barcode (type=ean13|code128|qr|... with its data
// from one of text=, field= or expr=; hrt=no leaves out the text under the bars). The first line names the format's version; a
// newer version than the program knows is refused rather than half read.
#pragma once

#include "core/exception.h"
#include "core/report/reportlayout.h"

namespace ostrel::report {

constexpr int kLayoutFormatVersion = 1;

// A layout text that cannot be read: the message names the line.
class ELayoutError : public Exception {
public:
    ELayoutError(int line, const QString& what);
    int Line() const { return FLine; }

private:
    int FLine;
};

// Reads a layout; raises ELayoutError. Expressions are checked as well, so a layout that
// parses also runs.
TReportLayout ParseLayout(const QString& text);
// Writes the layout in the current version; ParseLayout(WriteLayout(x)) gives x again.
QString WriteLayout(const TReportLayout& layout);

// Whether the bytes look like a layout of this format (the first statement).
bool IsLayoutText(const QByteArray& bytes);

} // namespace ostrel::report
