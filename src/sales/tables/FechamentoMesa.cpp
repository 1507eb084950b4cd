/*
 * Ends an open table by handing its order to the order screen, by cancelling it or by pouring its
 * lines into another table, and prints its bill. The three endings first read the table again
 * through mesaAberta, which throws when it is gone, settled or cancelled, so a stale screen gets
 * no further. Closing only raises the shared Veio_Da_Mesa flag and opens the order, lowering the
 * flag when that fails. Joining does its work in one unit: cash day, both table locks, lines,
 * charge, total, then the origin's cancelling.
 */
#include "sales/tables/FechamentoMesa.h"

#include "platform/Relogio.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/gravacao/ComandosGravacao.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/orders/salvos/VeioDaMesa.h"
#include "sales/tables/EscritaMesa.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/config/ConfigFixada.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/vendas/DocumentoVenda.h"
#include "shared/vendas/OperacoesDocumento.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
// A plain read without a lock: the table may still change before anything is written, which is why
// Juntar_Mesas checks again through Trava_Mesa inside its unit of work.
MesaAberta mesaAberta(int chave)
{
    const std::optional<MesaAberta> m = Le_Mesa(chave);
    if (!m || m->cancelada || m->quitacao)
        throw MesaIndisponivel(
            QStringLiteral("A mesa foi fechada ou cancelada em outra estação."), kTituloMesas, MsgInformacao);
    return *m;
}

QString dataTexto(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// The checks and the question before a table's sale is loaded, on the table as just read.
bool confirmaFechamento(const MesaAberta& m)
{
    if (!Verifica_Acesso(QStringLiteral("VDA_RECEB"), true) || !Verifica_Acesso(QStringLiteral("VDA_QUITAR"), true))
        return false;
    // Either sign of a quote is enough to refuse, the number's prefix or the document type.
    if (m.numero.startsWith(QLatin1String("ORC")) || m.tipoDoc == QLatin1String("ORC")) {
        ExibeMsg(QStringLiteral("ERRO! Não é permitido quitar (faturar) um orçamento, "),
            QStringLiteral("QUITAÇÃO DE VENDA (FATURAR)"), MsgErro);
        return false;
    }
    if (!Verifica_Caixa_Aberto(dataTexto(plataforma::hoje()), QString(), true, QString()))
        return false;
    // Asked last, so the user answers only when no check has refused. Order "PED01-57" is shown as
    // "57".
    return ExibeMsg(
               QStringLiteral("Deseja efetuar a quitação do documento Nr ") + m.numeroCurto() + QStringLiteral(" ?"),
               QStringLiteral("RECEBIMENTO DA VENDA"), MsgPergunta)
        == RespSim;
}
} // namespace

bool Confirma_Fechamento_Mesa(int chave)
{
    return confirmaFechamento(mesaAberta(chave));
}

bool Fecha_Mesa(int chave)
{
    // Read outside the try: a table closed elsewhere leaves as MesaIndisponivel for the caller to
    // show, while a failure to open the order is logged, shown and answered with false here.
    const MesaAberta m = mesaAberta(chave);
    if (!confirmaFechamento(m))
        return false;
    try {
        // Raised before the call so that it already stands while the order loads. Only success
        // leaves it up; left standing after a failed attempt, it would speak of a table that was
        // never opened.
        Veio_Da_Mesa() = true;
        if (!AlterarFromMesa_NaTela(chave, m.numero)) {
            Veio_Da_Mesa() = false;
            return false;
        }
        return true;
    } catch (const std::exception& erro) {
        Veio_Da_Mesa() = false;
        const QString texto = QStringLiteral("Não foi possível abrir a mesa %1 (pedido %2) na tela de vendas; ela "
                                             "continua aberta:|")
                                  .arg(m.mesa, m.numero)
            + textoDoErro(erro);
        Grava_Log_Diversos(QStringLiteral("MESA_FECHAR"), texto);
        ExibeMsg(texto, kTituloMesas, MsgErro);
        return false;
    }
}

bool Cancela_Mesa(int chave, bool perguntar)
{
    // Zero or a negative key is answered with a quiet false; past this point a missing table
    // throws.
    if (chave <= 0)
        return false;
    // Called only for its refusal; the table it returns is not needed.
    mesaAberta(chave);
    return Cancela_Documento(chave, perguntar);
}

