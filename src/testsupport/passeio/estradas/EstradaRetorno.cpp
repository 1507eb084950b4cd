#include "finance/receivables_payables/boletos/EmissaoBoletos.h"
#include "finance/receivables_payables/boletos/ExecucaoRemessa.h"
#include "finance/receivables_payables/retorno/BaixaRetorno.h"
#include "platform/Caminhos.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/seguranca/Acesso.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "testsupport/mes/banco/EstradaBanco.h"
#include "testsupport/mes/banco/RetornoBanco.h"
#include "testsupport/passeio/estradas/Financeiro.h"

#include <QDir>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix::passeio {

namespace {

// The banks the shop issues its slips with, as the walk's day 0 set them up.
QStringList bancosDeBoleto()
{
    QStringList bancos { QStringLiteral("237") };
    if (bancoSafraConfigurado())
        bancos << QStringLiteral("422");
    return bancos;
}

// The receivables the user marks for slips: open ones a client owes (a credit of his is no slip) of the branch not yet
// due, mostly ones never sent to the bank (now and then, or when every one went already, one whose slip went before,
// issued again).
QList<qint64> marcarParaBoletos(ContextoPasso& c)
{
    const QString abertas = QStringLiteral(
        "SELECT ORDEM FROM DUP_REC WHERE COALESCE(SITUACAO, 'A') = 'A' AND VALOR > 0 AND FILIAL = ? AND "
        "DATA_VENCIMENTO >= ?");
    const QVariantList valores { filialDaSessao(), c.data() };
    QList<qint64> ordens;
    if (c.moeda(80))
        ordens = chaves(abertas + QStringLiteral(" AND COALESCE(TRIM(NOSSO_NUMERO), '') = '' ORDER BY ORDEM"), valores);
    if (ordens.isEmpty())
        ordens = chaves(abertas + QStringLiteral(" ORDER BY ORDEM"), valores);
    std::shuffle(ordens.begin(), ordens.end(), c.sorteio());
    ordens = ordens.mid(0, c.sortear(1, 4));
    std::sort(ordens.begin(), ordens.end());
    return ordens;
}

// The bank reads the remittance and answers for each slip: paid whole, paid less or more than its value, or its
// entry only confirmed.
struct RespostaDoBanco {
    mes::PedidoRetorno retorno;
    int pagos = 0;
};

RespostaDoBanco responderRemessa(ContextoPasso& c, const mes::RemessaLida& remessa, qint64 numeroRemessa)
{
    RespostaDoBanco r;
    r.retorno.cabecalho = remessa.cabecalho;
    r.retorno.gravacao = c.data();
    r.retorno.credito = c.data();
    r.retorno.avisoBancario = int(numeroRemessa % 100000);
    for (const mes::TituloRemessa& t : remessa.titulos) {
        mes::OcorrenciaTitulo o { t, false, std::nullopt };
        const int resposta = c.sortear(1, 100);
        o.pago = resposta <= 70;
        if (resposta <= 10)
            o.valorPago = parteDe(c, t.valor);
        else if (resposta <= 15)
            o.valorPago = t.valor + parteDe(c, t.valor, 1, 5);
        r.pagos += o.pago ? 1 : 0;
        r.retorno.ocorrencias << o;
    }
    return r;
}

// A slip an earlier version printed for an open receivable, with the nosso número of the shop's Bradesco wallet, before
// a receivable named the bank of its slip (bearer "999"), paid by the client at the bank: the bank lists it in the
// return of its wallet as the slips of the remittance. Nothing when the shop has none (or for another bank).
std::optional<mes::OcorrenciaTitulo> boletoImpressoAntes(ContextoPasso& c, const mes::RemessaLida& remessa)
{
    if (remessa.titulos.isEmpty())
        return std::nullopt;
    const qint64 ordem = c.escolherChave(
        QStringLiteral("SELECT ORDEM FROM DUP_REC WHERE COALESCE(SITUACAO, 'A') = 'A' AND VALOR > 0 AND FILIAL = ? AND "
                       "CODIGO_PORTADOR = '999' AND IMPRESSO = 'S' AND COALESCE(TRIM(NOSSO_NUMERO), '') <> '' ORDER BY "
                       "ORDEM"),
        { filialDaSessao() });
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NUMERO_DUPLIC, NOSSO_NUMERO, DATA_VENCIMENTO, VALOR FROM DUP_REC WHERE ORDEM = ?"),
        { ordem });
    if (!ordem || !q.next())
        return std::nullopt;
    mes::TituloRemessa t = remessa.titulos.first();
    t.linha = 0;
    t.controleParticipante = textoDoCampo(q, 0).trimmed();
    t.numeroDocumento = t.controleParticipante.left(10);
    // The print stored the nosso número without its zeros, its check digit after the hyphen ("90001-0").
    const QString impresso = textoDoCampo(q, 1).trimmed();
    t.nossoNumero = impresso.section(QLatin1Char('-'), 0, 0).right(11).rightJustified(11, QLatin1Char('0'));
    t.digitoNossoNumero
        = impresso.contains(QLatin1Char('-')) ? impresso.section(QLatin1Char('-'), 1, 1).left(1) : QStringLiteral("0");
    t.vencimento = q.value(2).toDate().toString(QStringLiteral("ddMMyy"));
    t.valor = decimalDoCampo(q, 3);
    return mes::OcorrenciaTitulo { t, true, std::nullopt };
}

