#include "config/ConfigNFE_DFX.h"
#include "nfce/ConsultaNFCe.h"
#include "nfce/GerenciadorNFCe.h"
#include "nfce/InstalacaoNFCe.h"
#include "nfce/InutilizacaoNFCe.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/passeio/estradas/AtendimentoMesas.h"
#include "testsupport/passeio/estradas/NotasDoPasseio.h"
#include "testsupport/passeio/estradas/TelasDasNotas.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

// The sales' NFC-e: issued from the order consultation or by the cashier, issued offline while the authority is out
// of reach, sent or consulted from the NFC-e manager, cancelled from the consultation, their numbers voided.
namespace pellurix::passeio {

namespace {

// The newest NFC-e of the order (its NFC document's key); 0 when none.
qint64 ultimaNFCeDoPedido(const QString& numeroPedido)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT MAX(CHAVE_TABELA) FROM VEN_BASIC WHERE TIPO_DOC = 'NFC' AND "
                                             "ORIGEM_DOC = ? AND FILIAL = ?"),
        { numeroPedido, sessao().iCodigoFilial })
        .toLongLong();
}

// What an emission (by `quem`) left: the order's new note and its status. An authorised note, or one issued offline
// to be sent, is done.
Desfecho desfechoDaEmissao(const QString& quem, const QString& pedido, qint64 notaAntes, const QStringList& andamento)
{
    const qint64 nota = ultimaNFCeDoPedido(pedido);
    if (nota <= notaAntes)
        return Desfecho::recusado(QStringLiteral("%1: nenhuma NFC-e emitida para o pedido %2 (%3)")
                                      .arg(quem, pedido, ultimasLinhas(andamento)));
    const QString status = situacaoDaNota(nota);
    const QString texto = QStringLiteral("%1: NFC-e do pedido %2 (documento %3) com situação %4")
                              .arg(quem, pedido)
                              .arg(nota)
                              .arg(status.isEmpty() ? QStringLiteral("vazia") : status);
    if (autorizada(status) || status == QLatin1String("-50"))
        return Desfecho::feito(texto);
    return Desfecho::recusado(texto + QStringLiteral(": ") + ultimasLinhas(andamento));
}

// The cashier's emission of the order (the one the conclusion's and the register's outputs call), the order's
// contingency note pending again when it has one.
Desfecho emitirNoCaixa(
    ContextoPasso& c, int chave, const QString& numero, const QString& quem, bool encontro = true)
{
    const qint64 antes = ultimaNFCeDoPedido(numero);
    const auto pendente = acoesFiscaisConsulta().nfceContingenciaPendente;
    const int contingencia = pendente ? pendente(numero) : 0;
    QStringList andamento;
    if (encontro)
        c.encontro();
    Emite_NFCe_Pedido(chave, 0, contingencia, andamento);
    return desfechoDaEmissao(quem, numero, antes, andamento);
}

// The NFC-e of a sale: from the order consultation ("&Validar NFCe" on its row) or by the cashier who holds it. The
// sale drawn has no note yet (a meeting's host hands its own: an alteration standing on its screen, an NF-e being
// typed from it), save in the stated share of steps that try a second note of one sale, a cancelled sale or a table
// left unpaid.
Desfecho emitirNFCe(ContextoPasso& c)
{
    const int chave = escolherVendaParaNota(c, Destinatario::Consumidor);
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhum pedido"));
    const QString numero = numeroDoPedido(chave);
    if (!c.moeda(50))
        return emitirNoCaixa(c, chave, numero, QStringLiteral("caixa"));
    const auto linha = linhaDaConsultaDePedidos(numero);
    if (!linha)
        return Desfecho::semAlvo(QStringLiteral("pedido %1 fora da consulta").arg(numero));
    const qint64 antes = ultimaNFCeDoPedido(numero);
    QStringList andamento;
    c.encontro();
    Valida_NFCe_Pedido(*linha, andamento);
    return desfechoDaEmissao(QStringLiteral("consulta"), numero, antes, andamento);
}

