/*
 * Keeps an XML document as a tree of elements and text pieces, and reads and writes that tree with
 * Qt's stream classes. TXMLDocument owns the root and each element owns its children, while
 * TXMLNode and the lists only point into the tree. Node accessors and list operations work
 * directly on the children of one element, and those that change the children drop the element's
 * look-up cursor. LoadFromXML builds a separate tree under the given limits and puts it in place
 * once the whole input has been accepted. XML() walks the tree recursively and filters out
 * characters that XML cannot carry.
 */
#include "xmldocument.h"

#include "core/exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <vector>

// One node of the tree: an element, or a piece of text (an empty name).
struct TXMLElement {
    // For a loaded element this is the name with its prefix, as written in the file.
    QString Name;
    QString Text;
    QList<QPair<QString, QString>> Attributes;
    // Held by pointer, so an element keeps its address when the vector grows or shifts, and
    // handles to it stay valid until it is erased.
    std::vector<std::unique_ptr<TXMLElement>> Children;
    // Not owning; null for the document element.
    TXMLElement* Parent = nullptr;
    // Where the last look-up of a list's item left off and the last count, so that walking a
    // list by index stays linear; made by the first look-up, forgotten at any change of the
    // children.
    struct TCursor {
        // Two independent memories: Tag, Ordinal and Pos belong to ItemAt, CountTag and Count to
        // Count(). They may be about different item names. -1 means nothing is remembered yet.
        QString Tag, CountTag;
        int Ordinal = -1, Count = -1;
        size_t Pos = 0;
    };
    // Mutable because look-ups through a const element fill it in.
    mutable std::unique_ptr<TCursor> Cursor;

    bool IsText() const { return Name.isEmpty(); }
    void Changed() { Cursor.reset(); }
    TCursor& Look() const
    {
        if (!Cursor)
            Cursor = std::make_unique<TCursor>();
        return *Cursor;
    }
};

namespace {

const QString kXmlns = QStringLiteral("xmlns");

// Sets the parent link only; the caller still has to place the element among the parent's children
// or make it the root.
std::unique_ptr<TXMLElement> newElement(const QString& name, TXMLElement* parent)
{
    auto e = std::make_unique<TXMLElement>();
    e->Name = name;
    e->Parent = parent;
    return e;
}

TXMLElement* findChild(const TXMLElement* e, const QString& name)
{
    for (const auto& c : e->Children)
        if (!c->IsText() && c->Name == name)
            return c.get();
    return nullptr;
}

// The position among all children, including texts and elements of other names, as needed for
// vector insert and erase. The element must have a parent.
int indexInParent(const TXMLElement* e)
{
    const auto& siblings = e->Parent->Children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == e)
            return int(i);
    return -1;
}

[[noreturn]] void notANumber(const QString& text, const QString& name)
{
    throw Exception(QStringLiteral("«%1» i %2 er ikke et heltall.").arg(text, name));
}

// Blanks around the number are accepted, while an empty text is refused like any other non-number.
qint64 wholeNumber(const QString& text, const QString& name)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok)
        notANumber(text, name);
    return n;
}

// XML 1.0 has no way to carry these characters, escaped or not: they are left out.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

QString xmlText(const QString& s)
{
    bool clean = true;
    // Whole code points are tested, since a character above U+FFFF is two surrogates in a QString
    // and each half alone would fail the test. Text with nothing to drop is returned as it is.
    for (const char32_t c : s.toUcs4())
        if (!isXmlChar(c)) {
            clean = false;
            break;
        }
    if (clean)
        return s;
    QString out;
    for (const char32_t c : s.toUcs4())
        if (isXmlChar(c))
            out += QString::fromUcs4(&c, 1);
    return out;
}

// emptyNamespace concerns this element alone: its descendants inherit the empty namespace and get
// false. An element that has its own xmlns attribute keeps it and gets no second one, which would
// make the markup ill-formed. In a text, "a", carriage return, "b" is written as a&#13;b.
void writeElement(QXmlStreamWriter& w, const TXMLElement& e, bool emptyNamespace)
{
    if (e.IsText()) {
        // A carriage return written as it is would reach a reader as a line feed.
        const QStringList pieces = xmlText(e.Text).split(u'\r');
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                w.writeEntityReference(QStringLiteral("#13"));
            w.writeCharacters(pieces[i]);
        }
        return;
    }
    // An element without content ends as an empty element ("<a/>") at its end tag.
    w.writeStartElement(e.Name);
    // The declaration comes first, as on an element made outside the parent's namespace.
    if (emptyNamespace && std::none_of(e.Attributes.begin(), e.Attributes.end(), [](const auto& a) { return a.first == kXmlns; }))
        w.writeAttribute(kXmlns, QString());
    for (const auto& [name, value] : e.Attributes)
        w.writeAttribute(name, xmlText(value));
    for (const auto& c : e.Children)
        writeElement(w, *c, false);
    w.writeEndElement();
}

