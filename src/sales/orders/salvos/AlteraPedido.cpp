#include "platform/Relogio.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/VendedorPedido.h"
#include "sales/orders/gravacao/AtualizaCliente.h"
#include "sales/orders/gravacao/CabecalhoPedido.h"
#include "sales/orders/gravacao/ContextoGravacao.h"
#include "sales/orders/gravacao/DetalhesPedido.h"
#include "sales/orders/gravacao/DuplicatasPedido.h"
#include "sales/orders/gravacao/EspelhoPedido.h"
#include "sales/orders/gravacao/GravaDocumento.h"
#include "sales/orders/gravacao/PassosGravacao.h"
#include "sales/orders/gravacao/TravaGravacaoPedido.h"
#include "sales/orders/salvos/CargaPedidoSalvo.h"
#include "sales/orders/salvos/EstornoEstoque.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/orders/salvos/QuitacaoMesa.h"
#include "sales/orders/salvos/TransferenciasPedido.h"
#include "sales/orders/transferencia/TransferenciaAutomatica.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/EstornoDaVenda.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Decimal.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/vendas/NotasDaVenda.h"
#include "shared/vendas/VendaGuardada.h"

#include <QSqlQuery>
#include <exception>
#include <optional>

namespace pellurix {

namespace {

// What the settle rule decided before the unit of work (its rights may ask).
enum class Quitacao { Manter, Quitar, Reabrir };

struct Alteracao {
    QString nome; // "PEDIDO" / "ORÇAMENTO"
    Quitacao quitacao = Quitacao::Manter;
    bool manterReceber = false; // a settled receivable: the receivables stay as they are
    QString notaComReceber; // the live NF-e made from the order, which holds its receivables: they stay as they are
    QString camposExtras; // the rebuilt extras memo
    std::optional<MesaAQuitar> mesa; // the restaurant table this sale settles
    QString turnoDaMesa; // the shift of the register day the table's payment goes into (empty: none taken)
    VendaVista vista; // the document as the screen loaded it
    int versaoGravada = 0; // its count of changes once saved
};

// The salesperson or delivery person as the header stores it ("001"), after the screen's rule for a
// code nobody has (asks: before the unit of work).
QString codigoGravado(int codigo)
{
    return QStringLiteral("%1").arg(
        TrataVendEntreg(QString::number(codigo)).trimmed().toInt(), 3, 10, QLatin1Char('0'));
}

QString configAlteraPedido(const char* chave)
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), false).trimmed();
}

// A step that failed: its own memo lines, then the rollback, then the message (its routine's own when it
// has one, else the memo lines themselves: a failure is never silent).
[[noreturn]] void falhaPasso(const ContextoGravacao& c, const char* linha, const QString& erro,
    std::optional<FalhaGravacao> mensagem = std::nullopt)
{
    c.mostrar(QString::fromUtf8(linha));
    c.mostrar(QStringLiteral("  Erro : ") + erro);
    if (mensagem)
        throw *mensagem;
    throw FalhaGravacao(QString::fromUtf8(linha).mid(2) + QStringLiteral("||") + erro, QStringLiteral("ERRO"));
}

// A step's database failure; a conflict lost to another workstation is no failure of the step: the whole unit runs
// again.
[[noreturn]] void falhaPasso(const ContextoGravacao& c, const char* linha, const ErroBanco& erro)
{
    if (Conflito_Concorrencia(erro))
        throw;
    falhaPasso(c, linha, textoDoErro(erro));
}

void exclui(
    const ContextoGravacao& c, const char* tag, const QString& tabela, const char* coluna, TDescTransacao& transacao)
{
    ExcluiRegistro(c.tabela(tag, tabela),
        Condicao(QStringLiteral("where ") + QString::fromLatin1(coluna) + QStringLiteral(" = ?"), { c.chave }),
        transacao);
}

