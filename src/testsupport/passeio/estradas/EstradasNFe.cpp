#include "nfe/emission/CartaCorrecao.h"
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/emission/InutilizacaoNFe.h"
#include "nfe/emission/PassosNFe.h"
#include "nfe/entry/Assistente.h"
#include "nfe/entry/CompatibilidadeCST.h"
#include "nfe/entry/EditoresImpostosNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/GerenciadorNF.h"
#include "nfe/entry/GravacaoItemNF.h"
#include "nfe/entry/ItensNF.h"
#include "nfe/entry/NaturezaInclusaoNF.h"
#include "nfe/entry/NaturezasNF.h"
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/RecuperacaoPedidoNF.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/Numeracao.h"
#include "testsupport/mes/nfe/EstradaNFe.h"
#include "testsupport/passeio/MensagensPasseio.h"
#include "testsupport/passeio/estradas/AtendimentoMesas.h"
#include "testsupport/passeio/estradas/NotasDoPasseio.h"
#include "testsupport/passeio/estradas/TelasDasNotas.h"

// The sales' NF-e: made from an order on the NF-e form (of the goods' own CFOP, or of 5.929 covering an NFC-e), typed
// without an order, cancelled from the NF manager or the order consultation, corrected by a letter, their numbers
// voided.
namespace pellurix::passeio {

namespace {

// The steps of a cancellation, in a hundred, that find no NF-e of the day to cancel and issue one first.
constexpr int kPorCentoEmiteAntes = 80;

// The NF-e of the branch a road acts on: `queAge` the documents it can act on (alias N for VEN_BASIC, F for VEN_NF),
// save in the stated share of steps that draw any NF-e with a key.
qint64 escolherNFe(ContextoPasso& c, const QString& queAge, const QVariantList& valores = {})
{
    const QString base = QStringLiteral("SELECT N.CHAVE_TABELA FROM VEN_BASIC N JOIN VEN_NF F ON F.CHAVE_TABELA = "
                                        "N.CHAVE_TABELA WHERE N.TIPO_DOC = 'NF' AND N.FILIAL = ? AND "
                                        "COALESCE(F.CHAVE_NFE, '') <> ''");
    return c.escolherAlvo(QStringLiteral("nfe"),
        base + QStringLiteral(" AND ") + queAge + QStringLiteral(" ORDER BY 1"), base + QStringLiteral(" ORDER BY 1"),
        QVariantList { sessao().iCodigoFilial } + valores);
}

// Authorised, its cancellation never sent: a letter or a cancellation can go.
const QString kAutorizadaSemCancelamento
    = QStringLiteral("F.STATUS_NF IN ('100', '150') AND F.CANCELAMENTO_ENVIADO IS NULL");

// No receivable of it (or of the order it took over) settled: the cancellation asks for the settlement to be
// reversed first.
const QString kSemContaQuitada = QStringLiteral(
    " AND NOT EXISTS (SELECT 1 FROM DUP_REC D WHERE D.SITUACAO = 'Q' AND D.CHAVE_TABELA_VENDA IN (N.CHAVE_TABELA, "
    "COALESCE(F.PEDIDO_RECUPERADO, 0)))");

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

// The NF-e status after the emission, as the road answers it.
Desfecho desfechoDaNFe(qint64 chaveNF, const QString& origem, const QStringList& andamento)
{
    const QString status = situacaoDaNota(chaveNF);
    const QString texto = QStringLiteral("NF-e %1 %2 com situação %3")
                              .arg(chaveNF)
                              .arg(origem, status.isEmpty() ? QStringLiteral("vazia") : status);
    if (autorizada(status))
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

// "Recuperar Pedido" on a new NF-e form with the order's number typed in the order consultation, the wizard answered:
// the form on its items page, or the refusal.
std::optional<Desfecho> recuperarPedido(nfe::NotaEntrada& nota, nfe::ServicosEmissaoNF& servicos, const QString& numero)
{
    nfe::PreparaParaNovaNF(nota, servicos);
    {
        const PedidoEscolhidoNaConsulta escolhido(numero);
        if (!nfe::BtnRecuperarPedClick(nota, servicos))
            return Desfecho::recusado(QStringLiteral("pedido %1 não recuperado na NF-e").arg(numero));
    }
    if (!concluirAssistente(nota, servicos))
        return Desfecho::recusado(QStringLiteral("NF-e do pedido %1 parada no cabeçalho").arg(numero));
    return std::nullopt;
}

// The closing computed, saved ("Gravar F12") and sent.
Desfecho gravarEEnviar(nfe::NotaEntrada& nota, const QDate& dia, const QString& origem)
{
    if (nota.cab.indiceNatureza < 0 && !nota.itens.isEmpty())
        nfe::Seleciona_Natureza_Pelo_CFOP(nota, nota.itens.first().CFOP_ITENS);
    nota.cab.dataEmissao = nota.cab.dataSaida = dia;
    nfe::CalculaFechamentoFormNF(nota, dia);
    if (!nfe::Valida_Fechamento_E_Grava_Sem_Dialogo(nota, dia))
        return Desfecho::recusado(QStringLiteral("NF-e %1 não gravada").arg(origem));
    nfe::PassosEmissaoNFe passos;
    passos.dormir = [](int) {};
    nfe::EnvioNF pagina;
    nfe::Emite_NFe(pagina, nota.chaveVendaNFe, passos);
    return desfechoDaNFe(nota.chaveVendaNFe, origem, pagina.andamento);
}

// An NF-e made from an order on the NF-e form: the order recovered, the closing computed, saved and sent. The order
// drawn can be invoiced (a registered company's, no note of it yet; a meeting's guest may issue its NFC-e while the
// form stands loaded), save in the stated share of steps that try one already invoiced or cancelled.
Desfecho nfeDoPedido(ContextoPasso& c)
{
    const int chave = escolherVendaParaNota(c, Destinatario::Empresa);
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhum pedido"));
    const QString numero = numeroDoPedido(chave);
    nfe::NotaEntrada nota;
    nfe::ServicosEmissaoNF servicos;
    if (const auto recusa = recuperarPedido(nota, servicos, numero))
        return *recusa;
    c.encontro();
    return gravarEEnviar(nota, c.data(), QStringLiteral("do pedido ") + numero);
}

// The access key of the NFC-e an NF-e of 5.929 covers: the order's own NFC-e when it has one, else the branch's
// newest one (the coupon the customer brings), authorised or issued offline; empty when the branch has none.
QString chaveDaNFCeCoberta(qint64 chavePedido)
{
    const QString sql = QStringLiteral(
        "SELECT FIRST 1 F.CHAVE_NFE FROM VEN_BASIC N JOIN VEN_NF F ON F.CHAVE_TABELA = N.CHAVE_TABELA WHERE "
        "N.TIPO_DOC = 'NFC' AND N.FILIAL = ? AND F.STATUS_NF IN ('100', '150', '-50') AND COALESCE(F.CHAVE_NFE, '') <> "
        "'' "
        "%1 ORDER BY N.CHAVE_TABELA DESC");
    const QString propria = Consulta_Valor_SQL(sql.arg(QStringLiteral("AND N.ORIGEM_DOC = (SELECT NR_PED_ORC_OS FROM "
                                                                      "VEN_BASIC WHERE CHAVE_TABELA = ?)")),
        { sessao().iCodigoFilial, chavePedido })
                                .toString()
                                .trimmed();
    return !propria.isEmpty() ? propria
                              : Consulta_Valor_SQL(sql.arg(QString()), { sessao().iCodigoFilial }).toString().trimmed();
}

// The recovered items typed again in the item editor under CFOP 5.929 (the form has no way to change a grid row's
// CFOP): each row deleted and its product typed anew with the same quantity and price; a product whose CST the CFOP
// does not accept (as the CST's choice grid tells) corrected by the box's "Corrigir CST com Sugeridos", as the user
// who reads it does. False, after the program's box, when the editor refused one.
bool itensDeCupom(ContextoPasso& c, nfe::NotaEntrada& nota)
{
    const QList<nfe::ItemNF> recuperados = nota.itens;
    for (const nfe::ItemNF& item : recuperados) {
        if (!nfe::Exclui_Item(nota, 0))
            return false;
        nota.sCodigoItemEmEdicao.clear();
        nfe::ProdutoEntrada produto;
        if (!nfe::Carrega_Dados_Produto(nota, item.CODIGO, produto))
            return false;
        nfe::Prepara_Editor_Do_Produto(nota, produto);
        nota.editor.quantidade = item.QTDE.toString(4).replace(QLatin1Char('.'), QLatin1Char(','));
        nota.editor.valorUnitario = item.VALOR_UNITARIO.toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
        nota.editor.cfop = QStringLiteral("5,929");
        const QString cst = nota.editor.cst.trimmed();
        if (nota.editor.csosn.trimmed().isEmpty() && cst.size() == 3
            && !nfe::Colunas_Codigo_Operacao(QStringLiteral("CST"), cst.mid(1, 2), nota.editor.cfop)
                    .compativel.startsWith(QStringLiteral("Compat")))
            c.mensagens().responder(RespNao);
        if (!nfe::Grava_Item(nota))
            return false;
    }
    return true;
}

// The header's nature of operation for the new CFOP: the one the shop keeps for it, or, when it has none yet, one
// created on the spot in the form's creation panel (under the CFOP's purpose), the user who typed it confirming it.
bool naturezaDeCupom(ContextoPasso& c, nfe::NotaEntrada& nota)
{
    const QString finalidade = QStringLiteral("LANCAMENTO");
    if (Consulta_Valor_SQL(
            QStringLiteral("SELECT COUNT(*) FROM NAT_OPERACAO_NOVA WHERE FINALIDADE = ?"), { finalidade })
            .toInt()
        > 0) {
        nfe::Seleciona_Natureza_Pelo_CFOP(nota, QStringLiteral("5,929"));
        return true;
    }
    c.mensagens().responder(RespSim);
    return !nfe::Inclui_Natureza_Operacao(
        nota, { finalidade, QStringLiteral("LANCAMENTO DE NF-E DE CUPOM FISCAL"), QStringLiteral("5,929") })
                .codigo.isEmpty();
}

// An NF-e of CFOP 5.929 made from an order: the order recovered on the NF-e form, its items typed again under 5.929,
// the referenced NFC-e's key typed where the form asks for it, saved and sent. The order is drawn as the NF-e of an
// order draws it: the stated share of steps tries an order already invoiced (by such an NF-e too).
Desfecho nfeDeCupom(ContextoPasso& c)
{
    const int chave = escolherVendaParaNota(c, Destinatario::Empresa);
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhum pedido"));
    const QString numero = numeroDoPedido(chave);
    nfe::NotaEntrada nota;
    nfe::ServicosEmissaoNF servicos;
    if (const auto recusa = recuperarPedido(nota, servicos, numero))
        return *recusa;
    if (!itensDeCupom(c, nota))
        return Desfecho::recusado(
            QStringLiteral("itens do pedido %1 recusados com o CFOP 5,929: %2").arg(numero, c.ultimaCaixa()));
    if (!naturezaDeCupom(c, nota))
        return Desfecho::recusado(QStringLiteral("natureza da NF-e de cupom não criada: ") + c.ultimaCaixa());
    c.encontro();
    nota.cab.chaveReferenciada = chaveDaNFCeCoberta(chave);
    if (nota.cab.chaveReferenciada.isEmpty())
        return Desfecho::semAlvo(QStringLiteral("nenhuma NFC-e a referenciar"));
    return gravarEEnviar(nota, c.data(), QStringLiteral("de cupom do pedido ") + numero);
}

// An NF-e without an order: "Nova NF" on the NF-e form, a registered company as recipient, one to three goods typed in
// the item editor at their price, paid in cash or by bank slips, saved and sent.
Desfecho nfeDigitada(ContextoPasso& c)
{
    const mes::ResultadoNFe r = mes::Executa_NFe_Do_Dia(c.data(), c.sorteio(), mes::PedidoNFeDia { 1, 0, 0, 0 });
    if (r.notas.isEmpty())
        return Desfecho::recusado(QStringLiteral("NF-e não digitada: ") + r.falhas.join(QStringLiteral(" / ")));
    const mes::NFeDoDia& nf = r.notas.first();
    const QString texto = QStringLiteral("NF-e digitada %1 (documento %2) com situação %3")
                              .arg(nf.numero)
                              .arg(nf.chaveTabela)
                              .arg(nf.status);
    if (autorizada(QString::number(nf.status)))
        return Desfecho::feito(texto);
    return Desfecho::recusado(texto + QStringLiteral(": ") + r.falhas.join(QStringLiteral(" / ")));
}

// An NF-e issued before the step's day: its cancellation's deadline is past.
bool foraDoPrazo(const ContextoPasso& c, qint64 chave)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT DATA_EMISSAO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave })
               .toDate()
        < c.data();
}

