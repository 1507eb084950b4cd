/*
 * Edits the payment plans of one sale in memory and writes them back as a whole. carregar fills
 * planos_ and must come first; the setters and Exclui_Plano then change that list, refusing rows
 * already printed. confirmar drops zero rows, checks codes, total and excess, and calls
 * Grava_Planos_Venda, which replaces the VEN_PLANO rows in one unit of work. For a concluded sale
 * the same unit also remakes the receivables and, where the till's answer asks for it, posts the
 * cash difference.
 */
#include "sales/consultation/TrocaFormasPagamento.h"

#include "sales/orders/gravacao/DuplicatasPedido.h"
#include "shared/caixa/EstornoDaVenda.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/remoto/Remoto.h"

#include <QSqlQuery>
#include <algorithm>
#include <numeric>
#include <optional>

namespace pellurix {

namespace {

Decimal emCentavos(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima);
}

QString nomePlano(int codigo)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NOME FROM PLANOS_PG WHERE CODIGO_PLANO = ?"), { codigo });
    return q.next() ? textoDoCampo(q, 0) : QString();
}

bool planoExiste(int codigo)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT 1 FROM PLANOS_PG WHERE CODIGO_PLANO = ?"), { codigo });
    return q.next();
}

// A sale with a receivable already received keeps its plans: that money was paid by the plan it was sold with.
class ReceberQuitado : public std::exception { };

// A receivable of the sale settled; read inside the unit when one is given.
bool receberQuitado(int chave, TDescTransacao* transacao = nullptr)
{
    std::optional<TransacaoEmUso> emUso;
    if (transacao)
        emUso.emplace(*transacao);
    return Executa_Select(
        QStringLiteral("SELECT FIRST 1 1 FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ? AND SITUACAO = 'Q'"), { chave })
        .next();
}

// The sale whose money the rows are: for a coupon document made from an order (its rows a copy of the order's, the
// coupon printed for it) the order, whose plans, receivables and register the change moves; otherwise the document.
int vendaDoDinheiro(int chave)
{
    // The order is found by number, branch and kind; should several match, the highest key wins. A
    // document that is not such a coupon, or whose order is not found, answers with its own key.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT P.CHAVE_TABELA FROM VEN_BASIC C JOIN VEN_BASIC P ON P.NR_PED_ORC_OS = C.ORIGEM_DOC AND "
                       "P.FILIAL = C.FILIAL AND P.TIPO_DOC = C.ORIGEM_TIPO_DOC WHERE C.CHAVE_TABELA = ? AND "
                       "C.TIPO_DOC = 'ECF' AND C.ORIGEM_TIPO_DOC = 'PED' ORDER BY P.CHAVE_TABELA DESC"),
        { chave });
    return q.next() ? q.value(0).toInt() : chave;
}

bool planoSemVencimento(int codigo)
{
    return remoto::Plano_E_Cartao_Ou_Cheque_Consulta(codigo) || remoto::Plano_E_Dinheiro(codigo);
}

} // namespace

