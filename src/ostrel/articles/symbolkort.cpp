/*
 * Carries symbols from the register to cards on the screen. LeggTilSymbol copies a register row
 * into a list in memory and reads the picture bytes through SymbolBildeData and SymbolFil;
 * FlyttSymbol moves rows between two such lists, and VisSymbolKort draws a list. kFields is the
 * shared column set, so a field added there is declared, copied and moved without further changes.
 */
#include "symbolkort.h"

#include "core/applicationpath.h"
#include "core/dataset.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPixmap>

namespace ostrel::articles {

namespace {

constexpr int kCard = 64;
const char* const kFields[] = {"Sym_Id", "Sym_Syk_Id", "Sym_Navn", "Syk_Navn", "Sym_Filnavn", "Image"};

} // namespace

QString SymbolFil(const QString& symFilnavn)
{
    // Backslashes are turned first, because Qt splits paths on "/" and outside Windows would take
    // "Bilder\ost.png" as one file name. After the turn it gives "ost.png".
    const QString name = QFileInfo(QString(symFilnavn).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    // A text that ends in a slash has an empty file name, and "." or ".." would point at a folder
    // instead of a file.
    if (name.trimmed().isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        return {};
    return GetApplicationFolder() + QStringLiteral("Symboler/") + name;
}

QByteArray SymbolBildeData(const QString& symFilnavn)
{
    const QString path = SymbolFil(symFilnavn);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void DeklarerSymbolFelter(TDataSet& list)
{
    for (const char* f : kFields)
        list.DeclareField(QString::fromLatin1(f));
}

void LeggTilSymbol(TDataSet& list, const TDataSet& source)
{
    list.Append();
    for (const char* f : kFields) {
        const QString name = QString::fromLatin1(f);
        if (TField* from = source.FindField(name))
            list.FieldByName(name)->SetValue(from->Value());
    }
    // Set after the loop, so the bytes from the folder replace an Image value the source may have
    // brought. No bytes are stored as null.
    const QByteArray data = SymbolBildeData(source.FieldByName(QStringLiteral("Sym_Filnavn"))->AsString());
    list.FieldByName(QStringLiteral("Image"))->SetValue(data.isEmpty() ? QVariant() : QVariant(data));
    list.Post();
}

bool FlyttSymbol(TDataSet& from, TDataSet& to, int symId)
{
    from.CheckBrowseMode();
    if (!from.Locate(QStringLiteral("Sym_Id"), symId))
        return false;
    to.Append();
    for (const char* f : kFields) {
        const QString name = QString::fromLatin1(f);
        to.FieldByName(name)->SetValue(from.FieldByName(name)->Value());
    }
    to.Post();
    // Deleted only after the copy is posted, so a Post that throws leaves the symbol in its first
    // list.
    from.Delete();
    return true;
}

void VisSymbolKort(QListWidget* cards, TDataSet& list)
{
    cards->clear();
    if (!list.Active())
        return;
    const int id = list.FieldByName(QStringLiteral("Sym_Id"))->Index();
    const int navn = list.FieldByName(QStringLiteral("Sym_Navn"))->Index();
    const int kategori = list.FieldByName(QStringLiteral("Syk_Navn"))->Index();
    const int image = list.FieldByName(QStringLiteral("Image"))->Index();
    for (int r = 0; r < list.RecordCount(); ++r) {
        auto* item = new QListWidgetItem(list.CellValue(r, navn).toString(), cards);
        item->setData(Qt::UserRole, list.CellValue(r, id));
        item->setToolTip(list.CellValue(r, kategori).toString());
        QImage picture;
        // Empty or unreadable bytes fail to load, and the card then shows its name alone. Smaller
        // pictures are enlarged too: 32 x 32 becomes 64 x 64, and 128 x 96 becomes 64 x 48.
        if (picture.loadFromData(list.CellValue(r, image).toByteArray()))
            item->setIcon(QPixmap::fromImage(picture.scaledToWidth(kCard, Qt::SmoothTransformation)));
    }
}

QListWidget* LagSymbolKortliste(QWidget* parent, const char* name)
{
    auto* cards = new QListWidget(parent);
    cards->setObjectName(QString::fromLatin1(name));
    cards->setViewMode(QListView::IconMode);
    cards->setResizeMode(QListView::Adjust);
    cards->setMovement(QListView::Static);
    cards->setIconSize(QSize(kCard, kCard));
    cards->setWordWrap(true);
    return cards;
}

} // namespace ostrel::articles
