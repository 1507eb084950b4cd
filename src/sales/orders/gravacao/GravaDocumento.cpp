/*
 * Turns the order screen's document into the structure the save works on, runs the save and brings
 * its outcome back. PedidoDoDocumento copies the closing, client tab, item rows, payment rows and
 * transfer keys, parsing what the screen holds as text. The GravarPed overloads add the transfers
 * still to be made, call the save in GravaPedido, and change the document only when it was saved.
 */
#include "sales/orders/gravacao/GravaDocumento.h"

#include "sales/orders/DocumentoPedido.h"

namespace pellurix {
namespace {

// The client tab keeps its fields as typed: codes and dates are read here, as the save stores them.
int codigoDoCampo(const QString& texto)
{
    // Blanks around the number are dropped, so " 012 " gives 12; empty or non-numeric text gives
    // 0. For the salesperson and the delivery person, the save replaces a code FUNCIONA lacks by
    // the logged user's, after a warning.
    return texto.trimmed().toInt();
}

// Takes two-digit days and months and a four-digit year; an empty mask or a partial date gives an
// invalid QDate, not an error.
QDate dataDoCampo(const QString& texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

PedidoParaGravar PedidoDoDocumento(const DocumentoPedido& d)
{
    const ClientePedido& c = d.cliente;
    const FechamentoPedido& f = d.fechamento;
    PedidoParaGravar p;
    // Any type other than an order is saved as a quote, which the stock check then lets through.
    p.tipo = d.TipoDoc == TipoDocumento::Pedido ? TipoPedido::Pedido : TipoPedido::Orcamento;
    p.filial = d.iFilialVenda > 0 ? d.iFilialVenda : 1;
    // Falls back on the branch settled on the line above, so the order of the two matters: sale
    // branch 3 with no stock branch gives 3 and 3, and neither set gives 1 and 1. The number also
    // ends up in a stock column's name.
    p.filialEstoque = d.iFilialEstoque > 0 ? d.iFilialEstoque : p.filial;
    p.data = d.dataPedido;
    p.pedidoInformado = c.C_PedidoInformado;
    p.nrOrcamentoImportado = d.C_Nr_ORCA_Importado;
    p.vendedor = codigoDoCampo(c.C_CodigoVen);
    p.entregador = codigoDoCampo(c.C_CodigoEnt);
    p.nomeVendedor = c.C_NomeVendedor;
    p.totalProdutos = f.C_TotalProd;
    p.descPerc = f.C_DescPerc;
    p.descVr = f.C_DescVr;
    p.acrescimo = f.C_AcresVr;
    p.frete = f.C_VrFrete;
    p.totalLiquido = f.C_TotalLiq;
    p.vrDinheiro = f.C_VrDinheiro;
    p.vrCartaoCred = f.C_VrCartao_Cred;
    p.vrCartaoDeb = f.C_VrCartao_Deb;
    p.vrPix = f.C_VrPIX;
    p.vrTroco = f.C_VrTroco;
    p.administradoraTef = f.CB_GP_TecBan;
    p.descontoDadoPor = f.descontoDadoPor;
    p.descontoAutorizadoPor = f.descontoAutorizadoPor;

    ClienteParaGravar& k = p.cliente;
    k.codigo = codigoDoCampo(c.C_CodigoClienteB);
    k.nome = c.C_NomeB;
    k.nomeFantasia = c.C_NomeFantasiaB;
    k.endereco = c.C_EnderecoB;
    k.numero = c.C_NumeroEndeB;
    k.complemento = c.C_CompleEndeB;
    k.bairro = c.C_BairroB;
    k.codigoCidade = c.C_CodigoCidadeB;
    k.cidade = c.C_CidadeB;
    k.estado = c.C_EstadoB;
    k.cep = c.C_CepB;
    k.fone1 = c.C_Fone1;
    k.fone2 = c.C_Fone2;
    k.email1 = c.C_Email1;
    k.email2 = c.C_Email2;
    k.cpfCnpj = c.C_CPF_CGC;
    k.inscEstadual = c.C_InscEst;
    k.obs1 = c.C_Obs1;
    k.obs2 = c.C_Obs2;
    k.pesquisa = c.C_FoneConsultaB;
    k.prazoEntrega = c.C_PrazoEntrega;
    k.dataEntrega = dataDoCampo(c.C_DataEntrega);
    k.validade = c.C_Validade;
    k.dataAniversario = dataDoCampo(c.C_DataAniv);
    // An index with no period behind it gives an empty text.
    k.periodoEntrega = Periodos_Entrega().value(c.cmbPeriodoEntrega);
    k.enderecoEntrega = c.C_SelecionaEnd_Impressao == TipoEnderecoCliente::Entrega;
    p.camposExtras = QStringList(c.camposExtras.begin(), c.camposExtras.end());

    for (const ItemPedido& linha : d.TabItens) {
        ItemParaGravar item;
        // This number ties the item to its cost and complement in the save's context, where both
        // are looked up by it.
        item.ordem = linha.ORDEM_ITEM.toInt();
        item.codigo = linha.CODIGO;
        item.nome = linha.NOME;
        item.qtde = linha.quantidade;
        item.vrUnit = linha.valorUnitario;
        item.vrTotal = linha.VR_TOTAL;
        item.grPreco = linha.GR_PRECO_PRODUTO;
        const TributosItem& t = linha.tributos;
        item.situacaoTrib = t.SITUACAO_TRIB;
        item.aliquotaIcms = t.ALIQUOTA_ICMS;
        item.cfop = t.CFOP_ITENS;
        item.cstPisCofins = t.CST_PIS_COFINS;
        item.aliqPis = t.ALIQ_PIS;
        item.aliqCofins = t.ALIQ_COFINS;
        item.reducaoBaseIcms = t.REDUCAO_BASE_CALC_ICMS;
        item.ncm = t.NCM;
        item.codigoBarra = t.CODIGO_BARRA;
        item.csosn = t.CSOSN;
        p.totalVolumes += item.qtde; // TotalVolumes: the sum of the items' quantities
        p.itens << item;
    }
    for (const PlanoPedido& plano : d.TabPlanos)
        p.planos << LinhaPagamento { plano.ORDEM, plano.CODIGO, plano.NOME, plano.VCTO, plano.VR_LIQ, {} };
    // Empty parts are skipped so that an empty text gives an empty list and not a key of 0. That
    // matters because estoqueSuficiente skips the stock check as soon as this list has an entry.
    for (const QString& t : d.sTransferenciasDoPedido.split(QLatin1Char(','), Qt::SkipEmptyParts))
        p.transferencias << t.trimmed().toLongLong();
    return p;
}

ResultadoGravacaoPedido GravarPed(DocumentoPedido& documento, const OpcoesGravacaoPedido& opcoes)
{
    return GravarPed(documento, {}, opcoes);
}

// A save refused or given up leaves the document as it was, so the user can correct it and try
// again.
ResultadoGravacaoPedido GravarPed(
    DocumentoPedido& documento, const QList<LinhaTransferencia>& transferencias, const OpcoesGravacaoPedido& opcoes)
{
    PedidoParaGravar pedido = PedidoDoDocumento(documento);
    pedido.transferenciasAFazer = transferencias;
    const ResultadoGravacaoPedido resultado = GravarPed(pedido, opcoes);
    if (resultado.gravado()) {
        documento.ChaveTab_VenBasic_GRAVADO = QString::number(resultado.chave);
        QStringList chaves;
        for (const qint64 chave : resultado.transferencias)
            chaves << QString::number(chave);
        // The result lists the transfers the document already had followed by those just made, so
        // replacing the text loses none: "12" with a new 15 becomes "12,15", the form
        // PedidoDoDocumento splits again.
        documento.sTransferenciasDoPedido = chaves.join(QLatin1Char(','));
    }
    return resultado;
}

} // namespace pellurix
