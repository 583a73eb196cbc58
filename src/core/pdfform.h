// The text fields of a PDF form: found by their full names (the partial names of the field
// and its parents joined by "."), given a value, with a simple appearance drawn so that viewers
// that do not draw fields themselves show it too, or moved on the page. Saving appends the
// changes to the original bytes (an incremental update), so the template file is only read.
#pragma once

#include "pdfdocument.h"

#include <QRectF>
#include <QStringList>

namespace ostrel::pdf {

class TPdfForm {
public:
    // Reads the file; EPdfError with a Norwegian message when it cannot be read or filled.
    void Open(const QString& fileName);
    void Load(const QByteArray& data);

    QStringList FieldNames() const;
    bool HasField(const QString& name) const;
    // The field's value as text; empty when it has none.
    QString FieldValue(const QString& name);
    // The rectangle of the field's first widget in page units (x and y from the lower left
    // corner of the page, y upwards).
    QRectF FieldRect(const QString& name);

    // Sets the value of a text field; EPdfError when the form has no such text field.
    void SetFieldValue(const QString& name, const QString& value);
    // Moves every widget of the field by dx to the right and dy upwards; EPdfError when the
    // form has no such field.
    void MoveField(const QString& name, double dx, double dy);

    QByteArray Save() const { return FDoc.Save(); }
    // Writes the filled form (through a temporary file, so a failed write leaves no half file).
    void SaveAs(const QString& fileName) const;

    TPdfDocument& Document() { return FDoc; }

private:
    struct TField {
        QString Name;
        int Num = 0;
        QByteArray Type; // /FT, inherited
        QByteArray Appearance; // /DA, inherited
        int Quadding = 0; // /Q, inherited
        std::vector<int> Widgets;
    };
    void ReadFields();
    void Walk(const TPdfObject& ref, const QString& parent, const TField& inherited, int depth, std::set<int>& seen);
    const TField& Field(const QString& name) const;
    void DrawAppearance(const TField& field, int widget, const QString& value);
    void SetNeedAppearances();
    int FontObject();

    TPdfDocument FDoc;
    std::vector<TField> FFields;
    QByteArray FFormAppearance; // the form's /DA
    int FFont = 0;
};

// A text for the form: PDFDocEncoding where it holds every character, else UTF-16BE with
// its byte-order mark; and back.
QByteArray PdfTextString(const QString& text);
QString PdfTextFromBytes(const QByteArray& bytes);

} // namespace ostrel::pdf
