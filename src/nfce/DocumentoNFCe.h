#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>

// The stored NFC document an NFC-e is filled from, read once: header (VEN_BASIC), recipient and notes
// (VEN_NF), product lines with their products (VEN_ITENS + PRODUTOS, by ORDEM), service lines (VEN_SERV)
// and payments (VEN_PLANO + PLANOS_PG). Every value read with its key bound.
namespace pellurix {

struct LinhaProdutoNFCe {
    QString codigoProduto, cfopItens, medida, situacaoTrib, csosn, nome, ncm, codigoBarra, cstPisCofins;
    Decimal qtde, valorUnitario, valorTotal, valorComDesconto, aliquotaIcms, reducaoBase, acrescimo;
    Decimal basePis, aliquotaPis, valorPis, baseCofins, aliquotaCofins, valorCofins;
    // from PRODUTOS / PRODUTOS_TRIB
    QString csosnParaDentro, enviarCodigoBarras, beneficioFiscal, anpCodigo, anpDescricao;
    Decimal percentReducaoTrib; // PRODUTOS_TRIB.PERCENT_REDUC_BC_ICMS of the issuing branch, 0 without a row
};

struct ServicoDocumentoNFCe {
    QString codigoServico, descricao;
    int tecnico = 0;
    Decimal qtde, valorUnitario, valorTotal; // valorTotal = qtde * valorUnitario
    Decimal aliquotaIss; // SERVICOS.ALIQ_ISSQN, 0 when blank
};

struct PagamentoNFCe {
    QString natureza; // PLANOS_PG.NATUREZA as stored (trimmed)
    Decimal valor;
};

struct DestinatarioNFCe {
    QString cgcCpf, nome, endereco, numero, complemento, bairro, codigoCidade, cidade, cep, estado, fone;
    QStringList obs; // OBS1..OBS7
    Decimal icmsSubst; // VR_ICMS_SUB
};

struct DocumentoNFCe {
    int chave = 0;
    int numero = 0; // NR_NF
    int codigoCliente = 0;
    Decimal frete, acrescimo, descontoTotal, recebido, troco;
    DestinatarioNFCe destinatario;
    QList<LinhaProdutoNFCe> produtos;
    QList<ServicoDocumentoNFCe> servicos;
    QList<PagamentoNFCe> pagamentos;
};

// Raises Erro when the document does not exist.
DocumentoNFCe Carrega_Documento_NFCe(int chave, const QString& filial);

} // namespace pellurix
