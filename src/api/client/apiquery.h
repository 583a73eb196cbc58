// Query and path values of REST API routes as text, and the address builder of a route:
// base address + "Controller/Action?" + "name=value&" per argument.
#pragma once

#include <QString>
#include <QtGlobal>

// UTF-8 bytes; letters, digits and - _ . ~ ! * ' ( ) unchanged; space as "+"; every other
// byte as "%" and two upper-case hexadecimal digits.
QString ApiQueryText(const QString& value);
QString ApiQueryValue(qint64 value);
QString ApiQueryValue(bool value);

class TapiRoute {
public:
    // route is "Controller/Action?" or "Controller/{Name}/Action?"
    TapiRoute(const QString& baseUrl, const QString& route);
    TapiRoute& Add(const QString& name, const QString& text);
    TapiRoute& Add(const QString& name, qint64 value);
    TapiRoute& Add(const QString& name, int value) { return Add(name, qint64(value)); }
    TapiRoute& Add(const QString& name, bool value);
    // Replaces the first placeholder {name} (any letter case) with the value's text.
    TapiRoute& Path(const QString& name, const QString& text);
    TapiRoute& Path(const QString& name, qint64 value);
    QString Url() const { return FUrl; }

private:
    TapiRoute& AddRaw(const QString& name, const QString& encoded);
    TapiRoute& PathRaw(const QString& name, const QString& encoded);
    QString FUrl;
};