// "Cance&lar NF" on the NF manager's row: its status checks, then the entry form's cancellation with its questions
// and the reason typed. What stopped it before the cancellation ran; nothing when it ran.
std::optional<Desfecho> cancelarNoGerenciador(ContextoPasso& c, qint64 chave, QStringList& andamento)
{
    const auto linha = linhaDoGerenciadorNF(chave);
    if (!linha)
        return Desfecho::semAlvo(QStringLiteral("NF-e %1 fora do gerenciador").arg(chave));
    const nfe::ResultadoBotaoGerenciador botao = nfe::BtnCancelarNFe(*linha, false);
    if (botao.operacao.isEmpty())
        return Desfecho::recusado(
            QStringLiteral("gerenciador não cancela a NF %1 (situação %2)").arg(linha->nrNF).arg(linha->statusNF));
    nfe::NotaEntrada nota;
    nfe::ServicosEmissaoNF servicos;
    nfe::PreparaParaNovaNF(nota, servicos);
    const mes::TextoDaProximaEntrada justificativa(c.escolher(justificativas()));
    // Reminded that a cancellation goes within 24 hours, the user stops ("Não agora") for a note of an earlier day,
    // which the authority would refuse; the receivables' question, when there are any, comes first.
    if (foraDoPrazo(c, chave)) {
        if (Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ?"), { chave })
                .toInt()
            > 0)
            c.mensagens().responder({ RespSim, RespNao });
        else
            c.mensagens().responder(RespNao);
    }
    c.encontro();
    nfe::Executa_Operacao_Gerenciador(nota, *servicos.paginaEnvio(), servicos,
        nfe::Le_Resposta_Gerenciador(nfe::Resposta_Gerenciador(QString::number(chave), botao.operacao)));
    andamento = servicos.paginaEnvio()->andamento;
    return std::nullopt;
}

