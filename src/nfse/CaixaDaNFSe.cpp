/*
 * Decides which register day and shift a service invoice's money belongs to, and stops a save or
 * cancellation that would alter a closed day. Caixa_Da_Gravacao_NFSe runs before the transaction
 * and yields an open day to take, a bare shift to stamp, or nothing when the save must stop.
 * Turno_Da_Gravacao_NFSe then takes the chosen day inside the transaction. For a cancellation,
 * Caixa_Permite_Cancelar_NFSe is asked first and Devolve_NFSe_Cancelada follows inside the
 * transaction; both pass over notes that notaPropriaViva turns down.
 */
#include "nfse/CaixaDaNFSe.h"

#include "nfse/RegistroNFSe.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/EstornoDaVenda.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/DefinicaoVenda.h"

namespace pellurix::nfse {

namespace {

const QString kTituloCaixa = QStringLiteral("ERRO CAIXA");

// The typed plan's drawer money: its lines paid in cash, cheques and tickets.
Decimal dinheiroDaTela(const RegistroNFSe& r)
{
    // A line counts in full when its plan has a drawer nature and not at all otherwise: 100.00 in
    // a drawer plan and 50.00 in another give 100.00. A blank or non-numeric plan code is looked
    // up as plan 0.
    Decimal total;
    for (const LinhaPlanoNFSe& linha : r.planos) {
        if (Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM PLANOS_PG WHERE CODIGO_PLANO = ? AND "
                                              "TRIM(NATUREZA) IN (%1)")
                                   .arg(Sql_Naturezas_Da_Gaveta()),
                { linha.codigoPlano.trimmed().toInt() })
                .toInt()
            > 0)
            total = total + linha.valor;
    }
    return total;
}

// The stored document's drawer money, as the cash statement sums a service invoice's plans.
Decimal dinheiroGuardado(int chave)
{
    // COALESCE turns a document without drawer plans into 0, so it still compares equal to a typed
    // plan that has none.
    return decimalDoValor(
        Consulta_Valor_SQL(QStringLiteral("SELECT COALESCE(SUM(P.VR_LIQ_SERV), 0) FROM VEN_PLANO P JOIN PLANOS_PG G ON "
                                          "G.CODIGO_PLANO = P.CODIGO_PLANO WHERE P.CHAVE_TABELA = ? AND "
                                          "TRIM(G.NATUREZA) IN (%1)")
                               .arg(Sql_Naturezas_Da_Gaveta()),
            { chave }));
}

// A stored note of its own (not of an order) that is still live: its money counts in its register day.
bool notaPropriaViva(int chave)
{
    // A null CANCELADO counts as not cancelled, and an unknown key gives false.
    return Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC B WHERE B.CHAVE_TABELA = ? AND "
                                             "B.TIPO_DOC = 'NFS' AND COALESCE(B.CANCELADO, 'N') <> 'S' AND NOT ")
                   + Sql_Nota_De_Pedido_Ou_OS(QStringLiteral("B")),
               { chave })
               .toInt()
        > 0;
}

void avisaDiaFechado(const DiaDeCaixa& dia, const QString& motivo)
{
    ExibeMsg(Texto_Turno_Fechado(dia) + QLatin1Char('|') + motivo + QStringLiteral("|Nada foi gravado."), kTituloCaixa,
        MsgAviso);
}

} // namespace

std::optional<CaixaDaGravacaoNFSe> Caixa_Da_Gravacao_NFSe(
    const RegistroNFSe& registro, int chave, const QString& vendedor)
{
    // A note already counted in a closed day may be saved again only with the same date and the
    // same drawer total. Moving 30.00 from a plan outside the drawer to one inside it is refused,
    // even though the invoice total is unchanged.
    if (chave > 0 && notaPropriaViva(chave)) {
        const std::optional<DiaDeCaixa> guardado = Dia_Em_Que_A_Venda_Conta(chave);
        if (guardado && Dia_Caixa_Fechado(*guardado)) {
            if (guardado->data != registro.dataRps || dinheiroGuardado(chave) != dinheiroDaTela(registro)) {
                avisaDiaFechado(*guardado,
                    QStringLiteral("A NFS-e conta nele: a data do RPS e o valor recebido no caixa não podem mais "
                                   "mudar."));
                return std::nullopt;
            }
            // No day is set here, so the transaction takes none and the note is stamped with the
            // shift it already had.
            CaixaDaGravacaoNFSe mantido;
            mantido.turno = guardado->turno;
            return mantido;
        }
    }
    const RegrasCaixa regras = RegrasCaixa::ler();
    const QString operador = regras.porOperador ? vendedor.trimmed() : QString();
    const QString departamento = regras.porOperador ? QString() : QStringLiteral("LOJA");
    CaixaDaGravacaoNFSe caixa;
    if (const std::optional<DiaDeCaixa> aberto
        = Dia_Caixa_Aberto_Do_Turno(registro.dataRps, {}, operador, departamento)) {
        caixa.lancamento.emplace(*aberto);
        return caixa;
    }
    // Under register control the till works on open days only: the note waits for its day, as an order does.
    if (regras.dataCaixa != QLatin1String("N")) {
        const QString data = registro.dataRps.toString(QStringLiteral("dd/MM/yyyy"));
        // Told where the register of the date stands; one open in another department only is not the shop floor's.
        if (Verifica_Caixa_Aberto(data, departamento, false, operador))
            ExibeMsg(QStringLiteral("Caixa da LOJA para ") + data + QStringLiteral(" não está aberto.|")
                    + Texto_Onde_Abrir_Caixa() + QStringLiteral("|Nada foi gravado."),
                kTituloCaixa, MsgAviso);
        return std::nullopt;
    }
    // Without register control and with no open day, the note would count in shift 01 of LOJA, the
    // same shift CaixaDaGravacaoNFSe carries by default. That day therefore has to be checked for
    // closure before the default is returned.
    const DiaDeCaixa primeiro { registro.dataRps, QStringLiteral("01"), QStringLiteral("LOJA"), operador };
    if (Dia_Caixa_Fechado(primeiro)) {
        avisaDiaFechado(primeiro, QStringLiteral("A NFS-e contaria nele. ") + Texto_Onde_Abrir_Caixa());
        return std::nullopt;
    }
    return caixa;
}

QString Turno_Da_Gravacao_NFSe(const CaixaDaGravacaoNFSe& caixa, TDescTransacao& transacao)
{
    if (!caixa.lancamento)
        return caixa.turno;
    // When a day was chosen its own shift replaces the default; the default remains only if tomar
    // gives no day.
    const std::optional<DiaDeCaixa> dia = caixa.lancamento->tomar(transacao);
    return dia ? dia->turno : caixa.turno;
}

bool Caixa_Permite_Cancelar_NFSe(int chave)
{
    // The register is consulted only for a live note of its own; for others the cancellation is
    // allowed at once.
    return !notaPropriaViva(chave) || Confere_Caixa_Da_Venda_Cancelada(chave);
}

void Devolve_NFSe_Cancelada(int chave, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    if (!notaPropriaViva(chave))
        return;
    // This must run before the note is marked cancelled: afterwards notaPropriaViva would be false
    // and the money would stay in the register.
    Devolve_Venda_Cancelada(chave,
        MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), QString::number(chave),
            QStringLiteral("NR_PED_ORC_OS"))
            .trimmed(),
        transacao);
}

} // namespace pellurix::nfse
