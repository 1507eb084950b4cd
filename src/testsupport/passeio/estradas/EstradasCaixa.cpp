#include "finance/cash/DiaCaixa.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "shell/autorizacao/TecnicoSuporte.h"
#include "testsupport/passeio/MensagensPasseio.h"
#include "testsupport/passeio/estradas/CaixaDoPasso.h"
#include "testsupport/passeio/estradas/Digitacao.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/Operadores.h"

#include <QSqlQuery>
#include <functional>

namespace pellurix::passeio {

namespace {

// Rounds of the manager's reopening: a day another workstation opens meanwhile keeps the last one from reopening; he
// closes it and tries again, this many times at most.
constexpr int kVoltasDaReabertura = 3;
// Steps of a movement's edit or deletion that find none to act on and type one first (opening the day first when it
// is not open, as the screen tells them).
constexpr int kPorCentoLancaAntes = 85;
// Steps of an opening that find the register holding the day that keeps a new one from opening (his own day open, per
// operator; two days open otherwise): he closes it first, to open his next shift; the others hear the screen's refusal.
constexpr int kPorCentoFechaParaAbrir = 80;
// Steps of a deletion that find no day of the register that could go alone: the user opens one by mistake on the
// register screen and deletes it (the others delete some day of the register, and are warned off it).
constexpr int kPorCentoAbrePorEngano = 95;
// Steps of a movement's edit or deletion that go for what a sale's cancellation or alteration wrote into the register
// once the sale's shift had closed (the refund the cashier takes for a mistyped movement), when there is some: the
// till's own record, which the program keeps.
constexpr int kPorCentoLinhaDaVenda = 20;
// The same for a day's deletion, the day holding such a row. Fewer: in a busy shop's register the last day of each
// register mostly holds documents, so the deletion's other steps are refused often enough already.
constexpr int kPorCentoDiaDaVenda = 6;
// Steps of a day's deletion that go for any day of the register (refused: a later day carried it, or the user warned
// answers "Não"); fewer than other roads' share for the same reason.
constexpr int kPorCentoOutroDia = 10;
// A movement a sale's cancellation or alteration wrote (SQL on CAIXA C).
const QString kLinhaDaVenda = QStringLiteral("(C.CHAVE_VENDA IS NOT NULL OR C.ALTERACAO_VENDA = 'S')");

// One of the days, mostly of the step's date when it has some.
std::optional<DiaDeCaixa> umDosDias(ContextoPasso& c, const QList<DiaDeCaixa>& dias)
{
    if (dias.isEmpty())
        return std::nullopt;
    QList<DiaDeCaixa> daData;
    for (const DiaDeCaixa& d : dias) {
        if (d.data == c.data())
            daData << d;
    }
    return !daData.isEmpty() && c.moeda(80) ? c.escolher(daData) : c.escolher(dias);
}

QList<DiaDeCaixa> soDias(const QList<DiaDoRegistro>& dias, bool soAbertos)
{
    QList<DiaDeCaixa> lista;
    for (const DiaDoRegistro& d : dias) {
        if (!soAbertos || d.aberto)
            lista << d.dia;
    }
    return lista;
}

bool situacaoNaTabela(const DiaDeCaixa& dia, const QString& situacao)
{
    QString lida;
    Situacao_Caixa_Data(dataNaTela(dia.data), sessao().iCodigoFilial, dia.turno, lida, dia.operador, dia.departamento);
    return lida == situacao;
}

// The register day a cash movement was booked into; nothing when it is gone.
std::optional<DiaDeCaixa> diaDoLancamento(int chave)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT DATA, TURNO, DEPARTAMENTO, OPERADOR FROM CAIXA WHERE CHAVE_CAIXA = ?"), { chave });
    if (!q.next())
        return std::nullopt;
    return DiaDeCaixa { q.value(0).toDate(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
        q.value(3).isNull() || !RegrasCaixa::ler().porOperador ? QString() : QString::number(q.value(3).toInt()) };
}

// The register day the meeting's host acts on: the one its sale counts in, or its cash movement's; nothing when the
// host named none.
std::optional<DiaDeCaixa> diaDoAnfitriao(ContextoPasso& c)
{
    const AlvoPasso& alvo = c.alvoDoAnfitriao();
    if (alvo.tipo == QLatin1String("venda"))
        return Dia_Em_Que_A_Venda_Conta(alvo.chave);
    if (alvo.tipo == QLatin1String("lancamento_caixa"))
        return diaDoLancamento(alvo.chave);
    return std::nullopt;
}

// The days held open closed on the cash-movement screen, as a cashier does before he opens his next shift: where
// registers run per operator, every day he holds open; otherwise the shop floor's, always or (`sempre` false) only
// when the register screen would refuse a new day (two days open). False when one stays open.
bool fecharParaOTurnoSeguinte(ContextoPasso& c, bool sempre)
{
    const bool porOperador = !operadorDoCaixa().isEmpty();
    const QList<DiaDoRegistro> dias = diasDoRegistro();
    if (!porOperador && !sempre
        && std::count_if(dias.cbegin(), dias.cend(), [](const DiaDoRegistro& d) { return d.aberto; }) < 2)
        return true;
    for (const DiaDoRegistro& d : dias) {
        if (d.aberto && (porOperador || d.dia.departamento == QLatin1String("LOJA")) && !fecharDia(c, d.dia))
            return false;
    }
    return true;
}

// "Novo" then "Salvar" on the register screen: mostly the step's date, now and then the day before (refused when a
// later day of the register is there). In kPorCentoFechaParaAbrir of the steps the cashier first closes what keeps
// the screen from opening his next shift: per operator the day he holds open, otherwise the shop floor's when two
// are open.
Desfecho abrirCaixa(ContextoPasso& c)
{
    const QDate data = c.moeda(90) ? c.data() : c.data().addDays(-1);
    if (c.moeda(kPorCentoFechaParaAbrir) && !fecharParaOTurnoSeguinte(c, false))
        return Desfecho::recusado(QStringLiteral("caixa não fechado para abrir o turno seguinte: ") + c.ultimaCaixa());
    return abrirDiaNaTela(c, data, {}, true);
}

Desfecho fechar(ContextoPasso& c, const DiaDeCaixa& dia)
{
    if (!fecharDia(c, dia))
        return Desfecho::recusado(textoDoDia(dia) + QStringLiteral(" não fechado"));
    return Desfecho::feito(textoDoDia(dia) + QStringLiteral(" fechado"));
}

// A day of the logged user's register chosen on the register screen and closed: the day of the meeting host's sale
// or movement while it is open, else an open one, mostly of the step's date; in kPorCentoAlvoQualquer of the steps
// any day of the register, a closed one being refused.
Desfecho fecharCaixa(ContextoPasso& c)
{
    if (const auto doAnfitriao = diaDoAnfitriao(c); doAnfitriao && situacaoNaTabela(*doAnfitriao, QStringLiteral("A")))
        return fechar(c, *doAnfitriao);
    const bool qualquer = c.moeda(ContextoPasso::kPorCentoAlvoQualquer);
    const auto dia = umDosDias(c, soDias(diasDoRegistro(), !qualquer));
    if (!dia)
        return Desfecho::semAlvo(QStringLiteral("nenhum caixa aberto"));
    return fechar(c, *dia);
}

// The days of the registers the manager may reopen from: the closed ones, the last closed day of each register, and
// the open days that keep a reopening from being done (where registers run per operator, his own days and those opened
// with no operator; another cashier's open day keeps nobody from reopening).
struct DiasDaReabertura {
    QList<DiaDeCaixa> fechados, ultimosFechados, abertos;
};

DiasDaReabertura diasDaReabertura()
{
    const QList<DiaDoRegistro> dias = diasDoRegistro({}, true);
    const QString logado = operadorDoCaixa();
    DiasDaReabertura r;
    for (qsizetype i = 0; i < dias.size(); ++i) {
        const DiaDoRegistro& d = dias.at(i);
        bool ultimo = true;
        for (qsizetype j = i + 1; j < dias.size(); ++j)
            ultimo = ultimo && !mesmoRegistro(dias.at(j).dia, d.dia);
        if (d.aberto) {
            if (logado.isEmpty() || d.dia.operador.isEmpty() || d.dia.operador == logado)
                r.abertos << d.dia;
        } else {
            r.fechados << d.dia;
            if (ultimo)
                r.ultimosFechados << d.dia;
        }
    }
    return r;
}

Desfecho reabrir(const DiaDeCaixa& dia)
{
    if (!Reabre_Caixa(dia.data, dia.turno, dia.departamento, dia.operador))
        return Desfecho::recusado(textoDoDia(dia) + QStringLiteral(" não reaberto"));
    return Desfecho::feito(textoDoDia(dia) + QStringLiteral(" reaberto"));
}

// The manager's "Re&abrir-F6" on a closed day. What the program can reopen is the last day of a register, while no
// day of the manager's registers is open: he closes the open ones first (the shop floor's and the treasury's: a shift
// closed to print its closing and opened again to go on selling), then reopens the meeting host's day when it is such,
// else the one of the host's register he closed, else a last day; a day another workstation opened meanwhile is closed
// and the reopening tried again. In kPorCentoAlvoQualquer of the steps any closed day, which the program refuses
// unless it is such.
Desfecho reabrirCaixa(ContextoPasso& c)
{
    if (c.moeda(ContextoPasso::kPorCentoAlvoQualquer)) {
        const auto dia = umDosDias(c, diasDaReabertura().fechados);
        if (!dia)
            return Desfecho::semAlvo(QStringLiteral("nenhum caixa fechado"));
        return reabrir(*dia);
    }
    const auto doAnfitriao = diaDoAnfitriao(c);
    for (int volta = 1;; ++volta) {
        const QList<DiaDeCaixa> fechadosAgora = diasDaReabertura().abertos;
        for (const DiaDeCaixa& aberto : fechadosAgora) {
            if (!fecharDia(c, aberto))
                return Desfecho::recusado(textoDoDia(aberto) + QStringLiteral(" não fechado para reabrir"));
        }
        const QList<DiaDeCaixa> ultimos = diasDaReabertura().ultimosFechados;
        const auto ultimo = [&](const std::function<bool(const DiaDeCaixa&)>& qual) {
            const auto achado = std::find_if(ultimos.cbegin(), ultimos.cend(), qual);
            return achado != ultimos.cend() ? std::optional(*achado) : std::nullopt;
        };
        std::optional<DiaDeCaixa> dia = ultimo([&](const DiaDeCaixa& d) {
            return doAnfitriao && d.data == doAnfitriao->data && d.turno == doAnfitriao->turno
                && mesmoRegistro(d, *doAnfitriao);
        });
        const auto fechadoAgora = [&](const DiaDeCaixa& d) {
            return std::any_of(fechadosAgora.cbegin(), fechadosAgora.cend(),
                [&](const DiaDeCaixa& f) { return f.data == d.data && f.turno == d.turno && mesmoRegistro(f, d); });
        };
        if (!dia && doAnfitriao)
            dia = ultimo([&](const DiaDeCaixa& d) { return fechadoAgora(d) && mesmoRegistro(d, *doAnfitriao); });
        if (!dia)
            dia = ultimo(fechadoAgora);
        if (!dia)
            dia = umDosDias(c, ultimos);
        if (!dia)
            return Desfecho::semAlvo(QStringLiteral("nenhum caixa fechado"));
        const Desfecho desfecho = reabrir(*dia);
        if (desfecho.tipo == Desfecho::Tipo::Feito || volta == kVoltasDaReabertura
            || diasDaReabertura().abertos.isEmpty())
            return desfecho;
    }
}

// A supply or a withdrawal typed on the cash-movement screen of the day open in the cashier's register (opened first
// when it is not, as the screen tells him); in kPorCentoAlvoQualquer of the steps typed on a closed day of it, which
// the screen refuses.
Desfecho movimentarCaixa(ContextoPasso& c)
{
    std::optional<DiaDeCaixa> dia;
    if (c.moeda(ContextoPasso::kPorCentoAlvoQualquer)) {
        QList<DiaDeCaixa> fechados;
        for (const DiaDoRegistro& d : diasDoRegistro())
            if (!d.aberto)
                fechados << d.dia;
        dia = umDosDias(c, fechados);
    }
    if (!dia)
        dia = caixaAbertoDoPasso(c, kPorCentoAbreOCaixa);
    if (!dia)
        return Desfecho::semAlvo(QStringLiteral("nenhum caixa aberto em ") + dataNaTela(c.data()));
    // A withdrawal takes out no more than the screen's balance shows in the drawer.
    const Decimal saldo = Saldo_Dia_Caixa(*dia);
    const bool suprimento = c.moeda(60) || saldo < Decimal(2);
    const Decimal valor = Decimal::fromUnidades(c.sortear(100, 8000), 2);
    const QString texto = formatarComMascara(
        suprimento || valor < saldo ? valor : saldo.arredondado(0, Arredondamento::MeioParaCima) - Decimal(1),
        QStringLiteral("0.00"));
    c.encontro();
    if (!lancarNoDia(*dia, suprimento, texto))
        return Desfecho::recusado(QStringLiteral("lançamento de %1 recusado").arg(texto));
    return Desfecho::feito(
        QStringLiteral("%1 de %2 em %3")
            .arg(suprimento ? QStringLiteral("TROCO") : QStringLiteral("RETIRADA"), texto, textoDoDia(*dia)));
}

// The cash movements of the logged user's register the screen lists as movements of a day (a movement with a key, no
// carried balance): any of them; those it can edit or delete, of an open day and typed on this screen (not written by a
// sale's cancellation or alteration nor by a purchase); those of an open day a sale's cancellation or alteration wrote.
enum class Lancamentos { Todos, Livres, DaVenda };

QString sqlLancamentos(Lancamentos quais)
{
    QString sql = QStringLiteral(
        "SELECT C.CHAVE_CAIXA FROM CAIXA C JOIN AB_CAIX A ON A.FILIAL = C.FILIAL AND A.DATA = C.DATA AND A.TURNO = "
        "C.TURNO AND A.DEPARTAMENTO = C.DEPARTAMENTO AND A.OPERADOR IS NOT DISTINCT FROM C.OPERADOR WHERE A.FILIAL = ? "
        "AND C.NUMERO_CONTA <> -17 AND (CAST(? AS INTEGER) = 0 OR A.OPERADOR = ?)");
    if (quais == Lancamentos::Livres)
        sql += QStringLiteral(" AND A.SITUACAO = 'A' AND C.NUMERO_CONTA <> -16 AND C.CHAVE_VENDA IS NULL AND "
                              "C.ALTERACAO_VENDA IS NULL AND C.NUMERO_COMPRA IS NULL");
    else if (quais == Lancamentos::DaVenda)
        sql += QStringLiteral(" AND A.SITUACAO = 'A' AND ") + kLinhaDaVenda;
    return sql + QStringLiteral(" ORDER BY C.CHAVE_CAIXA");
}

// A movement of the register chosen in the cash-movement screen's grid of its day, then "Editar" (its value and text
// typed anew) and "Gravar", or "Excluir"; in kPorCentoAlvoQualquer of the steps any movement of the register, one of
// a closed day or written by another document being refused, and in kPorCentoLinhaDaVenda of them one a sale's
// cancellation or alteration wrote into an open day, which the program keeps.
Desfecho mudarLancamento(ContextoPasso& c, bool excluir)
{
    const QString operador = operadorDoCaixa();
    const QVariantList valores { RegrasCaixa::ler().filialDoCaixa(sessao().iCodigoFilial), operador.toInt(),
        operador.toInt() };
    const QString tipo = QStringLiteral("lancamento_caixa");
    int chave = c.moeda(kPorCentoLinhaDaVenda)
        ? c.escolherAlvo(tipo, sqlLancamentos(Lancamentos::DaVenda), sqlLancamentos(Lancamentos::DaVenda), valores)
        : 0;
    if (!chave)
        chave = c.escolherAlvo(tipo, sqlLancamentos(Lancamentos::Livres), sqlLancamentos(Lancamentos::Todos), valores);
    // A day just opened has only its carried balance: the cashier types a movement, then finds it wrong.
    if (!chave && c.moeda(kPorCentoLancaAntes)) {
        if (const auto aberto = caixaAbertoDoPasso(c, 100)) {
            if (const auto lancado = lancarNoDia(*aberto, c.moeda(60), QStringLiteral("%1,00").arg(c.sortear(1, 30)))) {
                chave = int(*lancado);
                c.marcarAlvo(tipo, chave);
            }
        }
    }
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhum lançamento de caixa"));
    // The screen shows the day the movement was booked into.
    const std::optional<DiaDeCaixa> dia = diaDoLancamento(chave);
    std::optional<LancamentoCaixa> l = Le_Lancamento_Caixa(chave);
    if (!dia || !l)
        return Desfecho::semAlvo(QStringLiteral("lançamento %1 excluído antes de listado").arg(chave));
    if (excluir) {
        c.encontro();
        if (!Exclui_Lancamento_Caixa(*dia, chave))
            return Desfecho::recusado(QStringLiteral("lançamento %1 (%2) não excluído").arg(chave).arg(l->historico));
        if (Le_Lancamento_Caixa(chave))
            return Desfecho::falhou(QStringLiteral("lançamento %1 dado por excluído, mas ainda gravado").arg(chave));
        return Desfecho::feito(
            QStringLiteral("lançamento %1 (%2 de %3) excluído").arg(chave).arg(l->historico, l->valor));
    }
    // "Editar" asks the day open, as "Gravar" does.
    if (RegrasCaixa::ler().dataCaixa == QLatin1String("S")
        && !Verifica_Caixa_Aberto(dataNaTela(dia->data), {}, false, dia->operador))
        return Desfecho::recusado(QStringLiteral("lançamento %1 não editado").arg(chave));
    l->valor = QStringLiteral("%1,%2").arg(c.sortear(1, 80)).arg(c.sortear(0, 99), 2, 10, QLatin1Char('0'));
    l->historico = l->historico.trimmed().left(50) + QStringLiteral(" CORRIGIDO");
    c.encontro();
    const ResultadoLancamentoCaixa gravado = Grava_Lancamento_Caixa(*dia, *l);
    if (!gravado.chave)
        return Desfecho::recusado(QStringLiteral("lançamento %1 não alterado (%2)").arg(chave).arg(gravado.campo));
    const std::optional<LancamentoCaixa> lido = Le_Lancamento_Caixa(chave);
    if (!lido || lido->valor != l->valor)
        return Desfecho::falhou(QStringLiteral("lançamento %1 dado por alterado para %2, mas gravado %3")
                                    .arg(chave)
                                    .arg(l->valor, lido ? lido->valor : QStringLiteral("nenhum")));
    return Desfecho::feito(QStringLiteral("lançamento %1 alterado para %2").arg(chave).arg(l->valor));
}

// A register day with nothing of another document in it: no sale, service order or invoice stamped with its shift on
// its date (where registers run per operator, one of its operator's or of no seller), no receivable or payable
// settled into it, no movement a sale or a purchase wrote.
bool diaSemDocumentos(const DiaDeCaixa& dia, int filial)
{
    const QVariant operador = dia.operador.isEmpty() ? QVariant() : QVariant(dia.operador.toInt());
    const QVariantList valores { dia.data, dia.turno, filial, operador, operador, dia.data, dia.turno, dia.departamento,
        operador, operador, dia.data, dia.turno, dia.departamento, operador, operador, dia.data, dia.turno,
        dia.departamento, filial, operador, operador };
    return !Executa_Select(
        QStringLiteral(
            "SELECT FIRST 1 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM VEN_BASIC B WHERE ? IN (B.DATA_EMISSAO, "
            "B.DATA_FECHAMENTO, B.DATA_QUITACAO) AND COALESCE(B.TURNO, '01') = ? AND B.FILIAL = ? AND (CAST(? AS "
            "INTEGER) IS NULL OR B.CODIGO_VENDEDOR IS NULL OR B.CODIGO_VENDEDOR = ?)) OR EXISTS (SELECT "
            "1 FROM DUP_REC D WHERE D.DATA_PAGAMENTO = ? AND D.TURNO_CAIXA = ? AND D.DEPARTAMENTO_CAIXA = ? AND "
            "(CAST(? AS INTEGER) IS NULL OR D.OPERADOR_CAIXA = ?)) OR EXISTS (SELECT 1 FROM DUP_PAG P WHERE "
            "P.DATA_PAGAMENTO = ? AND P.TURNO_CAIXA = ? AND P.DEPARTAMENTO_CAIXA = ? AND (CAST(? AS INTEGER) IS NULL "
            "OR P.OPERADOR_CAIXA = ?)) OR EXISTS (SELECT 1 FROM CAIXA C WHERE C.DATA = ? AND C.TURNO = ? AND "
            "C.DEPARTAMENTO = ? AND C.FILIAL = ? AND (CAST(? AS INTEGER) IS NULL OR C.OPERADOR = ?) AND "
            "(C.CHAVE_VENDA IS NOT NULL OR C.ALTERACAO_VENDA IS NOT NULL OR C.NUMERO_COMPRA IS NOT NULL))"),
        valores)
                .next();
}

// A register day holding a movement a sale's cancellation or alteration wrote.
bool diaComLinhaDaVenda(const DiaDeCaixa& dia, int filial)
{
    const QVariant operador = dia.operador.isEmpty() ? QVariant() : QVariant(dia.operador.toInt());
    return Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM CAIXA C WHERE C.DATA = ? AND C.TURNO = ? AND "
                                         "C.DEPARTAMENTO = ? AND C.FILIAL = ? AND (CAST(? AS INTEGER) IS NULL OR "
                                         "C.OPERADOR = ?) AND ")
            + kLinhaDaVenda,
        { dia.data, dia.turno, dia.departamento, filial, operador, operador })
        .next();
}