bool Juntar_Mesas(int destino, int origem)
{
    // With one table on both sides, each line would find itself as its match and double, and then
    // the order holding them would be cancelled.
    if (destino == origem)
        throw ErroMesa(QStringLiteral("Para juntar mesas, selecione mesas diferentes. Por exemplo: Mesa 1 -> Mesa 2"),
            kTituloMesas, MsgInformacao);
    // The till's settings, read by the checks, the day's hold and the cancelling, once for the join.
    const Config_Fixada configFixada;
    // These reads refuse early, before rights and register are checked, and supply the numbers for
    // the audit text. The locks below decide again.
    const MesaAberta o = mesaAberta(origem);
    const MesaAberta d = mesaAberta(destino);
    if (!Verifica_Acesso(QStringLiteral("ORC_EXC"), true))
        return false;
    // An open table holds no money yet: the join takes the register day open now, whatever day the table was opened.
    const QDate hoje = plataforma::hoje();
    if (!Verifica_Caixa_Aberto(dataTexto(hoje), QStringLiteral("LOJA"), false, {}))
        return false;
    const LancamentoNoCaixa caixa(hoje);

    const std::optional<Gorjeta> gorjeta = Le_Gorjeta();
    // The lambda may run several times after lock conflicts, so its working data are locals built
    // anew on each run; keep state that must not repeat out of it.
    Em_Unidade_Disputada(
        [&](TDescTransacao& unidade) {
            // The joined table's sale is cancelled: the day is held before the tables.
            caixa.tomar(unidade);
            // Lower key first, whichever way the join goes: 7 into 12 and 12 into 7 both start at
            // 7 and queue, instead of each holding the row the other waits for.
            Trava_Mesa(std::min(destino, origem), unidade);
            Trava_Mesa(std::max(destino, origem), unidade);
            // Either table's charge becomes the joined table's, computed again over all it bears.
            const bool comGorjeta = Tem_Gorjeta(destino, gorjeta, unidade) || Tem_Gorjeta(origem, gorjeta, unidade);
            struct Linha {
                QString produto;
                Decimal qtde;
                Decimal unitario;
                Decimal total;
            };
            // The origin's lines are read to the end before the first write, so no cursor stays
            // open on VEN_ITENS while the loop below changes it.
            QList<Linha> linhas;
            {
                const TransacaoEmUso emUso(unidade);
                QSqlQuery q = Executa_Select(QStringLiteral("select CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL "
                                                            "from VEN_ITENS where CHAVE_TABELA = ? order by ORDEM"),
                    { origem });
                while (q.next())
                    linhas << Linha { textoDoCampo(q, 0).trimmed(), decimalDoCampo(q, 1), decimalDoCampo(q, 2),
                        decimalDoCampo(q, 3) };
            }
            for (const Linha& l : linhas) {
                // The origin's charge line is not carried over, as the charge is worked out again
                // from the goods once they have all moved.
                if (gorjeta && l.produto == gorjeta->produto)
                    continue;
                // Only a line of the same product at the same price takes the quantity: a line's price is what
                // its guests were charged. The totals add up, so a pizza's fractions keep theirs.
                int ordem = 0;
                {
                    const TransacaoEmUso emUso(unidade);
                    // No match gives a null minimum, which toInt turns into 0; lines are numbered
                    // from 1, so 0 means insert. Moving 2 at 8.00 onto 3 at 8.00 gives 5 with
                    // total 40.00, while 2 at 9.00 become a new line.
                    ordem = Consulta_Valor_SQL(QStringLiteral("select min(ORDEM) from VEN_ITENS where CHAVE_TABELA = "
                                                              "? and CODIGO_PRODUTO = ? and VALOR_UNITARIO = ?"),
                        { destino, l.produto, QVariant::fromValue(l.unitario) })
                                .toInt();
                }
                if (ordem > 0)
                    Executa_SQL_Comando(
                        QStringLiteral("update VEN_ITENS set QTDE = QTDE + ?, VALOR_TOTAL = VALOR_TOTAL "
                                       "+ ?, VALOR_TOTAL_COM_DESCONTO = VALOR_TOTAL_COM_DESCONTO + ? "
                                       "where CHAVE_TABELA = ? and ORDEM = ?"),
                        unidade,
                        { QVariant::fromValue(l.qtde), QVariant::fromValue(l.total), QVariant::fromValue(l.total),
                            destino, ordem });
                else
                    insereLinhaMesa(destino, l.produto, l.qtde, l.unitario, l.total, unidade);
            }
            // Must follow the loop and precede the total: with 100.00 already there and 50.00
            // moved, all bearing the charge, it becomes 15.00 and belongs in the sum.
            if (comGorjeta)
                Recalcula_Gorjeta(destino, *gorjeta, unidade);
            gravaTotalMesa(destino, unidade);
            // Shares the unit with the moved lines, so a failure cannot leave them charged on both
            // tables.
            Cancela_Documento_Venda(origem, unidade);
            Auditoria_Sistema(QStringLiteral("E"),
                QStringLiteral("JUNTOU MESA %1 (%2) NA MESA %3 (%4)").arg(o.mesa, o.numero, d.mesa, d.numero), unidade);
        },
        QStringLiteral("As mesas estão sendo alteradas em outra estação.|Nada foi gravado; tente novamente."));
    return true;
}

QStringList Imprime_Previa_Mesa(int chave, const QString& numero, const QString& acao)
{
    TIDDocVenda documento;
    documento.TIPO_DOC = QStringLiteral("PED");
    documento.NR_PED_ORC_OS = numero;
    // Without a positive key the field stays empty and the document is identified by its number
    // alone.
    documento.CHAVE_TABELA = chave > 0 ? QString::number(chave) : QString();
    // Layout and action go into the shared print state before Emite_Documento runs, and stay there
    // afterwards.
    impressaoCorrente().sArquivoLayoutImpressao = QStringLiteral("COMANDA");
    impressaoCorrente().sAcaoImpressao = acao;
    ResultadoConclusao r;
    Emite_Documento(documento, acao, QStringLiteral("COMANDA"), r);
    return r.saidas;
}

} // namespace pellurix