// While it lives, the workstation reaches no tax authority: its services table points at a port nobody listens on, as
// a shop whose internet is down. The shop's own table comes back when it ends.
class AutoridadeForaDoAr {
public:
    explicit AutoridadeForaDoAr(const QString& tabelaDaLoja)
        : m_tabelaDaLoja(tabelaDaLoja)
    {
        QFile loja(tabelaDaLoja);
        if (!loja.open(QIODevice::ReadOnly) || !m_foraDoAr.open())
            throw std::runtime_error("tabela de serviços da SEFAZ não copiada");
        // Port 1 of the loopback: the connection is refused at once, as a network without a route answers.
        m_foraDoAr.write(
            QString::fromUtf8(loja.readAll())
                .replace(QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:\\d+")), QStringLiteral("127.0.0.1:1"))
                .toUtf8());
        m_foraDoAr.flush();
        definirAmbienteWebServicesNFe({ m_foraDoAr.fileName() });
    }
    ~AutoridadeForaDoAr() { definirAmbienteWebServicesNFe({ m_tabelaDaLoja }); }
    AutoridadeForaDoAr(const AutoridadeForaDoAr&) = delete;
    AutoridadeForaDoAr& operator=(const AutoridadeForaDoAr&) = delete;

private:
    QString m_tabelaDaLoja;
    QTemporaryFile m_foraDoAr; // this workstation's own
};

// The authority's services table of the shop, as this workstation was pointed at it.
QString& tabelaDeServicosDaLoja()
{
    static QString tabela;
    return tabela;
}

// A sale's NFC-e issued while the shop's internet is down: the cashier's emission finds the authority out of reach,
// the branch falls into automatic contingency and the note is issued offline (pending, "-50") and printed. The NFC-e
// manager sends it once the authority answers again (nfce.reenviar), and until then every NFC-e of the branch is
// issued offline. The sale is drawn as the emission draws it. `encontro`: the step's meeting point is the emission's.
Desfecho emitirEmContingencia(ContextoPasso& c, bool encontro = true)
{
    const int chave = escolherVendaParaNota(c, Destinatario::Consumidor);
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhum pedido"));
    if (tabelaDeServicosDaLoja().isEmpty())
        return Desfecho::falhou(QStringLiteral("estação sem a tabela de serviços da SEFAZ"));
    const AutoridadeForaDoAr semInternet(tabelaDeServicosDaLoja());
    return emitirNoCaixa(c, chave, numeroDoPedido(chave), QStringLiteral("caixa sem internet"), encontro);
}

// The NFC-e a cancellation acts on: an authorised note of the branch emitted on the step's day (within the authority's
// deadline) whose order, alive, names it (the consultation's row shows that note), save in the stated share of steps
// that draw any NFC-e with a key (cancelled, pending, rejected), which the program refuses.
qint64 escolherNFCeACancelar(ContextoPasso& c)
{
    const QString base = QStringLiteral("SELECT N.CHAVE_TABELA FROM VEN_BASIC N JOIN VEN_NF F ON F.CHAVE_TABELA = "
                                        "N.CHAVE_TABELA WHERE N.TIPO_DOC = 'NFC' AND N.FILIAL = ? AND "
                                        "COALESCE(F.CHAVE_NFE, '') <> ''");
    return c.escolherAlvo(QStringLiteral("nfce"),
        base
            + QStringLiteral(
                " AND F.STATUS_NF IN ('100', '150') AND N.DATA_EMISSAO = ? AND EXISTS (SELECT 1 FROM VEN_BASIC S "
                "WHERE S.NR_PED_ORC_OS = N.ORIGEM_DOC AND S.TIPO_DOC = 'PED' AND S.CANCELADO IS DISTINCT FROM 'S' AND "
                "S.VINCULO_TIPO_DOC = 'NFC' AND S.VINCULO_DOC = 'NFC' || LPAD(N.FILIAL, 2, '0') || '-' || N.NR_NF) "
                "AND NOT EXISTS (SELECT 1 FROM VEN_BASIC M WHERE M.TIPO_DOC = 'NFC' AND M.ORIGEM_DOC = N.ORIGEM_DOC "
                "AND M.CHAVE_TABELA > N.CHAVE_TABELA) ORDER BY 1"),
        base + QStringLiteral(" AND CAST(? AS DATE) IS NOT NULL ORDER BY 1"), { sessao().iCodigoFilial, c.data() });
}

// Nothing authorised of the day to cancel, but a note of the day issued offline whose sale names it: the cashier sends
// it from the NFC-e manager first ("En&viar NFc"), to cancel it once authorised. Its key; 0 when none was authorised.
qint64 nfceEnviadaAntes(ContextoPasso& c)
{
    QList<LinhaGerenciadorNFCe> emContingencia;
    for (const LinhaGerenciadorNFCe& l : Lista_Gerenciador_NFCe(c.data(), c.data(), sessao().iCodigoFilial)) {
        if (l.contingencia() && pendenteNoGerenciador(l))
            emContingencia << l;
    }
    if (emContingencia.isEmpty())
        return 0;
    const LinhaGerenciadorNFCe& l = c.escolher(emContingencia);
    QStringList log;
    acertarNoGerenciador(l, false, log);
    if (!autorizada(situacaoDaNota(l.chave)))
        return 0;
    c.marcarAlvo(QStringLiteral("nfce"), l.chave);
    return l.chave;
}

// An NFC-e of the branch cancelled with its reason: "Cancelar &NF" on its order's row of the order consultation (the
// NFC-e manager's own cancel button carries no action). The cancellation takes the order with it, and its money
// leaves the register day open now: the cashier opens the day first when none is (in most such steps). With nothing
// authorised to cancel, a note issued offline is sent first in as many steps as a sale is rung up for an emission.
Desfecho cancelarNFCe(ContextoPasso& c)
{
    qint64 nota = escolherNFCeACancelar(c);
    if (!nota && c.moeda(kPorCentoVendeAntes))
        nota = nfceEnviadaAntes(c);
    if (!nota)
        return Desfecho::semAlvo(QStringLiteral("nenhuma NFC-e"));
    const QString pedido
        = Consulta_Valor_SQL(QStringLiteral("SELECT ORIGEM_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { nota })
              .toString()
              .trimmed();
    const auto linha = linhaDaConsultaDePedidos(pedido);
    if (!linha)
        return Desfecho::semAlvo(QStringLiteral("pedido da NFC-e %1 fora da consulta").arg(nota));
    // The row shows one note of the order (an NF-e, or a later NFC-e, wins over this one): its button cancels that
    // note, not the one the user came for.
    if (linha->chaveVinculada != nota)
        return Desfecho::semAlvo(QStringLiteral("a consulta mostra o documento %1 do pedido %2, não a NFC-e %3")
                                     .arg(linha->vinculoDoc(), pedido)
                                     .arg(nota));
    caixaDoDiaAberto(c, 80);
    const QString antes = situacaoDaNota(nota);
    QStringList andamento;
    c.encontro();
    Cancela_NF_Pedido(*linha, andamento);
    const QString depois = situacaoDaNota(nota);
    const QString texto
        = QStringLiteral("NFC-e %1 do pedido %2: situação %3 -> %4").arg(nota).arg(pedido, antes, depois);
    if (!cancelada(antes) && cancelada(depois))
        return Desfecho::feito(texto);
    return Desfecho::recusado(texto + QStringLiteral(" (") + ultimasLinhas(andamento) + QLatin1Char(')'));
}

// The NFC-e manager over the walk's days: a contingency note sent, or a note left unknown consulted (now and then
// sent again instead); sometimes the send pressed on a note already settled, which the program refuses. When no note's
// fate is unknown, in kPorCentoVendeAntes of the steps the cashier issued one offline while the internet was down (as
// nfce.contingencia does), which he sends now.
Desfecho reenviarNFCe(ContextoPasso& c)
{
    std::vector<LinhaGerenciadorNFCe> linhas;
    QList<const LinhaGerenciadorNFCe*> pendentes;
    QList<const LinhaGerenciadorNFCe*> outras;
    const auto listar = [&] {
        linhas = Lista_Gerenciador_NFCe(primeiroDia(c), c.data(), sessao().iCodigoFilial);
        pendentes.clear();
        outras.clear();
        for (const LinhaGerenciadorNFCe& l : linhas)
            (pendenteNoGerenciador(l) ? pendentes : outras) << &l;
    };
    listar();
    if (pendentes.isEmpty() && c.moeda(kPorCentoVendeAntes)
        && emitirEmContingencia(c, false).tipo == Desfecho::Tipo::Feito)
        listar();
    const bool dasPendentes = !pendentes.isEmpty() && (outras.isEmpty() || c.moeda(85));
    if (!dasPendentes && (outras.isEmpty() || !c.moeda(25)))
        return Desfecho::semAlvo(QStringLiteral("nenhuma NFC-e pendente no gerenciador"));
    const LinhaGerenciadorNFCe& l = *c.escolher(dasPendentes ? pendentes : outras);
    const bool reenviar = !dasPendentes || c.moeda(30);
    QStringList log;
    c.encontro();
    acertarNoGerenciador(l, reenviar, log);
    const QString depois = situacaoDaNota(l.chave);
    const QString texto = QStringLiteral("%1 da NFC-e %2 (%3): situação %4 -> %5")
                              .arg(reenviar || l.contingencia() ? QStringLiteral("envio") : QStringLiteral("consulta"))
                              .arg(l.nrNF)
                              .arg(l.chave)
                              .arg(l.statusNF, depois);
    if (!situacaoIncerta(depois) && depois != l.statusNF)
        return Desfecho::feito(texto);
    return Desfecho::recusado(texto + QStringLiteral(" (") + ultimasLinhas(log) + QLatin1Char(')'));
}

// The number a voiding of the branch's NFC-e acts on, as the NFC-e manager shows it: a run of numbers passed over
// ("A INUTILIZAR") when the manager lists one (a note left for a contingency copy is settled by the contingency's send,
// which knows whether the authority holds it); else the number after the branch's last (a number the shop skips, as
// the voiding screen allows). The stated share of steps types an authorised note's
// number instead, which the authority refuses.
struct NumerosAInutilizar {
    QString inicial, final;
    QString chaveNFCe; // the row the voiding screen was opened from; empty for a number typed
    const LinhaGerenciadorNFCe* linha = nullptr;
};

NumerosAInutilizar escolherNumerosAInutilizar(ContextoPasso& c, const std::vector<LinhaGerenciadorNFCe>& linhas)
{
    QList<const LinhaGerenciadorNFCe*> aInutilizar;
    QList<const LinhaGerenciadorNFCe*> autorizadas;
    for (const LinhaGerenciadorNFCe& l : linhas) {
        if (l.nrNF > 0 && l.lacuna)
            aInutilizar << &l;
        else if (l.nrNF > 0 && autorizada(l.statusNF))
            autorizadas << &l;
    }
    NumerosAInutilizar n;
    if (!autorizadas.isEmpty() && c.moeda(ContextoPasso::kPorCentoAlvoQualquer)) {
        n.linha = c.escolher(autorizadas);
    } else if (!aInutilizar.isEmpty()) {
        n.linha = c.escolher(aInutilizar);
        const FaixaLacunaNFCe faixa = Faixa_Lacuna_NFCe(linhas, *n.linha);
        if (faixa.inicial > 0)
            return { QString::number(faixa.inicial), QString::number(faixa.final), QString::number(n.linha->chave),
                n.linha };
    } else {
        const QString seguinte = QString::number(Consulta_Valor_SQL(
            QStringLiteral("SELECT COALESCE(MAX(NR_NF), 0) + 1 FROM VEN_BASIC WHERE TIPO_DOC = 'NFC' AND FILIAL = ?"),
            { sessao().iCodigoFilial })
                                                     .toInt());
        return { seguinte, seguinte, {}, nullptr };
    }
    const QString numero = QString::number(n.linha->nrNF);
    return { numero, numero, QString::number(n.linha->chave), n.linha };
}

// NFC-e numbers voided at the authority from the NFC-e manager ("In&utilizar Nº", a contingency note's number
// confirmed first) on the voiding screen, the reason typed.
Desfecho inutilizarNFCe(ContextoPasso& c)
{
    const std::vector<LinhaGerenciadorNFCe> linhas
        = Lista_Gerenciador_NFCe(primeiroDia(c), c.data(), sessao().iCodigoFilial);
    const NumerosAInutilizar numeros = escolherNumerosAInutilizar(c, linhas);
    const QString faixa
        = numeros.inicial == numeros.final ? numeros.inicial : numeros.inicial + QStringLiteral(" a ") + numeros.final;
    if (numeros.linha && !Confirma_Inutilizacao_Contingencia(*numeros.linha))
        return Desfecho::recusado(QStringLiteral("inutilização da NFC-e %1: %2").arg(faixa, c.ultimaCaixa()));
    InutilizacaoNFCe tela(numeros.chaveNFCe);
    CamposInutilizacaoNFCe campos
        = Campos_Iniciais_Inutilizacao_NFCe(numeros.inicial, numeros.chaveNFCe, numeros.final);
    campos.justificativa = QStringLiteral("NUMERACAO NAO UTILIZADA PELO SISTEMA");
    c.encontro();
    const bool concedida = tela.Inutilizar(campos);
    const QString texto = QStringLiteral("inutilização da NFC-e %1").arg(faixa);
    if (concedida)
        return Desfecho::feito(texto);
    return Desfecho::recusado(texto + QStringLiteral(" recusada: ") + ultimasLinhas(tela.relatorio()));
}

} // namespace

bool pendenteNoGerenciador(const LinhaGerenciadorNFCe& l)
{
    return !l.chaveNFe.isEmpty() && situacaoIncerta(l.statusNF);
}

void acertarNoGerenciador(const LinhaGerenciadorNFCe& l, bool reenviar, QStringList& log)
{
    if (l.contingencia() || reenviar) {
        Envia_NFCe_Gerenciador(l, Detalhes_NFCe(l), Certificado_Emitente_NFCe(), log);
        return;
    }
    QString resposta;
    Consulta_NFCe_Pela_Chave(l.chaveNFe, l.chave, resposta, QString(), false);
}

QList<Estrada> estradasDaNFCe()
{
    return { { QStringLiteral("nfce.emitir"), 1, emitirNFCe }, { QStringLiteral("nfce.cancelar"), 1, cancelarNFCe },
        { QStringLiteral("nfce.reenviar"), 1, reenviarNFCe },
        { QStringLiteral("nfce.contingencia"), 1, [](ContextoPasso& c) { return emitirEmContingencia(c); } },
        { QStringLiteral("nfce.inutilizar"), 1, inutilizarNFCe } };
}

void lembrarTabelaDeServicos(const QString& tabela)
{
    tabelaDeServicosDaLoja() = tabela;
}

} // namespace pellurix::passeio
