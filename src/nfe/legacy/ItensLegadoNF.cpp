/*
 * Fills the item editor in nota.editor, either from a product's register or from a row already in
 * nota.itens, and derives the totals and button states from the item list. Both loaders first let
 * a shared routine accept the request, then reset the editor and fill it field by field. Loading a
 * product is order-dependent: place and tax regime choose the columns, the CFOP is settled next,
 * and the rates that depend on it come last.
 */
#include "nfe/legacy/ItensLegadoNF.h"

#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/DocumentoOrigemNF.h"
#include "nfe/entry/EscolhaCST.h"
#include "nfe/entry/ImpostosItem.h"
#include "nfe/entry/SugestoesImpostos.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RegrasFiscais.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {

QString colunaProdutoLegado(const QString& codigo, const QString& coluna)
{
    return MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, coluna).trimmed();
}

// A product with no row for the branch gives a default Decimal. The column name is put into the
// SQL text itself, so callers pass fixed literals, while code and branch are bound as values.
Decimal tributoFilialLegado(const QString& codigo, const char* coluna, int filial)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT %1 FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = ? AND "
                                                "CODIGO_FILIAL = ?")
                                     .arg(QLatin1String(coluna)),
        { codigo, filial });
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

// An empty register value stays empty instead of going through Texto_CFOP, so callers can test
// isEmpty() for a missing CFOP.
QString cfopDoProdutoLegado(const QString& codigo, const QString& coluna)
{
    const QString armazenado = Cfop_Armazenado(colunaProdutoLegado(codigo, coluna));
    return armazenado.isEmpty() ? QString() : Texto_CFOP(armazenado);
}

} // namespace

QString Texto_Valor_Legado(const Decimal& valor, int casas)
{
    QString texto = valor.normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','));
    const int virgula = texto.indexOf(QLatin1Char(','));
    int atuais = virgula < 0 ? 0 : int(texto.size()) - virgula - 1;
    if (atuais == 0 && casas > 0)
        texto += QLatin1Char(',');
    for (; atuais < casas; ++atuais)
        texto += QLatin1Char('0');
    return texto;
}

ProdutoLegado Carrega_Produto_Legado(NotaEntrada& nota, const QString& codigo)
{
    ProdutoLegado r;
    ProdutoEntrada produto;
    if (!Carrega_Dados_Produto(nota, codigo, produto))
        return r;
    r.carregado = true;
    EditorItemNF& e = nota.editor;
    // The reset comes only after the product was accepted, so a refused code does not reach it.
    // Fields not assigned below keep their defaults, not the previous item's values.
    e = EditorItemNF {};
    e.codigo = produto.codigo;
    e.nome = produto.nome;
    e.quantidade = QStringLiteral("1");
    e.valorUnitario = Texto_Valor_Legado(produto.preco, 2);
    const bool dentro = UF_Destinatario_E_Interna(nota) == QLatin1String("S");
    const bool simples = Regime_Simples(nota);
    const bool saida = nota.cab.operacaoIndice == 1;
    // This suffix completes the names of the CST, CSOSN and CFOP columns, for example
    // CFOP_PADRAO_PARA_DENTRO.
    const QString lugar = dentro ? QStringLiteral("_PARA_DENTRO") : QStringLiteral("_PARA_FORA");
    if (simples)
        e.csosn = colunaProdutoLegado(codigo, QStringLiteral("CSOSN") + lugar).left(3);
    else
        e.cst = colunaProdutoLegado(codigo, QStringLiteral("CST") + lugar);
    Decimal aliquota;
    if (saida)
        aliquota = tributoFilialLegado(codigo, "ALIQ_ICMS_INTERNA", nota.cab.filialEmitente);
    e.cfop = cfopDoProdutoLegado(codigo, QStringLiteral("CFOP_PADRAO") + lugar);
    // The export CFOP replaces the one chosen by place even when it is empty; the notice is then
    // shown and loading goes on with a blank CFOP.
    if (nota.cab.ufDestinatario.trimmed().toUpper() == QLatin1String("EX")) {
        e.cfop = cfopDoProdutoLegado(codigo, QStringLiteral("CFOP_PADRAO_PARA_EXTERIOR"));
        if (e.cfop.isEmpty())
            Avisa_CFOP_Exterior_Ausente(codigo);
    }
    if (saida) {
        e.reducao = tributoFilialLegado(codigo, "PERCENT_REDUC_BC_ICMS", sessao().iCodigoFilial);
        if (Config_NF(QStringLiteral("EMPRESA-IPIVENDA")).trimmed() == QLatin1String("S"))
            e.aliquotaIPI = tributoFilialLegado(codigo, "ALIQ_IPI_INTERNA", nota.cab.filialEmitente);
    }
    e.ncm = produto.ncm;
    e.codigoBarra = produto.codigoBarra;
    // Must follow the export branch above, since the priority rate, the nature's purpose,
    // PIS/COFINS and the IPI state are all looked up with the final CFOP.
    aliquota = Retorna_AliqICMS_Prioritaria(e.cfop, aliquota);
    e.aliquotaICMS = Texto_Valor_Legado(aliquota, 2);
    e.aliquotaFCP = Sugere_FCP_Item(nota, codigo);
    QString finalidade;
    // The purpose decides whether the rate just set survives: under Simples, VENDA clears it, and
    // so does DEVOLUCAO when the CFOP is an exit. Clearing must stay after the priority rate,
    // which would otherwise fill it again.
    Finalidade_Natureza(e.cfop, finalidade);
    finalidade = finalidade.trimmed().toUpper();
    // A Simples Nacional sale carries no ICMS rate, whatever the register holds.
    if (simples
        && (finalidade == QLatin1String("VENDA") || (finalidade == QLatin1String("DEVOLUCAO") && CFOP_E_Saida(e.cfop))))
        e.aliquotaICMS.clear();
    const PisCofinsItem pis = Sugere_PisCofins_Item(nota, e.cfop, codigo, {});
    e.cstPisCofins = pis.cst;
    e.aliqPis = pis.aliqPis;
    e.aliqCofins = pis.aliqCofins;
    r.ipiHabilitado = Habilita_IPI_Pelo_CFOP(nota, e.cfop).habilitado;
    return r;
}

