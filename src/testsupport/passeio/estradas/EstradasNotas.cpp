#include "nfce/CancelamentoNFCe.h"
#include "nfce/CancelamentoNFe.h"
#include "nfce/ConsultaNFCe.h"
#include "nfce/ConsultaNFe.h"
#include "nfce/EnvioGerenciadorNFCe.h"
#include "nfce/GerenciadorNFCe.h"
#include "nfce/InstalacaoNFCe.h"
#include "nfe/emission/CancelamentoNFe.h"
#include "nfe/emission/CartaCorrecao.h"
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/emission/PassosNFe.h"
#include "nfe/entry/Assistente.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/GerenciadorNF.h"
#include "nfe/entry/NaturezasNF.h"
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/RecuperacaoPedidoNF.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "testsupport/mes/InstalacaoLoja.h"
#include "testsupport/mes/nfe/EstradaNFe.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/TelasDasNotas.h"

#include <QSqlQuery>

namespace pellurix::passeio {

namespace {

// A note sent without an answer ("103", "105") or kept for a later send (offline contingency, "-50"): its fate at
// the authority is not known here.
bool aguardandoAutoridade(const QString& status)
{
    return status == QLatin1String("-50") || status == QLatin1String("103") || status == QLatin1String("105");
}

// That, or a note without any status (left by a send cut short, or abandoned for a contingency note).
bool situacaoIncerta(const QString& status)
{
    return status.isEmpty() || aguardandoAutoridade(status);
}

bool cancelada(const QString& status)
{
    return status == QLatin1String("101") || status == QLatin1String("135") || status == QLatin1String("151")
        || status == QLatin1String("155");
}

QString situacaoDaNota(qint64 chaveNota)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chaveNota })
        .toString()
        .trimmed();
}

// The last lines of a routine's progress memo, for the road's answer.
QString ultimasLinhas(const QStringList& andamento)
{
    return andamento.mid(std::max<qsizetype>(0, andamento.size() - 2)).join(QStringLiteral(" / ")).simplified();
}

// The walk's first day: the manager's lists are read from it on.
QDate primeiroDia(const ContextoPasso& c)
{
    return c.data().addDays(-c.passo().dia);
}

// Whose orders a road turns to.
enum class Cliente {
    Qualquer, // any order (a table's is the anonymous consumer's)
    Cadastrado, // orders of a registered client (an NF-e names its recipient)
};

// An order of the branch the user turns to: mostly one without a fiscal note, sometimes one with an NFC-e,
// now and then any (already invoiced or cancelled, which the program refuses).
int escolherPedido(ContextoPasso& c, int porCentoSemNota, int porCentoComNFCe, Cliente cliente = Cliente::Qualquer)
{
    const int sorte = c.sortear(1, 100);
    QString condicao = cliente == Cliente::Cadastrado ? QStringLiteral(" AND CODIGO_CLIENTE > 1") : QString();
    if (sorte <= porCentoSemNota)
        condicao += QStringLiteral(" AND CANCELADO IS DISTINCT FROM 'S' AND COALESCE(VINCULO_DOC, '') = ''");
    else if (sorte <= porCentoSemNota + porCentoComNFCe)
        condicao += QStringLiteral(" AND CANCELADO IS DISTINCT FROM 'S' AND VINCULO_TIPO_DOC = 'NFC'");
    const int chave
        = c.escolherChave(QStringLiteral("SELECT CHAVE_TABELA FROM VEN_BASIC WHERE TIPO_DOC = 'PED' AND FILIAL = ?")
                + condicao + QStringLiteral(" ORDER BY CHAVE_TABELA"),
            { sessao().iCodigoFilial });
    // Nothing of the kind drawn yet: any order of the branch.
    return chave ? chave
                 : c.escolherChave(QStringLiteral("SELECT CHAVE_TABELA FROM VEN_BASIC WHERE TIPO_DOC = 'PED' AND "
                                                  "FILIAL = ? ORDER BY CHAVE_TABELA"),
                     { sessao().iCodigoFilial });
}