// Nothing is touched before the sale is found, so a false return leaves the earlier list as it
// was. primeiroPlanoNaoImpresso counts from 1 in the query's order, by plan code and then ORDEM:
// with 3 the first two rows are locked, with 1 none is.
bool TrocaFormasPagamento::carregar(int chaveVenda, int primeiroPlanoNaoImpresso)
{
    QSqlQuery venda = Executa_Select(
        QStringLiteral("SELECT VR_TOTAL_LIQUIDO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chaveVenda });
    if (!venda.next())
        return false;
    chave_ = chaveVenda;
    totalLiquido_ = decimalDoCampo(venda, 0);
    planos_.clear();
    impressos_.clear();
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT P.CODIGO_PLANO, PG.NOME, P.VENCIMENTO, P.VALOR FROM VEN_PLANO P "
                                        "LEFT JOIN PLANOS_PG PG ON PG.CODIGO_PLANO = P.CODIGO_PLANO "
                                        "WHERE P.CHAVE_TABELA = ? ORDER BY P.CODIGO_PLANO, P.ORDEM"),
            { chaveVenda });
    for (int n = 1; q.next(); ++n) {
        PlanoSelecionado p;
        p.codigo = q.value(0).toInt();
        p.nome = textoDoCampo(q, 1);
        p.vencimento = q.value(2).toDate();
        p.valor = decimalDoCampo(q, 3);
        p.desabilitado = n < primeiroPlanoNaoImpresso;
        if (p.desabilitado)
            impressos_ << QString::number(p.codigo) + QLatin1Char('|') + textoCurto(p.valor) + QLatin1Char('|');
        planos_.push_back(std::move(p));
    }
    if (!impressos_.isEmpty())
        ExibeMsg(QStringLiteral("Importante! Veja que tem plano de pagamento de cor CINZA, este já foi impresso e não "
                                "pode ser alterado ou excluido. Para alterá-lo ou exclui-lo deve-se cancelar o cupom "
                                "fiscal por completo."),
            QStringLiteral("ALTERAR FORMA DE PAGAMENTO"), MsgInformacao);
    return true;
}

// Splits the rows by desabilitado. With a net total of 100, a printed row of 40 and a new one of
// 50, aSerImpresso is 60, what the printed rows leave of the sale, while totalPlanos is 90 and
// shows that 10 is still missing.
TotaisTrocaFormas TrocaFormasPagamento::totais() const
{
    TotaisTrocaFormas t;
    Decimal novos;
    for (const PlanoSelecionado& p : planos_)
        (p.desabilitado ? t.jaImpresso : novos) += p.valor;
    t.totalLiquido = totalLiquido_;
    t.aSerImpresso = totalLiquido_ - t.jaImpresso;
    t.totalPlanos = t.jaImpresso + novos;
    return t;
}

// Checks and reports, changing nothing. Both sides are rounded to cents first, so three plans of
// 33.333 (99.999) match a total of 100.00.
bool TrocaFormasPagamento::Atualiza_Totais() const
{
    const TotaisTrocaFormas t = totais();
    if (emCentavos(t.totalLiquido) == emCentavos(t.totalPlanos))
        return true;
    ExibeMsg(QStringLiteral("Total líquido da venda deve coincidir com valor total dos planos."),
        QStringLiteral("Forma de pagamento"), MsgErro);
    return false;
}

// Printed rows of value zero go too. Rows after a removed one move up, so a row number kept from
// before may no longer hold.
void TrocaFormasPagamento::Remove_Planos_Zerados()
{
    std::erase_if(planos_, [](const PlanoSelecionado& p) { return p.valor == Decimal(0); });
}

// Returns the index of the new last row. Unless its value stays zero, it needs a plan through
// definirPlano before confirmar, which refuses a code of zero or less.
int TrocaFormasPagamento::Inclui_Plano()
{
    planos_.emplace_back();
    return static_cast<int>(planos_.size()) - 1;
}

bool TrocaFormasPagamento::editavel(int linha) const
{
    return linha >= 0 && linha < static_cast<int>(planos_.size()) && !planos_[static_cast<size_t>(linha)].desabilitado;
}

// Range and lock are tested before the question, so the user is not asked about a row that cannot
// go. p refers into planos_ and must not be used after the erase.
bool TrocaFormasPagamento::Exclui_Plano(int linha)
{
    if (linha < 0 || linha >= static_cast<int>(planos_.size()))
        return false;
    const PlanoSelecionado& p = planos_[static_cast<size_t>(linha)];
    if (p.desabilitado) {
        ExibeMsg(QStringLiteral("Impossível alterar ou excluir um plano de pagamento que já foi impresso."),
            QStringLiteral("EXCLUIR PLANO DE PAGAMENTO"), MsgErro);
        return false;
    }
    if (ExibeMsg(QString::number(p.codigo) + QStringLiteral(" - ") + p.nome.trimmed()
                + QStringLiteral(".|Confirma a exclusão do plano?"),
            QStringLiteral("EXCLUIR PARCELA"), MsgPergunta)
        != RespSim)
        return false;
    planos_.erase(planos_.begin() + linha);
    return true;
}

