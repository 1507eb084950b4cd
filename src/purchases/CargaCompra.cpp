/*
 * Rebuilds a stored purchase or order as a DocumentoCompra and deletes one as a single unit of
 * work. Loading reads the COM_BASIC row first, because the posting branch and the kind of payment
 * both come from it, then the COM_ITENS lines, then the payables or cheques. Rows are turned into
 * structures through Linha, which reads columns by name from the query's current row. The delete
 * takes only the record type and the version from the loaded document: the stock and average costs
 * it gives back come from the purchase as locked and read inside the transaction.
 */
#include "purchases/CargaCompra.h"

#include "purchases/CompraGuardada.h"
#include "purchases/CustoMedioRepassado.h"
#include "purchases/EstoqueCompra.h"
#include "purchases/GravacaoCompra.h"
#include "purchases/PrimeiroCustoMedio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/estoque/Custos.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlRecord>

namespace pellurix::compras {

namespace {

// Reads the current row's fields by name.
class Linha {
public:
    // Keeps a reference, so the query must outlive the Linha, and the fields read are those of
    // whatever row the query stands on at the time of the call.
    explicit Linha(const QSqlQuery& q)
        : m_q(q)
    {
    }
    // Trimmed, so codes and types padded with blanks in the database still compare equal to the
    // literals used below.
    QString texto(const char* campo) const { return textoDoCampo(m_q, indice(campo)).trimmed(); }
    Decimal decimal(const char* campo) const { return decimalDoCampo(m_q, indice(campo)); }
    QDate data(const char* campo) const { return m_q.value(indice(campo)).toDate(); }
    int inteiro(const char* campo) const { return m_q.value(indice(campo)).toInt(); }

private:
    // A column the SELECT did not return gives -1, and QSqlQuery::value(-1) is an invalid
    // QVariant: inteiro then answers 0 and data a null date, with no error raised. A misspelt
    // column name therefore shows up only as an empty value.
    int indice(const char* campo) const { return m_q.record().indexOf(QString::fromLatin1(campo)); }
    const QSqlQuery& m_q;
};

CabecalhoCompra cabecalho(const Linha& r)
{
    CabecalhoCompra c;
    c.codigoFornecedor = r.texto("CODIGO_FORNECEDOR");
    c.nomeFornecedor = MostraCampo_Txt(
        QStringLiteral("FORNECE"), QStringLiteral("CODIGO"), c.codigoFornecedor, QStringLiteral("NOME"));
    c.filial = r.inteiro("FILIAL");
    c.filialEstoque = r.inteiro("FILIAL_ESTOQUE");
    c.tipoPgto = r.texto("TIPO_PGTO");
    // Only "NF" counts as an invoice; any other stored value, empty included, is loaded as "PED".
    c.tipoDoc = r.texto("TIPO_DOC") == QLatin1String("NF") ? QStringLiteral("NF") : QStringLiteral("PED");
    c.serieDoc = r.texto("SERIE_DOC");
    c.numeroDoc = r.texto("NUMERO_DOC");
    c.chaveNFe = r.texto("CHAVE_NF_E");
    c.numeroPedido = r.texto("NUMERO_PEDIDO");
    c.data = r.data("DATA");
    c.obs = r.texto("OBS");
    c.modeloNF = r.texto("MODELO_NF");
    c.subSerie = r.texto("SUB_SERIE");
    // The number becomes the text the screen works with: 1.102 is written "1,102".
    c.naturezaOp = r.decimal("NATUREZA_OP").toString(3).replace(QLatin1Char('.'), QLatin1Char(','));
    // Whatever is not the order type is loaded as a purchase, so the rest of the code has just two
    // cases to tell apart.
    c.tipoRegistro = r.texto("TIPO") == kTipoOrdemCompra ? kTipoOrdemCompra : kTipoCompra;
    TotaisCabecalho& t = c.totais;
    t.seguro = r.decimal("SEGURO");
    t.ipi = r.decimal("VALOR_IPI");
    t.icmsSubst = r.decimal("ICMS_SUBSTITUICAO");
    t.icms = r.decimal("VALOR_ICMS");
    t.despesas = r.decimal("DESPESAS_ACESSORIAS");
    t.freteFob = r.decimal("FRETE");
    t.freteCif = r.decimal("FRETE_CIF");
    t.icmsDif = r.decimal("VALOR_ICMS_DIF_SIMPLES");
    t.desconto = r.decimal("DESCONTO");
    t.produtos = r.decimal("VR_TOTAL_PRODUTOS");
    t.totalNF = r.decimal("VALOR_TOTAL_NF");
    return c;
}

// Builds one line from its COM_ITENS row, completed with the name and unit from the registers.
// "PF" makes it a product; any other type makes it a sub-product, whose code sits in a different
// column.
ItemCompra item(const Linha& r)
{
    ItemCompra i;
    const bool produto = r.texto("TIPO").toUpper() == QLatin1String("PF");
    i.tipoItem = produto ? QStringLiteral("P") : QStringLiteral("S");
    i.codigo = produto ? r.texto("CODIGO_PRODUTO") : r.texto("CODIGO_SUB_PRODUTO");
    if (produto) {
        QSqlQuery p = Executa_Select(
            QStringLiteral("SELECT NOME, MEDIDA, CODIGO_BARRA FROM PRODUTOS WHERE CODIGO = ?"), { i.codigo });
        // A product no longer in PRODUTOS still loads: its name, unit and barcode keep their
        // defaults and the stored quantities and values are used.
        if (p.next()) {
            i.nome = p.value(0).toString();
            i.unidade = p.value(1).toString();
            i.codigoBarra = p.value(2).toString();
        }
        // This percentage and the substitution and freight values below are filled for products
        // only; on a sub-product line they keep the defaults of ItemCompra.
        i.percOutrasDesp = Perc_Outras_Desp_Custo(i.codigo);
        i.vrBaseIcmsSubst = r.decimal("VR_BASECALC_ICMS_SUBST_TRIB");
        i.vrIcmsSubst = r.decimal("VR_ICMS_SUBST_TRIB");
        i.vrReducBaseIcms = r.decimal("VR_REDUC_BASECALC_ICMS");
        i.frete = r.decimal("PERCENTUAL_FRETE");
    } else {
        i.nome = MostraCampo_Txt(
            QStringLiteral("SUB_PRODUTO"), QStringLiteral("CODIGO"), i.codigo, QStringLiteral("NOME"));
        i.unidade = QStringLiteral("UND");
    }
    // A sub-product line keeps the entry CFOP it was saved with too: without it the purchase's line check refuses
    // the purchase saved again.
    i.cfop = r.decimal("CFOP_ITEM").toString(3).replace(QLatin1Char('.'), QLatin1Char(','));
    i.qtde = r.decimal("QTDE");
    i.valorUnitario = r.decimal("VR_UNITARIO_NF");
    // Worked out again rather than read: 4 units at 2.50 give 10.00. The header's product total is
    // read as stored, so the two can differ.
    i.valorTotal = i.valorUnitario * i.qtde;
    i.custoUnitario = r.decimal("CUSTO_UNITARIO");
    i.custoMedio = r.decimal("CUSTO_MEDIO");
    i.precoVenda[0] = r.decimal("PCO_VENDA1");
    i.precoVenda[1] = r.decimal("PCO_VENDA2");
    i.precoVenda[2] = r.decimal("PCO_VENDA3");
    i.precoVenda[3] = r.decimal("PCO_VENDA4");
    i.precoVenda[4] = r.decimal("PCO_VENDA5");
    i.situacaoTrib = r.texto("SITUACAO_TRIB");
    i.aliquotaIcms = r.decimal("ALIQUOTA_ICMS");
    i.aliquotaIpi = r.decimal("ALIQUOTA_IPI");
    i.ncm = r.texto("NCM");
    i.desconto = r.decimal("VR_DESCON_ITEM");
    i.seguro = r.decimal("VR_SEGURO");
    i.despesas = r.decimal("VR_DESP_ACESS");
    i.icmsDif = r.decimal("VR_ICMS_DIF_SIMPLES");
    i.ipi = r.decimal("VR_IPI");
    i.icms = r.decimal("VR_ICMS");
    i.markup = r.decimal("MARKUP");
    i.seqOrdenacao = r.inteiro("SEQ_ORDENACAO");
    return i;
}

// Needs the header already loaded, since the payment type picks the table and the supplier filters
// the payables. At most one of the two lists is filled; with any other payment type both stay as
// they were.
void carregaPagamentos(DocumentoCompra& d, qint64 chave)
{
    const TipoPagamento tipo = Tipo_Pagamento(d.cabecalho.tipoPgto);
    if (tipo == TipoPagamento::Duplicatas) {
        // The supplier is part of the match, so a payable carrying this purchase number under
        // another supplier is left out. A supplier code that is not a number is searched as 0.
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT * FROM DUP_PAG WHERE NUMERO_COMPRA = ? AND "
                                                    "CODIGO_FORNECEDOR = ? ORDER BY CHAVE_DUP_PAG"),
            { chave, d.cabecalho.codigoFornecedor.toInt() });
        while (q.next()) {
            const Linha r(q);
            // The values are matched by position, so their order must follow the fields of
            // DuplicataCompra.
            d.duplicatas.append({ r.texto("CCUSTO"), r.texto("NUMERO_DOC"), r.decimal("VALOR"), r.data("DATA_EMISSAO"),
                r.data("DATA_VENCIMENTO"), r.texto("HISTORICO") });
        }
    } else if (tipo == TipoPagamento::Cheques) {
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT * FROM MOV_BANC WHERE NUMERO_COMPRA = ? ORDER BY CHAVE_MOV_BANC"), { chave });
        while (q.next()) {
            const Linha r(q);
            // The last value is the key of the cheque's own MOV_BANC row, which ties the loaded
            // cheque to its stored debit. It goes through text to a 64-bit number because inteiro
            // stops at the range of int.
            ChequeCompra c { r.texto("CONTA_PLANO"), r.texto("NUMERO_CONTA"), r.texto("NUMERO_DOC"), r.decimal("VALOR"),
                r.data("DATA_LCTO"), r.texto("HISTORICO"), r.texto("CHAVE_MOV_BANC").toLongLong() };
            d.cheques.append(c);
        }
    }
}

} // namespace