Quitacao decideQuitacao(const PedidoParaGravar& pedido, int chave)
{
    if (!quitacaoAVistaConfigurada(pedido))
        return Quitacao::Manter;
    const bool aVista = pagoAVista(pedido);
    if (!aVista) {
        QSqlQuery q = Executa_Select(
            QStringLiteral("select STATUS, VINCULO_TIPO_DOC from VEN_BASIC where CHAVE_TABELA = ?"), { chave });
        const bool quitado = q.next() && textoDoCampo(q, 0).trimmed() == QLatin1String("Q")
            && textoDoCampo(q, 1).trimmed() != QLatin1String("NFC");
        if (!quitado)
            return Quitacao::Manter;
    }
    if (!direitosQuitacao())
        return Quitacao::Manter;
    return aVista ? Quitacao::Quitar : Quitacao::Reabrir;
}

void alteraVenBasic(const ContextoGravacao& c, const Alteracao& a, TDescTransacao& transacao)
{
    try {
        QList<CampoCabecalho> campos = camposVenBasic(c);
        campos.append({ "VERSAO", "15122026190810", a.versaoGravada });
        AlteraCabecalho(c, QStringLiteral("VEN_BASIC"), campos, transacao);
        if (a.quitacao != Quitacao::Manter) {
            const bool quitar = a.quitacao == Quitacao::Quitar;
            AlteraCabecalho(c, QStringLiteral("VEN_BASIC"),
                { { "DATA_QUITACAO", "11032021135455",
                      quitar ? QVariant(c.pedido.data) : QVariant(QMetaType(QMetaType::QDate)) },
                    { "STATUS", "11032021135456", quitar ? QStringLiteral("Q") : QStringLiteral("F") } },
                transacao);
        }
    } catch (const ErroBanco& erro) {
        falhaPasso(c, "- Erro alterando dados tabela VEN_BASIC - MSG-10052015214340x", erro);
    }
}

void alteraVenOrca(const ContextoGravacao& c, TDescTransacao& transacao)
{
    try {
        AlteraCabecalho(c, QStringLiteral("VEN_ORCA"), camposVenOrca(c), transacao);
        if (!c.pedido_()) {
            c.mostrar(QStringLiteral("- Inicio auditoria alteração orçamento VEN_ORCA - MSG-10052015214928x"));
            Auditoria_Sistema(QStringLiteral("A"),
                QStringLiteral("ALTEROU ORCAMENTO NR.: ") + c.numero + QStringLiteral(" - Cliente: ")
                    + QString::number(c.pedido.cliente.codigo).left(50),
                transacao);
        }
    } catch (const ErroBanco& erro) {
        falhaPasso(c, "- Erro alterando dados tabela VEN_ORCA - MSG-10052015215632x", erro);
    }
}

// The extras memo is written only where the document has its row and the text changed.
void alteraCamposExtras(const ContextoGravacao& c, const QString& memo, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery q = Executa_Select(
        QStringLiteral("select CAMPOS_EXTRAS_MEMO from VEN_EXTRAS where CHAVE_TABELA = ?"), { c.chave });
    if (!q.next() || textoDoCampo(q, 0).trimmed() == memo.trimmed())
        return;
    c.mostrar(QStringLiteral("- Inicio excluindo INFORMACOES EXTRAS tabeLa VEN_EXTRAS - MSG-10052015221938x"));
    AlteraRegistro(c.tabela("28042015220051", QStringLiteral("VEN_EXTRAS")), QStringLiteral("CAMPOS_EXTRAS_MEMO"), memo,
        Condicao(QStringLiteral("where CHAVE_TABELA = ?"), { c.chave }), transacao);
}

// The live NF-e made from the order (its link, "NF01-7"), read in the unit; empty when none. The NF-e's save deletes
// the order's open receivables and writes its own; an NF-e of a coupon's goods (CFOP 5.929 / 6.929) bills nothing, so
// the order keeps its receivables and they follow its plan.
QString nfeDoPedido(const VendaGuardada& guardada, TDescTransacao& transacao)
{
    QList<NotaDaVenda> notas = Notas_Da_Venda(
        guardada.chave, guardada.numero, guardada.vinculoTipo, guardada.vinculo, FamiliaNota::Mercadorias, &transacao);
    notas.removeIf([](const NotaDaVenda& n) { return n.deCupom; });
    const std::optional<NotaDaVenda> nota = Primeira_Viva(notas, 0, { QStringLiteral("NFC"), QStringLiteral("ECF") });
    return nota ? nota->vinculo() : QString();
}