// Starts with emptyNamespace false, so markup taken from a single node lacks the xmlns="" that
// TXMLDocument::XML() adds to children of the root.
QString markup(const TXMLElement& e)
{
    QString out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(false);
    writeElement(w, e, false);
    return out;
}

// Gives an empty text both for a missing declaration and for xmlns="".
QString defaultNamespace(const TXMLElement& e)
{
    for (const auto& [name, value] : e.Attributes)
        if (name == kXmlns)
            return value;
    return QString();
}

[[noreturn]] void readError(const QString& what)
{
    throw Exception(ostrel::xmlread::Fault(what));
}

[[noreturn]] void readError(const QXmlStreamReader& r, const QString& what)
{
    throw Exception(ostrel::xmlread::Fault(what, r.lineNumber(), r.columnNumber()));
}

QString parserFault(const QXmlStreamReader& r)
{
    switch (r.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return ostrel::xmlread::PrematureEnd();
    case QXmlStreamReader::UnexpectedElementError:
        return QStringLiteral("et element står der det ikke kan stå");
    case QXmlStreamReader::NotWellFormedError:
    default:
        return ostrel::xmlread::NotXml();
    }
}

} // namespace

// --- TXMLNode ---------------------------------------------------------------------------

QString TXMLNode::NodeName() const { return FElement->Name; }

// Joins the element's direct text pieces only; for <a>x<b>y</b>z</a> the result is "xz".
QString TXMLNode::NodeValue() const
{
    QString text;
    for (const auto& c : FElement->Children)
        if (c->IsText())
            text += c->Text;
    return text;
}

void TXMLNode::SetNodeValue(const QString& value) const
{
    // This destroys child elements too, so handles to anything below this element become invalid.
    // Attributes stay. An empty value leaves no child at all, and the element is written as an
    // empty one.
    FElement->Children.clear();
    FElement->Changed();
    if (!value.isEmpty()) {
        auto t = newElement(QString(), FElement);
        t->Text = value;
        FElement->Children.push_back(std::move(t));
    }
}

TXMLNode TXMLNode::ChildNode(const QString& name) const
{
    if (TXMLElement* c = findChild(FElement, name))
        return TXMLNode(c);
    FElement->Children.push_back(newElement(name, FElement));
    // The new child is last and shifts nothing, but a remembered count for its name would now be
    // one short.
    FElement->Changed();
    return TXMLNode(FElement->Children.back().get());
}

TXMLNode TXMLNode::FindChildNode(const QString& name) const { return TXMLNode(findChild(FElement, name)); }

QList<TXMLNode> TXMLNode::ChildElements() const
{
    QList<TXMLNode> out;
    for (const auto& c : FElement->Children)
        if (!c->IsText())
            out << TXMLNode(c.get());
    return out;
}

QString TXMLNode::Attribute(const QString& name) const
{
    for (const auto& [n, v] : FElement->Attributes)
        if (n == name)
            return v;
    return QString();
}

bool TXMLNode::HasAttribute(const QString& name) const
{
    for (const auto& a : FElement->Attributes)
        if (a.first == name)
            return true;
    return false;
}

void TXMLNode::SetAttribute(const QString& name, const QString& value) const
{
    for (auto& a : FElement->Attributes)
        if (a.first == name) {
            a.second = value;
            return;
        }
    FElement->Attributes.append({name, value});
}

QList<QPair<QString, QString>> TXMLNode::Attributes() const { return FElement->Attributes; }

QString TXMLNode::XML() const { return markup(*FElement); }

// Reading creates a missing child, which then appears in the markup as an empty element.
// FindChildNode looks without that effect.
QString TXMLNode::ChildText(const char16_t* name) const { return ChildNode(QString::fromUtf16(name)).NodeValue(); }

void TXMLNode::SetChildText(const char16_t* name, const QString& value) const
{
    ChildNode(QString::fromUtf16(name)).SetNodeValue(value);
}

// A missing child is created with empty text, which is no number, so the call raises and the new
// element remains. toInt also refuses values outside 32 bits, such as 2147483648.
qint32 TXMLNode::ChildInt32(const char16_t* name) const
{
    const QString n = QString::fromUtf16(name);
    const QString text = ChildNode(n).NodeValue();
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    if (!ok)
        notANumber(text, n);
    return value;
}

