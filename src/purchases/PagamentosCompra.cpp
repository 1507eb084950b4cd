/*
 * Fills the blanks of payable and cheque rows from the purchase header and tells when a payable
 * number is already taken by the supplier. The three filling functions change the row in place
 * and, the cost centre apart, touch a field only while it is blank, so a second call keeps what
 * was typed. The duplicate check looks up each number as it stands in the row, so it has to run
 * after the blank numbers were filled.
 */
#include "purchases/PagamentosCompra.h"

#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::compras {

namespace {
constexpr int kDiasVencimento = 30;
}

QString Numero_Duplicata(const QString& numeroDoc, int linha)
{
    // Two digits are a minimum width, not a cut: row 3 of "1234" gives "1234/03", row 100 gives
    // "1234/100".
    return numeroDoc.trimmed() + QLatin1Char('/') + QStringLiteral("%1").arg(linha, 2, 10, QLatin1Char('0'));
}

void Padroes_Duplicata(DuplicataCompra& d, int linha, const CabecalhoCompra& cabecalho)
{
    if (d.valor.isZero())
        d.valor = cabecalho.totais.totalNF;
    // linha counts from 0 here and Numero_Duplicata from 1, hence the + 1: row 0 gets "/01".
    if (d.numeroDoc.trimmed().isEmpty())
        d.numeroDoc = Numero_Duplicata(cabecalho.numeroDoc, linha + 1);
    if (!d.emissao.isValid())
        d.emissao = cabecalho.data;
    if (!d.vencimento.isValid())
        d.vencimento = plataforma::hoje().addDays(kDiasVencimento);
    if (d.historico.trimmed().isEmpty())
        d.historico = cabecalho.nomeFornecedor;
}

void Prepara_Duplicata_Fechamento(DuplicataCompra& d, const CabecalhoCompra& cabecalho)
{
    // Set whatever the row held, unlike the number and the text below, which only fill a blank.
    d.centroCusto = QStringLiteral("2");
    if (d.numeroDoc.trimmed().isEmpty()) {
        // For supplier 57, invoice 1234, on day 09 at second 41, an order gets "OC-5709411234/01".
        if (cabecalho.tipoRegistro == kTipoOrdemCompra)
            d.numeroDoc = QStringLiteral("OC-") + cabecalho.codigoFornecedor.trimmed()
                + plataforma::agora().toString(QStringLiteral("ddss")) + cabecalho.numeroDoc.trimmed()
                + QStringLiteral("/01");
        else
            d.numeroDoc = Numero_Duplicata(cabecalho.numeroDoc, 1);
    }
    if (d.historico.trimmed().isEmpty())
        d.historico = cabecalho.nomeFornecedor;
}

void Padroes_Cheque(ChequeCompra& c, const CabecalhoCompra& cabecalho)
{
    if (c.valor.isZero())
        c.valor = cabecalho.totais.totalNF;
    if (!c.dataLcto.isValid())
        c.dataLcto = plataforma::hoje().addDays(kDiasVencimento);
    if (c.historico.trimmed().isEmpty())
        c.historico = cabecalho.nomeFornecedor;
    // Only shown in the grid: the next payables key, read without drawing it (the save draws its own).
    if (c.chaveProvisoria == 0)
        c.chaveProvisoria
            = Consulta_Valor_SQL(QStringLiteral("SELECT GEN_ID(GEN_DUP_PAG_CHAVE, 0) + 1 FROM RDB$DATABASE"))
                  .toLongLong();
    if (c.numeroConta.trimmed().isEmpty())
        c.numeroConta = Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 NUMERO_CONTA FROM CTA_BAN")).toString();
}

bool Verifica_Duplicata_Existente(const DocumentoCompra& documento)
{
    // Any other kind of payment passes without DUP_PAG being read.
    if (Tipo_Pagamento(documento.cabecalho.tipoPgto) != TipoPagamento::Duplicatas)
        return true;
    for (const DuplicataCompra& d : documento.duplicatas) {
        // The select yields the constant 1 for a match, and whatever else is read counts as a free
        // number.
        const bool existe = Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 1 FROM DUP_PAG WHERE NUMERO_DOC = ? "
                                                              "AND CODIGO_FORNECEDOR = ?"),
                                { d.numeroDoc, documento.cabecalho.codigoFornecedor.trimmed().toInt() })
                                .toInt()
            == 1;
        if (existe) {
            ExibeMsg(QStringLiteral("Nr. duplicata [") + d.numeroDoc
                    + QStringLiteral("] já existe para o mesmo fornecedor!"),
                QStringLiteral("ERRO DUPLICIDADE DE NR DE DUPLICATA"), MsgErro);
            return false;
        }
    }
    return true;
}

} // namespace pellurix::compras