bool Carrega_Item_Para_Alterar(NotaEntrada& nota, int posicao)
{
    // Has to accept the row before at() uses the position; on refusal the editor is not reset
    // here.
    if (!Altera_Item(nota, posicao))
        return false;
    const ItemNF& item = nota.itens.at(posicao);
    EditorItemNF& e = nota.editor;
    e = EditorItemNF {};
    e.codigo = item.CODIGO;
    e.nome = item.NOME;
    // Zero minimum places keep whole quantities bare: 3 shows as "3" and 1.5 as "1,5", while a
    // price of 10 shows as "10,00".
    e.quantidade = Texto_Valor_Legado(item.QTDE, 0);
    e.valorUnitario = Texto_Valor_Legado(item.VALOR_UNITARIO, 2);
    e.reducao = item.REDUCAO_BASE_CALC_ICMS;
    e.aliquotaICMS = Texto_Valor_Legado(item.ALIQUOTA_ICMS, 2);
    e.aliquotaIPI = item.ALIQUOTA_IPI;
    e.cstIPI = item.CST_IPI.left(2);
    e.cstPisCofins = item.CST_PIS_COFINS;
    e.aliqPis = item.ALIQ_PIS;
    e.bcPis = item.VR_BC_PIS_Q07;
    e.baseICMS = item.BASE_CALC_ICMS;
    e.aliqCofins = item.ALIQ_COFINS;
    e.bcCofins = item.VR_BC_COFINS_S08;
    e.cfop = item.CFOP_ITENS;
    e.ncm = item.NCM;
    e.codigoBarra = item.CODIGO_BARRA;
    e.aliquotaFCP = item.ALIQUOTA_FCP;
    e.infoComplementar = item.INFO_COMPLE;
    bool numero = false;
    const int origem = item.CSOSN_CST_ORIGEM.trimmed().toInt(&numero);
    // Only origins 0 to 8 are kept, rewritten without padding, so "08" becomes "8"; a blank,
    // non-numeric or out-of-range value becomes "0".
    e.origem = numero && origem >= 0 && origem <= 8 ? QString::number(origem) : QStringLiteral("0");
    // Only the code of the current regime is filled; the other stays blank from the reset.
    if (Regime_Simples(nota))
        e.csosn = item.CSOSN.left(3);
    else
        e.cst = item.SITUACAO_TRIB;
    return true;
}

// Adds the stored row totals without rounding; an empty list leaves the default total and zero
// rows.
PainelTotaisItens Painel_Totais_Itens(const NotaEntrada& nota)
{
    PainelTotaisItens p;
    for (const ItemNF& item : nota.itens)
        p.total = p.total + item.VALOR_TOTAL;
    p.linhas = int(nota.itens.size());
    return p;
}

// One test drives two opposite groups, so a new NF or an order can start only while the list is
// empty.
BotoesItensNF Botoes_ComItens(const NotaEntrada& nota)
{
    BotoesItensNF b;
    const bool comItens = !nota.itens.isEmpty();
    b.prosseguir = comItens;
    b.cancelarEdicao = comItens;
    b.codigoBarras = comItens;
    b.novaVenda = !comItens;
    b.recuperarPedido = !comItens;
    return b;
}

} // namespace pellurix::nfe
