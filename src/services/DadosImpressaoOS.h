#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

// A stored service order (or quote) as its prints read it: the header, the client copy, every part and
// service line in the order of the item grid, and its payment lines. Read from the database by key, never
// from a screen, so the lifecycle, the consultation and the e-mail screen print it the same way.
namespace pellurix {

struct LinhaImpressaoOS {
    bool servico = false; // a VEN_SERV line (else VEN_ITENS)
    QString codigo; // product code of a part, service code of a service
    Decimal qtde;
    QString nome; // product name of a part, description of a service
    QString medida; // the product's unit
    Decimal unitario;
    Decimal total; // a service's is unit × quantity to the cent
    Decimal totalComDesconto; // parts only (services carry no line discount)
    int ordemItem = 0;
    int tecnico = 0; // a service's technician
};

struct PlanoImpressaoOS {
    int ordem = 0;
    QString abreviatura;
    QString nome;
    Decimal valor;
    QDate vencimento;
};

struct DadosImpressaoOS {
    int chave = 0;
    QString tipoDoc; // "OS" or "OSO"
    QString numero;
    int filial = 0;
    QDate emissao;
    QTime hora;
    QDate fechamento, quitacao;
    int codigoCliente = 0;
    int codigoVendedor = 0;
    QString localOS; // "I" internal, "E" external
    Decimal maoObra, descontoValor, descontoPercentual, descontoTotal, totalLiquido;
    // Client copy (VEN_ORCA).
    QString nomeFantasia, cliente, pesquisa, solicitante, endereco, numeroEndereco, complemento, bairro, cidade, estado,
        cep, cgcCpf, inscEstRg, observ1, observ2, fone1, fone2;
    QList<LinhaImpressaoOS> linhas; // ordered by ORDEM_ITEM, parts before services on a tie
    QList<PlanoImpressaoOS> planos; // ORDEM 1..12

    bool orcamento() const { return tipoDoc == QLatin1String("OSO"); }
    // "ENDERECO, NUMERO COMPLEMENTO" as the prints show it.
    QString enderecoCompleto() const;
    // The plan of that order (1..4), when there is one.
    const PlanoImpressaoOS* plano(int ordem) const;
};

// The service order or quote of that key; nothing when no such document is stored (no message).
std::optional<DadosImpressaoOS> Carrega_Impressao_OS(int chave);

} // namespace pellurix

namespace pellurix {

struct TIDDocVenda;

// The service orders and quotes stored under that number (a typed number is a bound value), by key.
QList<TIDDocVenda> Documentos_OS_Com_Numero(const QString& numero);

} // namespace pellurix
