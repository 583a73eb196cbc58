// The typed document model of the e2b Invoice Interchange 3.3 schema: one node type per
// complex type of the schema (e2bschema.inc), each a thin handle over an element of a
// TXMLDocument (xmldocument.h).
//
// Accessors are named after the element or attribute: a text, integer or attribute member N
// has N() and SetN(value); a single child element N() yields its node (created on first
// access, appended last); a repeated element N() yields its list (Add, Insert, Items, Count,
// ...); repeated text and decimal elements go through TXMLString_List and TXMLDecimalList. A
// node whose value is its own text (an identifier, a code) reads and writes it through
// NodeValue()/SetNodeValue(). Nothing is checked against the schema: values are stored as
// given, and reading an integer member that holds no whole number raises a Norwegian error.
//
//   TXMLPartyType buyer = invoice.InvoiceHeader().Buyer();
//   buyer.PartyId().SetNodeValue(QStringLiteral("10001"));
//   buyer.PartyId().SetschemeId(QStringLiteral("NO:ORGNR"));
//   buyer.ContactPerson().Add().SetName(QStringLiteral("Kari Nordmann"));
//
// Interface names of the schema (IXMLPartyType, ...) name the same classes.
#pragma once

#include "xmldocument.h"

// First the declarations of every node type and the list types over them.
#define E2B_LISTTYPE(L, IL, T) class T; using L = TXMLNodeList<T>; using IL = L;
#define E2B_TYPE(T, I) class T;
#define E2B_COLLECTION(T, I, Tag, ItemT) class T;
#define E2B_END()
#define E2B_TEXT(N)
#define E2B_INT(N)
#define E2B_UINT(N)
#define E2B_ATTR(N)
#define E2B_UATTR(N)
#define E2B_NODE(N, T)
#define E2B_LIST(N, L)
#define E2B_STRINGS(N)
#define E2B_DECIMALS(N)
#include "e2bschema.inc"
#include "e2bschemaend.inc"

// Then the node types with their accessors.
#define E2B_LISTTYPE(L, IL, T)
#define E2B_TYPE(T, I) \
    using I = T; \
    class T : public TXMLNode { \
    public: \
        using TXMLNode::TXMLNode;
#define E2B_COLLECTION(T, I, Tag, ItemT) \
    using I = T; \
    class T : public TXMLNodeCollection { \
    public: \
        explicit T(TXMLElement* element = nullptr) : TXMLNodeCollection(element, QStringLiteral(#Tag)) {} \
        ItemT Tag(int index) const { return ItemT(ItemAt(index)); } \
        ItemT Add() const { return ItemT(AddItem(-1)); } \
        ItemT Insert(int index) const { return ItemT(AddItem(index)); }
#define E2B_END() };
#define E2B_TEXT(N) \
    QString N() const { return ChildText(u"" #N); } \
    void Set##N(const QString& value) const { SetChildText(u"" #N, value); }
#define E2B_INT(N) \
    qint32 N() const { return ChildInt32(u"" #N); } \
    void Set##N(qint32 value) const { SetChildInt32(u"" #N, value); }
#define E2B_UINT(N) \
    quint32 N() const { return ChildUInt32(u"" #N); } \
    void Set##N(quint32 value) const { SetChildUInt32(u"" #N, value); }
#define E2B_ATTR(N) \
    QString N() const { return AttributeText(u"" #N); } \
    void Set##N(const QString& value) const { SetAttributeText(u"" #N, value); }
#define E2B_UATTR(N) \
    quint32 N() const { return AttributeUInt32(u"" #N); } \
    void Set##N(quint32 value) const { SetAttributeUInt32(u"" #N, value); }
#define E2B_NODE(N, T) \
    T N() const { return ChildOf<T>(u"" #N); }
#define E2B_LIST(N, L) \
    L N() const { return L(FElement, QStringLiteral(#N)); }
#define E2B_STRINGS(N) \
    TXMLString_List N() const { return TXMLString_List(FElement, QStringLiteral(#N)); }
#define E2B_DECIMALS(N) \
    TXMLDecimalList N() const { return TXMLDecimalList(FElement, QStringLiteral(#N)); }
#include "e2bschema.inc"
#include "e2bschemaend.inc"
