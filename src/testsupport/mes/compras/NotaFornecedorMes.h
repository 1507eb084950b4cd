#pragma once

#include "shared/core/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// A supplier's NF-e as the supplier's own system would hand it over: written by the NF-e writer, signed with
// the supplier's certificate and wrapped, as the authority returns it, in nfeProc with its protocol.
namespace pellurix::mes {

struct FornecedorMes {
    QString cnpj; // 14 digits
    QString nome;
    QString uf = QStringLiteral("SP");
    int codigoMunicipio = 3550308;
    QString municipio = QStringLiteral("SAO PAULO");
};

// The certificate the supplier signs with (PKCS#12) and its password.
struct AssinaturaFornecedor {
    QString arquivoPfx;
    QString senha;
};

struct ItemNotaFornecedor {
    QString codigo; // the supplier's own code
    QString nome;
    QString gtin; // empty: "SEM GTIN"
    QString ncm;
    QString unidade = QStringLiteral("UN");
    Decimal quantidade;
    Decimal unitario; // two places
};

struct ParcelaNotaFornecedor {
    QDate vencimento;
    Decimal valor;
};

struct PedidoNotaFornecedor {
    FornecedorMes fornecedor;
    QString cnpjDestinatario; // the shop
    int numero = 0;
    QDateTime emissao;
    QList<ItemNotaFornecedor> itens;
    int parcelas = 1; // the invoice's instalments, its total split a cent at a time from the first
    int prazoDias = 30; // between instalments, from the issue date
};

struct NotaFornecedorMes {
    QString chave; // 44 digits
    QByteArray xml; // nfeProc, UTF-8
    Decimal total; // vNF
    QList<ParcelaNotaFornecedor> parcelas;
    QString erro; // why no note was made; empty on success
};

NotaFornecedorMes Emite_Nota_Fornecedor(const PedidoNotaFornecedor& pedido, const AssinaturaFornecedor& assinatura);

// A CNPJ of the twelve digits given with its two check digits.
QString Cnpj_Com_Digitos(const QString& dozeDigitos);
// An EAN-13 of the twelve digits given with its check digit.
QString Gtin_Com_Digito(const QString& dozeDigitos);

} // namespace pellurix::mes