// Which notes a road that acts on one draws from.
enum class Prazo {
    DoDia, // authorised notes emitted on the step's day: a cancellation within the authority's deadline
    Qualquer, // authorised notes of any day (a correction letter has no deadline)
};

// A fiscal note of the branch of that kind ("NFC", "NF"): `porCento` times in a hundred an authorised one as `prazo`
// says, else one the authority did not leave authorised (cancelled, rejected, pending), whose refusal is then
// exercised.
qint64 escolherNota(ContextoPasso& c, const QString& tipo, int porCento, Prazo prazo)
{
    const QString base = QStringLiteral("SELECT B.CHAVE_TABELA FROM VEN_BASIC B JOIN VEN_NF N ON N.CHAVE_TABELA = "
                                        "B.CHAVE_TABELA WHERE B.TIPO_DOC = ? AND B.FILIAL = ? AND "
                                        "COALESCE(N.CHAVE_NFE, '') <> ''");
    if (c.moeda(porCento)) {
        const QString doDia = prazo == Prazo::DoDia ? QStringLiteral(" AND B.DATA_EMISSAO = ?") : QString();
        QVariantList valores { tipo, sessao().iCodigoFilial };
        if (prazo == Prazo::DoDia)
            valores << c.data();
        return c.escolherChave(
            base + QStringLiteral(" AND N.STATUS_NF IN ('100', '150')") + doDia + QStringLiteral(" ORDER BY 1"),
            valores);
    }
    return c.escolherChave(
        base + QStringLiteral(" AND N.STATUS_NF NOT IN ('100', '150') ORDER BY 1"), { tipo, sessao().iCodigoFilial });
}

// The newest NFC-e of the order (its NFC document's key); 0 when none.
qint64 ultimaNFCeDoPedido(const QString& numeroPedido)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT MAX(CHAVE_TABELA) FROM VEN_BASIC WHERE TIPO_DOC = 'NFC' AND "
                                             "ORIGEM_DOC = ? AND FILIAL = ?"),
        { numeroPedido, sessao().iCodigoFilial })
        .toLongLong();
}

// ---- NFC-e --------------------------------------------------------------------------------------------------

// What an emission (by `quem`) left: the order's new note and its status.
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
    if (status == QLatin1String("100") || status == QLatin1String("-50"))
        return Desfecho::feito(texto);
    return Desfecho::recusado(texto + QStringLiteral(": ") + ultimasLinhas(andamento));
}

// The NFC-e of an order: from the order consultation ("&Validar NFCe" on its row) or by the cashier who holds it
// (the emission the conclusion's and the cash register's outputs call). Mostly orders without a note; some
// already have one, so a second note of one sale is attempted.
Desfecho emitirNFCe(ContextoPasso& c)
{
    const int chave = escolherPedido(c, 70, 20);
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhum pedido"));
    const QString numero = numeroDoPedido(chave);
    const qint64 antes = ultimaNFCeDoPedido(numero);
    QStringList andamento;
    if (c.moeda(50)) {
        const auto linha = linhaDaConsultaDePedidos(numero);
        if (!linha)
            return Desfecho::semAlvo(QStringLiteral("pedido %1 fora da consulta").arg(numero));
        c.encontro();
        Valida_NFCe_Pedido(*linha, andamento);
        return desfechoDaEmissao(QStringLiteral("consulta"), numero, antes, andamento);
    }
    const auto pendente = acoesFiscaisConsulta().nfceContingenciaPendente;
    const int contingencia = pendente ? pendente(numero) : 0;
    c.encontro();
    Emite_NFCe_Pedido(chave, 0, contingencia, andamento);
    return desfechoDaEmissao(QStringLiteral("caixa"), numero, antes, andamento);
}

