#include "platform/Relogio.h"
#include "sales/orders/gravacao/CabecalhoPedido.h"
#include "sales/orders/gravacao/ContextoGravacao.h"
#include "sales/orders/gravacao/PassosGravacao.h"
#include "sales/orders/salvos/EstornoEstoque.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/orders/salvos/TransferenciasPedido.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/EstornoDaVenda.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/vendas/NotasDaVenda.h"
#include "shared/vendas/VendaGuardada.h"

#include <QSqlQuery>
#include <QStringList>
#include <optional>

namespace pellurix {

namespace {

const QString kDireitoCancelar = QStringLiteral("ORC_EXC");

struct Salvo {
    QString numero;
    QString tipo; // "PED", "ORC", "ECF" ...
    bool venda = false;
    QDate emissao;
    qint64 transfAuto = 0;
    QString cliente; // VEN_ORCA.CLIENTE
};

std::optional<Salvo> lerSalvo(int chave)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select VB.NR_PED_ORC_OS, VB.TIPO_DOC, VB.VENDA, VB.DATA_EMISSAO, "
                                                "VB.TRANSF_AUTO, VO.CLIENTE from VEN_BASIC VB left join VEN_ORCA VO on "
                                                "VO.CHAVE_TABELA = VB.CHAVE_TABELA where VB.CHAVE_TABELA = ?"),
        { chave });
    if (!q.next())
        return std::nullopt;
    return Salvo { textoDoCampo(q, 0).trimmed(), textoDoCampo(q, 1).trimmed(),
        textoDoCampo(q, 2).trimmed() == QLatin1String("S"), q.value(3).toDate(), q.value(4).toLongLong(),
        textoDoCampo(q, 5).trimmed() };
}

QString juntar(const QList<qint64>& chaves)
{
    QStringList textos;
    for (const qint64 chave : chaves)
        textos << QString::number(chave);
    return textos.join(QLatin1Char(','));
}

// The question of the document's kind, asked before the unit of work; true to go on.
bool confirma(const Salvo& s, bool perguntar, const QString& transferencias)
{
    if (s.tipo == QLatin1String("ECF"))
        return ExibeMsg(QStringLiteral("Já foi emitido cupom fiscal deste documento !!!||Deseja realmente cancelar o "
                                       "cupom fiscal emitido número ")
                       + s.numero + QStringLiteral(" ?"),
                   QStringLiteral("CANCELAR DOCUMENTO"), MsgPergunta)
            == RespSim;
    if (!perguntar)
        return true;
    if (s.tipo == QLatin1String("PED")) {
        QString texto = QStringLiteral("Deseja realmente cancelar o pedido número ") + s.numero + QStringLiteral(" ?");
        if (!transferencias.isEmpty())
            texto += QStringLiteral("||ATENÇÃO: A(s) Transferência(s) Automática(s) Nº. ") + transferencias
                + QStringLiteral(" também será(ão) cancelada(s).");
        return ExibeMsg(texto, QStringLiteral("CANCELAR DOC."), MsgPergunta) == RespSim;
    }
    if (s.tipo == QLatin1String("ORC"))
        return ExibeMsg(QStringLiteral("Deseja realmente cancelar o orçamento|número ") + s.numero + QLatin1Char('?'),
                   QStringLiteral("CANCELAR DOC."), MsgPergunta)
            == RespSim;
    return true;
}

FalhaGravacao erro(const std::exception& e, const char* titulo)
{
    return FalhaGravacao(textoDoErro(e) + QStringLiteral("|A Transação será cancelada"), QString::fromUtf8(titulo));
}

// Called while a step's database failure is handled: told under the step's title, except a conflict lost to another
// workstation, which goes up as it is so that the unit runs again.
[[noreturn]] void falhaDoPasso(const ErroBanco& e, const char* titulo)
{
    if (Conflito_Concorrencia(e))
        throw;
    throw erro(e, titulo);
}

