/*
 * Reads what is shown of a sale, order or quote around its printing, straight from the database by
 * the document's key. Totais_Documento takes the stored amounts of VEN_BASIC, works out the
 * product total and subtotal from them, then adds the payment lines of VEN_PLANO. NFCe_Vinculada
 * follows the document's link to a stored NFC-e. Neither writes anything, and a missing row gives
 * an empty result.
 */
#include "config/DocumentoImpressao.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/impressao/ImpressaoCorrente.h"

namespace pellurix {

TotaisDocumento Totais_Documento(int chave)
{
    TotaisDocumento t;
    QSqlQuery basico = Executa_Select(QStringLiteral("select VR_TOTAL_LIQUIDO, DESCONTO_TOTAL_VR, ACRESC_W15, FRETE, "
                                                     "DESCONTO_PERCENT, DESCONTO_VALOR, TROCO from VEN_BASIC "
                                                     "where CHAVE_TABELA = ?"),
        { chave });
    if (!basico.next())
        return t;
    t.totalLiquido = decimalDoCampo(basico, 0);
    const Decimal descontoTotal = decimalDoCampo(basico, 1);
    t.acrescimo = decimalDoCampo(basico, 2);
    t.frete = decimalDoCampo(basico, 3);
    t.descontoPercentual = decimalDoCampo(basico, 4);
    t.descontoValor = decimalDoCampo(basico, 5);
    t.troco = decimalDoCampo(basico, 6);
    // The product total is not read but worked back from the net total. Net 105, discount 10,
    // surcharge 5 and freight 10 give products 100; the subtotal is then 100 - 10 + 5 = 95, the
    // net total before freight.
    t.totalProdutos = t.totalLiquido + descontoTotal - t.acrescimo - t.frete;
    t.subTotal = t.totalProdutos - descontoTotal + t.acrescimo;

    QSqlQuery planos = Executa_Select(QStringLiteral("select v.ORDEM, p.ABREVIATURA, v.VALOR from VEN_PLANO v "
                                                     "left join PLANOS_PG p on p.CODIGO_PLANO = v.CODIGO_PLANO "
                                                     "where v.CHAVE_TABELA = ? order by v.ORDEM"),
        { chave });
    while (planos.next()) {
        t.pagamentos << PagamentoDocumento { QString::number(planos.value(0).toInt()).rightJustified(2, QLatin1Char('0')),
            planos.value(1).toString(), decimalDoCampo(planos, 2) };
    }
    const QString total = QString::number(t.pagamentos.size()).rightJustified(2, QLatin1Char('0'));
    // The count is known only after the last row, so "/03" is added in a second pass.
    for (PagamentoDocumento& p : t.pagamentos)
        p.parcela += QLatin1Char('/') + total;
    return t;
}

std::optional<NFCeDocumento> NFCe_Vinculada(int chave)
{
    const QString vinculo
        = Consulta_Valor_SQL(QStringLiteral("select VINCULO_DOC from VEN_BASIC where CHAVE_TABELA = ?"), { chave })
              .toString()
              .trimmed();
    if (vinculo.isEmpty())
        return std::nullopt;
    bool numerico = false;
    // Without a "-" indexOf gives -1, so the whole text is read as the number; "NFC-123" gives
    // 123.
    const int numero = vinculo.mid(vinculo.indexOf(QLatin1Char('-')) + 1).trimmed().toInt(&numerico);
    if (!numerico)
        return std::nullopt;
    // When several NFC-e share the number, the one with the highest key is taken.
    QSqlQuery nfce = Executa_Select(QStringLiteral("select first 1 b.CHAVE_TABELA, b.CODIGO_CLIENTE from VEN_BASIC b "
                                                   "join VEN_NF n on n.CHAVE_TABELA = b.CHAVE_TABELA "
                                                   "where b.NR_NF = ? and b.TIPO_DOC = 'NFC' and b.FILIAL = ? "
                                                   "and n.CHAVE_NFE is not null order by b.CHAVE_TABELA desc"),
        { numero, sessao().iCodigoFilial });
    if (!nfce.next())
        return std::nullopt;
    return NFCeDocumento { nfce.value(0).toInt(), nfce.value(1).toString() };
}

// Returns a reference, so assigning to the call changes the current print itself.
bool& Omitir_Valor_Itens_Orcamento()
{
    return impressaoCorrente().bOmitirValorItens;
}

} // namespace pellurix
