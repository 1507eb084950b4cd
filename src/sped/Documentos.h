#pragma once

#include "shared/core/Decimal.h"
#include "sped/MovimentoSped.h"

#include <QDate>
#include <QList>
#include <QString>

// The C100 working tables: the period's purchases (entries, issued by the suppliers), the branch's own NF-e and
// NFC-e (each with its authorised access key) and the unified list that the record sequence walks.
namespace pellurix::sped {

enum class Operacao { Entrada, Saida };

// A document of the unified list: its kind and its own key (CHAVE_COMPRA or CHAVE_TABELA). Kept as a pair so
// that no key is ever too long for the list.
struct ChaveDocumento {
    Operacao operacao = Operacao::Entrada;
    qint64 chave = 0;
    bool operator==(const ChaveDocumento&) const = default;
};

struct DocumentoC100 {
    ChaveDocumento documento;
    QString naturezaOp;
    QString tipoOperacao; // IND_OPER: "0" entry, "1" exit
    QString emitente; // IND_EMIT: "0" own, "1" third party
    int codigoCadastro = 0; // supplier or client code
    QString codigoParticipante; // COD_PART: the participant's code in 0150
    QString modelo = QStringLiteral("55"); // "65" for an NFC-e
    // "02" cancelled, "05" voided number: only its identification is written.
    QString situacao = QStringLiteral("00");
    QString serie;
    QString numero;
    QString chaveNFe;
    QDate emissao;
    QDate entradaSaida;
    Decimal valorTotalNF;
    QString tipoPagamento; // IND_PGTO
    Decimal desconto;
    Decimal abatimentoNaoTributado;
    Decimal totalProdutos;
    QString fretePorConta = QStringLiteral("2");
    Decimal frete;
    Decimal seguro;
    Decimal despesasAcessorias;
    Decimal baseIcms;
    Decimal valorIcms;
    Decimal baseIcmsSt;
    Decimal icmsSt;
    Decimal valorIpi;
    Decimal pis;
    Decimal cofins;
    Decimal pisSt;
    Decimal cofinsSt;

    bool semValores() const { return situacao != QLatin1String("00"); }
};

// IND_PGTO of a purchase from its TIPO_PGTO, and of a sale from the natures of its payment plans.
QString Tipo_Pagamento_Compra(const QString& tipoPgto);
QString Tipo_Pagamento_Venda(const QStringList& naturezasPlanos);

// The purchases, by key.
QList<DocumentoC100> SpedFisc_CriaTab_RC100_NFs_Compr(const MovimentoSped& movimento);

// The branch's own NF-e and NFC-e with the values of their authorised XML; cancelled notes with their key and
// voided numbers (situation 05) with no values.
QList<DocumentoC100> SpedFisc_CriaTab_RC100_NFs_Vendas(const MovimentoSped& movimento);

// The own notes (NFC-e, then NF-e) in descending number, then purchases in descending key.
QList<DocumentoC100> SpedFisc_CriaTab_RC100_NFs_Unificado(
    const QList<DocumentoC100>& compras, const QList<DocumentoC100>& vendas);

// COD_PART of a supplier and of a client: they have separate registries, so each code carries its kind.
QString codigoParticipanteFornecedor(int codigo);
QString codigoParticipanteCliente(int codigo);

} // namespace pellurix::sped
