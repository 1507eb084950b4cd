/*
 * Reads a saved document and its payment plan from the database into plain structures that the
 * layouts print from. Identifica_Documento_Chave or Documentos_Com_Numero first gives the
 * identity, and Carrega_Pedido turns that identity into a full document with one joined query: the
 * first row fills the header and every row adds an item. Titles, discount total and product
 * complements are worked out after the rows are read, because they depend on them.
 * Carrega_Plano_Pagamento is independent and needs only the key.
 */
#include "sales/consultation/impressao/PedidoImpressao.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/ValoresDocumento.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix {

namespace {

// The text ends in a blank so that callers can append further AND conditions, and its column order
// is the one identidadeDaLinha reads by position.
const QString kSelecaoDocumentos
    = QStringLiteral("SELECT CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA IS NOT NULL "
                     "AND TIPO_DOC IN ('PED', 'ORC', 'ECF') ");

// The type is trimmed so that a blank-padded value still equals "PED", "ORC" or "ECF" in later
// comparisons.
TIDDocVenda identidadeDaLinha(const QSqlQuery& q)
{
    TIDDocVenda d;
    d.CHAVE_TABELA = q.value(0).toString();
    d.TIPO_DOC = aparar(q.value(1).toString());
    d.NR_PED_ORC_OS = q.value(2).toString();
    return d;
}

// Columns are found by name across the whole joined row, which is why the select gives P.NOME and
// F.NOME different aliases.
QString texto(const QSqlQuery& q, const char* coluna)
{
    return q.value(QLatin1String(coluna)).toString();
}

Decimal decimal(const QSqlQuery& q, const char* coluna)
{
    return decimalDoCampo(q, q.record().indexOf(QLatin1String(coluna)));
}

// "NAME (12)" when the client has a fantasy name; nothing otherwise.
QString fantasiaComCodigo(const QString& fantasia, int codigo)
{
    // A fantasy name made only of blanks counts as missing, but a real one is kept untrimmed in
    // front of the code.
    return aparar(fantasia).isEmpty() ? QString()
                                      : fantasia + QStringLiteral(" (") + QString::number(codigo) + QLatin1Char(')');
}

// With Pedido-ComplementoProduto "S" each item's name becomes the product name and its grid description.
bool aplicaComplementoProduto(PedidoImpressao& pedido)
{
    if (Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-ComplementoProduto")) != QLatin1String("S"))
        return true;
    // One query runs per item, matched by its ORDEM; an item without a grid row keeps the name it
    // was loaded with. An error part of the way through returns false, and Carrega_Pedido then
    // gives up the whole document, so names changed for only some items do not reach a printout.
    try {
        for (ItemPedidoImpressao& item : pedido.itens) {
            QSqlQuery q
                = Executa_Select(QStringLiteral("SELECT P.NOME, G.DESCRICAO FROM VEN_GRADE G JOIN PRODUTOS P ON "
                                                "P.CODIGO = G.COD_PRODUTO WHERE G.CHAVE_TABELA = ? AND "
                                                "G.ORDEM_PRODUTO = ?"),
                    { pedido.chave, item.ordem });
            if (q.next())
                item.nomeProduto = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        }
        return true;
    } catch (const std::exception& e) {
        ExibeMsg(QStringLiteral("Nao foi possível atualizar o complemento do(s) produto(s).\nErro: ") + textoDoErro(e),
            QStringLiteral("COMPLEMENTO PRODUTO"), MsgErro);
        return false;
    }
}

} // namespace

Decimal PedidoImpressao::somaItens() const
{
    // The sum starts at zero, so a document without items gives zero. Only the line totals enter
    // it; discounts, freight and surcharge stay out.
    Decimal soma;
    for (const ItemPedidoImpressao& item : itens)
        soma = soma + item.valorTotal;
    return soma;
}

TIDDocVenda Identifica_Documento_Chave(int chave)
{
    QSqlQuery q = Executa_Select(kSelecaoDocumentos + QStringLiteral("AND CHAVE_TABELA = ?"), { chave });
    // An unknown key, or one of another document type, gives an empty identity, which
    // Carrega_Pedido answers with nothing and without a message.
    return q.next() ? identidadeDaLinha(q) : TIDDocVenda {};
}

QList<TIDDocVenda> Documentos_Com_Numero(const QString& numero)
{
    QList<TIDDocVenda> documentos;
    // Several documents may share a number; ordering by key keeps the list in the same order on
    // each call.
    QSqlQuery q = Executa_Select(
        kSelecaoDocumentos + QStringLiteral("AND NR_PED_ORC_OS = ? ORDER BY CHAVE_TABELA"), { aparar(numero) });
    while (q.next())
        documentos << identidadeDaLinha(q);
    return documentos;
}

std::optional<PedidoImpressao> Carrega_Pedido(const TIDDocVenda& identidade, const QString& arquivoLayout)
{
    // An empty number means that no document was identified. This exit is silent, unlike the one
    // for a document that yields no rows.
    if (identidade.NR_PED_ORC_OS.isEmpty())
        return std::nullopt;
    PedidoImpressao p;
    p.identidade = identidade;
    // A key that is not a number becomes 0 here.
    p.chave = identidade.CHAVE_TABELA.toInt();
    // Client and salesperson are required (inner joins); the item join gives one row per item. The client
    // block's pieces are joined with blanks for missing parts, so one empty part does not empty the line.
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "SELECT VB.*, VO.CLIENTE, VO.NOME_FANTASIA AS FANTASIA, VO.ENDERECO, VO.NUMERO_ENDE, VO.COMPLE_ENDE, "
            "VO.CEP, VO.BAIRRO, VO.CIDADE, VO.ESTADO, VO.FONE1, VO.FONE2, VO.CGC_CPF, VO.PRAZO_ENTREGA, "
            "VO.DATA_ENTREGA, VO.VALIDADE, VO.OBSERV1, VO.OBSERV2, VO.PERIODO_ENTREGA, VO.TIPO_ENDERECO, "
            "C.OBS AS OBS_CLIENTE, CASE C.PESSOA WHEN 'J' THEN C.INSC_EST_RG WHEN 'F' THEN C.RG END AS "
            "INSC_EST_REGISTRO_GERAL, I.ORDEM, I.QTDE, I.VALOR_UNITARIO, I.VALOR_TOTAL AS VALOR_TOTAL_ITEM, P.NOME AS "
            "NOME_PRODUTO, "
            "P.CODIGO AS CODIGO_PRODUTO, P.MEDIDA, F.NOME AS NOME_FUNCIONARIO "
            "FROM VEN_BASIC VB LEFT JOIN VEN_ORCA VO ON VO.CHAVE_TABELA = VB.CHAVE_TABELA "
            "JOIN CLIENTES C ON C.CODIGO_CLIENTE = VB.CODIGO_CLIENTE "
            "JOIN VEN_ITENS I ON I.CHAVE_TABELA = VB.CHAVE_TABELA "
            "LEFT JOIN PRODUTOS P ON P.CODIGO = I.CODIGO_PRODUTO "
            "JOIN FUNCIONA F ON F.CODIGO = VB.CODIGO_VENDEDOR "
            "WHERE VB.TIPO_DOC IN ('PED', 'ORC', 'ECF') AND VB.CHAVE_TABELA = ? AND VB.TIPO_DOC = ? "
            "ORDER BY I.ORDEM"),
        { p.chave, identidade.TIPO_DOC });
    // The header columns repeat on each item row, so they are copied once. The flag is also the
    // empty test: still true after the loop means that the query gave no row at all.
    bool primeira = true;
    while (q.next()) {
        if (primeira) {
            primeira = false;
            p.tipoDoc = aparar(texto(q, "TIPO_DOC"));
            p.numero = texto(q, "NR_PED_ORC_OS");
            p.nrCupomFiscal = texto(q, "NR_CUPOM_FISCAL");
            p.dataEmissao = q.value(QStringLiteral("DATA_EMISSAO")).toDate();
            p.hora = q.value(QStringLiteral("HORA")).toTime();
            p.codigoCliente = q.value(QStringLiteral("CODIGO_CLIENTE")).toInt();
            p.codigoVendedor = q.value(QStringLiteral("CODIGO_VENDEDOR")).toInt();
            p.entregador = texto(q, "ENTREGADOR");
            p.filial = q.value(QStringLiteral("FILIAL")).toInt();
            p.filialEstoque = q.value(QStringLiteral("FILIAL_ESTOQUE")).toInt();
            p.impresso = texto(q, "IMPRESSO");
            p.descontoPercent = decimal(q, "DESCONTO_PERCENT");
            p.descontoValor = decimal(q, "DESCONTO_VALOR");
            p.frete = decimal(q, "FRETE");
            p.acrescimo = decimal(q, "ACRESC_W15");
            p.troco = decimal(q, "TROCO");
            p.totalLiquido = decimal(q, "VR_TOTAL_LIQUIDO");
            p.cliente = texto(q, "CLIENTE");
            // Needs codigoCliente, which was set a few lines above, for the number in brackets.
            p.nomeFantasia = fantasiaComCodigo(texto(q, "FANTASIA"), p.codigoCliente);
            // The comma and blanks are fixed, so a missing number or complement leaves its
            // separator in the text.
            p.endereco = texto(q, "ENDERECO") + QStringLiteral(", ") + texto(q, "NUMERO_ENDE") + QLatin1Char(' ')
                + texto(q, "COMPLE_ENDE");
            p.cidade = texto(q, "CIDADE");
            p.bairro = texto(q, "BAIRRO");
            p.estado = texto(q, "ESTADO");
            p.cep = texto(q, "CEP");
            // Built from the fields just assigned, so endereco, cep, bairro, cidade and estado
            // must be filled before this line.
            p.enderecoCompleto = p.endereco + QLatin1Char(' ') + p.cep + QLatin1Char(' ') + p.bairro
                + QStringLiteral(", ") + p.cidade + QLatin1Char('-') + p.estado;
            p.fone1 = texto(q, "FONE1");
            p.fone2 = texto(q, "FONE2");
            p.cgcCpf = texto(q, "CGC_CPF");
            p.inscEstRg = texto(q, "INSC_EST_REGISTRO_GERAL");
            p.prazoEntrega = texto(q, "PRAZO_ENTREGA");
            p.dataEntrega = q.value(QStringLiteral("DATA_ENTREGA")).toDate();
            p.validade = texto(q, "VALIDADE");
            p.observ1 = texto(q, "OBSERV1");
            p.observ2 = texto(q, "OBSERV2");
            // Both remark texts keep their " - " separators even when a part is empty. obsAll1 is
            // the same text without the first remark, for layouts that need it apart.
            p.obsAll = p.observ1 + QStringLiteral(" - ") + p.observ2 + QStringLiteral(" - ") + texto(q, "OBS_CLIENTE");
            p.obsAll1 = p.observ2 + QStringLiteral(" - ") + texto(q, "OBS_CLIENTE");
            p.periodoEntrega = texto(q, "PERIODO_ENTREGA");
            p.tipoEndereco = texto(q, "TIPO_ENDERECO");
            p.nomeVendedor = texto(q, "NOME_FUNCIONARIO");
        }
        ItemPedidoImpressao item;
        item.ordem = q.value(QStringLiteral("ORDEM")).toInt();
        item.codigoProduto = texto(q, "CODIGO_PRODUTO");
        item.nomeProduto = texto(q, "NOME_PRODUTO");
        item.medida = texto(q, "MEDIDA");
        item.qtde = decimal(q, "QTDE");
        item.valorTotal = decimal(q, "VALOR_TOTAL_ITEM");
        // The price the line was sold at; a line without one shows its total over its quantity. Derived from
        // the total, a third of a 45,90 pizza (15,15) would print 45,91.
        const Decimal divisor = item.qtde > Decimal() ? item.qtde : Decimal(1);
        // Only a null price is derived; a stored zero is kept. For example, a total of 10,00 over
        // 3 units gives 3,33, and with a quantity of zero the divisor is 1, so the price equals
        // the total.
        item.valorUnitario = q.value(QStringLiteral("VALOR_UNITARIO")).isNull()
            ? item.valorTotal.dividido(divisor, 2, Arredondamento::MeioParaCima)
            : decimal(q, "VALOR_UNITARIO");
        p.itens << item;
    }
    if (primeira) {
        ExibeMsg(QStringLiteral("Nenhum lançamento foi encontrado."), QStringLiteral("PEDIDO / ORÇAMENTO"), MsgErro);
        return std::nullopt;
    }
    // Runs after the items are loaded because it overwrites their names. The user has already seen
    // its error message, so none is added here.
    if (!aplicaComplementoProduto(p))
        return std::nullopt;

    // The query admits only PED, ORC and ECF, so the last branch is the coupon copy, titled by its
    // coupon number and not by the document number.
    if (p.tipoDoc == QLatin1String("PED"))
        p.titulo = Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-NomeImprePedido")) + QStringLiteral(" : ")
            + p.numero;
    else if (p.tipoDoc == QLatin1String("ORC"))
        p.titulo = Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-NomeImpreOrcamento")) + QStringLiteral(" : ")
            + p.numero;
    else
        p.titulo = QStringLiteral("Cupom Fiscal: ") + Completa_Zeros_Esquerda(aparar(p.nrCupomFiscal), 6);
    p.totalDescontos = p.descontoValor + Calcula_Percentual_Venda(QString::number(p.chave), p.descontoPercent);
    // Stands after the titles by type because a receipt layout replaces whichever of them was
    // chosen. The layout name is compared in upper case, so its spelling in small letters also
    // matches.
    if (arquivoLayout.toUpper().contains(QLatin1String("F-RECIBO")))
        p.titulo = QStringLiteral("RECIBO : ") + p.numero;
    p.textoVendedor = QStringLiteral("Vendedor : ") + Primeiro_Nome_Funcionario(p.codigoVendedor) + QStringLiteral(" (")
        + Completa_Zeros_Esquerda(QString::number(p.codigoVendedor), 3) + QStringLiteral(") ");
    return p;
}