void TXMLNode::SetChildInt32(const char16_t* name, qint32 value) const
{
    ChildNode(QString::fromUtf16(name)).SetNodeValue(QString::number(value));
}

quint32 TXMLNode::ChildUInt32(const char16_t* name) const
{
    const QString n = QString::fromUtf16(name);
    return quint32(wholeNumber(ChildNode(n).NodeValue(), n));
}

void TXMLNode::SetChildUInt32(const char16_t* name, quint32 value) const
{
    ChildNode(QString::fromUtf16(name)).SetNodeValue(QString::number(value));
}

QString TXMLNode::AttributeText(const char16_t* name) const { return Attribute(QString::fromUtf16(name)); }

void TXMLNode::SetAttributeText(const char16_t* name, const QString& value) const
{
    SetAttribute(QString::fromUtf16(name), value);
}

// Unlike the child accessors this adds nothing to the tree; an absent attribute reads as empty
// text and raises.
quint32 TXMLNode::AttributeUInt32(const char16_t* name) const
{
    const QString n = QString::fromUtf16(name);
    return quint32(wholeNumber(Attribute(n), n));
}

void TXMLNode::SetAttributeUInt32(const char16_t* name, quint32 value) const
{
    SetAttribute(QString::fromUtf16(name), QString::number(value));
}

// --- lists ------------------------------------------------------------------------------

int TXMLNodeCollection::Count() const
{
    // The remembered count holds for one item name only; another list over the same element counts
    // afresh and replaces it.
    if (FElement->Cursor && FElement->Cursor->Count >= 0 && FElement->Cursor->CountTag == FItemTag)
        return FElement->Cursor->Count;
    int n = 0;
    for (const auto& c : FElement->Children)
        n += !c->IsText() && c->Name == FItemTag;
    FElement->Look().CountTag = FItemTag;
    FElement->Look().Count = n;
    return n;
}

// Removes the items of this name and leaves texts and other elements alone. Handles to the removed
// items become invalid.
void TXMLNodeCollection::Clear() const
{
    auto& children = FElement->Children;
    std::erase_if(children, [this](const auto& c) { return !c->IsText() && c->Name == FItemTag; });
    FElement->Changed();
}

void TXMLNodeCollection::Delete(int index) const
{
    // ItemAt raises for a bad index before anything is changed.
    TXMLElement* item = ItemAt(index);
    FElement->Children.erase(FElement->Children.begin() + indexInParent(item));
    FElement->Changed();
}

int TXMLNodeCollection::Remove(const TXMLNode& item) const
{
    // Items are matched by identity, not by content, so an equal-looking element elsewhere gives
    // -1. Count() is read once, which holds because the loop returns right after the deletion.
    for (int i = 0, n = Count(); i < n; ++i)
        if (ItemAt(i) == item.Element()) {
            Delete(i);
            return i;
        }
    return -1;
}

TXMLElement* TXMLNodeCollection::AddItem(int index) const
{
    auto item = newElement(FItemTag, FElement);
    // Taken before the move below empties the unique_ptr.
    TXMLElement* added = item.get();
    auto& children = FElement->Children;
    // Appending goes behind all children, not behind the last item: with children Line, Total a
    // new Line lands after Total. Inserting translates the list index into a child position: with
    // Name, Line, Line, index 1 means position 2. Another index outside the list makes ItemAt
    // raise, and the tree stays as it was.
    if (index == -1 || index == Count())
        children.push_back(std::move(item));
    else
        children.insert(children.begin() + indexInParent(ItemAt(index)), std::move(item));
    FElement->Changed();
    return added;
}

TXMLElement* TXMLNodeCollection::ItemAt(int index) const
{
    const TXMLElement& e = *FElement;
    size_t pos = 0;
    int n = 0;
    // Resumes at the remembered item when the wanted index is the same or higher; a lower one
    // starts from the front. With children Line, Note, Line, Line, a look-up of index 1 remembers
    // ordinal 1 at position 2, and index 2 then continues from there and finds position 3.
    if (e.Cursor && e.Cursor->Ordinal >= 0 && e.Cursor->Tag == FItemTag && index >= e.Cursor->Ordinal) {
        pos = e.Cursor->Pos;
        n = e.Cursor->Ordinal;
    }
    // A negative index skips the loop and ends in the exception below.
    for (; index >= 0 && pos < e.Children.size(); ++pos) {
        const TXMLElement* c = e.Children[pos].get();
        if (c->IsText() || c->Name != FItemTag)
            continue;
        // Pos is stored as the position of the item itself, not the one after it, so that n and
        // pos agree when the next look-up resumes.
        if (n == index) {
            TXMLElement::TCursor& c = e.Look();
            c.Tag = FItemTag;
            c.Ordinal = n;
            c.Pos = pos;
            return e.Children[pos].get();
        }
        ++n;
    }
    throw Exception(QStringLiteral("Indeks %1 er utenfor listen %2 (%3 elementer).").arg(index).arg(FItemTag).arg(Count()));
}

