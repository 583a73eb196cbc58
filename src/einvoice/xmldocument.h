// The XML document object under the e2b document model: a plain element tree with the few
// operations the node types stand on.
//
// A node (TXMLNode) is a handle on one element of a document; the document owns every
// element, so a handle is valid as long as its document and its element live. A child
// element comes into being the first time an accessor reaches it (read or write) and is
// appended as the last child of its parent at that moment, so the order of elements in the
// text is the order of first access. Attributes keep the order in which they were first set.
//
//   TXMLDocument doc;
//   TXMLNode root = doc.GetDocBinding(QStringLiteral("Interchange"));
//   root.ChildNode(QStringLiteral("Invoice")).ChildNode(QStringLiteral("MessageNumber")).SetNodeValue(QStringLiteral("1"));
//   doc.XML();   // <Interchange><Invoice><MessageNumber>1</MessageNumber></Invoice></Interchange>
//
// A list (TXMLNodeCollection) stands for all child elements of one name under one element,
// in document order; a collection node type is a node whose items are its own children.
//
// Reading a document (LoadFromXML) takes outside files: it refuses a document type
// declaration and entity references, and stops at the limits of TXMLReadLimits, with a
// Norwegian message, so a hostile file costs bounded time and memory.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

struct TXMLElement;

class TXMLNode {
public:
    TXMLNode() = default;
    explicit TXMLNode(TXMLElement* element) : FElement(element) {}

    bool IsNull() const { return FElement == nullptr; }
    TXMLElement* Element() const { return FElement; }
    QString NodeName() const;

    // The element's own text (its text content); writing replaces the element's content.
    QString NodeValue() const;
    void SetNodeValue(const QString& value) const;

    // The first child element of that name; created without namespace and appended as the
    // last child when there is none.
    TXMLNode ChildNode(const QString& name) const;
    // The same without creating it: a null node when there is none.
    TXMLNode FindChildNode(const QString& name) const;
    // The child elements in document order.
    QList<TXMLNode> ChildElements() const;

    // Attributes: empty text for an absent one; setting one creates it or replaces its value
    // in place.
    QString Attribute(const QString& name) const;
    bool HasAttribute(const QString& name) const;
    void SetAttribute(const QString& name, const QString& value) const;
    QList<QPair<QString, QString>> Attributes() const;

    // The markup of this element and everything under it.
    QString XML() const;

protected:
    // The accessors of the node types.
    QString ChildText(const char16_t* name) const;
    void SetChildText(const char16_t* name, const QString& value) const;
    qint32 ChildInt32(const char16_t* name) const;
    void SetChildInt32(const char16_t* name, qint32 value) const;
    quint32 ChildUInt32(const char16_t* name) const;
    void SetChildUInt32(const char16_t* name, quint32 value) const;
    QString AttributeText(const char16_t* name) const;
    void SetAttributeText(const char16_t* name, const QString& value) const;
    quint32 AttributeUInt32(const char16_t* name) const;
    void SetAttributeUInt32(const char16_t* name, quint32 value) const;
    template <class T>
    T ChildOf(const char16_t* name) const
    {
        return T(ChildNode(QString::fromUtf16(name)).Element());
    }

    TXMLElement* FElement = nullptr;
};

// The list base: the child elements named ItemTag() under one element.
class TXMLNodeCollection : public TXMLNode {
public:
    TXMLNodeCollection(TXMLElement* parent, const QString& itemTag) : TXMLNode(parent), FItemTag(itemTag) {}

    const QString& ItemTag() const { return FItemTag; }
    int Count() const;
    void Clear() const;
    void Delete(int index) const;
    // Removes that item; returns its former index, or -1 when it is no item of the list.
    int Remove(const TXMLNode& item) const;

protected:
    // A new item element: appended as the last child of the list's element for index -1,
    // placed before the item at index otherwise (index Count() appends as well).
    TXMLElement* AddItem(int index) const;
    // The item at a 0-based index; raises a Norwegian index error outside 0 to Count()-1.
    TXMLElement* ItemAt(int index) const;

private:
    QString FItemTag;
};

// The typed list of a repeated child element of node type T.
template <class T>
class TXMLNodeList : public TXMLNodeCollection {
public:
    using TXMLNodeCollection::TXMLNodeCollection;
    T Add() const { return T(AddItem(-1)); }
    T Insert(int index) const { return T(AddItem(index)); }
    T Items(int index) const { return T(ItemAt(index)); }
};

// A repeated child element holding text: each item is a plain element with its value.
class TXMLString_List : public TXMLNodeCollection {
public:
    using TXMLNodeCollection::TXMLNodeCollection;
    TXMLNode Add(const QString& value) const;
    TXMLNode Insert(int index, const QString& value) const;
    QString Items(int index) const;
};
using IXMLString_List = TXMLString_List;

// A repeated child element holding a decimal amount as text (the writer formats it).
class TXMLDecimalList : public TXMLString_List {
public:
    using TXMLString_List::TXMLString_List;
};
using IXMLDecimalList = TXMLDecimalList;

// The texts an XML file from outside is refused with, for every reader of such files.
namespace ostrel::xmlread {
// "Filen kan ikke leses som XML: " and what is wrong, with its line and column when known.
QString Fault(const QString& what, qint64 line = -1, qint64 column = -1);
QString TooLarge(qint64 size, qint64 max);
QString Doctype();
QString Entity(const QString& name);
QString TooDeep(int max);
QString TooLong(qint64 length, qint64 max);
QString PrematureEnd();
QString NotXml();
} // namespace ostrel::xmlread

// What a read accepts at most.
struct TXMLReadLimits {
    qint64 MaxBytes = 64LL * 1024 * 1024; // the whole input
    int MaxDepth = 128;                   // element nesting
    qint64 MaxNodes = 2000000;            // elements and texts in the document
    qint64 MaxTextLength = 32LL * 1024 * 1024; // characters of one text or attribute value
};

class TXMLDocument {
public:
    TXMLDocument();
    ~TXMLDocument();
    TXMLDocument(const TXMLDocument&) = delete;
    TXMLDocument& operator=(const TXMLDocument&) = delete;

    QString Version() const { return QStringLiteral("1.0"); }
    const QString& Encoding() const { return FEncoding; }
    void SetEncoding(const QString& encoding) { FEncoding = encoding; }

    // The document element; a null node when the document is empty.
    TXMLNode DocumentElement() const;
    // The document element, created with that name when the document is empty.
    TXMLNode GetDocBinding(const QString& name);
    // The markup of the document element and everything under it (empty for an empty
    // document): no declaration, no indentation, text and attribute values escaped, an
    // element without content written as an empty element. When the document element
    // declares a default namespace, each of its direct children (made without namespace)
    // carries xmlns="".
    QString XML() const;

    // Replaces the document with the one in data. Raises Exception with a Norwegian message
    // on text that is no well-formed XML, on a document type declaration or an entity
    // reference, and beyond the limits. The empty default-namespace declaration on the
    // document element's children is left out, as XML() writes it again.
    void LoadFromXML(const QByteArray& data, const TXMLReadLimits& limits = {});
    // The same from a file; its size is checked before it is read.
    void LoadFromFile(const QString& fileName, const TXMLReadLimits& limits = {});

private:
    std::unique_ptr<TXMLElement> FRoot;
    QString FEncoding = QStringLiteral("UTF-8");
};