std::optional<DocumentoCompra> Carrega_Compra(qint64 chave)
{
    QSqlQuery cab = Executa_Select(QStringLiteral("SELECT * FROM COM_BASIC WHERE CHAVE_COMPRA = ?"), { chave });
    if (!cab.next())
        return std::nullopt;
    DocumentoCompra d;
    d.cabecalho = cabecalho(Linha(cab));
    // Handed to Trava_Compra_Guardada by the delete, so that a purchase changed after this load is
    // refused.
    d.versao = Linha(cab).inteiro("VERSAO");
    // Posted to the stock branch, or to the purchase branch when none was recorded.
    const int filialPostada = d.cabecalho.filialEstoque > 0 ? d.cabecalho.filialEstoque : d.cabecalho.filial;
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT * FROM COM_ITENS WHERE CHAVE_COMPRA = ? ORDER BY ORDEM"), { chave });
    while (q.next()) {
        const Linha r(q);
        const ItemCompra i = item(r);
        d.itens.append(i);
        // A second record of the line as stored, kept apart from d.itens so that edits to the
        // lines do not alter it. With stock branch 0 and purchase branch 2, each entry carries
        // branch 2.
        d.itensCarregados.append(
            { i.subProduto() ? QStringLiteral("SP") : QStringLiteral("PF"), i.codigo, i.qtde, filialPostada });
    }
    carregaPagamentos(d, chave);
    return d;
}