// "Cancelar &NF" on the row of the order the NF-e was made of, in the order consultation: the NF-e's cancellation
// (its XML found, the deadline confirmed, the reason typed) and then, asked, the order's. An NF-e the consultation
// shows on no order's row is cancelled from the NF manager.
std::optional<Desfecho> cancelarNaConsulta(ContextoPasso& c, qint64 chave, QStringList& andamento)
{
    const QString pedido = Consulta_Valor_SQL(
        QStringLiteral("SELECT FIRST 1 S.NR_PED_ORC_OS FROM VEN_BASIC N JOIN VEN_BASIC S ON S.TIPO_DOC = 'PED' AND "
                       "S.VINCULO_TIPO_DOC = 'NF' AND S.VINCULO_DOC = 'NF' || LPAD(N.FILIAL, 2, '0') || '-' || N.NR_NF "
                       "WHERE N.CHAVE_TABELA = ?"),
        { chave })
                               .toString()
                               .trimmed();
    const auto linha = linhaDaConsultaDePedidos(pedido);
    if (!linha || linha->chaveVinculada != chave)
        return cancelarNoGerenciador(c, chave, andamento);
    caixaDoDiaAberto(c, 80);
    const mes::TextoDaProximaEntrada justificativa(c.escolher(justificativas()));
    c.encontro();
    Cancela_NF_Pedido(*linha, andamento);
    return std::nullopt;
}