TXMLNode TXMLString_List::Add(const QString& value) const
{
    TXMLNode item(AddItem(-1));
    item.SetNodeValue(value);
    return item;
}

TXMLNode TXMLString_List::Insert(int index, const QString& value) const
{
    TXMLNode item(AddItem(index));
    item.SetNodeValue(value);
    return item;
}

QString TXMLString_List::Items(int index) const { return TXMLNode(ItemAt(index)).NodeValue(); }

// --- the texts of a refused file ---------------------------------------------------------

namespace ostrel::xmlread {

QString Fault(const QString& what, qint64 line, qint64 column)
{
    // Without a position no full stop is added, so texts used this way bring their own, as
    // TooLarge does. Texts reported with a line and column must not end in one.
    if (line < 0)
        return QStringLiteral("Filen kan ikke leses som XML: %1").arg(what);
    return QStringLiteral("Filen kan ikke leses som XML: %1 (linje %2, kolonne %3).").arg(what).arg(line).arg(column);
}

QString TooLarge(qint64 size, qint64 max)
{
    return QStringLiteral("filen er på %1 byte, mer enn de %2 en XML-fil kan være.").arg(size).arg(max);
}

QString Doctype() { return QStringLiteral("filen har en dokumenttypedefinisjon (DTD), og det tar vi ikke imot"); }

QString Entity(const QString& name)
{
    return QStringLiteral("filen viser til entiteten «%1», og det tar vi ikke imot").arg(name);
}

QString TooDeep(int max) { return QStringLiteral("elementene ligger mer enn %1 nivåer dypt").arg(max); }

QString TooLong(qint64 length, qint64 max)
{
    return QStringLiteral("en tekst er på %1 tegn, mer enn de %2 et element kan ha").arg(length).arg(max);
}

QString PrematureEnd() { return QStringLiteral("filen slutter før dokumentet er ferdig"); }

QString NotXml() { return QStringLiteral("teksten er ikke gyldig XML"); }

} // namespace ostrel::xmlread

// --- the document -----------------------------------------------------------------------

TXMLDocument::TXMLDocument() = default;
// Defined here because destroying the unique_ptr needs the complete TXMLElement, which the header
// only declares.
TXMLDocument::~TXMLDocument() = default;

TXMLNode TXMLDocument::DocumentElement() const { return TXMLNode(FRoot.get()); }

TXMLNode TXMLDocument::GetDocBinding(const QString& name)
{
    // The name counts only for an empty document; an existing root is returned whatever it is
    // called.
    if (!FRoot)
        FRoot = newElement(name, nullptr);
    return TXMLNode(FRoot.get());
}

QString TXMLDocument::XML() const
{
    if (!FRoot)
        return QString();
    QString out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(false);
    const TXMLElement& root = *FRoot;
    // Without xmlns="", a child made without namespace would be read back as part of the root's
    // default namespace. The root is written by hand below so that this flag reaches its direct
    // children.
    const bool childrenOutside = !defaultNamespace(root).isEmpty();
    if (root.Children.empty()) {
        writeElement(w, root, false);
        return out;
    }
    w.writeStartElement(root.Name);
    for (const auto& [name, value] : root.Attributes)
        w.writeAttribute(name, xmlText(value));
    for (const auto& c : root.Children)
        writeElement(w, *c, childrenOutside && !c->IsText());
    w.writeEndElement();
    return out;
}

void TXMLDocument::LoadFromFile(const QString& fileName, const TXMLReadLimits& limits)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Filen %1 kan ikke åpnes: %2").arg(QFileInfo(fileName).fileName(), f.errorString()));
    // Refuses an oversized file before its content takes up memory; LoadFromXML checks again on
    // the bytes actually read.
    if (f.size() > limits.MaxBytes)
        readError(ostrel::xmlread::TooLarge(f.size(), limits.MaxBytes));
    LoadFromXML(f.readAll(), limits);
}