PlanoImpressao Carrega_Plano_Pagamento(int chave, bool deslocaZero)
{
    // All twelve slots exist from the start, blank and with preenchida false, so layouts can index
    // them without checking how many instalments were found.
    PlanoImpressao plano;
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT P.ABREVIATURA, V.ORDEM, V.VALOR, V.VENCIMENTO FROM VEN_PLANO V "
                                        "JOIN PLANOS_PG P ON P.CODIGO_PLANO = V.CODIGO_PLANO WHERE V.ORDEM <= 12 "
                                        "AND V.CHAVE_TABELA = ? ORDER BY V.ORDEM"),
            { chave });
    // Relies on ORDER BY V.ORDEM: a row numbered 0 arrives first and switches the shift on for
    // itself and all later rows. Stored 0, 1, 2 become positions 1, 2, 3, while a plan stored as
    // 1, 2 stays as it is.
    bool zeroVisto = false;
    while (q.next()) {
        int posicao = q.value(1).toInt();
        if (deslocaZero) {
            zeroVisto = zeroVisto || posicao == 0;
            if (zeroVisto)
                ++posicao;
        }
        // Keeps the array index within 0 to 11. After a shift, a stored 12 becomes 13 and is left
        // out; without the shift, a stored 0 is left out.
        if (posicao < 1 || posicao > 12)
            continue;
        // Two rows with the same ORDEM fall on the same slot, and the later one read replaces the
        // earlier.
        ParcelaImpressao& p = plano[static_cast<size_t>(posicao - 1)];
        p.abreviatura = q.value(0).toString();
        p.valor = decimalDoCampo(q, 2);
        const QDate vencimento = q.value(3).toDate();
        // An instalment without a valid date gets eight blanks, as wide as "dd/MM/yy", so the
        // columns after it keep their place.
        p.vencimento
            = vencimento.isValid() ? vencimento.toString(QStringLiteral("dd/MM/yy")) : QStringLiteral("        ");
        p.preenchida = true;
    }
    return plano;
}

} // namespace pellurix
