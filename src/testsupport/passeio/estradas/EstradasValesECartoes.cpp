#include "finance/cash/LotesCartao.h"
#include "finance/cash/ValesFuncionarios.h"
#include "testsupport/passeio/estradas/CaixaDoFinanceiro.h"
#include "testsupport/passeio/estradas/Financeiro.h"

// The till's small papers: money advanced to employees (vouchers issued, altered, settled one by one or all of an
// employee's, their settlement cancelled, deleted) and the card administrators' batches of card sales (their
// instalments saved, altered, settled when deposited, their settlement cancelled, deleted).
namespace pellurix::passeio {

namespace {

// The plan account a settled voucher is booked to.
constexpr int kContaDosVales = kContaPagamentos;

qint64 valeNaTela(ContextoPasso& c, const QString& situacao)
{
    return c.escolherAlvo(QStringLiteral("vale"),
        QStringLiteral("SELECT NUMERO_VALE FROM VALES_FUN WHERE COALESCE(SITUACAO, 'A') = ? ORDER BY NUMERO_VALE"),
        QStringLiteral("SELECT NUMERO_VALE FROM VALES_FUN WHERE SITUACAO = ? OR NUMERO_VALE > 0 ORDER BY NUMERO_VALE"),
        { situacao });
}

QString descreverVale(const std::optional<ValeFuncionario>& v)
{
    return v ? QStringLiteral("vale %1 de %2 do funcionário %3").arg(v->numero).arg(v->valor, v->funcionario.trimmed())
             : QStringLiteral("vale que não existe mais");
}

// "Novo" then "Gravar" on the vouchers screen: money advanced to an employee who has a voucher limit, of an amount with
// cents (now and then above what his limit leaves); in a share of the steps an open voucher shown and its value typed
// over. The register day of the step's date opened first when closed.
Desfecho emitirVale(ContextoPasso& c)
{
    ValeFuncionario v;
    if (c.moeda(20)) {
        const qint64 numero = valeNaTela(c, QStringLiteral("A"));
        const std::optional<ValeFuncionario> guardado = numero ? Le_Vale(numero) : std::nullopt;
        if (!guardado)
            return Desfecho::semAlvo(QStringLiteral("nenhum vale em aberto"));
        v = *guardado;
    } else {
        const int funcionario
            = c.escolherChave(QStringLiteral("SELECT CODIGO FROM FUNCIONA WHERE LIMITE_VALE > 0 ORDER BY CODIGO"));
        if (!funcionario)
            return Desfecho::semAlvo(QStringLiteral("nenhum funcionário com limite de vales"));
        v.funcionario = QString::number(funcionario);
        v.emissao = c.data();
        v.historico = QStringLiteral("ADIANTAMENTO");
    }
    v.valor = dinheiro(Decimal::fromUnidades(c.sortear(500, c.moeda(10) ? 90000 : 8000), 2));
    abrirCaixaSeFechado(c, v.emissao);
    c.encontro();
    const ResultadoVale r = Grava_Vale(v);
    if (r.numero)
        c.marcarAlvo(QStringLiteral("vale"), int(r.numero));
    return respostaDaTela(c, r.numero > 0,
        QStringLiteral("vale %1de %2 ao funcionário %3")
            .arg(v.numero ? QString::number(v.numero) + QLatin1Char(' ') : QString(), v.valor, v.funcionario),
        v.numero ? QStringLiteral("alterado") : QStringLiteral("lançado"));
}

// "Baixar" on the vouchers screen, on the step's day (its register day opened first when closed): the voucher shown
// ("Este Vale"), or every open voucher of its employee ("Total Débito").
Desfecho baixarVale(ContextoPasso& c)
{
    const qint64 numero = valeNaTela(c, QStringLiteral("A"));
    const std::optional<ValeFuncionario> v = numero ? Le_Vale(numero) : std::nullopt;
    if (!v)
        return Desfecho::semAlvo(QStringLiteral("nenhum vale em aberto"));
    abrirCaixaSeFechado(c, c.data());
    c.encontro();
    if (c.moeda(25))
        return respostaDaTela(c, Baixa_Vales_Total_Debito(v->funcionario, c.data(), kContaDosVales),
            QStringLiteral("vales do funcionário %1").arg(v->funcionario.trimmed()), QStringLiteral("baixados"));
    return respostaDaTela(c, Baixa_Vale(numero, c.data(), kContaDosVales), descreverVale(v), QStringLiteral("baixado"));
}

// "Cancelar Baixa" of a settled voucher whose settlement's register day is open (or may still be opened: it is opened
// first); in a share of the steps "Excluir" of an open voucher shown. The user does the other when the screen lists
// nothing for the one drawn.
Desfecho cancelarVale(ContextoPasso& c)
{
    const auto excluir = [&c]() -> std::optional<Desfecho> {
        const qint64 numero = valeNaTela(c, QStringLiteral("A"));
        const std::optional<ValeFuncionario> v = numero ? Le_Vale(numero) : std::nullopt;
        if (!v)
            return std::nullopt;
        c.encontro();
        return respostaDaTela(c, Exclui_Vale(numero), descreverVale(v), QStringLiteral("excluído"));
    };
    const auto cancelar = [&c]() -> std::optional<Desfecho> {
        const qint64 numero = c.escolherAlvo(QStringLiteral("vale"),
            QStringLiteral("SELECT V.NUMERO_VALE FROM VALES_FUN V WHERE V.SITUACAO = 'Q' AND ")
                + caixaAbrivelNaData(QStringLiteral("V.DATA_BAIXA")) + QStringLiteral(" ORDER BY V.NUMERO_VALE"),
            QStringLiteral("SELECT V.NUMERO_VALE FROM VALES_FUN V ORDER BY V.NUMERO_VALE"));
        const std::optional<ValeFuncionario> v = numero ? Le_Vale(numero) : std::nullopt;
        if (!v)
            return std::nullopt;
        if (v->baixa.isValid())
            abrirCaixaSeFechado(c, v->baixa);
        c.encontro();
        return respostaDaTela(c, Cancela_Baixa_Vale(numero), descreverVale(v), QStringLiteral("com a baixa cancelada"));
    };
    return umDosDois(c.moeda(25), excluir, cancelar)
        .value_or(Desfecho::semAlvo(QStringLiteral("nenhum vale em aberto nem baixado num caixa aberto")));
}

qint64 loteNaTela(ContextoPasso& c, const QString& condicao)
{
    return c.escolherAlvo(QStringLiteral("lote_cartao"),
        QStringLiteral("SELECT L.ORDEM FROM LOTE_CART L WHERE ") + condicao + QStringLiteral(" ORDER BY L.ORDEM"),
        QStringLiteral("SELECT L.ORDEM FROM LOTE_CART L ORDER BY L.ORDEM"));
}

QString descreverLote(const std::optional<LoteCartao>& l)
{
    return l
        ? QStringLiteral("lote %1 (%2, %3)").arg(l->numeroLote.trimmed(), l->nomeAdministradora.trimmed(), l->valor)
        : QStringLiteral("lote que não existe mais");
}

const QString kLoteAberto = QStringLiteral("COALESCE(L.SITUACAO_LOTE, 'A') = 'A'");
// The register day of a date column of the batch (alias L) is open, or may still be opened.
QString diaAberto(const QString& coluna)
{
    return QStringLiteral(" AND ") + caixaAbrivelNaData(QStringLiteral("L.") + coluna);
}

// The card batches' screen: the card sales of the step's day typed for an administrator, "Gerar Parcelas" for 1 to 3
// instalments of an amount with cents, then "Gravar"; in a share of the steps an open instalment shown, its value typed
// over and saved (its sale date's register day opened first when closed).
Desfecho lancarLoteCartao(ContextoPasso& c)
{
    if (c.moeda(20)) {
        const qint64 ordem = loteNaTela(c, kLoteAberto);
        std::optional<LoteCartao> l = ordem ? Le_Lote_Cartao(ordem) : std::nullopt;
        if (!l)
            return Desfecho::semAlvo(QStringLiteral("nenhum lote de cartão em aberto"));
        l->valor = dinheiro(parteDe(c, valorDigitado(l->valor), 50, 150));
        abrirCaixaSeFechado(c, l->venda);
        c.encontro();
        return respostaDaTela(c, Grava_Lote_Cartao(*l, {}) > 0, descreverLote(l), QStringLiteral("alterado"));
    }
    const int codigo = c.escolherChave(QStringLiteral("SELECT CODIGO FROM AD_CART ORDER BY CODIGO"));
    const std::optional<AdministradoraCartao> administradora = codigo ? Le_Administradora_Cartao(codigo) : std::nullopt;
    if (!administradora)
        return Desfecho::semAlvo(QStringLiteral("nenhuma administradora de cartões"));
    LoteCartao cabecalho;
    cabecalho.administradora = QString::number(codigo);
    cabecalho.venda = c.data();
    cabecalho.cliente = nomeCliente(c.escolherChave(QStringLiteral("SELECT CODIGO_CLIENTE FROM CLIENTES ORDER BY 1")));
    cabecalho.cartao = QStringLiteral("%1").arg(c.sortear(1000, 9999));
    const Decimal valor = Decimal::fromUnidades(c.sortear(1000, 60000), 2);
    const QList<ParcelaLote> parcelas = Gera_Parcelas_Lote(*administradora, c.sortear(1, 3), valor, c.data());
    c.encontro();
    const qint64 ordem = Grava_Lote_Cartao(cabecalho, parcelas);
    if (ordem)
        c.marcarAlvo(QStringLiteral("lote_cartao"), int(ordem));
    return respostaDaTela(c, ordem > 0,
        QStringLiteral("%1 parcela(s) de %2 da administradora %3")
            .arg(parcelas.size())
            .arg(dinheiro(valor))
            .arg(codigo),
        QStringLiteral("lançadas"));
}

// "Baixar" of an open instalment the administrator deposited, on the step's day (its register day opened first).
Desfecho baixarLoteCartao(ContextoPasso& c)
{
    const qint64 ordem = loteNaTela(c, kLoteAberto);
    const std::optional<LoteCartao> l = ordem ? Le_Lote_Cartao(ordem) : std::nullopt;
    if (!l)
        return Desfecho::semAlvo(QStringLiteral("nenhum lote de cartão em aberto"));
    abrirCaixaSeFechado(c, c.data());
    c.encontro();
    return respostaDaTela(
        c, Baixa_Lote_Cartao(ordem, dataNaTela(c.data())), descreverLote(l), QStringLiteral("baixado"));
}

// "Cancelar Baixa" of a settled instalment whose settlement's register day is open; in a share of the steps "Excluir"
// of an open one whose sale date's register day is open (each day opened first when it may still be); the other when
// the screen lists nothing for the one drawn.
Desfecho cancelarLoteCartao(ContextoPasso& c)
{
    const auto excluir = [&c]() -> std::optional<Desfecho> {
        const qint64 ordem = loteNaTela(c, kLoteAberto + diaAberto(QStringLiteral("DATA_VENDA")));
        const std::optional<LoteCartao> l = ordem ? Le_Lote_Cartao(ordem) : std::nullopt;
        if (!l)
            return std::nullopt;
        abrirCaixaSeFechado(c, l->venda);
        c.encontro();
        return respostaDaTela(c, Exclui_Lote_Cartao(ordem), descreverLote(l), QStringLiteral("excluído"));
    };
    const auto cancelar = [&c]() -> std::optional<Desfecho> {
        const qint64 ordem
            = loteNaTela(c, QStringLiteral("L.SITUACAO_LOTE = 'Q'") + diaAberto(QStringLiteral("DATA_BAIXA")));
        const std::optional<LoteCartao> l = ordem ? Le_Lote_Cartao(ordem) : std::nullopt;
        if (!l)
            return std::nullopt;
        abrirCaixaSeFechado(c, l->baixa);
        c.encontro();
        return respostaDaTela(
            c, Cancela_Baixa_Lote_Cartao(ordem), descreverLote(l), QStringLiteral("com a baixa cancelada"));
    };
    return umDosDois(c.moeda(30), excluir, cancelar)
        .value_or(Desfecho::semAlvo(QStringLiteral("nenhum lote de cartão em aberto nem baixado num caixa aberto")));
}

} // namespace

QList<Estrada> estradasDeValesECartoes()
{
    return { { QStringLiteral("vale.emitir"), 1, emitirVale }, { QStringLiteral("vale.baixar"), 1, baixarVale },
        { QStringLiteral("vale.cancelar"), 1, cancelarVale }, { QStringLiteral("cartao.lote"), 1, lancarLoteCartao },
        { QStringLiteral("cartao.baixar"), 1, baixarLoteCartao },
        { QStringLiteral("cartao.cancelar"), 1, cancelarLoteCartao } };
}

} // namespace pellurix::passeio