// Everything of the cancellation inside its unit of work; the receipts `mantidas` stay in the closed days they were
// booked into.
void cancelar(const ContextoGravacao& c, const Salvo& s, const BaixasMantidas& mantidas, TDescTransacao& transacao)
{
    // The stored document by its door: one cancelled meanwhile on another workstation gives nothing back twice.
    VendaVista vista;
    vista.tipo = s.tipo;
    vista.numero = s.numero;
    const VendaGuardada guardada = Trava_Venda_Guardada(transacao, c.chave, MudancaVenda::Cancelar, vista);
    // A note made meanwhile keeps the order: the note's cancellation takes the order with it.
    if (s.tipo == QLatin1String("PED")) {
        if (const std::optional<NotaDaVenda> viva = Primeira_Viva(Notas_Da_Venda(guardada.chave, guardada.numero,
                guardada.vinculoTipo, guardada.vinculo, FamiliaNota::Mercadorias, &transacao)))
            throw VendaRecusada(Texto_Venda_Com_Nota_Viva(guardada.numero, *viva));
    }
    if (s.venda && s.tipo == QLatin1String("PED"))
        ExtornaItensPed(OperacaoEstorno::CancelarPed, c.chave, transacao, &c);
    else if (s.venda && s.tipo == QLatin1String("ECF"))
        ExtornaItensPed(OperacaoEstorno::CancelarCup, c.chave, transacao, &c);
    try {
        if (s.tipo == QLatin1String("ORC"))
            Auditoria_Sistema(QStringLiteral("E"),
                QStringLiteral("CANCELOU ORCAMENTO DE NR ") + s.numero + QStringLiteral(" - NOME : ") + s.cliente,
                transacao);
        AlteraCabecalho(c, QStringLiteral("VEN_BASIC"),
            { { "CANCELADO", "28042015215636", QStringLiteral("S") },
                { "VENDA", "28042015215638", QStringLiteral("N") },
                { "DATA_FECHAMENTO", "28042015215640", QVariant(QMetaType(QMetaType::QDate)) },
                { "FORMA_PGTO", "28042015215642", QVariant(QMetaType(QMetaType::QString)) },
                // The day its goods came back: the inventory of an earlier day still counts them out.
                { "DATA_CANCELAMENTO", "15122026190800", plataforma::hoje() },
                { "VERSAO", "15122026190811", guardada.versao + 1 } },
            transacao);
    } catch (const ErroBanco& e) {
        falhaDoPasso(e, "ERRO AO EXCLUSÃO DOCUMENTO");
    }
    try {
        const TransacaoEmUso emUso(transacao);
        // Settled or not, the receivables of the sale go but for the receipts of closed days; the audit says so once.
        const Condicao saem = Duplicatas_Que_Saem(c.chave, mantidas);
        if (Consulta_Valor_SQL(QStringLiteral("select count(*) from DUP_REC ") + saem.sql, saem.valores).toInt() > 0)
            Auditoria_Sistema(QStringLiteral("E"),
                QStringLiteral("EXCLUIU AUTOMATICAMENTE BOLETO(S) REFERENTE PEDIDO NR ") + s.numero, transacao);
        Exclui_Duplicatas_Receber(c.tabela("28042015221127", QStringLiteral("DUP_REC")), saem, transacao);
        const QString motivo = QStringLiteral("TRANSF. AUT. CANCELADA AO CANCELAR O PEDIDO ") + s.numero;
        if (s.transfAuto > 0)
            Cancela_Transferencia(s.transfAuto, motivo, transacao, false);
        for (const qint64 transferencia : Transferencias_Abertas_Pedido(c.chave))
            Cancela_Transferencia(transferencia, motivo, transacao, false);
    } catch (const ErroBanco& e) {
        falhaDoPasso(e, "ERRO AO CANCELAR DOCUMENTO");
    }
}

// The register the document's money goes through, its refusal told. A sale's money leaves the shift it counts in
// while that is open, else goes back through the day open now: the register of its date is checked only for a
// document that put no money in.
std::optional<CaixaDoCancelamento> caixaDoDocumento(int chave, const Salvo& s)
{
    if (!s.venda
        && !Verifica_Caixa_Aberto(s.emissao.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("LOJA"), false, {}))
        return std::nullopt;
    return Caixa_Do_Cancelamento(chave, s.emissao);
}

// The order's context of the cancellation, as its save prepares one.
void preparaContexto(ContextoGravacao& c, int chave, const Salvo& s)
{
    PreparaContextoGravacao(c);
    c.sigla = s.tipo;
    c.chave = chave;
    c.numero = s.numero;
}

// Inside the unit, its register day already taken (`dia`): the document cancelled, and what its money gives back
// booked into that day.
void cancelarNoDia(const ContextoGravacao& c, const Salvo& s, const CaixaDoCancelamento& caixa,
    const std::optional<DiaDeCaixa>& dia, TDescTransacao& transacao)
{
    const BaixasMantidas mantidas = Baixas_Em_Dias_Fechados(c.chave, transacao);
    cancelar(c, s, mantidas, transacao);
    if (dia && (caixa.estorno || !mantidas.vazia()))
        Estorna_Venda_No_Caixa(c.chave, s.numero, *dia, caixa.estorno, mantidas, transacao);
}

