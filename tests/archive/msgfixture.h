// Outlook message files made by the tests themselves: a compound file with the property
// streams, recipient and attachment storages the reader expects.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

struct TMsgSpec {
    QString Subject, SenderName, SenderAddress, Body;
    bool Unicode = true; // text properties as UTF-16, else as 8-bit text
    QList<QPair<QString, QString>> Recipients; // name, address
    struct Attachment {
        QString Name;
        QByteArray Data;
        std::shared_ptr<TMsgSpec> Embedded;
    };
    QList<Attachment> Attachments;
};

QByteArray BuildMsg(const TMsgSpec& spec);
