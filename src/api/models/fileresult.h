// The answer of the routes that return a file (PDF documents, labels, downloads): not a JSON
// model. The REST API client fills it from the answer: the body, the content type and the
// file name of the Content-Disposition header.
#pragma once

#include <QByteArray>
#include <QString>

class IapiFileResult {
public:
    virtual ~IapiFileResult() = default;
    virtual QString GetFilename() const = 0;
    virtual void SetFilename(const QString& value) = 0;
    virtual QString GetMimeType() const = 0;
    virtual void SetMimeType(const QString& value) = 0;
    virtual const QByteArray& GetStream() const = 0;
    virtual void SetStream(const QByteArray& value) = 0;
};

class TapiFileResult final : public IapiFileResult {
public:
    using Interface = IapiFileResult;

    QString GetFilename() const override { return _Filename; }
    void SetFilename(const QString& value) override { _Filename = value; }
    QString GetMimeType() const override { return _MimeType; }
    void SetMimeType(const QString& value) override { _MimeType = value; }
    const QByteArray& GetStream() const override { return _Stream; }
    void SetStream(const QByteArray& value) override { _Stream = value; }

private:
    QString _Filename;
    QString _MimeType;
    QByteArray _Stream;
};