// A failure of the cancellation's unit as the user reads it; a conflict lost to another workstation goes up as it is,
// so that the unit runs again.
FalhaGravacao falhaDoCancelamento(const std::exception& e)
{
    if (Conflito_Concorrencia(e))
        throw;
    if (const auto* f = dynamic_cast<const FalhaGravacao*>(&e))
        return *f;
    if (const auto* recusa = dynamic_cast<const VendaRecusada*>(&e))
        return FalhaGravacao(recusa->mensagem(), QStringLiteral("CANCELAR DOC."));
    if (const auto* recusa = dynamic_cast<const DuplicataBaixadaNaoSai*>(&e))
        return FalhaGravacao(recusa->mensagem(), QStringLiteral("CANCELAR DOC."));
    return erro(e, "ERRO AO CANCELAR DOCUMENTO");
}

bool temItens(int chave)
{
    return Consulta_Valor_SQL(QStringLiteral("select count(*) from VEN_ITENS where CHAVE_TABELA = ?"), { chave })
               .toInt()
        > 0;
}

void mostraTelaPronta()
{
    if (TelaPedidoSalvo* tela = telaPedidoSalvo(false))
        tela->ExibeEstadoPronto();
}

bool cancelaDocumento(int chave, bool perguntar, bool direitoConferido)
{
    if (!direitoConferido && !Verifica_Acesso(kDireitoCancelar, true))
        return false;
    const std::optional<Salvo> salvo = lerSalvo(chave);
    if (!salvo) {
        ExibeMsg(QStringLiteral("Documento de chave ") + QString::number(chave)
                + QStringLiteral(" não encontrado. Nada foi cancelado."),
            QStringLiteral("CANCELAR DOC."), MsgErro);
        return false;
    }
    const Salvo& s = *salvo;
    // An order and its live note stand or fall together: told before any question. A note still on its way (issued
    // offline, or sent without an answer) may be or become authorised: it is sent, consulted or voided first.
    if (s.tipo == QLatin1String("PED")) {
        if (const std::optional<NotaDaVenda> viva = Primeira_Viva(Notas_Da_Venda(chave))) {
            ExibeMsg(Texto_Venda_Com_Nota_Viva(s.numero, *viva), QStringLiteral("CANCELAR DOC."), MsgAviso);
            return false;
        }
    } else if (s.tipo == QLatin1String("OS")) {
        if (const std::optional<NotaDaVenda> viva = Primeira_Viva(Notas_Da_Venda(chave, FamiliaNota::Servicos))) {
            ExibeMsg(Texto_OS_Com_NFSe_Viva(s.numero, *viva), QStringLiteral("CANCELAR DOC."), MsgAviso);
            return false;
        }
    } else if (s.tipo == QLatin1String("ECF") && Cupom_Pago_Com_Cartao(chave)) {
        // Its card would stay charged for a coupon cancelled here only as a document.
        ExibeMsg(QStringLiteral("O cupom fiscal %1 foi pago com cartão: cancele-o no caixa que o emitiu (F6), que "
                                "cancela também o cartão. Nada foi cancelado.")
                     .arg(s.numero),
            QStringLiteral("CANCELAR DOC."), MsgAviso);
        return false;
    }
    const std::optional<CaixaDoCancelamento> caixa = caixaDoDocumento(chave, s);
    if (!caixa)
        return false;
    const LancamentoNoCaixa& lancamento = caixa->lancamento;
    const QString transferencias
        = s.tipo == QLatin1String("PED") ? juntar(Transferencias_Abertas_Pedido(chave)) : QString();
    if (!confirma(s, perguntar, transferencias))
        return false;

    PedidoParaGravar vazio;
    vazio.tipo = s.tipo == QLatin1String("ORC") ? TipoPedido::Orcamento : TipoPedido::Pedido;
    ContextoGravacao c(vazio);
    preparaContexto(c, chave, s);
    std::optional<FalhaGravacao> falha;
    try {
        // Another workstation that wins the stock of the same goods or the day: the whole unit runs again.
        falha = Repete_Se_Conflito([&]() -> std::optional<FalhaGravacao> {
            UnidadeDeTrabalho unidade(QStringLiteral("ConfigTransa(TransaCan_21042017152620) [BtnCancelarDocClick()]"));
            try {
                // The cancellation takes the sale's money out of the day: the day is held until the commit.
                cancelarNoDia(c, s, *caixa, lancamento.tomar(unidade), unidade);
                unidade.commit();
                return std::nullopt;
            } catch (const AbortoSilencioso&) {
                throw;
            } catch (const std::exception& e) {
                return falhaDoCancelamento(e);
            }
        });
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& e) {
        falha = erro(e, "ERRO AO CANCELAR DOCUMENTO");
    }
    if (falha) {
        ExibeMsg(falha->texto, falha->titulo, MsgErro);
        return false;
    }

    QString texto = s.tipo == QLatin1String("ORC") ? QStringLiteral("Orçamento cancelado com sucesso.")
                                                   : QStringLiteral("Pedido cancelado com sucesso.");
    if (!transferencias.isEmpty())
        texto += QStringLiteral("||ATENÇÃO: Transferência(s) Canceladas: Nº. ") + transferencias + QLatin1Char('.');
    // A document without items is the save's own undo: nothing to tell, the screen keeps its state.
    if (temItens(chave)) {
        if (perguntar)
            ExibeMsg(texto, QStringLiteral("CANCELAR"), MsgInformacao);
        mostraTelaPronta();
    }
    return true;
}

} // namespace