// An NFC-e of the branch cancelled with its reason: "Cancelar &NF" on its order's row of the order consultation
// (the NFC-e manager's own cancel button carries no action). Mostly an authorised note; sometimes one already
// cancelled or never authorised, which the program refuses.
Desfecho cancelarNFCe(ContextoPasso& c)
{
    const qint64 nota = escolherNota(c, QStringLiteral("NFC"), 85, Prazo::DoDia);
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

// A row of the NFC-e manager whose fate the authority has not told here: a contingency note to send, or a note
// whose send met no answer.
bool pendenteNoGerenciador(const LinhaGerenciadorNFCe& l)
{
    return !l.chaveNFe.isEmpty() && situacaoIncerta(l.statusNF);
}

// The manager's way with a pending row: a contingency note sent as stored ("En&viar NFc"); any other consulted
// by its key ("Cons. Com&pl."), or, `reenviar`, sent again from its order as a hasty user does.
void acertarNoGerenciador(const LinhaGerenciadorNFCe& l, bool reenviar, QStringList& log)
{
    if (l.contingencia() || reenviar) {
        Envia_NFCe_Gerenciador(l, Detalhes_NFCe(l), Certificado_Emitente_NFCe(), log);
        return;
    }
    QString resposta;
    Consulta_NFCe_Pela_Chave(l.chaveNFe, l.chave, resposta, QString(), false);
}

// The NFC-e manager over the walk's days: a contingency note sent, or a note left unknown consulted (now and then
// sent again instead); sometimes the send pressed on a note already settled, which the program refuses.
Desfecho reenviarNFCe(ContextoPasso& c)
{
    const std::vector<LinhaGerenciadorNFCe> linhas
        = Lista_Gerenciador_NFCe(primeiroDia(c), c.data(), sessao().iCodigoFilial);
    QList<const LinhaGerenciadorNFCe*> pendentes;
    QList<const LinhaGerenciadorNFCe*> outras;
    for (const LinhaGerenciadorNFCe& l : linhas)
        (pendenteNoGerenciador(l) ? pendentes : outras) << &l;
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

// ---- NF-e ---------------------------------------------------------------------------------------------------

// The NF's row in the NF manager, its number typed in the search.
std::optional<nfe::LinhaGerenciadorNF> linhaDoGerenciadorNF(qint64 chave)
{
    const QString numero
        = Consulta_Valor_SQL(QStringLiteral("SELECT NR_NF FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave })
              .toString();
    nfe::ListaGerenciadorNF lista;
    lista.filtro.texto = numero.trimmed();
    lista.Pesquisa_NFs(false, false);
    for (const nfe::LinhaGerenciadorNF& l : lista.linhas) {
        if (l.chaveTabela == chave)
            return l;
    }
    return std::nullopt;
}

// The NF-e of the branch a road acts on (escolherNota's draw), as the NF manager lists it; nothing, with the road's
// answer in `semAlvo`, when there is none.
std::optional<nfe::LinhaGerenciadorNF> nfeNoGerenciador(ContextoPasso& c, Prazo prazo, Desfecho& semAlvo)
{
    const qint64 chave = escolherNota(c, QStringLiteral("NF"), 85, prazo);
    auto linha = chave ? linhaDoGerenciadorNF(chave) : std::nullopt;
    if (!linha)
        semAlvo = Desfecho::semAlvo(
            chave ? QStringLiteral("NF-e %1 fora do gerenciador").arg(chave) : QStringLiteral("nenhuma NF-e"));
    return linha;
}

// The files a road makes (a letter's PDF) are not opened in a viewer on a workstation nobody looks at.
class SemAbrirArquivos {
public:
    SemAbrirArquivos()
    {
        definirAberturaArquivo([](const QString&) { return true; });
    }
    ~SemAbrirArquivos() { definirAberturaArquivo({}); }
    SemAbrirArquivos(const SemAbrirArquivos&) = delete;
    SemAbrirArquivos& operator=(const SemAbrirArquivos&) = delete;
};

// The NF-e status after the emission, as the road answers it.
Desfecho desfechoDaNFe(qint64 chaveNF, const QString& pedido, const QStringList& andamento)
{
    const QString status = situacaoDaNota(chaveNF);
    const QString texto = QStringLiteral("NF-e %1 do pedido %2 com situação %3")
                              .arg(chaveNF)
                              .arg(pedido, status.isEmpty() ? QStringLiteral("vazia") : status);
    if (status == QLatin1String("100") || status == QLatin1String("150"))
        return Desfecho::feito(texto);
    return Desfecho::recusado(texto + QStringLiteral(": ") + ultimasLinhas(andamento));
}

// The wizard of a recovered order walked to the header ("Próximo" to its end), then "Prosseguir" to the items: a
// company buys for resale, a person for consumption.
bool concluirAssistente(nfe::NotaEntrada& nota, nfe::ServicosEntradaNF& servicos)
{
    for (int passo = 0; passo < 5 && nota.pagina < nfe::PaginaCabecalho; ++passo)
        nfe::Avanca_Passo_Assistente(nota, servicos);
    if (nota.pagina != nfe::PaginaCabecalho)
        return false;
    // The header's checks (the recipient's document and address) keep the form on it when they refuse.
    return nfe::Prosseguir_Motivo(nota, servicos, nota.botoes.motivo == nfe::MotivoAssistente::Consumo)
        && nota.pagina == nfe::PaginaItens;
}

// An NF-e made from an order on the NF-e form: "Recuperar Pedido" with the order's number typed in the order
// consultation, the wizard answered, the closing computed, saved ("Gravar F12") and sent. Orders with an NFC-e are
// among those drawn, and now and then one already invoiced or cancelled.
Desfecho nfeDoPedido(ContextoPasso& c)
{
    const int chave = escolherPedido(c, 50, 35, c.moeda(90) ? Cliente::Cadastrado : Cliente::Qualquer);
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhum pedido"));
    const QString numero = numeroDoPedido(chave);
    nfe::NotaEntrada nota;
    nfe::ServicosEmissaoNF servicos;
    nfe::PreparaParaNovaNF(nota, servicos);
    {
        const PedidoEscolhidoNaConsulta escolhido(numero);
        if (!nfe::BtnRecuperarPedClick(nota, servicos))
            return Desfecho::recusado(QStringLiteral("pedido %1 não recuperado na NF-e").arg(numero));
    }
    if (!concluirAssistente(nota, servicos))
        return Desfecho::recusado(QStringLiteral("NF-e do pedido %1 parada no cabeçalho").arg(numero));
    if (nota.cab.indiceNatureza < 0 && !nota.itens.isEmpty())
        nfe::Seleciona_Natureza_Pelo_CFOP(nota, nota.itens.first().CFOP_ITENS);
    nota.cab.dataEmissao = nota.cab.dataSaida = c.data();
    nfe::CalculaFechamentoFormNF(nota, c.data());
    c.encontro();
    if (!nfe::Valida_Fechamento_E_Grava_Sem_Dialogo(nota, c.data()))
        return Desfecho::recusado(QStringLiteral("NF-e do pedido %1 não gravada").arg(numero));
    nfe::PassosEmissaoNFe passos;
    passos.dormir = [](int) {};
    nfe::EnvioNF pagina;
    nfe::Emite_NFe(pagina, nota.chaveVendaNFe, passos);
    return desfechoDaNFe(nota.chaveVendaNFe, numero, pagina.andamento);
}

const QStringList& justificativas()
{
    static const QStringList textos { QStringLiteral("CLIENTE DESISTIU DA COMPRA"),
        QStringLiteral("ERRO NO VALOR DOS PRODUTOS"), QStringLiteral("MERCADORIA DEVOLVIDA NO ATO DA ENTREGA") };
    return textos;
}

// An NF-e of the branch cancelled from the NF manager ("Cance&lar NF": its status checks, then the entry form's
// cancellation with its questions and the reason typed). Mostly an authorised note; sometimes one the manager or
// the authority refuses.
Desfecho cancelarNFe(ContextoPasso& c)
{
    Desfecho semAlvo;
    const auto linha = nfeNoGerenciador(c, Prazo::DoDia, semAlvo);
    if (!linha)
        return semAlvo;
    const qint64 chave = linha->chaveTabela;
    const QString antes = linha->statusNF.trimmed();
    const nfe::ResultadoBotaoGerenciador botao = nfe::BtnCancelarNFe(*linha, false);
    if (botao.operacao.isEmpty())
        return Desfecho::recusado(
            QStringLiteral("gerenciador não cancela a NF %1 (situação %2)").arg(linha->nrNF).arg(antes));
    nfe::NotaEntrada nota;
    nfe::ServicosEmissaoNF servicos;
    nfe::PreparaParaNovaNF(nota, servicos);
    const mes::TextoDaProximaEntrada justificativa(c.escolher(justificativas()));
    c.encontro();
    nfe::Executa_Operacao_Gerenciador(nota, *servicos.paginaEnvio(), servicos,
        nfe::Le_Resposta_Gerenciador(nfe::Resposta_Gerenciador(QString::number(chave), botao.operacao)));
    const QString depois = situacaoDaNota(chave);
    const QString texto = QStringLiteral("NF %1: situação %2 -> %3").arg(linha->nrNF).arg(antes, depois);
    if (!cancelada(antes) && cancelada(depois))
        return Desfecho::feito(texto);
    return Desfecho::recusado(
        texto + QStringLiteral(" (") + ultimasLinhas(servicos.paginaEnvio()->andamento) + QLatin1Char(')'));
}

const QStringList& correcoes()
{
    static const QStringList textos {
        QStringLiteral("Onde se le VOLUME leia-se CAIXA DE PAPELAO no campo especie dos volumes"),
        QStringLiteral("Onde se le RUA A leia-se RUA A FUNDOS no endereco do destinatario"),
        QStringLiteral("Incluir nas informacoes complementares: entrega agendada pelo cliente"),
    };
    return textos;
}

// A correction letter for an NF-e of the branch, its key taken from the NF manager's row, on the letter form
// ("Enviar CC-e"): mostly the first letter, sometimes a later one; now and then for a cancelled note, which the
// program refuses.
Desfecho corrigirNFe(ContextoPasso& c)
{
    Desfecho semAlvo;
    const auto linha = nfeNoGerenciador(c, Prazo::Qualquer, semAlvo);
    if (!linha)
        return semAlvo;
    nfe::CartaCorrecao carta;
    nfe::Nova_CCe(carta);
    carta.chave = linha->chaveNFe;
    carta.numero = QString::number(linha->nrNF);
    carta.sequencia = QString::number(c.moeda(80) ? 1 : 2);
    carta.correcao = c.escolher(correcoes());
    const SemAbrirArquivos semVisualizador;
    c.encontro();
    const QString texto
        = QStringLiteral("CC-e %1 da NF %2 (situação %3)").arg(carta.sequencia).arg(linha->nrNF).arg(linha->statusNF);
    if (!nfe::Envia_CCe(carta))
        return Desfecho::recusado(texto + QStringLiteral(" não registrada: ") + carta.sMotivoCCe);
    return Desfecho::feito(texto + QStringLiteral(" registrada"));
}

} // namespace

QList<Estrada> estradasDeNotas()
{
    return { { QStringLiteral("nfce.emitir"), 1, emitirNFCe }, { QStringLiteral("nfce.cancelar"), 1, cancelarNFCe },
        { QStringLiteral("nfce.reenviar"), 1, reenviarNFCe }, { QStringLiteral("nfe.do_pedido"), 1, nfeDoPedido },
        { QStringLiteral("nfe.cancelar"), 1, cancelarNFe }, { QStringLiteral("nfe.carta_correcao"), 1, corrigirNFe } };
}

QString prepararEstacaoDasNotas(const QString& pastaMes)
{
    // The NFC-e manager's send, and the consultation's cancel buttons, as the windows install them at start.
    Instala_Envio_Gerenciador_NFCe();
    AcoesFiscaisConsulta& acoes = acoesFiscaisConsulta();
    acoes.cancelarNFCePedido = [](const CancelamentoNFCePedido& d, QStringList& andamento) {
        Cancela_NFCe(d.chaveAcesso, d.protocolo, d.justificativa, d.arquivoXml, d.pastaXml, d.chaveNFC, andamento);
    };
    acoes.cancelarNFe = [](int chaveNFe, QStringList& andamento) { return Cancela_NFe(chaveNFe, andamento); };
    // Nobody is at this workstation to pick a file: the open-file dialog closes without a choice.
    definirEscolhaArquivo([](const PedidoEscolhaArquivo&) { return QString(); });
    // Every workstation finds the NF-e files of the others, as in a shop whose program folder they share.
    return mes::compartilharPastaFiscal(pastaMes, QStringLiteral("NFe"));
}

QStringList acertarNotasIncertas(const QString& pastaMes, const mes::PeersLoja& peers)
{
    QStringList incertas;
    // The coordinator is one more workstation of the shop here: its connections wrote its settings file anew (it
    // trusts the authority again), and it reads the NF-e files the others wrote.
    for (const QString& falha :
        { mes::apontarParaAutoridade(peers), mes::compartilharPastaFiscal(pastaMes, QStringLiteral("NFe")) }) {
        if (!falha.isEmpty())
            return { falha };
    }
    // Cancellations sent whose answer was never stored: settled as the NF-e and NFC-e managers do when they open.
    QStringList cancelamentos;
    Conclui_Cancelamentos_Enviados_NFCe(cancelamentos);
    nfe::Conclui_Cancelamentos_Enviados_NFe(cancelamentos);
    const auto conferir
        = [&incertas](const QString& tipo, qint64 chave, const QString& chaveAcesso, const QStringList& andamento) {
              const QString status = situacaoDaNota(chave);
              if (aguardandoAutoridade(status))
                  incertas << QStringLiteral("%1 %2 (chave %3) com situação \"%4\" depois das consultas (%5)")
                                  .arg(tipo)
                                  .arg(chave)
                                  .arg(chaveAcesso, status, ultimasLinhas(andamento));
          };
    // NFC-e: the manager's send of each contingency note, its consultation by key of every other.
    for (const LinhaGerenciadorNFCe& l : Lista_Gerenciador_NFCe({}, {}, 0)) {
        if (!pendenteNoGerenciador(l))
            continue;
        QStringList log;
        acertarNoGerenciador(l, false, log);
        conferir(QStringLiteral("NFC-e"), l.chave, l.chaveNFe, log);
    }
    // NF-e: the consultation by key of the order consultation ("Cons.Chave").
    QList<std::pair<qint64, QString>> notas;
    QSqlQuery q = Executa_Select(QStringLiteral(
        "SELECT N.CHAVE_TABELA, N.STATUS_NF, N.CHAVE_NFE FROM VEN_NF N JOIN VEN_BASIC B ON B.CHAVE_TABELA = "
        "N.CHAVE_TABELA WHERE B.TIPO_DOC = 'NF' AND COALESCE(N.CHAVE_NFE, '') <> '' ORDER BY 1"));
    while (q.next()) {
        if (situacaoIncerta(q.value(1).toString().trimmed()))
            notas << std::pair { q.value(0).toLongLong(), q.value(2).toString().trimmed() };
    }
    for (const auto& [chave, chaveAcesso] : notas) {
        QStringList memo;
        Consulta_NFe_Pela_Chave(memo, int(chave), QString(), situacaoDaNota(chave));
        conferir(QStringLiteral("NF-e"), chave, chaveAcesso, memo);
    }
    return incertas;
}

} // namespace pellurix::passeio