// The days of the logged user's register that can go without taking anything of other documents along: the last day
// of each register (of each department; per operator, his own), with nothing of another document in it.
QList<DiaDeCaixa> diasLivres(const QList<DiaDoRegistro>& dias)
{
    const int filial = RegrasCaixa::ler().filialDoCaixa(sessao().iCodigoFilial);
    QList<DiaDeCaixa> livres;
    for (qsizetype i = 0; i < dias.size(); ++i) {
        bool ultimo = true;
        for (qsizetype j = i + 1; j < dias.size(); ++j)
            ultimo = ultimo && !mesmoRegistro(dias.at(j).dia, dias.at(i).dia);
        if (ultimo && diaSemDocumentos(dias.at(i).dia, filial))
            livres << dias.at(i).dia;
    }
    return livres;
}

// The day deleted on the register screen, the technician typing his password when the program asks for it: the
// program's questions answered `respostas` (none queued: as the user's step draws them).
Desfecho excluirNaTela(ContextoPasso& c, const DiaDeCaixa& dia, const QList<int>& respostas)
{
    for (const int resposta : respostas)
        c.mensagens().responder(resposta);
    const bool aberto = situacaoNaTabela(dia, QStringLiteral("A"));
    Define_Autorizacao_Tecnica(Autoriza_Acesso_Tecnico);
    const Digitacao senhaDoTecnico({ senhaDoOperador(kPrincipal) });
    c.encontro();
    if (!Excluir_Dia_Caixa(
            dia.data, aberto ? QStringLiteral("A") : QStringLiteral("F"), dia.turno, dia.departamento, dia.operador))
        return Desfecho::recusado(textoDoDia(dia) + QStringLiteral(" não excluído: ") + c.ultimaCaixa());
    return Desfecho::feito(textoDoDia(dia) + QStringLiteral(" excluído"));
}