// A receivable of the sale settled, read inside the caller's unit of work.
bool receberQuitadoNa(int chave, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    return Executa_Select(
        QStringLiteral("select first 1 1 from DUP_REC where CHAVE_TABELA_VENDA = ? and SITUACAO = 'Q'"), { chave })
        .next();
}

// The payment lines to save are the stored ones (plan, value to the cent, in order), read inside the caller's unit.
bool mesmasLinhasDePagamento(const ContextoGravacao& c, TDescTransacao& transacao)
{
    QList<std::pair<int, Decimal>> guardadas;
    {
        const TransacaoEmUso emUso(transacao);
        QSqlQuery q = Executa_Select(
            QStringLiteral("select CODIGO_PLANO, VALOR from VEN_PLANO where CHAVE_TABELA = ? order by ORDEM"),
            { c.chave });
        while (q.next())
            guardadas.append({ q.value(0).toInt(), Arredonda_Casas(2, decimalDoCampo(q, 1)) });
    }
    QList<std::pair<int, Decimal>> novas;
    for (const LinhaPagamento& linha : c.pedido.planos)
        if (linha.codigoPlano != 0)
            novas.append({ linha.codigoPlano, Arredonda_Casas(2, linha.valor) });
    return novas == guardadas;
}

// Everything of the update inside its unit of work: the saved version's stock given back and its details
// deleted, the header rewritten, the details (and the new stock) written again by the insert's writers.
void passos(ContextoGravacao& c, Alteracao& a, TDescTransacao& transacao)
{
    // The stored document first, by its door: cancelled or changed on another workstation since the screen loaded
    // it, nothing of the screen's copy is written.
    const VendaGuardada guardada = Trava_Venda_Guardada(transacao, c.chave, MudancaVenda::Gravar, a.vista);
    a.versaoGravada = guardada.versao + 1;
    // An NF-e made from the order took its receivables: written again here they would bill the client twice.
    if (c.pedido_())
        a.notaComReceber = nfeDoPedido(guardada, transacao);
    // Its receivables are rewritten only while none is settled, as found before the unit: one settled on another
    // workstation since (a try of this unit may have lost its conflict to that settlement) is not deleted with them.
    if (c.pedido_() && !a.manterReceber && a.notaComReceber.isEmpty() && receberQuitadoNa(c.chave, transacao))
        throw FalhaGravacao(
            QStringLiteral("Uma parcela do pedido %1 foi baixada em outra estação depois de aberto nesta "
                           "tela.|Nada foi gravado.")
                .arg(c.numero),
            QStringLiteral("ALTERANDO ") + a.nome);
    // The receivables of an order with a settled one stay as they are: its payment lines cannot change with them
    // (changed items move the total, and the plan with it), or the plan no longer says what the client owes.
    if (c.pedido_() && a.manterReceber && a.notaComReceber.isEmpty() && !mesmasLinhasDePagamento(c, transacao))
        throw FalhaGravacao(QStringLiteral("O pedido %1 tem conta a receber QUITADA: o total e as formas de pagamento "
                                           "não podem mudar.|Estorne a baixa antes de alterar o pedido.|Nada foi "
                                           "gravado.")
                                .arg(c.numero),
            QStringLiteral("ALTERANDO ") + a.nome);
    // An open table's lines move no stock until the table is closed: saved here they would leave the stock now and
    // the lines the table serves afterwards never would. Only the closing of that table saves it here.
    if (!a.mesa) {
        if (const std::optional<QString> mesa = Mesa_Aberta_Da_Venda(c.chave, transacao))
            throw FalhaGravacao(QStringLiteral("A mesa %1 (pedido %2) ainda está aberta: altere seus itens na tela de "
                                               "mesas.|Nada foi gravado.")
                                    .arg(*mesa, c.numero),
                QStringLiteral("ALTERANDO ") + a.nome);
    }
    // The table is settled by the sale that pays it, or not at all; its money is the register day's that takes
    // the payment, not of the restaurant's shift the table was opened in.
    if (a.mesa) {
        Quita_Mesa_Na_Venda(*a.mesa, transacao);
        if (!a.turnoDaMesa.isEmpty())
            AlteraRegistro(QStringLiteral("VEN_BASIC"), QStringLiteral("TURNO"), a.turnoDaMesa,
                Condicao(QStringLiteral("where CHAVE_TABELA = ?"), { c.chave }), transacao);
    }
    if (c.pedido_() && !c.pedido.transferenciasAFazer.isEmpty())
        c.transferenciasFeitas = Grava_Transferencias(c.pedido.transferenciasAFazer, c.pedido.filialEstoque, transacao);
    try {
        ExtornaItensPed(OperacaoEstorno::NovoAlt, c.chave, transacao, &c);
    } catch (const FalhaGravacao& f) {
        falhaPasso(c, "- Erro : Extornando estoque - MSG-10052015171507x", f.texto, f);
    }
    // Complements refer to their items: they go first.
    try {
        c.mostrar(QStringLiteral("- Inicio excluindo possíveis grades antes de gravar - MSG-10052015172348x"));
        exclui(c, "28042015221155", QStringLiteral("VEN_GRADE"), "CHAVE_TABELA", transacao);
        c.mostrar(QStringLiteral("- Inicio excluindo possíveis itens antes de gravar - MSG-10052015172220x"));
        exclui(c, "28042015221144", QStringLiteral("VEN_ITENS"), "CHAVE_TABELA", transacao);
    } catch (const ErroBanco& erro) {
        falhaPasso(c, "- Erro excluindo possíveis Itens/Grades antes de gravar - MSG-10052015172427x", erro);
    }
    try {
        c.mostrar(QStringLiteral("- Excluindo possíveis planos pgto antes de gravar - MSG-10052015172540x"));
        exclui(c, "28042015221213", QStringLiteral("VEN_PLANO"), "CHAVE_TABELA", transacao);
    } catch (const ErroBanco& erro) {
        falhaPasso(c, "- Erro excluindo possíveis planos pgto - MSG-10052015172603x", erro);
    }
    alteraVenBasic(c, a, transacao);
    c.mostrar(QStringLiteral("- Inicio alterando dados tabela VEN_ORCA"));
    alteraVenOrca(c, transacao);

    c.custosItens.clear();
    c.complementosItens.clear();
    c.auditoriaItens.clear();
    c.mostrar(QStringLiteral("- Inicio Inserindo itens - InserePed_Iten s() - MSG-10052015220127x"));
    inserePed_Itens(c, transacao);
    InserePed_Auditoria(c, transacao);
    InserePed_Grade(c, transacao);
    InserePed_Planos(c, transacao);
    if (c.pedido_()) {
        if (a.manterReceber) {
            // A receivable already settled stays, and with it the others of the sale: the payment lines of
            // such an order cannot change.
            c.mostrar(QStringLiteral("- Contas a receber mantidas: o pedido possui parcela quitada"));
        } else if (!a.notaComReceber.isEmpty()) {
            c.mostrar(QStringLiteral("- Contas a receber mantidas: a NF-e ") + a.notaComReceber
                + QStringLiteral(" feita do pedido as possui"));
        } else {
            c.mostrar(QStringLiteral("- Inicio excluindo CONTAS A RECEBER tabela DUP_REC - MSG-10052015221729x"));
            // One settled by a bank credit since the screen read the order refuses the alteration.
            Exclui_Duplicatas_Receber(c.tabela("28042015221401", QStringLiteral("DUP_REC")),
                Condicao(QStringLiteral("where CHAVE_TABELA_VENDA = ?"), { c.chave }), transacao);
            InserePed_Duplic(c, transacao);
        }
    }
    vinculaTransferencias(c, transacao);
    alteraCamposExtras(c, a.camposExtras, transacao);
    AtualizaUltimaCompra(c, transacao);
}