bool Exclui_Compra(const DocumentoCompra& d, qint64 chave)
{
    if (chave < 1)
        return false;
    // Chooses the wording of the messages only; whether stock goes back is decided by the stored
    // purchase inside the transaction.
    const bool nf = d.cabecalho.tipoRegistro == kTipoCompra;
    const QString nome = nf ? QStringLiteral("Compra") : QStringLiteral("Ordem de Compra");
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir a ") + nome + QStringLiteral(" de Nr ")
                + QString::number(chave) + QStringLiteral(" ?"),
            QStringLiteral("EXCLUIR COMPRA"), MsgPergunta)
        != RespSim)
        return false;
    if (Compra_Com_Pagamentos_Baixados(chave, QStringLiteral("excluída")))
        return false;
    // The average cost gives back what the purchase brought in, when a method is configured.
    const MetodoCustoMedio metodo = Metodo_Custo_Medio_Configurado();
    const bool custoMedio = metodo != MetodoCustoMedio::Nenhum;
    try {
        // The accounts to lock are those of the cheques already stored, as a delete brings no new
        // ones. The unit keeps its working state in its own locals, so a repeated run starts again
        // from what is stored.
        Com_Contas_Travadas(
            Contas_Bancarias_Compra({}, chave),
            [&](TDescTransacao& t) {
                // What is stored now is what goes back, and only once: a second delete, or one from a screen that
                // loaded the purchase before its last change, is refused.
                const CompraGuardada guardada = Trava_Compra_Guardada(t, chave, d.versao, MudancaCompra::Excluir);
                if (guardada.postouEstoque()) {
                    // The stocks are locked before any average is worked out, so the figures used
                    // here hold until the unit ends.
                    Trava_Estoques_Compra(t, {}, guardada.itens);
                    // The average cost as if the purchase had never come in, replayed where the ledger holds it;
                    // the products of lines stored before keep the earlier rule.
                    const QHash<QString, Decimal> repassados = Compra_No_Razao(t, chave)
                        ? Custos_Medios_Repassados(
                            t, guardada, {}, guardada.filialEstoque, false, metodo)
                              .medios
                        : QHash<QString, Decimal> {};
                    // Splits the work between two rules: products whose average was replayed are
                    // left out here, and the earlier rule handles the rest.
                    const CompraGuardada pelaRegraAnterior = Fora_Do_Repasse(guardada, repassados);
                    Devolve_Primeiros_Custos_Medios(t, pelaRegraAnterior, {});
                    // Only what entered the average leaves it.
                    QHash<QString, Decimal> refeitos = custoMedio && guardada.entrouCustoMedio
                        ? Custos_Medios_Refeitos(t, pelaRegraAnterior, {}, guardada.filialEstoque)
                        : QHash<QString, Decimal> {};
                    // Joins both results for a single write. QHash::insert replaces the value of a
                    // key already present, so a replayed average wins over one from the earlier
                    // rule.
                    refeitos.insert(repassados);
                    AuditoriaEstoqueCompra auditoria;
                    RazaoEstoque razao(t);
                    // Takes the whole stored purchase, not the reduced one: the stock of every
                    // line goes back whichever rule handles its average. The averages above are
                    // worked out before this call and written after it.
                    Estorna_Compra_Guardada(razao, auditoria, guardada, MovimentoCompra::EstornoExclusao);
                    Grava_Custos_Medios(t, refeitos);
                    auditoria.gravar(t);
                }
                // Runs for orders too, which skip the stock block. The dependents go before the
                // header row they belong to.
                Exclui_Dependentes_Compra(t, chave);
                ExcluiRegistro(
                    QStringLiteral("COM_BASIC"), Condicao(QStringLiteral("Where CHAVE_COMPRA = ?"), { chave }), t);
                // Written in the same transaction, so the audit line exists only if the delete is
                // committed.
                Auditoria_Sistema(QStringLiteral("E"), Historico_Exclusao_Compra(chave), t);
            },
            kTentativasConflito);
    } catch (const AbortoSilencioso&) {
        // Ends without a message; caught ahead of std::exception so that no error box appears.
        return false;
    } catch (const CompraRecusada& e) {
        // A refusal carries its own text and title and is shown as a warning, apart from the
        // failures below.
        ExibeMsg(e.mensagem(), e.titulo(), MsgAviso);
        return false;
    } catch (const std::exception& e) {
        ExibeMsg(textoDoErro(e) + QStringLiteral("|A Transação será cancelada"), QStringLiteral("ERRO EXCLUIR COMPRA"),
            MsgErro);
        return false;
    }
    // Reached only after the unit of work has returned without an exception, so success is not
    // announced for a delete that was undone.
    ExibeMsg(nome + QStringLiteral(" excluída com sucesso."), QStringLiteral("ATENÇÃO"), MsgInformacao);
    return true;
}

} // namespace pellurix::compras
