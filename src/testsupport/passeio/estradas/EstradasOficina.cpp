#include "finance/receivables_payables/CancelaBaixaDuplicata.h"
#include "platform/Relogio.h"
#include "services/CargaOS.h"
#include "services/CicloOS.h"
#include "services/EntradaOS.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "stock/AjusteRapido.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/Oficina.h"

#include <QSqlQuery>

namespace pellurix::passeio {

namespace {

const QString kAberta = QStringLiteral("A");
const QString kFechada = QStringLiteral("F");
const QString kQuitada = QStringLiteral("Q");

// The look-up the screen's actions pick their order in, answering the order the road chose.
EscolheOS escolhida(int chave)
{
    return [chave](const QString&) { return chave; };
}

// The step's day needs the workshop's register for what it books; nothing else is done without it.
std::optional<Desfecho> semCaixa(const ContextoPasso& c)
{
    if (const QString falha = caixaDaOficinaNoDia(c.data()); !falha.isEmpty())
        return Desfecho::recusado(falha);
    return std::nullopt;
}

// "Nova" on the service-order screen: the items, the client, the plan, "Concluir".
Desfecho gravarOS(ContextoPasso& c)
{
    if (const auto recusa = semCaixa(c))
        return *recusa;
    return gravarOrdem(c.sorteio(), c.momento(), sortearPagamento(c.sorteio()), 10, [&c] { c.encontro(); });
}

// "Alterar": the order picked, loaded, its items and plan changed, then concluded; an abandoned change leaves the
// screen as its close does.
Desfecho alterarOS(ContextoPasso& c)
{
    const int escolhidaAgora = escolherOrdem(c, { kAberta });
    if (!escolhidaAgora)
        return semOrdem({ kAberta });
    const int chave = Alterar_OS(escolhida(escolhidaAgora));
    if (!chave)
        return Desfecho::recusado(QStringLiteral("O.S. %1 não aberta para edição").arg(escolhidaAgora));
    std::optional<DocumentoOS> d = Recupera_OS_Para_Edicao(chave);
    if (!d)
        return Desfecho::recusado(QStringLiteral("O.S. %1 não recuperada").arg(chave));
    const auto desistir = [&](const QString& porque) {
        SairOS(*d);
        return Desfecho::recusado(QStringLiteral("%1 %2: %3").arg(d->tipoEfetivo(), d->numero, porque));
    };
    EstadoEntradaOS estado;
    estado.tipoTela = d->tipo;
    estado.ultimoClienteValidado = d->cliente.codigo;
    if (d->tecnico <= 0)
        d->tecnico = tecnicoDaOficina();
    alterarItens(*d, c.sorteio());
    const EscolhaDoTipo escolha(c.sorteio(), 5);
    CampoOS foco = CampoOS::Nenhum;
    if (!ProsseguirParaCliente(*d, estado, foco))
        return desistir(QStringLiteral("itens recusados"));
    if (!ProsseguirParaFechamento(*d, estado, foco))
        return desistir(QStringLiteral("cliente recusado"));
    if (!digitarPlanos(*d, sortearPagamento(c.sorteio()), c.data()))
        return desistir(QStringLiteral("nenhum plano de pagamento"));
    c.encontro();
    if (!Concluir_OS(*d, c.data(), foco))
        return desistir(QStringLiteral("alteração não gravada"));
    return Desfecho::feito(QStringLiteral("%1 %2 alterada").arg(d->tipoEfetivo(), d->numero));
}

// "&Fechar O.S.": the date of the step typed; its question is the meeting point.
Desfecho fecharOS(ContextoPasso& c)
{
    const int chave = escolherOrdem(c, { kAberta });
    if (!chave)
        return semOrdem({ kAberta });
    if (const auto recusa = semCaixa(c))
        return *recusa;
    return fecharOrdem(chave, c.data());
}

// "&Reabrir O.S."; its first question is the meeting point.
Desfecho reabrirOS(ContextoPasso& c)
{
    const int chave = escolherOrdem(c, { kFechada });
    if (!chave)
        return semOrdem({ kFechada });
    if (!Reabrir_OS(escolhida(chave)))
        return Desfecho::recusado(QStringLiteral("O.S. %1 não reaberta").arg(chave));
    return Desfecho::feito(QStringLiteral("O.S. %1 reaberta").arg(chave));
}

// A closed order settled: its open receivable on the receivables screen ("Baixar"), or, paid in cash, the order on
// the service-order screen.
Desfecho quitarOS(ContextoPasso& c)
{
    const int chave = escolherOrdem(c, { kFechada });
    if (!chave)
        return semOrdem({ kFechada });
    if (const auto recusa = semCaixa(c))
        return *recusa;
    return quitarOrdem(c.sorteio(), chave, c.data(), c.moeda(20), [&c] { c.encontro(); });
}

// A settlement cancelled: a settled receivable of the order on the receivables screen ("Cancel Baixa"), or the
// order's own settlement on the service-order screen ("Cancelar Quitação", whose first question is the meeting
// point).
Desfecho cancelarQuitacaoOS(ContextoPasso& c)
{
    int chave = 0;
    if (c.moeda(85))
        chave = c.escolherChave(QStringLiteral("select CHAVE_TABELA from VEN_BASIC VB where FILIAL = ? and TIPO_DOC = "
                                               "'OS' and (STATUS = 'Q' or exists (select 1 from DUP_REC D where "
                                               "D.CHAVE_TABELA_VENDA = VB.CHAVE_TABELA and D.SITUACAO = 'Q')) order "
                                               "by CHAVE_TABELA"),
            { sessao().iCodigoFilial });
    if (!chave)
        chave = escolherOrdem(c, { kQuitada });
    if (!chave)
        return semOrdem({ kQuitada });
    const QList<qint64> quitadas = receberDaOrdem(chave, kQuitada);
    if (!quitadas.isEmpty() && c.moeda(75)) {
        QSqlQuery q
            = Executa_Select(QStringLiteral("select NUMERO_DUPLIC, DATA_PAGAMENTO from DUP_REC where ORDEM = ?"),
                { c.escolher(quitadas) });
        if (!q.next())
            return Desfecho::semAlvo(QStringLiteral("conta a receber da O.S. %1 não existe mais").arg(chave));
        const QString numero = textoDoCampo(q, 0).trimmed();
        c.encontro();
        if (!BaixarDocumento(QStringLiteral("Quitada"), dataDigitada(q.value(1).toDate()), numero))
            return Desfecho::recusado(QStringLiteral("baixa de %1 não cancelada").arg(numero));
        return Desfecho::feito(QStringLiteral("baixa de %1 cancelada").arg(numero));
    }
    if (!Cancelar_Quitacao_OS(escolhida(chave)))
        return Desfecho::recusado(QStringLiteral("quitação da O.S. %1 não cancelada").arg(chave));
    return Desfecho::feito(QStringLiteral("quitação da O.S. %1 cancelada").arg(chave));
}

// The workshop's stock of parts: three of the shop's products entered at the branch by the quick adjustment.
QStringList pecasDaOficina()
{
    QStringList falhas;
    QSqlQuery q = Executa_Select(QStringLiteral("select first 3 CODIGO from PRODUTOS where ESTOQUE_ATUAL_FILIAL1 > 0 "
                                                "and CODIGO <> ? order by CODIGO"),
        { kProdutoServico });
    while (q.next()) {
        const QString codigo = textoDoCampo(q, 0).trimmed();
        const estoque::ProdutoAjusteRapido produto = estoque::Le_Produto_Ajuste_Rapido(codigo, mes::kFilialOficina);
        estoque::PedidoAjusteRapido ajuste { codigo, mes::kFilialOficina, true, QStringLiteral("100"),
            produto.preco.toString(2).replace(QLatin1Char('.'), QLatin1Char(',')), produto.ncm, produto.nome,
            produto.codigoBarras };
        if (const auto falha = estoque::Verifica_Ajuste_Rapido(ajuste)) {
            falhas << QStringLiteral("estoque de %1 na oficina recusado: %2").arg(codigo, falha->texto);
            continue;
        }
        const auto gravado = estoque::Grava_Ajuste_Rapido(ajuste);
        if (const auto* falha = std::get_if<estoque::FalhaAjusteRapido>(&gravado))
            falhas << QStringLiteral("estoque de %1 na oficina não gravado: %2").arg(codigo, falha->texto);
    }
    return falhas;
}

// Day 0's orders, one of each state the roads act on.
struct OrdemDoDiaZero {
    PagamentoOS pagamento;
    bool fechar;
    bool quitar;
};
constexpr OrdemDoDiaZero kOrdensDoDiaZero[] = {
    { PagamentoOS::Dinheiro, false, false },
    { PagamentoOS::Boleto, false, false },
    { PagamentoOS::Dinheiro, true, false },
    { PagamentoOS::EntradaEBoletos, true, false },
    { PagamentoOS::Boleto, true, true },
    { PagamentoOS::Dinheiro, true, true },
};

} // namespace

QStringList prepararOficina()
{
    if (const QString falha = mes::entrarNaFilial(mes::kFilialOficina); !falha.isEmpty())
        return { falha };
    const QDateTime momento = plataforma::agora();
    // The owner has the closing take the parts from stock (the reopening gives them back).
    QStringList falhas = mes::configurarNaTela({ { "CB_AtualizarEstoqueOS", "S" } });
    falhas << pecasDaOficina();
    if (const QString falha = caixaDaOficinaNoDia(momento.date()); !falha.isEmpty())
        falhas << falha;
    std::mt19937 sorteio(20260301);
    const auto passo = [&falhas](const Desfecho& d) {
        if (d.tipo != Desfecho::Tipo::Feito)
            falhas << QStringLiteral("oficina no dia 0: ") + d.detalhe;
        return d.tipo == Desfecho::Tipo::Feito;
    };
    for (const OrdemDoDiaZero& o : kOrdensDoDiaZero) {
        int chave = 0;
        if (!passo(gravarOrdem(sorteio, momento, o.pagamento, 0, {}, &chave)))
            continue;
        if (o.fechar && passo(fecharOrdem(chave, momento.date())) && o.quitar)
            passo(quitarOrdem(sorteio, chave, momento.date(), false));
    }
    falhas << mes::fecharCaixaOficina(momento.date());
    if (const QString falha = mes::entrarNaFilial(mes::kFilialLoja); !falha.isEmpty())
        falhas << falha;
    return falhas;
}

QList<Estrada> estradasDaOficina()
{
    constexpr int oficina = mes::kFilialOficina;
    return { { QStringLiteral("os.gravar"), oficina, gravarOS }, { QStringLiteral("os.alterar"), oficina, alterarOS },
        { QStringLiteral("os.fechar"), oficina, fecharOS }, { QStringLiteral("os.reabrir"), oficina, reabrirOS },
        { QStringLiteral("os.quitar"), oficina, quitarOS },
        { QStringLiteral("os.cancelar_quitacao"), oficina, cancelarQuitacaoOS } };
}

} // namespace pellurix::passeio
