#include "finance/cash/ChequesImprimir.h"
#include "finance/cash/CopiaCheque.h"
#include "finance/cash/MovimentoBancario.h"
#include "finance/receivables_payables/BaixaDuplicatasMarcadas.h"
#include "finance/receivables_payables/CadastroDuplicataReceber.h"
#include "finance/receivables_payables/boletos/EmissaoBoletos.h"
#include "finance/receivables_payables/boletos/ImpressaoBoletoDados.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"
#include "testsupport/passeio/estradas/CaixaDoFinanceiro.h"
#include "testsupport/passeio/estradas/Financeiro.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/RecusaDaTela.h"

#include <QSqlQuery>
#include <algorithm>

// The office's papers: a bank movement compensated on its own screen, the copy of a cheque the shop wrote to a
// supplier (recorded with the payables it pays, and cancelled), and receivables of one client gathered into one bill,
// slips issued, every receivable counted printed.
namespace pellurix::passeio {

namespace {

// "Baixar" on the bank-movement screen: one movement shown, compensated as the bank statement lists it. Mostly one not
// compensated yet whose register day is open or may be opened (it is, first, when closed); in a share any.
Desfecho compensarMovimento(ContextoPasso& c)
{
    const qint64 chave = c.escolherAlvo(QStringLiteral("movimento_bancario"),
        QStringLiteral("SELECT M.CHAVE_MOV_BANC FROM MOV_BANC M WHERE COALESCE(M.SITUACAO, 'AB') <> 'OK' AND ")
            + caixaAbrivelNaData(QStringLiteral("M.DATA_CAIXA")) + QStringLiteral(" ORDER BY M.CHAVE_MOV_BANC"),
        QStringLiteral("SELECT M.CHAVE_MOV_BANC FROM MOV_BANC M ORDER BY M.CHAVE_MOV_BANC"));
    const std::optional<MovimentoBancario> m = chave ? Le_Movimento_Bancario(chave) : std::nullopt;
    if (!m)
        return Desfecho::semAlvo(QStringLiteral("nenhum movimento bancário a compensar"));
    if (const QDate data = QDate::fromString(m->dataCaixa, QStringLiteral("dd/MM/yyyy")); data.isValid())
        abrirCaixaSeFechado(c, data);
    c.encontro();
    return respostaDaTela(c, Baixa_Movimento_Bancario(chave),
        QStringLiteral("movimento %1 (%2 %3 %4)").arg(chave).arg(m->documento.trimmed(), m->debitoCredito, m->valor),
        QStringLiteral("compensado"));
}

// The copies standing (not cancelled) that name payables, none of them settled with payment forms (whose settlement is
// cancelled first, as the cancellation tells); in a share any. Their CODIGO_CHEQUE.
qint64 copiaDePe(ContextoPasso& c)
{
    return c.escolherAlvo(QStringLiteral("copia_cheque"),
        QStringLiteral("SELECT H.CODIGO_CHEQUE FROM CH_IMP H WHERE COALESCE(H.STATUS, '') <> 'C' AND EXISTS (SELECT 1 "
                       "FROM COPIA_CHQ L WHERE L.NUMERO_CHEQUE = H.NUMERO_CHEQUE) AND NOT EXISTS (SELECT 1 FROM "
                       "COPIA_CHQ L JOIN DUP_PAG D ON D.NUMERO_DOC = L.NUMERO_DUPLIC AND D.CODIGO_FORNECEDOR = "
                       "L.CODIGO_FORNECEDOR JOIN DUP_PAG_TIPO_PGTO F ON F.CHAVE_DUP_PAG = D.CHAVE_DUP_PAG WHERE "
                       "L.NUMERO_CHEQUE = H.NUMERO_CHEQUE AND D.SITUACAO = 'Q') ORDER BY H.CODIGO_CHEQUE"),
        QStringLiteral("SELECT H.CODIGO_CHEQUE FROM CH_IMP H ORDER BY H.CODIGO_CHEQUE"));
}

// The kind of cheque the user writes: manual or to be printed, of a kind his rights let him issue (a manual cheque
// "ECH_MANU", a printed one "CHQIMP_IMP"); in kPorCentoAlvoQualquer of the steps, and when he may issue neither, the
// kind drawn, which the screen then asks another user to authorise.
QString tipoDoCheque(ContextoPasso& c)
{
    const QString sorteado = c.moeda(60) ? QStringLiteral("M") : QStringLiteral("I");
    if (c.moeda(ContextoPasso::kPorCentoAlvoQualquer))
        return sorteado;
    const auto pode = [](const QString& tipo) {
        return !Le_Acesso_Usuario(QString::number(sessao().iCodigoUsuario),
            tipo == QLatin1String("M") ? QStringLiteral("ECH_MANU") : QStringLiteral("CHQIMP_IMP"))
                    .isEmpty();
    };
    const QString outro = sorteado == QLatin1String("M") ? QStringLiteral("I") : QStringLiteral("M");
    return pode(sorteado) || !pode(outro) ? sorteado : outro;
}

// "Novo" on the cheque-copy register: the shop's cheque to one supplier typed with the document numbers of one to three
// of his payables (mostly open ones, in a share settled ones), the screen filling each line, the total to pay their
// sum, the cheque manual or to be printed (tipoDoCheque). The number saved, nothing when the screen refused.
std::optional<QString> gravarCopia(ContextoPasso& c, QString& oQue)
{
    const QString abertas = c.moeda(70) ? QStringLiteral(" AND COALESCE(D.SITUACAO, 'A') = 'A'") : QString();
    const qint64 fornecedor = c.escolherChave(
        QStringLiteral("SELECT D.CODIGO_FORNECEDOR FROM DUP_PAG D WHERE D.VALOR > 0%1 GROUP BY D.CODIGO_FORNECEDOR "
                       "ORDER BY D.CODIGO_FORNECEDOR")
            .arg(abertas));
    QList<qint64> duplicatas = chaves(
        QStringLiteral("SELECT D.CHAVE_DUP_PAG FROM DUP_PAG D WHERE D.VALOR > 0 AND D.CODIGO_FORNECEDOR = ?%1 ORDER BY "
                       "D.CHAVE_DUP_PAG")
            .arg(abertas),
        { fornecedor });
    if (duplicatas.isEmpty())
        return std::nullopt;
    std::shuffle(duplicatas.begin(), duplicatas.end(), c.sorteio());
    CopiaCheque copia;
    Decimal total;
    for (const qint64 chave : duplicatas.mid(0, c.sortear(1, 3))) {
        const QString documento
            = Consulta_Valor_SQL(QStringLiteral("SELECT NUMERO_DOC FROM DUP_PAG WHERE CHAVE_DUP_PAG = ?"), { chave })
                  .toString();
        if (const std::optional<LinhaCopiaCheque> linha = Busca_Duplicata_Copia(documento)) {
            copia.linhas << *linha;
            total += linha->valor;
        }
    }
    if (copia.linhas.isEmpty())
        return std::nullopt;
    copia.conta = contaBancariaDaTela(c);
    copia.numero = QString::number(c.sortear(100000, 999999999));
    copia.tipo = tipoDoCheque(c);
    copia.emissao = dataNaTela(c.data());
    copia.valor = dinheiro(total);
    copia.totalPagar = dinheiro(total);
    copia.nominal = copia.linhas.first().historico;
    oQue = QStringLiteral("cópia do cheque %1 de %2 (%3 duplicata(s) do fornecedor %4)")
               .arg(copia.numero, copia.valor)
               .arg(copia.linhas.size())
               .arg(fornecedor);
    return Grava_Copia_Cheque(copia).numero;
}

// The cheque-copy register: mostly a copy standing shown and cancelled ("Cancel Cheq", its payables reopened); else,
// and when there is none, a new copy recorded, cancelled at once in a share (the cheque was spoiled).
Desfecho copiaDeCheque(ContextoPasso& c)
{
    if (c.moeda(60)) {
        const qint64 codigo = copiaDePe(c);
        if (const std::optional<CopiaCheque> copia = codigo ? Le_Copia_Cheque(codigo) : std::nullopt) {
            c.encontro();
            return respostaDaTela(c, Cancela_Copia_Cheque(copia->numero),
                QStringLiteral("cópia do cheque %1 (%2 duplicata(s))").arg(copia->numero).arg(copia->linhas.size()),
                QStringLiteral("cancelada"));
        }
    }
    QString oQue;
    c.encontro();
    const std::optional<QString> numero = gravarCopia(c, oQue);
    if (oQue.isEmpty())
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a pagar para a cópia de cheque"));
    if (!numero || !c.moeda(40))
        return respostaDaTela(c, numero.has_value(), oQue, QStringLiteral("gravada"));
    return respostaDaTela(c, Cancela_Copia_Cheque(*numero), oQue, QStringLiteral("gravada e cancelada"));
}

// The open receivables of the branch (alias `d`) the bill may take: none is a bill itself nor the balance a partial
// settlement left (the program refuses both).
QString juntaveis(const QString& d)
{
    return QStringLiteral(
        "COALESCE(%1.SITUACAO, 'A') = 'A' AND %1.VALOR > 0 AND %1.FILIAL = ? AND NOT EXISTS (SELECT 1 "
        "FROM DUP_REC_PED T WHERE T.NUMERO_TOT = %1.NUMERO_DUPLIC) AND NOT %2")
        .arg(d, Sql_Saldo_De_Baixa(d));
}

// "Gerar Boleto/Fatura F5" on the receivables consultation: two to four open receivables of one client marked (the
// meeting host's among them when it is one) and merged into one bill due in a month; in kPorCentoAlvoQualquer of the
// steps the first one drawn among any of the branch, which the program may refuse.
Desfecho gerarFatura(ContextoPasso& c)
{
    const qint64 primeira = c.escolherAlvo(QStringLiteral("duplicata"),
        QStringLiteral("SELECT D.ORDEM FROM DUP_REC D WHERE %1 AND (SELECT COUNT(*) FROM DUP_REC O WHERE "
                       "O.CODIGO_CLIENTE = D.CODIGO_CLIENTE AND %2) > 1 ORDER BY D.ORDEM")
            .arg(juntaveis(QStringLiteral("D")), juntaveis(QStringLiteral("O"))),
        QStringLiteral("SELECT D.ORDEM FROM DUP_REC D WHERE D.FILIAL = ? AND CAST(? AS INTEGER) IS NOT NULL ORDER BY "
                       "D.ORDEM"),
        { filialDaSessao(), filialDaSessao() });
    if (!primeira)
        return Desfecho::semAlvo(QStringLiteral("nenhum cliente com duas duplicatas a receber em aberto"));
    const qint64 cliente
        = Consulta_Valor_SQL(QStringLiteral("SELECT CODIGO_CLIENTE FROM DUP_REC WHERE ORDEM = ?"), { primeira })
              .toLongLong();
    QList<qint64> outras = chaves(
        QStringLiteral("SELECT D.ORDEM FROM DUP_REC D WHERE %1 AND D.CODIGO_CLIENTE = ? AND D.ORDEM <> ? ORDER BY "
                       "D.ORDEM")
            .arg(juntaveis(QStringLiteral("D"))),
        { filialDaSessao(), cliente, primeira });
    std::shuffle(outras.begin(), outras.end(), c.sorteio());
    PedidoBaixaMarcadas pedido;
    pedido.ordens = QList<qint64> { primeira } + outras.mid(0, c.sortear(1, 3));
    std::sort(pedido.ordens.begin(), pedido.ordens.end());
    pedido.dataPagamento = dataNaTela(c.data());
    const Decimal total
        = somaDe(QStringLiteral("DUP_REC"), QStringLiteral("VALOR"), QStringLiteral("ORDEM"), pedido.ordens);
    c.encontro();
    return respostaDaTela(c, Gera_Boleto_Fatura(pedido, dataNaTela(c.data().addDays(30))),
        QStringLiteral("fatura de %1 duplicata(s) do cliente %2 (%3)")
            .arg(pedido.ordens.size())
            .arg(cliente)
            .arg(dinheiro(total)),
        QStringLiteral("gerada"));
}

// "Desmarcar todas" on the receivables register, its question answered: every receivable counted printed, as the
// office does once the slips and bills of the day went out. Mostly when some are not printed yet.
Desfecho marcarImpressas(ContextoPasso& c)
{
    const qint64 ordem = c.escolherAlvo(QStringLiteral("duplicata"),
        QStringLiteral("SELECT D.ORDEM FROM DUP_REC D WHERE D.IMPRESSO IS DISTINCT FROM 'S' ORDER BY D.ORDEM"),
        QStringLiteral("SELECT D.ORDEM FROM DUP_REC D ORDER BY D.ORDEM"));
    if (!ordem)
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a receber"));
    const int naoImpressas
        = Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE IMPRESSO IS DISTINCT FROM 'S'"))
              .toInt();
    c.encontro();
    return respostaDaTela(c, Marca_Duplicatas_Impressas(),
        QStringLiteral("duplicatas a receber (%1 não impressas)").arg(naoImpressas),
        QStringLiteral("marcadas impressas"));
}

// "Emitir boleto" on the receivables consultation, the slip screen's "PDF": one to three open receivables of one
// client, not yet due, marked (mostly never given a slip); the bank chosen among the shop's slip banks; the slips'
// codes prepared as the screen prepares them; the slips' pages drawn from what the print takes, then each receivable
// keeps its slip's nosso número and bank.
Desfecho emitirBoletos(ContextoPasso& c)
{
    const QString abertas = QStringLiteral("SELECT D.ORDEM FROM DUP_REC D WHERE COALESCE(D.SITUACAO, 'A') = 'A' AND "
                                           "D.VALOR > 0 AND D.FILIAL = ? AND D.DATA_VENCIMENTO >= ?");
    const QVariantList valores { filialDaSessao(), c.data() };
    const qint64 primeira = c.escolherAlvo(QStringLiteral("duplicata"),
        abertas + QStringLiteral(" AND COALESCE(TRIM(D.NOSSO_NUMERO), '') = '' ORDER BY D.ORDEM"),
        abertas + QStringLiteral(" ORDER BY D.ORDEM"), valores);
    if (!primeira)
        return Desfecho::semAlvo(QStringLiteral("nenhuma duplicata a receber para boleto"));
    const qint64 cliente
        = Consulta_Valor_SQL(QStringLiteral("SELECT CODIGO_CLIENTE FROM DUP_REC WHERE ORDEM = ?"), { primeira })
              .toLongLong();
    QList<qint64> outras
        = chaves(abertas + QStringLiteral(" AND D.CODIGO_CLIENTE = ? AND D.ORDEM <> ? ORDER BY D.ORDEM"),
            valores + QVariantList { cliente, primeira });
    std::shuffle(outras.begin(), outras.end(), c.sorteio());
    QList<qint64> ordens = QList<qint64> { primeira } + outras.mid(0, c.sortear(0, 2));
    std::sort(ordens.begin(), ordens.end());
    QStringList bancos { QStringLiteral("237") };
    if (bancoSafraConfigurado())
        bancos << QStringLiteral("422");
    const QString banco = c.escolher(bancos);
    QList<LinhaBoleto> linhas;
    for (const qint64 ordem : std::as_const(ordens)) {
        if (const std::optional<BoletoRemessa> boleto = Boleto_Do_Receber(ordem, banco)) {
            LinhaBoleto linha;
            linha.boleto = *boleto;
            linha.codigoBanco = banco;
            linhas << linha;
        }
    }
    const QString oQue
        = QStringLiteral("%1 boleto(s) do banco %2 do cliente %3").arg(linhas.size()).arg(banco).arg(cliente);
    if (linhas.isEmpty())
        return Desfecho::semAlvo(oQue);
    Calcula_Juros_Dia(linhas, Decimal());
    Aplica_Outras_Despesas(linhas, Decimal());
    try {
        Prepara_Linhas_Boleto(banco, linhas);
    } catch (const Erro& erro) {
        return recusaDaTela(textoDoErro(erro), QStringLiteral("EMISSÃO DE BOLETA"), oQue);
    }
    if (Dados_Impressao_Boletos(linhas).size() != linhas.size())
        return Desfecho::falhou(oQue + QStringLiteral(": a impressão não tem uma página por boleto"));
    c.encontro();
    if (!Grava_Nosso_Numero_Impresso(linhas, banco))
        return Desfecho::recusado(oQue + QStringLiteral(" não gravados: ") + c.ultimaCaixa());
    return Desfecho::feito(oQue + QStringLiteral(" emitidos"));
}

} // namespace

QList<Estrada> estradasDosPapeisDoFinanceiro()
{
    return { { QStringLiteral("banco.compensar"), 1, compensarMovimento },
        { QStringLiteral("cheque.copia"), 1, copiaDeCheque }, { QStringLiteral("receber.fatura"), 1, gerarFatura },
        { QStringLiteral("receber.marcar_impressas"), 1, marcarImpressas },
        { QStringLiteral("receber.boleto"), 1, emitirBoletos } };
}

} // namespace pellurix::passeio