// Every installation ships the remittances' folder, where the slip form makes each bank's own; the walk's
// workstations are installations of their own.
bool pastaRemessaInstalada()
{
    return QDir().mkpath(plataforma::caminhoLocal(Pasta_Do_Executavel(QStringLiteral("Remessa"))));
}

QString pastaRetorno(const QString& banco)
{
    return QDir(plataforma::caminhoLocal(Pasta_Do_Executavel(QStringLiteral("Retorno"))))
        .filePath(banco == QLatin1String("422") ? QStringLiteral("Safra") : QStringLiteral("Bradesco"));
}

} // namespace

// "Imp Boleto" on the marked receivables, the slip form's remittance, the bank's return written from that file (in a
// share of the steps with a slip an earlier version printed, paid too), and "Baixar via retorno" reading it: the
// meeting point stands between the bank's answer and its reading, where another workstation may settle, split or
// cancel what the bank was paid for.
Desfecho retornoDoBanco(ContextoPasso& c)
{
    if (!Verifica_Acesso(QStringLiteral("DPR_BOLETO_BARR"), true))
        return Desfecho::recusado(QStringLiteral("sem direito de emitir boletos: ") + c.ultimaCaixa());
    if (!pastaRemessaInstalada())
        return Desfecho::falhou(QStringLiteral("pasta Remessa da instalação não criada"));
    const QString banco = c.escolher(bancosDeBoleto());
    const QList<qint64> marcadas = marcarParaBoletos(c);
    QList<LinhaBoleto> linhas = mes::Linhas_Boleto_Dos_Receber(marcadas, banco);
    if (linhas.isEmpty())
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a receber em aberto a vencer"));
    // The sale of the first slip of a sale, which a return may lower before the file is read: the step's target.
    for (const qint64 ordem : marcadas) {
        const int venda
            = Consulta_Valor_SQL(QStringLiteral("SELECT CHAVE_TABELA_VENDA FROM DUP_REC WHERE ORDEM = ?"), { ordem })
                  .toInt();
        if (venda > 0) {
            c.marcarAlvo(QStringLiteral("venda"), venda);
            break;
        }
    }
    Prepara_Linhas_Boleto(banco, linhas);
    PedidoRemessa pedido;
    pedido.banco = banco;
    for (const LinhaBoleto& l : std::as_const(linhas))
        pedido.boletos << l.boleto;
    PassosRemessa passos;
    const ResultadoRemessa remessa = Gera_Arquivo_Remessa(pedido, passos);
    if (!remessa.gerado)
        return Desfecho::recusado(QStringLiteral("remessa do banco %1 não gerada: %2").arg(banco, c.ultimaCaixa()));
    const mes::RemessaLida lida = mes::Le_Remessa_Do_Banco(banco, remessa.caminho);
    if (!lida.erro.isEmpty())
        return Desfecho::falhou(
            QStringLiteral("o banco %1 não leu a remessa %2: %3").arg(banco, remessa.caminho, lida.erro));
    RespostaDoBanco resposta = responderRemessa(c, lida, remessa.numeroRemessa);
    std::optional<mes::OcorrenciaTitulo> antigo;
    if (banco == QLatin1String("237") && c.moeda(40)) {
        antigo = boletoImpressoAntes(c, lida);
        if (antigo) {
            resposta.retorno.ocorrencias << *antigo;
            ++resposta.pagos;
        }
    }
    const QString arquivo
        = QDir(pastaRetorno(banco))
              .filePath(QStringLiteral("CB%1%2.%3")
                            .arg(c.data().toString(QStringLiteral("ddMM")))
                            .arg(remessa.numeroRemessa)
                            .arg(banco == QLatin1String("422") ? QStringLiteral("TXT") : QStringLiteral("RET")));
    if (!mes::Grava_Arquivo_Banco(arquivo, mes::Monta_Retorno_Do_Banco(banco, resposta.retorno)))
        return Desfecho::falhou(QStringLiteral("arquivo retorno %1 não gravado").arg(arquivo));
    c.encontro();
    const retorno::ResultadoBaixaRetorno baixa = retorno::Processa_Arquivo_Retorno(filialDaSessao(), arquivo);
    const QString oQue = QStringLiteral("remessa %1 do banco %2 (%3 boleto(s), %4 pago(s))")
                             .arg(remessa.numeroRemessa)
                             .arg(banco)
                             .arg(lida.titulos.size())
                             .arg(resposta.pagos);
    if (!baixa.concluida)
        return Desfecho::recusado(oQue + QStringLiteral(": retorno não baixado: ") + c.ultimaCaixa());
    // The slip an earlier version printed is the shop's own: its receivable is found, whatever else became of it.
    if (antigo) {
        for (const retorno::PagoNaoBaixado& p : baixa.naoBaixados) {
            if (p.linha.numeroDocumento.trimmed() == antigo->titulo.controleParticipante
                && (p.motivo == retorno::MotivoNaoBaixado::NaoEncontrado
                    || p.motivo == retorno::MotivoNaoBaixado::OutroPortador))
                return Desfecho::falhou(oQue + QStringLiteral(": o boleto impresso antes da atualização não baixou: ")
                    + retorno::Descreve_Pago_Nao_Baixado(p));
        }
    }
    return Desfecho::feito(oQue
        + QStringLiteral(": %1 baixada(s), %2 paga(s) sem baixa").arg(baixa.baixadas).arg(baixa.naoBaixados.size()));
}

} // namespace pellurix::passeio