bool TrocaFormasPagamento::vencimentoEditavel(int linha) const
{
    return editavel(linha) && !planoSemVencimento(planos_[static_cast<size_t>(linha)].codigo);
}

// Unlike vencimentoEditavel, answers for printed rows too.
bool TrocaFormasPagamento::planoAPrazo(int linha) const
{
    return linha >= 0 && linha < static_cast<int>(planos_.size())
        && !planoSemVencimento(planos_[static_cast<size_t>(linha)].codigo);
}

// A refused code leaves the row as it was. Changing to a card, cheque or cash plan clears the due
// date; changing between plans that take one keeps the date already there.
bool TrocaFormasPagamento::definirPlano(int linha, int codigo)
{
    if (!editavel(linha) || codigo <= 0 || !planoExiste(codigo))
        return false;
    PlanoSelecionado& p = planos_[static_cast<size_t>(linha)];
    p.codigo = codigo;
    p.nome = nomePlano(codigo);
    if (planoSemVencimento(codigo))
        p.vencimento = {};
    return true;
}

bool TrocaFormasPagamento::definirVencimento(int linha, const QDate& vencimento)
{
    if (!vencimentoEditavel(linha))
        return false;
    planos_[static_cast<size_t>(linha)].vencimento = vencimento.isValid() ? vencimento : QDate();
    return true;
}

// The total is not checked here, since it may be off while rows are being edited; confirmar checks
// it and drops rows set to zero.
bool TrocaFormasPagamento::definirValor(int linha, const Decimal& valor)
{
    if (!editavel(linha))
        return false;
    planos_[static_cast<size_t>(linha)].valor = valor;
    return true;
}