void mensagemSucesso(const ContextoGravacao& c, const QString& nome, const QString& espelho, const QStringList& memo)
{
    if (configAlteraPedido("Pedido-ExibirMsgGravacao") != QLatin1String("S")
        || Consulta_Valor_SQL(QStringLiteral("select count(*) from VEN_ITENS where CHAVE_TABELA = ?"), { c.chave })
                .toInt()
            == 0)
        return;
    QString texto = nome + QStringLiteral(" De Nr ") + c.numero + QStringLiteral(" foi ALTERADO com sucesso.|");
    if (!espelho.isEmpty())
        texto += QStringLiteral("Gravado tambêm o espelho ") + espelho + QStringLiteral(".|");
    texto += QStringLiteral("|MSG-201411191742||Deseja ver o Andamento ?#*DEFAULT=NAO*#");
    if (ExibeMsg(texto, QStringLiteral("ALTERAÇÃO ") + nome, MsgPergunta) == RespSim)
        apresentadorMensagens().exibirAndamento(QStringLiteral("ANDAMENTO DA GRAVAÇÃO"), memo.join(QLatin1Char('\n')));
}

// The register the alteration's money goes through, its refusal told. A sale's money changes in the shift it counts
// in while that is open, else by a row of the day open now: the register of its date is checked only for a document
// that put no money in. A table being paid has no money yet: it is the money of the register open when it is paid,
// as a new sale's.
std::optional<CaixaDoCancelamento> caixaDaAlteracao(
    const DocumentoPedido& d, int chave, const PedidoParaGravar& pedido, const QString& vendedor)
{
    if (d.mesaAQuitar) {
        std::optional<LancamentoNoCaixa> daMesa = caixaDaVenda(pedido, vendedor, RegrasCaixa::ler().porOperador);
        if (!daMesa)
            return std::nullopt;
        return CaixaDoCancelamento { *daMesa, false };
    }
    if (!Dia_Caixa_Da_Venda(chave)
        && !Verifica_Caixa_Aberto(pedido.data.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("LOJA"), true, {}))
        return std::nullopt;
    return Caixa_Do_Cancelamento(chave, pedido.data, MudancaNaVenda::Alteracao);
}