void TXMLDocument::LoadFromXML(const QByteArray& data, const TXMLReadLimits& limits)
{
    if (data.size() > limits.MaxBytes)
        readError(ostrel::xmlread::TooLarge(data.size(), limits.MaxBytes));
    QXmlStreamReader r(data);
    // With namespace processing off, prefixes stay in the names and xmlns declarations arrive as
    // ordinary attributes, so the tree can hold them and write them out again.
    r.setNamespaceProcessing(false);
    // The new tree grows here, apart from FRoot, so an exception at any point leaves the current
    // document untouched.
    std::unique_ptr<TXMLElement> root;
    // The innermost open element; null before the root starts and after it ends.
    TXMLElement* current = nullptr;
    int depth = 0;
    qint64 nodes = 0;
    // Names repeat: one shared copy of each keeps a large document small.
    QSet<QString> names;
    // QString shares its buffer between copies, so elements with the same name refer to one text,
    // which lives on after this set is gone.
    const auto shared = [&names](QStringView name) {
        const auto it = names.constFind(name.toString());
        return it != names.cend() ? *it : *names.insert(name.toString());
    };
    auto checkLength = [&](qsizetype length) {
        if (length > limits.MaxTextLength)
            readError(r, ostrel::xmlread::TooLong(length, limits.MaxTextLength));
    };
    while (!r.atEnd()) {
        switch (r.readNext()) {
        // No break is needed here or in the next case, because readError does not return.
        case QXmlStreamReader::DTD:
            readError(r, ostrel::xmlread::Doctype());
        // Predefined entities such as &amp; and character references do not come here; the reader
        // delivers them as characters.
        case QXmlStreamReader::EntityReference:
            readError(r, ostrel::xmlread::Entity(r.name().toString()));
        case QXmlStreamReader::StartElement: {
            // With the default limit, level 128 is accepted and 129 refused. This also bounds the
            // recursion when the loaded tree is written or destroyed.
            if (++depth > limits.MaxDepth)
                readError(r, ostrel::xmlread::TooDeep(limits.MaxDepth));
            if (++nodes > limits.MaxNodes)
                readError(r, QStringLiteral("filen har mer enn %1 elementer og tekster").arg(limits.MaxNodes));
            auto e = newElement(shared(r.qualifiedName()), current);
            // The root's attributes are already stored when its first child starts, so its
            // namespace can be asked for here. For the root itself current is null.
            const bool rootChild = current && current == root.get() && !defaultNamespace(*root).isEmpty();
            for (const QXmlStreamAttribute& a : r.attributes()) {
                checkLength(a.value().size());
                if (rootChild && a.qualifiedName() == kXmlns && a.value().isEmpty())
                    continue;
                e->Attributes.append({shared(a.qualifiedName()), a.value().toString()});
            }
            TXMLElement* added = e.get();
            if (current)
                current->Children.push_back(std::move(e));
            else
                root = std::move(e);
            current = added;
            break;
        }
        // Whether blank text is layout is known only at the end tag, once all children are in. An
        // element holding nothing but blanks keeps them, and so does non-blank text beside child
        // elements.
        case QXmlStreamReader::EndElement: {
            // Text between child elements is layout, not content.
            if (std::any_of(current->Children.begin(), current->Children.end(), [](const auto& c) { return !c->IsText(); }))
                std::erase_if(current->Children, [](const auto& c) { return c->IsText() && c->Text.trimmed().isEmpty(); });
            current = current->Parent;
            --depth;
            break;
        }
        case QXmlStreamReader::Characters: {
            // Text outside the root belongs to no element.
            if (!current)
                break;
            auto& children = current->Children;
            // The reader may deliver one text in several pieces, and a comment adds no node, so
            // "a<!--x-->b" becomes the single text "ab". The length is checked for the joined text
            // before it grows, and the text counts as one node.
            if (!children.empty() && children.back()->IsText()) {
                checkLength(children.back()->Text.size() + r.text().size());
                children.back()->Text += r.text();
            } else {
                checkLength(r.text().size());
                if (++nodes > limits.MaxNodes)
                    readError(r, QStringLiteral("filen har mer enn %1 elementer og tekster").arg(limits.MaxNodes));
                auto t = newElement(QString(), current);
                t->Text = r.text().toString();
                children.push_back(std::move(t));
            }
            break;
        }
        default: // the declaration, comments, processing instructions
            break;
        }
    }
    // atEnd() also turns true on a parse error, so leaving the loop does not yet mean the input
    // was complete.
    if (r.hasError())
        readError(r, parserFault(r));
    if (!root)
        readError(QStringLiteral("filen har ikke noe dokumentelement."));
    // The old tree is destroyed here, and handles into it become invalid.
    FRoot = std::move(root);
}
