#pragma once

#include "dfe/nfse/conversao/Enumeracoes.h"

#include <QString>
#include <QStringList>

// The transport of one web-service call of an NFS-e provider: made by the provider's factory for one
// method, used once and freed by the provider. It raises on any failure, an empty reply included.
namespace pellurix::dfe::nfse {

class TDfxNFSeXWebservice {
public:
    virtual ~TDfxNFSeXWebservice() = default;

    QString PrefixoArquivo; // start of the names of the request and reply logs
    QString PastaLog; // empty: the transport's own folder

    // The call of the method, with the message header and the request; returns the reply.
    virtual QString Executar(TMetodo metodo, const QString& cabecalho, const QString& mensagem) = 0;

    // Set by the call, also when it fails after sending.
    QString EnvelopeEnvio;
    QString EnvelopeRetorno;
    QString HtmlRetorno; // the auxiliary answer text some services add
};

// The text with the issuer's credentials hidden, for every request and reply a transport writes to its logs: the
// contents of Senha, SenhaWeb, Password, ChaveAcesso, ChaveAutoriz, FraseSecreta, WSSenha and Token, with or without a
// prefix, as text, CDATA or escaped inside a message; the same names as JSON members, multipart and url-encoded form
// fields; the value of an Authorization header and the password of an address; and, wherever they stand, the values of
// `segredos` (the configured password, keys and phrase) in each spelling a request gives them.
QString MascararCredenciaisNFSe(const QString& texto, const QStringList& segredos = {});

} // namespace pellurix::dfe::nfse
