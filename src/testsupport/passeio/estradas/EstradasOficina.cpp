#include "finance/receivables_payables/CancelaBaixaDuplicata.h"
#include "platform/Relogio.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "services/CargaOS.h"
#include "services/CicloOS.h"
#include "services/EntradaOS.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "stock/AjusteRapido.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/NFSeDaOficina.h"
#include "testsupport/passeio/estradas/Oficina.h"

#include <QSqlQuery>

namespace pellurix::passeio {

namespace {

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

// A new service order the clerk saves (paid in cash) for the step to go on with, when the branch has none it can act
// on: its key, the step's target; 0 with the answer when it was not saved.
int novaOrdem(ContextoPasso& c, std::optional<Desfecho>& semAlvo)
{
    if ((semAlvo = semCaixa(c)))
        return 0;
    int chave = 0;
    const Desfecho gravada = gravarOrdem(c.sorteio(), c.momento(), PagamentoOS::Dinheiro, 0, {}, &chave);
    if (gravada.tipo != Desfecho::Tipo::Feito) {
        semAlvo = gravada;
        return 0;
    }
    c.marcarAlvo(QStringLiteral("os"), chave);
    return chave;
}

// An open order of the branch (`condicao` says which) to act on: one drawn, or, when the branch has none, a new one.
int abertaOuNova(ContextoPasso& c, const QString& condicao, std::optional<Desfecho>& semAlvo)
{
    if (const int chave = escolherOrdem(c, condicao))
        return chave;
    return novaOrdem(c, semAlvo);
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
    std::optional<Desfecho> semAlvo;
    const int escolhidaAgora = abertaOuNova(c, ordemAberta(), semAlvo);
    if (!escolhidaAgora)
        return *semAlvo;
    const int chave = Alterar_OS(escolhida(escolhidaAgora));
    if (!chave)
        return Desfecho::recusado(
            QStringLiteral("O.S. %1 não aberta para edição: %2").arg(escolhidaAgora).arg(c.ultimaCaixa()));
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
    std::optional<Desfecho> semAlvo;
    const int chave = abertaOuNova(c, osAberta(), semAlvo);
    if (!chave)
        return *semAlvo;
    if (const auto recusa = semCaixa(c))
        return *recusa;
    return fecharOrdem(chave, c.data());
}

// "&Reabrir O.S." on a closed order whose closing can be undone (its register day open, nothing of it received, no
// authorised NFS-e); its first question is the meeting point. When the branch has none, the clerk
// closes an open order first, as one closed by mistake is reopened.
Desfecho reabrirOS(ContextoPasso& c)
{
    int chave = escolherOrdem(c, osFechadaReabrivel());
    if (!chave) {
        std::optional<Desfecho> semAlvo;
        chave = abertaOuNova(c, osAberta(), semAlvo);
        if (!chave)
            return *semAlvo;
        if (const auto recusa = semCaixa(c))
            return *recusa;
        if (const Desfecho fechada = fecharOrdem(chave, c.data()); fechada.tipo != Desfecho::Tipo::Feito)
            return fechada;
    }
    if (!Reabrir_OS(escolhida(chave)))
        return Desfecho::recusado(QStringLiteral("O.S. %1 não reaberta: %2").arg(chave).arg(c.ultimaCaixa()));
    return Desfecho::feito(QStringLiteral("O.S. %1 reaberta").arg(chave));
}

// A closed order with something left to receive settled: its open receivable on the receivables screen ("Baixar"),
// or, paid in cash, the order on the service-order screen.
Desfecho quitarOS(ContextoPasso& c)
{
    const int chave = escolherOrdem(c, osAQuitar());
    if (!chave)
        return semOrdem(QStringLiteral("fechada"));
    if (const auto recusa = semCaixa(c))
        return *recusa;
    return quitarOrdem(c.sorteio(), chave, c.data(), c.moeda(20), [&c] { c.encontro(); });
}

// A register day of the branch open on the date `coluna` names (a condition on VB's rows).
QString diaAbertoEm(const QString& coluna)
{
    return QStringLiteral("exists (select 1 from AB_CAIX A where A.FILIAL = VB.FILIAL and A.DATA = %1 and "
                          "A.DEPARTAMENTO = 'LOJA' and A.SITUACAO = 'A')")
        .arg(coluna);
}

// A settlement cancelled: a settled receivable of the order on the receivables screen ("Cancel Baixa"), or the
// order's own settlement on the service-order screen ("Cancelar Quitação", whose first question is the meeting
// point). Drawn among the settlements of a day whose register is still open (a closed day never changes).
Desfecho cancelarQuitacaoOS(ContextoPasso& c)
{
    const QString recebidaNoDia = QStringLiteral("exists (select 1 from DUP_REC D where D.CHAVE_TABELA_VENDA = "
                                                 "VB.CHAVE_TABELA and D.SITUACAO = 'Q' and %1)")
                                      .arg(diaAbertoEm(QStringLiteral("D.DATA_PAGAMENTO")));
    const QString quitada = QStringLiteral("VB.STATUS = 'Q'");
    int chave = escolherOrdem(c,
        osViva()
            + QStringLiteral(" and (%1 or (%2 and %3))")
                  .arg(recebidaNoDia, quitada, diaAbertoEm(QStringLiteral("VB.DATA_QUITACAO"))));
    if (!chave) {
        // None settled in an open day: the clerk settles a closed order first, as one settled by mistake is undone.
        chave = escolherOrdem(c, osAQuitar());
        if (!chave)
            return semOrdem(QStringLiteral("quitada num dia de caixa aberto, nem fechada"));
        if (const auto recusa = semCaixa(c))
            return *recusa;
        if (const Desfecho quitada = quitarOrdem(c.sorteio(), chave, c.data(), false);
            quitada.tipo != Desfecho::Tipo::Feito)
            return quitada;
    }
    const QList<qint64> quitadas = receberDaOrdem(chave, kQuitada);
    const bool ordemQuitada = situacaoDaOrdem(chave) == QLatin1String("Q");
    if (!quitadas.isEmpty() && (!ordemQuitada || c.moeda(75))) {
        // The receivable whose settlement is still in an open day, the latest first (a balance it left and that was
        // settled since is undone before it).
        QSqlQuery q = Executa_Select(QStringLiteral("select D.NUMERO_DUPLIC, D.DATA_PAGAMENTO from DUP_REC D join "
                                                    "VEN_BASIC VB on VB.CHAVE_TABELA = D.CHAVE_TABELA_VENDA where "
                                                    "D.CHAVE_TABELA_VENDA = ? and D.SITUACAO = 'Q' order by ")
                + QStringLiteral("iif(%1, 0, 1), D.ORDEM desc").arg(diaAbertoEm(QStringLiteral("D.DATA_PAGAMENTO"))),
            { chave });
        if (!q.next())
            return Desfecho::semAlvo(QStringLiteral("conta a receber da O.S. %1 não existe mais").arg(chave));
        const QString numero = textoDoCampo(q, 0).trimmed();
        c.encontro();
        if (!BaixarDocumento(QStringLiteral("Quitada"), dataDigitada(q.value(1).toDate()), numero))
            return Desfecho::recusado(QStringLiteral("baixa de %1 não cancelada: %2").arg(numero, c.ultimaCaixa()));
        return Desfecho::feito(QStringLiteral("baixa de %1 cancelada").arg(numero));
    }
    if (!Cancelar_Quitacao_OS(escolhida(chave)))
        return Desfecho::recusado(
            QStringLiteral("quitação da O.S. %1 não cancelada: %2").arg(chave).arg(c.ultimaCaixa()));
    return Desfecho::feito(QStringLiteral("quitação da O.S. %1 cancelada").arg(chave));
}

// "Excluir" on the service-order screen: an open order or quote (one reopened after its NFS-e among them; a new one
// when there is none); its first question is the meeting point.
Desfecho excluirOS(ContextoPasso& c)
{
    std::optional<Desfecho> semAlvo;
    const int chave = abertaOuNova(c, ordemAberta(), semAlvo);
    if (!chave)
        return *semAlvo;
    if (!Excluir_OS(escolhida(chave)))
        return Desfecho::recusado(QStringLiteral("O.S. %1 não excluída: %2").arg(chave).arg(c.ultimaCaixa()));
    return Desfecho::feito(QStringLiteral("O.S. %1 excluída").arg(chave));
}

// A service order cancelled by the routine the documents consultation's "&Cancelar Ped." calls, on its key: an open one
// (one reopened after its NFS-e among them) of a day whose register is open (a new one when there is none), the
// cancellation's question the meeting point; in the walk's share of steps, any open one or one cancelled already
// (refused). A closed order is left out: no screen offers its cancellation (the consultation's button is off on a
// service order's row), and the routine would cancel it keeping its parts out of stock and its money in its day.
Desfecho cancelarOS(ContextoPasso& c)
{
    const QString daFilial = QStringLiteral("select VB.CHAVE_TABELA from VEN_BASIC VB where VB.FILIAL = ? and ");
    const QString ordem = QStringLiteral(" order by VB.CHAVE_TABELA");
    const QString diaAberto = QStringLiteral(" and exists (select 1 from AB_CAIX A where A.FILIAL = VB.FILIAL and "
                                             "A.DATA = VB.DATA_EMISSAO and A.SITUACAO = 'A')");
    std::optional<Desfecho> semAlvo;
    int chave = c.escolherAlvo(QStringLiteral("os"), daFilial + osAberta() + diaAberto + ordem,
        daFilial + QStringLiteral("VB.TIPO_DOC = 'OS' and (VB.STATUS = 'A' or VB.CANCELADO = 'S')") + ordem,
        { sessao().iCodigoFilial });
    if (!chave)
        chave = novaOrdem(c, semAlvo);
    if (!chave)
        return *semAlvo;
    if (!Cancela_Documento(chave, true))
        return Desfecho::recusado(QStringLiteral("O.S. %1 não cancelada: %2").arg(chave).arg(c.ultimaCaixa()));
    return Desfecho::feito(QStringLiteral("O.S. %1 cancelada").arg(chave));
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
    int fechadaSemQuitar = 0;
    for (const OrdemDoDiaZero& o : kOrdensDoDiaZero) {
        int chave = 0;
        if (!passo(gravarOrdem(sorteio, momento, o.pagamento, 0, {}, &chave)))
            continue;
        if (o.fechar && passo(fecharOrdem(chave, momento.date())) && o.quitar)
            passo(quitarOrdem(sorteio, chave, momento.date(), false));
        else if (o.fechar && !fechadaSemQuitar)
            fechadaSemQuitar = chave;
    }
    falhas << prepararNFSePendentes(fechadaSemQuitar);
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
        { QStringLiteral("os.cancelar_quitacao"), oficina, cancelarQuitacaoOS },
        { QStringLiteral("os.excluir"), oficina, excluirOS }, { QStringLiteral("os.cancelar"), oficina, cancelarOS } };
}

} // namespace pellurix::passeio