// "Excluir" on the register screen, the technician typing his password when the program asks for it. What can go
// without taking anything of other documents along is a free day (diasLivres); when there is none, in
// kPorCentoAbrePorEngano of the steps the user, closing the shop floor's shift (per operator, his own), has opened the
// next by mistake ("Novo" and "Salvar" on the register screen), which he deletes. In kPorCentoOutroDia of the steps
// any day of the register, where the user, warned, answers "Não" unless it is free; in kPorCentoDiaDaVenda of them a
// day holding what a sale's cancellation or alteration wrote, which he means to delete (the program keeps it).
Desfecho excluirDiaCaixa(ContextoPasso& c)
{
    const bool qualquer = c.moeda(kPorCentoOutroDia);
    if (c.moeda(kPorCentoDiaDaVenda)) {
        const int filial = RegrasCaixa::ler().filialDoCaixa(sessao().iCodigoFilial);
        QList<DiaDeCaixa> daVenda;
        for (const DiaDeCaixa& d : soDias(diasDoRegistro(), false)) {
            if (diaComLinhaDaVenda(d, filial))
                daVenda << d;
        }
        if (const auto dia = umDosDias(c, daVenda))
            return excluirNaTela(c, *dia, {});
    }
    QList<DiaDoRegistro> dias = diasDoRegistro();
    QList<DiaDeCaixa> livres = diasLivres(dias);
    if (!qualquer && livres.isEmpty() && c.moeda(kPorCentoAbrePorEngano)) {
        if (!fecharParaOTurnoSeguinte(c, true))
            return Desfecho::recusado(
                QStringLiteral("caixa não fechado para abrir o turno seguinte: ") + c.ultimaCaixa());
        if (const Desfecho aberto = abrirDiaNaTela(c, c.data(), QStringLiteral("LOJA"), false);
            aberto.tipo != Desfecho::Tipo::Feito)
            return aberto;
        dias = diasDoRegistro();
        livres = diasLivres(dias);
    }
    const auto dia = qualquer || livres.isEmpty() ? umDosDias(c, soDias(dias, false)) : umDosDias(c, livres);
    if (!dia)
        return Desfecho::semAlvo(QStringLiteral("nenhum caixa"));
    const bool livre = std::any_of(livres.cbegin(), livres.cend(),
        [&](const DiaDeCaixa& d) { return d.data == dia->data && d.turno == dia->turno && mesmoRegistro(d, *dia); });
    // Warned that the day is closed or that its date has sales, the user who means to delete a free day goes on and
    // says he is the technician; otherwise he answers "Não".
    return excluirNaTela(c, *dia, livre ? QList<int> { RespSim, RespSim } : QList<int> { RespNao });
}

} // namespace

QList<Estrada> estradasDeCaixa()
{
    return { { QStringLiteral("caixa.abrir"), 1, abrirCaixa }, { QStringLiteral("caixa.fechar"), 1, fecharCaixa },
        // "O caixa somente pode ser re-aberto pelo usuário principal!"
        { QStringLiteral("caixa.reabrir"), 1, reabrirCaixa, { kPrincipal } },
        { QStringLiteral("caixa.movimento"), 1, movimentarCaixa },
        { QStringLiteral("caixa.movimento_alterar"), 1, [](ContextoPasso& c) { return mudarLancamento(c, false); } },
        { QStringLiteral("caixa.movimento_excluir"), 1, [](ContextoPasso& c) { return mudarLancamento(c, true); } },
        { QStringLiteral("caixa.excluir"), 1, excluirDiaCaixa } };
}

} // namespace pellurix::passeio
