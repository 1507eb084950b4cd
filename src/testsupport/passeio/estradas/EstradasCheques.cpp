#include "finance/cash/BaixaChequesPre.h"
#include "finance/cash/ChequeDevolvido.h"
#include "finance/cash/ChequePre.h"
#include "finance/cash/ConsultaChequesPre.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/passeio/estradas/CaixaDoFinanceiro.h"
#include "testsupport/passeio/estradas/Financeiro.h"
#include "testsupport/passeio/estradas/RegistroDeCheques.h"

#include <algorithm>

// The clients' post-dated cheques: typed on their register, deposited or passed to a supplier (marked, one by one, by
// due date), their settlement cancelled or the cheque deleted; and the cheques the bank returned, registered from the
// deposited one, settled when the client pays, cancelled or deleted. Each calls the routine its screen's button calls.
namespace pellurix::passeio {

namespace {

// The cheques (alias C) still with the shop.
const QString kComALoja = QStringLiteral("COALESCE(C.SITUACAO, 'A') <> 'B'");

// A cheque of the register drawn as a target of kind "cheque": one of `condicao`, save in a share of the steps any.
qint64 chequeNaTela(ContextoPasso& c, const QString& condicao)
{
    return c.escolherAlvo(QStringLiteral("cheque"),
        QStringLiteral("SELECT C.CHAVE_CHEQ_PRE FROM CHEQ_PRE C WHERE ") + condicao
            + QStringLiteral(" ORDER BY C.CHAVE_CHEQ_PRE"),
        QStringLiteral("SELECT C.CHAVE_CHEQ_PRE FROM CHEQ_PRE C ORDER BY C.CHAVE_CHEQ_PRE"));
}

QString descreverCheque(const std::optional<ChequePre>& cheque)
{
    return cheque ? QStringLiteral("cheque %1 de %2").arg(cheque->numero.trimmed(), dinheiro(cheque->valor))
                  : QStringLiteral("cheque que não existe mais");
}

// "Novo" then "Salvar" on the post-dated cheque register: a client's cheque of an amount with cents, its entry the
// step's day (whose register day is opened first when closed), deposit in some weeks.
Desfecho receberCheque(ContextoPasso& c)
{
    const int cliente = c.escolherChave(QStringLiteral("SELECT CODIGO_CLIENTE FROM CLIENTES WHERE CODIGO_CLIENTE > 1 "
                                                       "ORDER BY CODIGO_CLIENTE"));
    if (!cliente)
        return Desfecho::semAlvo(QStringLiteral("nenhum cliente"));
    const ChequePre cheque = chequeDoCliente(c, cliente, Decimal::fromUnidades(c.sortear(2000, 90000), 2), c.data());
    abrirCaixaSeFechado(c, cheque.entrada);
    c.encontro();
    const ResultadoChequePre r = Grava_Cheque_Pre(cheque);
    if (r.chave)
        c.marcarAlvo(QStringLiteral("cheque"), int(r.chave));
    return respostaDaTela(c, r.chave > 0,
        QStringLiteral("cheque %1 de %2 do cliente %3").arg(cheque.numero, dinheiro(cheque.valor)).arg(cliente),
        QStringLiteral("lançado"));
}

// The cheque look-up's settlements on the step's day (its register day opened first when closed): the marked cheques
// deposited into a bank account (one credit each) or passed to a supplier, one cheque settled alone, or every cheque of
// a deposit date settled by due date.
Desfecho baixarCheques(ContextoPasso& c)
{
    const qint64 primeira = chequeNaTela(c, kComALoja);
    if (!primeira)
        return Desfecho::semAlvo(QStringLiteral("nenhum cheque pré-datado com a loja"));
    const std::optional<ChequePre> cheque = Le_Cheque_Pre(primeira);
    abrirCaixaSeFechado(c, c.data());
    const int jeito = c.sortear(1, 100);
    if (jeito <= 15) {
        c.encontro();
        return respostaDaTela(
            c, Baixa_Cheque_Pre(primeira, c.data()), descreverCheque(cheque), QStringLiteral("baixado"));
    }
    if (jeito <= 25 && cheque) {
        c.encontro();
        const int baixados = Baixa_Cheques_Por_Vencimento(c.data(), cheque->deposito);
        return respostaDaTela(c, baixados > 0,
            QStringLiteral("%1 cheque(s) de depósito em %2").arg(baixados).arg(dataNaTela(cheque->deposito)),
            QStringLiteral("baixados por vencimento"));
    }
    QList<qint64> marcados = chaves(QStringLiteral("SELECT C.CHAVE_CHEQ_PRE FROM CHEQ_PRE C WHERE ") + kComALoja
            + QStringLiteral(" AND C.CHAVE_CHEQ_PRE <> ? ORDER BY C.CHAVE_CHEQ_PRE"),
        { primeira });
    std::shuffle(marcados.begin(), marcados.end(), c.sorteio());
    marcados = QList<qint64> { primeira } + marcados.mid(0, c.sortear(0, 2));
    DestinoBaixaCheques destino;
    destino.deposito = c.moeda(80);
    destino.contaBancaria = destino.deposito ? contaBancariaDaTela(c) : QString();
    destino.contaCaixa = QString::number(kContaRecebimentos);
    destino.fornecedor = destino.deposito
        ? QString()
        : QString::number(c.escolherChave(QStringLiteral("SELECT CODIGO FROM FORNECE ORDER BY CODIGO")));
    destino.data = c.data();
    destino.filial = filialDaSessao();
    const Decimal total
        = somaDe(QStringLiteral("CHEQ_PRE"), QStringLiteral("VALOR_CHEQ"), QStringLiteral("CHAVE_CHEQ_PRE"), marcados);
    c.encontro();
    return respostaDaTela(c, Baixa_Cheques_Marcados(marcados, total, destino),
        QStringLiteral("%1 cheque(s) marcados (%2)").arg(marcados.size()).arg(dinheiro(total)),
        destino.deposito ? QStringLiteral("depositados") : QStringLiteral("repassados ao fornecedor"));
}

// "Cancelar Baixa" of a settled cheque, mostly one whose settlement's register day is open (or may still be opened: it
// is opened first); in a share of the steps "Excluir" of a cheque still with the shop that no sale or settlement holds;
// the other when the look-up lists nothing for the one drawn.
Desfecho cancelarCheque(ContextoPasso& c)
{
    const auto excluir = [&c]() -> std::optional<Desfecho> {
        const qint64 chave = chequeNaTela(c,
            kComALoja
                + QStringLiteral(" AND COALESCE(C.CHAVE_TABELA_VENDA, 0) = 0 AND NOT EXISTS (SELECT 1 FROM DUP_REC D "
                                 "WHERE D.NUMERO_LCTO_CHEQ_PRE = CAST(C.CHAVE_CHEQ_PRE AS VARCHAR(10))) AND ")
                + caixaAbrivelNaData(QStringLiteral("C.DATA_ENTRADA")));
        const std::optional<ChequePre> cheque = chave ? Le_Cheque_Pre(chave) : std::nullopt;
        if (!cheque)
            return std::nullopt;
        abrirCaixaSeFechado(c, cheque->entrada);
        c.encontro();
        return respostaDaTela(c, Exclui_Cheque_Pre(chave), descreverCheque(cheque), QStringLiteral("excluído"));
    };
    const auto cancelar = [&c]() -> std::optional<Desfecho> {
        const qint64 chave
            = chequeNaTela(c, QStringLiteral("C.SITUACAO = 'B' AND ") + caixaAbrivelNaData(QStringLiteral("C.BAIXA")));
        const std::optional<ChequePre> cheque = chave ? Le_Cheque_Pre(chave) : std::nullopt;
        if (!cheque)
            return std::nullopt;
        abrirCaixaSeFechado(c, cheque->baixa.isValid() ? cheque->baixa : cheque->entrada);
        c.encontro();
        return respostaDaTela(
            c, Cancela_Baixa_Cheque_Pre(chave), descreverCheque(cheque), QStringLiteral("com a baixa cancelada"));
    };
    return umDosDois(c.moeda(25), excluir, cancelar)
        .value_or(Desfecho::semAlvo(QStringLiteral("nenhum cheque pré-datado livre nem baixado num caixa aberto")));
}

// "Novo" on the returned cheques' register: a settled cheque (deposited, or passed to a supplier) the bank sent back,
// chosen in the post-dated cheques' look-up and saved (the settlement date the copy shows cleared, as the user does: it
// is the returned cheque's own).
std::optional<Desfecho> registrarDevolvido(ContextoPasso& c)
{
    const qint64 chave = chequeNaTela(c, QStringLiteral("C.SITUACAO = 'B'"));
    const std::optional<ChequePre> cheque = chave ? Le_Cheque_Pre(chave) : std::nullopt;
    if (!cheque)
        return std::nullopt;
    const QList<LinhaChequePre> achados = Consulta_Cheques_Pre_Numero(cheque->numero, false);
    const auto linha
        = std::find_if(achados.begin(), achados.end(), [&](const LinhaChequePre& l) { return l.chave == chave; });
    if (linha == achados.end())
        return Desfecho::semAlvo(QStringLiteral("cheque %1 fora da consulta").arg(cheque->numero));
    ChequeDevolvido devolvido = Copia_De_Cheque_Pre(*linha);
    devolvido.devolucao = c.data();
    // A cheque kept before its issuer's document was asked for: the user types the client's CPF or CNPJ.
    if (devolvido.cpfCnpj.trimmed().isEmpty())
        devolvido.cpfCnpj = Consulta_Valor_SQL(QStringLiteral("SELECT CGC_CPF FROM CLIENTES WHERE CODIGO_CLIENTE = ?"),
            { devolvido.codigoCliente.trimmed().toInt() })
                                .toString()
                                .trimmed();
    if (c.moeda(85))
        devolvido.baixa = {};
    else if (devolvido.baixa.isValid())
        abrirCaixaSeFechado(c, devolvido.baixa);
    c.encontro();
    const ResultadoChequeDevolvido r = Grava_Cheque_Devolvido(devolvido);
    return respostaDaTela(
        c, r.ordem > 0, QStringLiteral("devolução do ") + descreverCheque(cheque), QStringLiteral("lançada"));
}

// A returned cheque shown on its register: mostly an open one the client paid, settled on the step's day; else one
// deleted, or a settled one's settlement cancelled. Each register day opened first when closed.
std::optional<Desfecho> tratarDevolvido(ContextoPasso& c)
{
    const int jeito = c.sortear(1, 100);
    const QString situacao = jeito <= 80 ? QStringLiteral("A") : QStringLiteral("Q");
    const qint64 ordem = c.escolherAlvo(QStringLiteral("cheque_devolvido"),
        QStringLiteral("SELECT ORDEM FROM CHEQ_DEV WHERE COALESCE(SITUACAO, 'A') = ? ORDER BY ORDEM"),
        QStringLiteral("SELECT ORDEM FROM CHEQ_DEV WHERE SITUACAO = ? OR ORDEM > 0 ORDER BY ORDEM"), { situacao });
    const std::optional<ChequeDevolvido> devolvido = ordem ? Le_Cheque_Devolvido(ordem) : std::nullopt;
    if (!devolvido)
        return std::nullopt;
    const QString oQue
        = QStringLiteral("cheque devolvido %1 de %2").arg(devolvido->numero.trimmed(), dinheiro(devolvido->valor));
    if (jeito <= 60) {
        abrirCaixaSeFechado(c, c.data());
        c.encontro();
        return respostaDaTela(c, Baixa_Cheque_Devolvido(ordem, c.data()), oQue, QStringLiteral("baixado"));
    }
    if (jeito <= 80) {
        abrirCaixaSeFechado(c, devolvido->devolucao);
        c.encontro();
        return respostaDaTela(c, Exclui_Cheque_Devolvido(ordem), oQue, QStringLiteral("excluído"));
    }
    if (devolvido->baixa.isValid())
        abrirCaixaSeFechado(c, devolvido->baixa);
    c.encontro();
    return respostaDaTela(c, Cancela_Baixa_Cheque_Devolvido(ordem), oQue, QStringLiteral("com a baixa cancelada"));
}

// The returned cheques' register: half the steps a cheque the bank sent back registered, the others one already there
// settled, deleted or its settlement cancelled; the other when nothing is listed for the one drawn.
Desfecho chequeDevolvido(ContextoPasso& c)
{
    return umDosDois(
        c.moeda(50), [&c] { return registrarDevolvido(c); }, [&c] { return tratarDevolvido(c); })
        .value_or(Desfecho::semAlvo(QStringLiteral("nenhum cheque baixado nem devolvido")));
}

} // namespace

QList<Estrada> estradasDeCheques()
{
    return { { QStringLiteral("cheque.receber"), 1, receberCheque },
        { QStringLiteral("cheque.baixar"), 1, baixarCheques }, { QStringLiteral("cheque.cancelar"), 1, cancelarCheque },
        { QStringLiteral("cheque.devolvido"), 1, chequeDevolvido } };
}

} // namespace pellurix::passeio