struct CancelamentoComANota::Dados {
    Dados(int chave, Salvo salvo, CaixaDoCancelamento doCaixa)
        : s(std::move(salvo))
        , caixa(std::move(doCaixa))
        , vazio(pedidoVazio())
        , c(vazio)
    {
        preparaContexto(c, chave, s);
    }
    static PedidoParaGravar pedidoVazio()
    {
        PedidoParaGravar p;
        p.tipo = TipoPedido::Pedido;
        return p;
    }

    Salvo s;
    CaixaDoCancelamento caixa;
    PedidoParaGravar vazio;
    ContextoGravacao c;
    std::optional<DiaDeCaixa> dia;
};

CancelamentoComANota::CancelamentoComANota(std::unique_ptr<Dados> dados)
    : m_dados(std::move(dados))
{
}
CancelamentoComANota::CancelamentoComANota(CancelamentoComANota&&) noexcept = default;
CancelamentoComANota& CancelamentoComANota::operator=(CancelamentoComANota&&) noexcept = default;
CancelamentoComANota::~CancelamentoComANota() = default;

std::optional<CancelamentoComANota> CancelamentoComANota::preparar(int chave, qint64 notaQueSai, bool conferirDireito)
{
    if (conferirDireito && !Verifica_Acesso(kDireitoCancelar, true))
        return std::nullopt;
    std::optional<Salvo> salvo = lerSalvo(chave);
    if (!salvo) {
        ExibeMsg(QStringLiteral("Documento de chave ") + QString::number(chave)
                + QStringLiteral(" não encontrado. Nada foi cancelado."),
            QStringLiteral("CANCELAR DOC."), MsgErro);
        return std::nullopt;
    }
    // Another live note of the sale would keep it a sale once this one is cancelled.
    if (const std::optional<NotaDaVenda> outra = Primeira_Viva(Notas_Da_Venda(chave), notaQueSai)) {
        ExibeMsg(Texto_Venda_Com_Nota_Viva(salvo->numero, *outra), QStringLiteral("CANCELAR DOC."), MsgAviso);
        return std::nullopt;
    }
    std::optional<CaixaDoCancelamento> caixa = caixaDoDocumento(chave, *salvo);
    if (!caixa)
        return std::nullopt;
    return CancelamentoComANota(std::make_unique<Dados>(chave, std::move(*salvo), std::move(*caixa)));
}

void CancelamentoComANota::tomarCaixa(TDescTransacao& transacao)
{
    m_dados->dia = m_dados->caixa.lancamento.tomar(transacao);
}

void CancelamentoComANota::cancelar(TDescTransacao& transacao)
{
    try {
        cancelarNoDia(m_dados->c, m_dados->s, m_dados->caixa, m_dados->dia, transacao);
    } catch (const AbortoSilencioso&) {
        throw;
    } catch (const std::exception& e) {
        throw Erro(falhaDoCancelamento(e).texto);
    }
}

void CancelamentoComANota::concluir() const
{
    if (temItens(m_dados->c.chave))
        mostraTelaPronta();
}

bool Cancela_Documento(int chave, bool perguntar, bool direitoConferido)
{
    try {
        return cancelaDocumento(chave, perguntar, direitoConferido);
    } catch (const std::exception& e) {
        // A read before the unit of work failed (the connection): nothing was written.
        ExibeMsg(textoDoErro(e) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO AO CANCELAR DOCUMENTO"), MsgErro);
        return false;
    }
}

} // namespace pellurix
