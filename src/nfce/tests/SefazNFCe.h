#pragma once

#include "testsupport/AmbienteTeste.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QString>
#include <memory>

// A database installation of branch 1 set up for the NFC-e (certificate, CSC, state SP, homologation, series
// 1) against the tax-authority double, and the NFC documents the tests need.
namespace pellurix::teste {

struct NFCeAutorizada {
    QString xml; // nfeProc as the authority's answer made it
    QString chave; // access key
    QString protocolo;
};

class SefazNFCe : public BancoTeste {
protected:
    void SetUp() override;
    void TearDown() override;

    static void config(const QString& chave, const QString& valor, const QString& filial = QStringLiteral("1"));
    // A catalogue NFC-e numbered so, authorised by the double.
    NFCeAutorizada autorizar(int numero);
    // An order (TIPO_DOC "PED", number "PED01-<chave>") and its NFC document of that number, with its VEN_NF row.
    void pedidoComNFC(int chavePedido, int chaveNFC, int numero, const QString& statusNF, const QString& chaveNFe = {},
        const QString& protocolo = {}, int filial = 1);
    // A saved order (the order tests' sale) and its number.
    int gravarPedido(QString* numero = nullptr);
    // The NFC document of an order (its number read from the order's row), with its VEN_NF row.
    void nfcDoPedido(int chavePedido, int chaveNFC, int numero, const QString& statusNF, const QString& chaveNFe = {},
        const QString& protocolo = {}, int filial = 1);
    // Where the NFC-e files of a branch are kept (mapped to the disk).
    QString pastaNFCe(int filial = 1) const;
    static QString valor(const QString& sql, const QVariantList& valores = {});

    std::unique_ptr<SefazTeste> sefaz;
};

} // namespace pellurix::teste
