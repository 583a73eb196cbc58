// Helpers of the administrator windows' tests.
#pragma once

#include "../../support/testutil.h"

#include <QApplication>
#include <QFile>
#include <QList>
#include <QPair>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <zip.h>

// Runs work on the first visible window of class T as soon as one is shown (a modal window
// opened by the code under test) and ready says so, once. The check runs from the event
// loop the code under test keeps turning, so it never waits itself.
template <typename T>
void WhenShown(std::function<void(T*)> work, std::function<bool(T*)> ready = {})
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, work, ready] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<T*>(w); found && found->isVisible() && (!ready || ready(found))) {
                timer->stop();
                timer->deleteLater();
                work(found);
                return;
            }
    });
    timer->start();
}

// A fresh Ed25519 key pair standing in for the release key.
struct TTestKey {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free};
    QByteArray PublicPem() const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_PUBKEY(bio.get(), key.get());
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio.get(), &data);
        return QByteArray(data, int(n));
    }
    QByteArray Sign(const QByteArray& data) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get());
        unsigned char sig[64];
        size_t len = sizeof sig;
        EVP_DigestSign(ctx.get(), sig, &len, reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
        return QByteArray(reinterpret_cast<const char*>(sig), int(len)).toBase64();
    }
};

inline QByteArray MakeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, content] : entries) {
        zip_source_t* src = zip_source_buffer(z, content.constData(), zip_uint64_t(content.size()), 0);
        zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE);
    }
    zip_close(z); // reads the buffers, which live until here
    return ReadFile(path);
}