// An NF-e of the branch cancelled: authorised on the step's day (within the deadline), its cancellation never sent,
// nothing of it settled, save in the stated share of steps that draw any NF-e (cancelled, pending), which the program
// or the authority refuses. When the day has none to cancel, in kPorCentoEmiteAntes of the steps the user has just
// issued one without an order (as nfe.digitada does) and sees it wrong. Cancelled from the NF manager, or from the
// order consultation when it was made of an order (one time in two).
Desfecho cancelarNFe(ContextoPasso& c)
{
    const QString cancelavel
        = kAutorizadaSemCancelamento + kSemContaQuitada + QStringLiteral(" AND N.DATA_EMISSAO = ?");
    qint64 chave = escolherNFe(c, cancelavel, { c.data() });
    if (!chave && c.moeda(kPorCentoEmiteAntes)) {
        const mes::ResultadoNFe emitida
            = mes::Executa_NFe_Do_Dia(c.data(), c.sorteio(), mes::PedidoNFeDia { 1, 0, 0, 0 });
        if (!emitida.notas.isEmpty() && autorizada(QString::number(emitida.notas.first().status))) {
            chave = emitida.notas.first().chaveTabela;
            c.marcarAlvo(QStringLiteral("nfe"), int(chave));
        }
    }
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhuma NF-e"));
    const QString antes = situacaoDaNota(chave);
    QStringList andamento;
    // A note past its deadline is cancelled from the NF manager, where the user reads the deadline's reminder.
    const bool pelaConsulta = !foraDoPrazo(c, chave) && c.moeda(50);
    if (const auto recusa
        = pelaConsulta ? cancelarNaConsulta(c, chave, andamento) : cancelarNoGerenciador(c, chave, andamento))
        return *recusa;
    const QString depois = situacaoDaNota(chave);
    const QString texto
        = QStringLiteral("NF-e %1 (%2): situação %3 -> %4")
              .arg(chave)
              .arg(pelaConsulta ? QStringLiteral("consulta") : QStringLiteral("gerenciador"), antes, depois);
    if (!cancelada(antes) && cancelada(depois))
        return Desfecho::feito(texto);
    return Desfecho::recusado(texto + QStringLiteral(" (") + ultimasLinhas(andamento) + QLatin1Char(')'));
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
// ("Enviar CC-e"): an authorised note whose cancellation was never sent (a letter has no deadline), mostly the first
// letter, sometimes a later one; the stated share of steps draws any NF-e (a cancelled one), which is refused.
Desfecho corrigirNFe(ContextoPasso& c)
{
    const qint64 chave = escolherNFe(c, kAutorizadaSemCancelamento);
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhuma NF-e"));
    const auto linha = linhaDoGerenciadorNF(chave);
    if (!linha)
        return Desfecho::semAlvo(QStringLiteral("NF-e %1 fora do gerenciador").arg(chave));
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

// NF-e numbers voided from the NF manager ("Inutilizar NR" on its voiding form): the number of a note saved and never
// authorised (the manager sends the user there instead of cancelling it), else the next number of the series (a
// number the shop skips, as the month's invoices do); the stated share of steps types an authorised note's number,
// which the authority refuses.
Desfecho inutilizarNFe(ContextoPasso& c)
{
    const int filial = sessao().iCodigoFilial;
    nfe::OrigemInutilizacao origem;
    origem.filial = filial;
    QString numero;
    if (c.moeda(ContextoPasso::kPorCentoAlvoQualquer)) {
        numero = Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 N.NR_NF FROM VEN_BASIC N JOIN VEN_NF F ON "
                                                   "F.CHAVE_TABELA = N.CHAVE_TABELA WHERE N.TIPO_DOC = 'NF' AND "
                                                   "N.FILIAL = ? AND F.STATUS_NF IN ('100', '150') ORDER BY 1 DESC"),
            { filial })
                     .toString();
    } else if (const qint64 pendente = c.escolherChave(
                   QStringLiteral("SELECT N.CHAVE_TABELA FROM VEN_BASIC N JOIN VEN_NF F ON F.CHAVE_TABELA = "
                                  "N.CHAVE_TABELA WHERE N.TIPO_DOC = 'NF' AND N.FILIAL = ? AND N.CANCELADO IS "
                                  "DISTINCT FROM 'S' AND N.NR_PED_ORC_OS NOT STARTING WITH 'INUTILIZAR' AND "
                                  "COALESCE(TRIM(F.STATUS_NF), '') NOT IN ('100', '150', '101', '135', '151', '155', "
                                  "'102', '206', '256', '563', '103', '105', '110', '205', '301', '302', '303') AND "
                                  "F.CANCELAMENTO_ENVIADO IS NULL ORDER BY 1"),
                   { filial })) {
        if (const auto linha = linhaDoGerenciadorNF(pendente))
            origem = nfe::Origem_Inutilizacao_Gerenciador({}, &*linha);
        numero = origem.nrNF;
    }
    if (numero.isEmpty())
        numero = QString::number(Proximo_Numero_NF_Proposto(QString::number(filial)));
    nfe::CamposInutilizacao campos = nfe::Campos_Iniciais_Inutilizacao(origem);
    campos.nfInicial = campos.nfFinal = numero;
    QStringList resposta;
    QString retorno;
    c.encontro();
    const nfe::ResultadoInutilizacao r = nfe::Inutiliza_Numeracao_NFe(campos, origem, resposta, retorno);
    const QString texto = QStringLiteral("inutilização da NF-e %1").arg(numero);
    if (r.sucesso)
        return Desfecho::feito(texto);
    return Desfecho::recusado(texto + QStringLiteral(" recusada: ") + ultimasLinhas(resposta));
}

} // namespace

QList<Estrada> estradasDaNFe()
{
    // The NF-e are made at the office by the manager: a cashier may not give bank slips over the terms the shop grants.
    return { { QStringLiteral("nfe.do_pedido"), 1, nfeDoPedido, { kPrincipal } },
        { QStringLiteral("nfe.de_cupom"), 1, nfeDeCupom, { kPrincipal } },
        { QStringLiteral("nfe.digitada"), 1, nfeDigitada, { kPrincipal } },
        { QStringLiteral("nfe.cancelar"), 1, cancelarNFe }, { QStringLiteral("nfe.carta_correcao"), 1, corrigirNFe },
        { QStringLiteral("nfe.inutilizar"), 1, inutilizarNFe } };
}

} // namespace pellurix::passeio
