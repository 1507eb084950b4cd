#pragma once

#include "reports/fiscal/NotasEmitidas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The NFS-e a branch issued in a period, read from the signed files the NFS-e emission keeps in the branch's
// folder: authorised or cancelled (own file, cancellation file, "E079" return, the emission's record), with
// the ISS and the log the report screen shows. Files of another branch found there are moved to its folder.
namespace pellurix::relatorios {

struct NotaServicoEmitida {
    qint64 numero = 0;
    QString serie;
    QDate emissao;
    qint64 numeroRps = 0;
    QDate dataRps; // invalid when the file has none
    QDate competencia;
    std::optional<int> vendedor; // salesperson or technician of the emission's record
    QString cnpjCliente; // the taker's CPF, else its CNPJ, as written
    QString nomeCliente;
    QString status; // kStatusAutorizada or kStatusCancelada
    QString cancelado; // "N" or "S"
    Decimal servicos;
    Decimal deducoes;
    Decimal descontoIncondicionado;
    Decimal descontoCondicionado;
    Decimal pis;
    Decimal cofins;
    Decimal csll;
    Decimal inss;
    Decimal ir;
    Decimal outrasRetencoes;
    Decimal aliquota;
    Decimal iss; // when not withheld
    Decimal issRetido; // when withheld
    QString retido; // "S" or "N"
    Decimal baseCalculo;
    Decimal total; // net value of the NFS-e
    QString discriminacao;
    QString informacoesComplementares;
    QString chave; // first 37 characters of the file name

    Decimal descontos() const { return descontoIncondicionado + descontoCondicionado; }
    Decimal retencoes() const { return pis + cofins + csll + inss + ir + outrasRetencoes; }
};

struct PedidoNotasServico {
    int filial = 1;
    QDate inicial;
    QDate final;
    FiltroCanceladas filtro = FiltroCanceladas::Todas;
};

struct TotaisNotasServico {
    std::optional<Decimal> autorizadas;
    std::optional<Decimal> canceladas;
    std::optional<Decimal> todas; // authorised and cancelled together
    Decimal iss;
    Decimal issRetido;
};

struct ResultadoNotasServico {
    QList<NotaServicoEmitida> notas; // by emission date and number
    TotaisNotasServico totais;
    QStringList log;
};

// The scan of the branch's NFS-e folder. Nothing when it stops silently: no file written in the listing
// window (after its box) or the user cancelled. A file that cannot be read, is not XML or has no whole
// number is left out and named in the log.
std::optional<ResultadoNotasServico> Carrega_Listagem_NFSe(
    const PedidoNotasServico& pedido, AcompanhamentoNotas& acompanhamento);

// The folder of the branch's signed NFS-e files, with its trailing backslash.
QString Pasta_Notas_Servico(int filial);

} // namespace pellurix::relatorios
