/*
 * Builds OpenSSL stores of authorities and keeps them in a process-wide table keyed by their
 * sources. Each call rereads the bundle files and compares their bytes with those kept, so a
 * replaced file is noticed without a restart. Folders count by path only.
 */
#include "dfe/core/seguranca/AutoridadesGuardadas.h"

#include <QFile>
#include <QHash>
#include <mutex>
#include <openssl/err.h>
#include <openssl/x509_vfy.h>

namespace pellurix::dfe {

std::shared_ptr<X509_STORE> autoridadesGuardadas(const FontesAutoridades& fontes)
{
    struct Guardada {
        QList<QByteArray> conteudos;
        std::shared_ptr<X509_STORE> store;
    };
    QList<QByteArray> conteudos;
    for (const QString& arquivo : fontes.arquivos) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return nullptr;
        conteudos << f.readAll();
    }
    // The flags belong to the key because they are set on the store itself: the same files with
    // other flags need a separate store.
    const QString chave
        = QStringList { QString::number(fontes.padraoDoOpenSSL), fontes.arquivos.join(QLatin1Char('\n')),
              fontes.pastas.join(QLatin1Char('\n')), QString::number(fontes.bandeiras) }
              .join(QLatin1Char('\0'));
    static std::mutex trava;
    static QHash<QString, Guardada> guardadas;
    // Held while loading too, so threads asking for the same sources wait for one load and then
    // share its store.
    const std::lock_guard<std::mutex> guarda(trava);
    if (const auto achada = guardadas.constFind(chave); achada != guardadas.cend() && achada->conteudos == conteudos)
        return achada->store;
    // Removed before rebuilding, so a failed reload leaves no outdated store behind. Callers still
    // holding the old one keep it alive through their shared_ptr.
    guardadas.remove(chave);
    std::shared_ptr<X509_STORE> store(X509_STORE_new(), X509_STORE_free);
    bool lida = store != nullptr;
    // OpenSSL's default places may be missing on a machine: not a fault of the sources given.
    if (lida && fontes.padraoDoOpenSSL)
        X509_STORE_set_default_paths(store.get());
    for (const QString& arquivo : fontes.arquivos)
        lida = lida && X509_STORE_load_file(store.get(), QFile::encodeName(arquivo).constData()) == 1;
    for (const QString& pasta : fontes.pastas)
        lida = lida && X509_STORE_load_path(store.get(), QFile::encodeName(pasta).constData()) == 1;
    if (!lida) {
        ERR_clear_error();
        return nullptr;
    }
    if (fontes.bandeiras != 0)
        X509_STORE_set_flags(store.get(), fontes.bandeiras);
    guardadas.insert(chave, { conteudos, store });
    return store;
}

} // namespace pellurix::dfe
