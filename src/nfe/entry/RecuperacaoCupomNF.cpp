/*
 * Copies a registered fiscal coupon into an emptied note. Recuperar_Cupom_Fiscal refuses a form
 * that has items, resets it, lets the user pick a coupon, checks its type and asks for
 * confirmation. It then builds each item through itemDoCupom, fills the recipient from the sale's
 * own record, and computes the closing from those items. The CFOPs are exchanged after that
 * calculation, and the coupon's key stays in the note as its origin.
 */
#include "nfe/entry/RecuperacaoCupomNF.h"

#include "nfe/entry/DocumentoOrigemNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/QuadroNF.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Utf8.h"
#include "shared/vendas/SelecaoDocumento.h"

namespace pellurix::nfe {

namespace {
// Quantity and unit price come from the coupon's line; name, unit, fiscal codes and rates come
// from the product as it is registered now. The product is looked up for cab.filialEmitente, so
// the caller must set that branch first.
ItemNF itemDoCupom(const NotaEntrada& nota, const LinhaDocumento& origem, qint64 chave, const QString& uf)
{
    ItemNF item;
    item.CODIGO = origem.texto(QStringLiteral("CODIGO_PRODUTO")).trimmed();
    const ProdutoDocumentoNF produto = Produto_Documento_NF(item.CODIGO, nota.cab.filialEmitente);
    const LinhaDocumento& p = produto.produto;
    // The base reduction is the logged branch's; rates are the issuing branch's.
    const Decimal reducao = Produto_Documento_NF(item.CODIGO, sessao().iCodigoFilial)
                                .tributos.decimal(QStringLiteral("PERCENT_REDUC_BC_ICMS"));
    item.NOME = Nome_Item_Documento(produto, Grade_Documento(chave, item.CODIGO));
    item.UNIDADE = p.texto(QStringLiteral("MEDIDA")).trimmed();
    item.QTDE = origem.decimal(QStringLiteral("QTDE"));
    // The tax situation follows the reduction: "020" when there is one, "000" when it is zero.
    item.SITUACAO_TRIB = reducao > Decimal() ? QStringLiteral("020") : QStringLiteral("000");
    item.VALOR_UNITARIO = origem.decimal(QStringLiteral("VALOR_UNITARIO"));
    // Recomputed from quantity and price instead of taken from the coupon's line: 0,333 at 9,99 is
    // 3,32667, which gives 3,33.
    item.VALOR_TOTAL = Arredonda_Casas(2, item.QTDE * item.VALOR_UNITARIO);
    item.REDUCAO_BASE_CALC_ICMS = reducao;
    item.ALIQUOTA_IPI = produto.tributos.decimal(QStringLiteral("ALIQ_IPI_INTERNA"));
    item.NCM = p.texto(QStringLiteral("CODIGO_MERCOSUL")).trimmed();
    item.CLASSIFIC_FISCAL = p.texto(QStringLiteral("CLASS_FISCAL")).trimmed();
    if (p.texto(QStringLiteral("ENVIAR_COD_BAR_SEFAZ")).trimmed() == QLatin1String("S"))
        item.CODIGO_BARRA = p.texto(QStringLiteral("CODIGO_BARRA")).trimmed();
    // A blank UF counts as the issuer's own state, so the in-state CFOP and CSOSN are used, in
    // line with the warning shown before the items load.
    const bool fora = !uf.isEmpty() && uf != UF_Empresa(nota);
    item.ALIQUOTA_ICMS = produto.tributos.decimal(QStringLiteral("ALIQ_ICMS_INTERNA"));
    item.CFOP_ITENS = Texto_CFOP(
        p.texto(fora ? QStringLiteral("CFOP_PADRAO_PARA_FORA") : QStringLiteral("CFOP_PADRAO_PARA_DENTRO")));
    item.CSOSN = p.texto(fora ? QStringLiteral("CSOSN_PARA_FORA") : QStringLiteral("CSOSN_PARA_DENTRO")).trimmed();
    PisCofins_Documento_Recuperado(item);
    return item;
}
} // namespace

// Compares text in the comma form; any other CFOP, or the same one written without the comma,
// comes back unchanged.
QString CFOP_Cupom_Recuperado(const QString& cfop)
{
    if (cfop == QLatin1String("5,102"))
        return QStringLiteral("5,929");
    if (cfop == QLatin1String("6,102"))
        return QStringLiteral("6,929");
    return cfop;
}

bool Recuperar_Cupom_Fiscal(NotaEntrada& nota, ServicosEntradaNF& servicos)
{
    if (!nota.itens.isEmpty()) {
        ExibeMsg(t("Impossível recuperar Cupom||Para recuperar não pode haver itens na tela"),
            t("ERRO RECUPERAR CUPOM"), MsgErro);
        return false;
    }
    // The reset comes before the choice, so leaving the selection without a document ends with a
    // fresh form and a false result.
    PreparaParaNovaNF(nota, servicos);
    escolhaDocumento().sTipoDocConsulta = QStringLiteral("ECF");
    TIDDocVenda documento;
    Seleciona_Documento_Venda(QStringLiteral("ECF"), true, false, false, QString(), false, documento);
    // The key counts only when a document number came back with it; otherwise it becomes 0 and the
    // retrieval ends.
    const qint64 chave = documento.NR_PED_ORC_OS.isEmpty() ? 0 : documento.CHAVE_TABELA.trimmed().toLongLong();
    if (chave <= 0)
        return false;
    const LinhaDocumento basic
        = Linha_Documento(QStringLiteral("SELECT * FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave });
    // The type is read from the stored sale, so it holds whatever the selection returned. A key
    // without a record gives a blank type and is refused here too.
    if (basic.texto(QStringLiteral("TIPO_DOC")).trimmed() != QLatin1String("ECF")) {
        ExibeMsg(t("ERRO! Não é permitido escolher nesta tela um documento diferente de cupom fiscal, "),
            t("RECUPERAR CUPOM FISCAL"), MsgErro);
        return false;
    }
    const LinhaDocumento orca
        = Linha_Documento(QStringLiteral("SELECT * FROM VEN_ORCA WHERE CHAVE_TABELA = ?"), { chave });
    // Must be in place before the items are built, since itemDoCupom reads products and rates for
    // this branch.
    nota.cab.filialEmitente = basic.inteiro(QStringLiteral("FILIAL"));
    nota.cab.textoFilialEmitente.clear();
    if (ExibeMsg(t("Quando o cupom fiscal for recuperado, será |feita uma cópia do cupom fiscal selecionado, "
                   "|podendo este ser alterado.||Deseja continuar e recuperar o |cupom fiscal número ")
                + documento.NR_PED_ORC_OS + QLatin1Char('?'),
            t("RECUPERAR CUPOM"), MsgPergunta)
        != RespSim)
        return false;
    nota.sNrCupomFiscalRecuperado = basic.texto(QStringLiteral("NR_CUPOM_FISCAL")).trimmed();
    nota.bDocumentoRecuperado = true;
    nota.iCodigoVendedorNF = basic.inteiro(QStringLiteral("CODIGO_VENDEDOR"));
    // PreparaParaNovaNF zeroes this key, so it can be set only after the reset.
    nota.iChaveTabelaOrigemNF = chave;
    const QString uf = orca.texto(QStringLiteral("ESTADO")).trimmed().toUpper();
    // A warning, not a refusal: the retrieval goes on with the in-state defaults.
    if (uf.isEmpty())
        ExibeMsg(t("No cupom fiscal, não foi informado a UF (estado) do destinatário, então será assumido valores "
                   "padrão para Aliq_ICMS e CFOP dos Ítens"),
            t("ERRO UF"), MsgErro);
    for (const LinhaDocumento& origem :
        Linhas_Documento(QStringLiteral("SELECT * FROM VEN_ITENS WHERE CHAVE_TABELA = ? ORDER BY ORDEM"), { chave }))
        nota.itens.append(itemDoCupom(nota, origem, chave, uf));
    CabecalhoNF& c = nota.cab;
    c.codigoCliente = basic.texto(QStringLiteral("CODIGO_CLIENTE")).trimmed();
    c.cnpjCpf = orca.texto(QStringLiteral("CGC_CPF")).trimmed();
    c.nomeCliente = orca.texto(QStringLiteral("CLIENTE")).trimmed();
    c.endereco = orca.texto(QStringLiteral("ENDERECO")).trimmed();
    c.bairro = orca.texto(QStringLiteral("BAIRRO")).trimmed();
    c.cidade = orca.texto(QStringLiteral("CIDADE")).trimmed();
    // The city code is the one recipient field read from the client register; the others come from
    // the sale. A client code that is not a number becomes 0 in the search.
    c.codigoCidade = Linha_Documento(
        QStringLiteral("SELECT CODIGO_CIDADE FROM CLIENTES WHERE CODIGO_CLIENTE = ?"), { c.codigoCliente.toInt() })
                         .texto(QStringLiteral("CODIGO_CIDADE"))
                         .trimmed();
    c.cep = orca.texto(QStringLiteral("CEP")).trimmed();
    c.fone = orca.texto(QStringLiteral("FONE1")).trimmed();
    c.inscEstRg = orca.texto(QStringLiteral("INSC_EST_RG")).trimmed();
    // The volume count and the product total are taken over nota.itens, so they have to follow the
    // loop that fills it.
    nota.totais.qtdeVolumes = SomaQtdeNF(nota);
    nota.totalProdutos = TotaisItens_Retorna(nota);
    nota.totais.descPerc = basic.decimal(QStringLiteral("DESCONTO_PERCENT"));
    nota.st.frete = basic.decimal(QStringLiteral("FRETE"));
    nota.st.seguro = Decimal();
    nota.st.despesas = Decimal();
    nota.st.valorST = Decimal();
    nota.st.ipi = Decimal();
    nota.totais.descVr = basic.decimal(QStringLiteral("DESCONTO_VALOR"));
    // Runs once freight, discount and product total are set and the other charges are zeroed,
    // because it closes the note on those values.
    CalculaFechamentoFormNF(nota, plataforma::hoje());
    // Assigned after the calculation, so the note ends with exactly the coupon's plans.
    nota.planos = Planos_Documento(chave);
    // Exchanged last: the closing above still sees the CFOP of the original sale, such as "5,102",
    // and the note ends with "5,929".
    for (ItemNF& item : nota.itens)
        item.CFOP_ITENS = CFOP_Cupom_Recuperado(item.CFOP_ITENS);
    Aviso_PisCofins_Recuperado(t("um cupom fiscal"), t("um cupom fiscal ara dentro da"));
    return true;
}

} // namespace pellurix::nfe