ResultadoGravacaoPedido alterar(
    DocumentoPedido& d, const QList<LinhaTransferencia>& transferencias, const OpcoesGravacaoPedido& opcoes)
{
    ResultadoGravacaoPedido resultado;
    const int chave = d.ChaveTab_EM_EDICAO.trimmed().toInt();
    if (d.Operacao != OperacaoDocumento::Alterando || chave <= 0)
        return resultado;

    // Item numbers without gaps or repeats (CorrigeDuplicidadeORDEM).
    for (int i = 0; i < d.TabItens.size(); ++i)
        d.TabItens[i].ORDEM_ITEM = textoOrdemItem(i + 1);
    PedidoParaGravar pedido = PedidoDoDocumento(d);
    pedido.transferenciasAFazer = transferencias;
    const QDate dataTela = QDate::fromString(d.cliente.C_Data_Ped.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (dataTela.isValid())
        pedido.data = dataTela;
    // A table paid is a sale of the day it is paid, its money that day's register's, whatever day it was opened (as a
    // join takes the day open when it is made).
    if (d.mesaAQuitar)
        pedido.data = plataforma::hoje();

    QStringList memo;
    ContextoGravacao c(pedido);
    c.andamento = [&](const QString& linha) {
        memo << linha;
        if (opcoes.andamento)
            opcoes.andamento(linha);
    };
    PreparaContextoGravacao(c);
    c.chave = chave;
    c.numero = d.NrDocEmEdicao.trimmed();
    Alteracao a;
    a.nome = c.pedido_() ? QStringLiteral("PEDIDO") : QStringLiteral("ORÇAMENTO");
    c.mostrar(QStringLiteral("- Inicio alterando dados do ") + a.nome + QStringLiteral(" NR : ") + c.numero);
    c.mostrar(QStringLiteral("- Inicio corrigindo duplicidades na ordem "));

    // Everything that may ask the user is asked here, before the lock and the unit of work.
    c.codigoVendedor = codigoGravado(pedido.vendedor);
    c.codigoEntregador = codigoGravado(pedido.entregador);
    if (!estoqueSuficiente(c, chave))
        return resultado;
    // The register check and the day taken in the unit of work work under the same till's rules, read once.
    const RegrasCaixaFixadas regrasCaixa;
    const std::optional<CaixaDoCancelamento> caixa = caixaDaAlteracao(d, chave, pedido, c.codigoVendedor);
    if (!caixa)
        return resultado;
    const LancamentoNoCaixa& lancamento = caixa->lancamento;
    a.quitacao = c.pedido_() ? decideQuitacao(pedido, chave) : Quitacao::Manter;
    a.manterReceber = c.pedido_() && Possui_Receber_Quitado(chave);
    a.camposExtras = pedido.camposExtras.join(QStringLiteral("\r\n"));
    a.mesa = d.mesaAQuitar;
    a.vista.versao = d.versaoEmEdicao;
    a.vista.tipo = c.sigla;
    a.vista.numero = c.numero;
    c.hora = DataHora_Servidor().time();

    // The update moves stock like the insert: it takes the same lock.
    Grava_Log_Transacao({}, QStringLiteral("INIX_INIX"));
    TravaGravacaoPedido trava = travaDaGravacao(opcoes);

    // One try: the whole update in one unit of work, holding the workstation's row of the lock until it ends (after
    // a try rolled back the lock is still held, so the row is held again). False when another workstation was
    // quicker to the free lock: wait again.
    const auto naVez = [&]() -> bool {
        UnidadeDeTrabalho unidade(QStringLiteral("ConfigTransa(TransaAlt_21042017151926) [AlteraPed_Maste r()]"));
        if (trava.tomada() ? !trava.manterNa(unidade) : !trava.tomarNa(unidade))
            return false;
        c.mostrar(QStringLiteral("- Inicio transação - MSG-10052015223315x"));
        // The day held until the commit: the alteration moves the sale's money in it.
        const std::optional<DiaDeCaixa> dia = lancamento.tomar(unidade);
        a.turnoDaMesa = dia ? dia->turno : QString();
        const bool diferencaNoDia = caixa->estorno && dia;
        const Decimal dinheiroAntes = diferencaNoDia ? Dinheiro_Da_Venda(chave, unidade) : Decimal();
        passos(c, a, unidade);
        if (diferencaNoDia)
            Lanca_Diferenca_Da_Venda(chave, c.numero, dinheiroAntes, *dia, unidade);
        trava.liberarNa(unidade);
        c.mostrar(QStringLiteral("- Inicio commit da alteração dos dados - MSG-10052015222301a"));
        try {
            unidade.commit();
        } catch (const ErroBanco& erro) {
            if (Conflito_Concorrencia(erro))
                throw;
            c.mostrar(QStringLiteral("- Erro alterando dados - MSG-10052015222631x"));
            c.mostrar(QStringLiteral("  Erro : ") + textoDoErro(erro));
            throw falhaDoCommit(textoDoErro(erro));
        }
        trava.liberada();
        return true;
    };

    std::optional<FalhaGravacao> falha;
    bool gravado = false;
    for (;;) {
        if (!aguardarTrava(trava, c)) {
            Grava_Log_Transacao({}, QStringLiteral("FIMX_FIMX"));
            return resultado;
        }
        try {
            // A try that lost a conflict with another workstation's unit is rolled back and run again whole.
            gravado = Repete_Se_Conflito(naVez);
            if (!gravado)
                continue;
        } catch (const FalhaGravacao& f) {
            falha = f;
        } catch (const VendaRecusada& recusa) {
            falha = FalhaGravacao(recusa.mensagem(), QStringLiteral("ALTERANDO ") + a.nome);
        } catch (const DuplicataBaixadaNaoSai& recusa) {
            falha = FalhaGravacao(recusa.mensagem(), QStringLiteral("ALTERANDO ") + a.nome);
        } catch (const CaixaFechado& fechado) {
            falha = FalhaGravacao(fechado.mensagem(), QStringLiteral("ERRO CAIXA"));
        } catch (const ErroBanco& erro) {
            c.mostrar(QStringLiteral("- Erro alterando dados - MSG-10052015222631x"));
            c.mostrar(QStringLiteral("  Erro : ") + textoDoErro(erro));
            c.log(QStringLiteral("ERRO"), QStringLiteral("- Erro alterando dados : ") + textoDoErro(erro));
            falha = FalhaGravacao(QStringLiteral("EXCEÇÃO GERAL - Erro tentando alterar o ") + a.nome
                    + QStringLiteral(" de número ") + c.numero + QStringLiteral(" Chave Tabela=")
                    + QString::number(chave) + QStringLiteral(" . MSG-201411171825 ") + textoDoErro(erro)
                    + QLatin1Char('|'),
                QStringLiteral("ALTERANDO ") + a.nome);
        } catch (const AbortoSilencioso&) {
            c.mostrar(QStringLiteral("- Erro ao iniciar transação - MSG-10052015223354x"));
        }
        break;
    }

    if (!gravado) {
        liberarTrava(trava, c);
        Grava_Log_Transacao({}, QStringLiteral("FIMX_FIMX"));
        if (falha)
            ExibeMsg(falha->texto, falha->titulo, MsgErro);
        return resultado;
    }
    resultado.chave = chave;
    resultado.numero = c.numero;
    resultado.tentativas = 1;
    resultado.transferencias = pedido.transferencias + c.transferenciasFeitas;
    d.ChaveTab_VenBasic_GRAVADO = QString::number(chave);
    d.versaoEmEdicao = a.versaoGravada;
    d.sTransferenciasDoPedido = Carrega_Transferencias_Pedido(chave);
    c.mostrar(QStringLiteral("- Fim    commit da alteração dos dados com SUCESSO - MSG-10052015222352d"));
    c.mostrar(QStringLiteral("- Documento Gravado (Alteração) com sucesso - MSG-10052015222352e,"));
    c.log(QStringLiteral("10052015222352"), QStringLiteral("- Documento gravado (alteração) com sucesso !"));

    QString erroEspelho;
    c.mostrar(QStringLiteral("- Inicio gravando espelho - Grava_LogEspelho_TxtDo_Pedido() - MSG-10052015222229x"));
    resultado.arquivoEspelho = GravaEspelho(c, false, &erroEspelho);
    Grava_Log_Transacao({}, QStringLiteral("FIMX_FIMX"));
    if (!erroEspelho.isEmpty())
        ExibeMsg(erroEspelho, QStringLiteral("GRAVANDO ESPELHO"), MsgInformacao);
    mensagemSucesso(c, a.nome, resultado.arquivoEspelho, memo);
    AtualizaCadastroClientes(c);
    return resultado;
}

} // namespace

ResultadoGravacaoPedido AlteraPed_Master(DocumentoPedido& documento, const OpcoesGravacaoPedido& opcoes)
{
    return AlteraPed_Master(documento, {}, opcoes);
}

ResultadoGravacaoPedido AlteraPed_Master(
    DocumentoPedido& documento, const QList<LinhaTransferencia>& transferencias, const OpcoesGravacaoPedido& opcoes)
{
    try {
        return alterar(documento, transferencias, opcoes);
    } catch (const AbortoSilencioso&) {
        return {};
    } catch (const std::exception& erro) {
        // The lock, the settings or the connection failed outside a unit of work.
        fecharAvisoAguarde();
        ExibeMsg(QStringLiteral("Erro ao tentar alterar o documento - MSG-201411171825||") + textoDoErro(erro),
            QStringLiteral("ERRO"), MsgErro);
        return {};
    }
}

} // namespace pellurix