// Adds the plans up in code order and counts the rows at which the running sum is over the limit.
// Once over, each later positive row is over as well, so a count above one means a plan before the
// last went over. With net 100, change of 10 and something printed, the limit is 90: 50 and 50
// pass, while 50, 45 and 5 do not, as both 95 and 100 are over.
bool TrocaFormasPagamento::Valida_Ultimo_Plano_Excedente() const
{
    QSqlQuery venda = Executa_Select(
        QStringLiteral("SELECT VR_TOTAL_LIQUIDO, VR_RECEBIDO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave_ });
    if (!venda.next())
        return false;
    const Decimal liquido = decimalDoCampo(venda, 0);
    const Decimal troco = decimalDoCampo(venda, 1) - liquido;
    const Decimal impresso = totais().jaImpresso;
    std::vector<PlanoSelecionado> porCodigo = planos_;
    // Sorted on a copy, because the order of planos_ itself becomes ORDEM when saved; stable, so
    // rows of the same plan keep their list order.
    std::stable_sort(porCodigo.begin(), porCodigo.end(),
        [](const PlanoSelecionado& a, const PlanoSelecionado& b) { return a.codigo < b.codigo; });
    Decimal soma;
    int excedentes = 0;
    for (const PlanoSelecionado& p : porCodigo) {
        soma += p.valor;
        // Change lowers the limit once something has been printed and raises it otherwise: 90 or
        // 110 for a net total of 100 with change of 10.
        const bool excede = impresso > Decimal(0) ? soma + troco > liquido : soma > liquido + troco;
        if (excede)
            ++excedentes;
    }
    if (excedentes <= 1)
        return true;
    ExibeMsg(QStringLiteral("Somente o último plano de pagamento a ser impresso pode ultrapassar o valor total líquido."
                            "|Motivo: Após a soma dos planos de pagamento emitido no ECF ultrapassado o valor total "
                            "líquido da venda, não é possível imprimir plano de pagamento."),
        QStringLiteral("EMISSÃO CUPOM FISCAL"), MsgErro);
    return false;
}

Decimal TrocaFormasPagamento::Valor_Liquido_Sem_Frete(
    const Decimal& valor, const Decimal& frete, const Decimal& totalLiquido)
{
    // A sale of net total zero has no goods' share to speak of (the division would fail).
    if (totalLiquido == Decimal(0))
        return Decimal(0);
    // Multiplying first leaves a single rounding, at six places: a plan of 50 in a net total of
    // 200 with freight 20 gives 50 * 180 / 200 = 45.
    return (valor * (totalLiquido - frete)).dividido(totalLiquido, 6, Arredondamento::MeioParaCima);
}

// Freight, net total and state come from the sale vendaDoDinheiro answers with, which for a coupon
// made from an order is the order. Receivables and till are checked before the unit of work opens,
// so a refusal there writes nothing.
bool TrocaFormasPagamento::Grava_Planos_Venda(const QString& nomeAdministradora)
{
    QString numero;
    try {
        const int daVenda = vendaDoDinheiro(chave_);
        QSqlQuery venda = Executa_Select(QStringLiteral("SELECT FRETE, VR_TOTAL_LIQUIDO, DATA_EMISSAO, NR_PED_ORC_OS, "
                                                        "VENDA, CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"),
            { daVenda });
        if (!venda.next())
            throw Erro(QStringLiteral("A venda não foi encontrada."));
        const Decimal frete = decimalDoCampo(venda, 0);
        const Decimal liquido = decimalDoCampo(venda, 1);
        numero = textoDoCampo(venda, 3).trimmed();
        // A concluded sale's plans are its money: the receivables made from them and the register it counts in change
        // with them, by the till's rule for a sale whose shift has closed.
        const bool concluida
            = textoDoCampo(venda, 4) == QLatin1String("S") && textoDoCampo(venda, 5) != QLatin1String("S");
        const RegrasCaixaFixadas regrasCaixa;
        std::optional<CaixaDoCancelamento> caixa;
        if (concluida) {
            if (receberQuitado(daVenda))
                throw ReceberQuitado();
            caixa = Caixa_Do_Cancelamento(daVenda, venda.value(2).toDate(), MudancaNaVenda::Alteracao);
            if (!caixa)
                return false;
        }
        // The block can run more than once, so the unit and whatever is read for it are made
        // inside; values from outside must not be changed by it.
        Repete_Se_Conflito([&] {
            UnidadeDeTrabalho unidade(QStringLiteral("ALTERA_FORMA_PAGAMENTO_VENDA"));
            const std::optional<DiaDeCaixa> dia = caixa ? caixa->lancamento.tomar(unidade) : std::nullopt;
            // Decided on what the unit holds: a receivable settled on another workstation since stays refused.
            if (concluida && receberQuitado(daVenda, &unidade.transacao()))
                throw ReceberQuitado();
            const bool diferencaNoDia = caixa && caixa->estorno && dia;
            // The sale's cash before the change, so it has to be taken ahead of gravarPlanos,
            // which deletes the old plans.
            const Decimal dinheiroAntes = diferencaNoDia ? Dinheiro_Da_Venda(daVenda, unidade) : Decimal();
            gravarPlanos(chave_, frete, liquido, nomeAdministradora, unidade);
            // A coupon made from an order gets the plans on both documents, so the two copies stay
            // equal.
            if (daVenda != chave_)
                gravarPlanos(daVenda, frete, liquido, nomeAdministradora, unidade);
            if (concluida)
                Refaz_Duplicatas_Dos_Planos(daVenda, unidade);
            if (diferencaNoDia)
                Lanca_Diferenca_Da_Venda(daVenda, numero, dinheiroAntes, *dia, unidade);
            unidade.commit();
        });
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const ReceberQuitado&) {
        // This handler stands before the one for std::exception, from which ReceberQuitado
        // derives; placed after it, this message would never be shown.
        ExibeMsg(
            QStringLiteral("A venda %1 tem parcela do contas a receber já recebida: a forma de pagamento não pode ser "
                           "alterada.|Estorne a baixa antes de alterar a forma de pagamento.|Nada foi gravado.")
                .arg(numero),
            QStringLiteral("ALTERAR FORMA DE PAGAMENTO"), MsgErro);
        return false;
    } catch (const std::exception& e) {
        ExibeMsg(textoDoErro(e) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO GRAVAR PLANOS DE PAGAMENTO DA VENDA"), MsgErro);
        return false;
    }
}

// Replaces rather than updates: the old rows are deleted and planos_ is inserted again, printed
// rows included, with ORDEM counted from 1 in list order. Both steps use the caller's transaction,
// so the deletion is not confirmed without the insertions.
void TrocaFormasPagamento::gravarPlanos(int chave, const Decimal& frete, const Decimal& liquido,
    const QString& nomeAdministradora, TDescTransacao& transacao) const
{
    ExcluiRegistro(
        QStringLiteral("VEN_PLANO"), Condicao(QStringLiteral(" where CHAVE_TABELA = ?"), { chave }), transacao);
    const QStringList colunas { QStringLiteral("CHAVE_TABELA"), QStringLiteral("ORDEM"), QStringLiteral("CODIGO_PLANO"),
        QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR"), QStringLiteral("VALOR_BRUTO"),
        QStringLiteral("VR_DESCONTO"), QStringLiteral("VR_LIQ_PECAS"), QStringLiteral("VR_LIQ_SERV"),
        QStringLiteral("VR_PRODUTO_GENERICO"), QStringLiteral("ADMINISTRADORA_TEF") };
    InsercaoLogada insercao(QStringLiteral("VEN_PLANO"), colunas, transacao);
    int ordem = 0;
    for (const PlanoSelecionado& p : planos_) {
        const QVariant valor = QVariant::fromValue(p.valor);
        // Values must follow the order of colunas. The amount goes in as both VALOR and
        // VALOR_BRUTO with a discount of zero, and a missing due date as a NULL typed as a date.
        insercao.inserir({ chave, ++ordem, p.codigo,
            p.vencimento.isValid() ? QVariant(p.vencimento) : QVariant(QMetaType::fromType<QDate>()), valor, valor,
            QVariant::fromValue(Decimal(0)), QVariant::fromValue(Valor_Liquido_Sem_Frete(p.valor, frete, liquido)),
            QVariant::fromValue(Decimal(0)), QVariant::fromValue(Decimal(0)), nomeAdministradora });
    }
}

// Zero rows go first, so one left without a plan does not block the confirmation; they stay
// removed even if a later check fails. The last line stops at the first refusal, so writing is
// reached only once total and excess are accepted.
bool TrocaFormasPagamento::confirmar(const QString& nomeAdministradora)
{
    Remove_Planos_Zerados();
    for (const PlanoSelecionado& p : planos_)
        if (p.codigo <= 0) {
            ExibeMsg(QStringLiteral("Informe o plano de pagamento de todas as parcelas."),
                QStringLiteral("Forma de pagamento"), MsgErro);
            return false;
        }
    return Atualiza_Totais() && Valida_Ultimo_Plano_Excedente() && Grava_Planos_Venda(nomeAdministradora);
}

// Only asks and returns the answer; nothing is cancelled here.
bool TrocaFormasPagamento::confirmarCancelamento()
{
    return ExibeMsg(QStringLiteral("Deseja realmente cancelar essa venda ?"), QStringLiteral("VENDA TEF"), MsgPergunta)
        == RespSim;
}

} // namespace pellurix
