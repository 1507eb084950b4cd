#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfse/tela/OperacoesTelaNFSe.h"
#include "nfse/tela/TelaNFSeModelo.h"
#include "shared/core/Sessao.h"
#include "shared/estoque/LimitesValorUnitario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/mes/servicos/EstradaServicos.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/NFSeDaOficina.h"
#include "testsupport/passeio/estradas/Oficina.h"

namespace pellurix::passeio {

namespace {

// A service on its own, for a client the clerk picks.
struct ServicoAvulso {
    QString descricao;
    Decimal valor;
};

std::optional<ServicoAvulso> servicoAvulso(ContextoPasso& c)
{
    const QList<mes::ServicoDaCasa> servicos = mes::servicosComPreco();
    if (servicos.isEmpty())
        return std::nullopt;
    const mes::ServicoDaCasa& s = c.escolher(servicos);
    const int qtde = c.sortear(1, 2);
    return ServicoAvulso { QStringLiteral("%1 x %2").arg(qtde).arg(s.descricao), s.valor * Decimal(qtde) };
}

// A closed or settled order that no live NFS-e bills yet: what "Recup. OS" takes.
QString osSemNFSe()
{
    return osViva()
        + QStringLiteral(" and VB.STATUS in ('F', 'Q') and not exists (select 1 from VEN_BASIC N join VEN_NFS_T1 T on "
                         "T.CHAVE_TABELA_T1C1 = N.CHAVE_TABELA where N.TIPO_DOC = 'NFS' and N.ORIGEM_DOC = "
                         "VB.NR_PED_ORC_OS and coalesce(N.CANCELADO, 'N') <> 'S' and T.STATUS_T1C44 <> 'C')");
}

// The NFS-e screen's new document: mostly a closed order of the workshop recovered ("Recup. OS"; the screen refuses
// one that is open, cancelled or billed already), else (or when no order waits for its note) a service typed for a
// client.
Desfecho digitarNFSe(ContextoPasso& c, nfse::TelaNFSeModelo& tela, QString& descricao)
{
    if (const int chave = c.moeda(70) ? escolherOrdem(c, osSemNFSe()) : 0) {
        if (!mes::abrirNFSe(tela) || !tela.Carrega_OS(chave))
            return Desfecho::recusado(QStringLiteral("tela da NFS-e recusou a O.S. %1").arg(chave));
        descricao = tela.documento().descricao;
        return Desfecho::feito({});
    }
    const std::optional<ServicoAvulso> servico = servicoAvulso(c);
    const QList<mes::ClienteDaCasa> tomadores = mes::tomadoresCadastrados();
    if (!servico || tomadores.isEmpty())
        return Desfecho::semAlvo(QStringLiteral("sem serviço com preço ou tomador"));
    if (!mes::digitarNFSe(tela, c.escolher(tomadores).cpfCnpj, servico->descricao, servico->valor))
        return Desfecho::recusado(QStringLiteral("tela da NFS-e recusou o documento"));
    descricao = servico->descricao;
    return Desfecho::feito({});
}

// What a send ended in, told by the document's stored state.
Desfecho desfechoDoEnvio(ContextoPasso& c, int chave, const QString& oQue)
{
    const QString situacao = situacaoNFSe(chave);
    if (situacao == QLatin1String("A"))
        return Desfecho::feito(QStringLiteral("%1: NFS-e autorizada (documento %2)").arg(oQue).arg(chave));
    return Desfecho::recusado(
        QStringLiteral("%1: documento %2 com situação \"%3\": %4").arg(oQue).arg(chave).arg(situacao, c.ultimaCaixa()));
}

// Above the largest value billed so far the screen asks whether it was mistyped: the clerk who typed it keeps it.
void manterValorAlto(ContextoPasso& c, const nfse::TelaNFSeModelo& tela)
{
    Carrega_Limites_Valor_Unitario();
    const Decimal maior = limitesValorUnitario().rValorUnitarioAlertaNFSe;
    if (maior > Decimal() && tela.documento().valores.valorServicos > maior)
        c.mensagens().responder(RespSim);
}

// "Gravar - F12" on the screen's document, the question after the save answered "Nenhum - Esc": the key of the
// document saved pending (0 when it was not saved).
int gravarParaDepois(nfse::TelaNFSeModelo& tela)
{
    nfse::JanelaEnvioNFSe janela = mes::janelaNFSeSemTela();
    janela.perguntarEnvio = [] { return false; };
    nfse::EnvioTelaNFSe(tela, janela).Enviar(false);
    const int chave = tela.documento().chave.trimmed().toInt();
    return chave > 0 && situacaoNFSe(chave) == QLatin1String("P") ? chave : 0;
}

// The NFS-e screen: a new document typed, then "Gravar - F12", sent at once or, in a third of the steps, saved for a
// later send.
Desfecho emitirNFSe(ContextoPasso& c)
{
    nfse::TelaNFSeModelo tela;
    QString descricao;
    if (const Desfecho digitado = digitarNFSe(c, tela, descricao); digitado.tipo != Desfecho::Tipo::Feito)
        return digitado;
    c.encontro();
    manterValorAlto(c, tela);
    if (c.moeda(33)) {
        if (const int chave = gravarParaDepois(tela))
            return Desfecho::feito(
                QStringLiteral("NFS-e (\"%1\") gravada para envio posterior (documento %2)").arg(descricao).arg(chave));
        return Desfecho::recusado(QStringLiteral("NFS-e (\"%1\") não gravada: %2").arg(descricao, c.ultimaCaixa()));
    }
    nfse::EnvioTelaNFSe envio(tela, janelaDoPasso(c));
    if (envio.Enviar(false))
        return Desfecho::feito(QStringLiteral("NFS-e (\"%1\", %2) autorizada")
                                   .arg(descricao, tela.documento().valores.valorServicos.toString(2)));
    return Desfecho::recusado(QStringLiteral("NFS-e (\"%1\") não autorizada: %2").arg(descricao, c.ultimaCaixa()));
}

// A pending document of the branch to act on (escolherPendente), or, when the branch has none, one the clerk types
// and saves first for a later send, for the step to go on with. 0 with the answer when there is none.
int pendenteOuNovo(
    ContextoPasso& c, bool enviadoPrimeiro, std::optional<Desfecho>& semAlvo, const QString& condicao = {})
{
    if (const int chave = escolherPendente(c, enviadoPrimeiro, condicao))
        return chave;
    nfse::TelaNFSeModelo tela;
    QString descricao;
    if (const Desfecho digitado = digitarNFSe(c, tela, descricao); digitado.tipo != Desfecho::Tipo::Feito) {
        semAlvo = digitado;
        return 0;
    }
    manterValorAlto(c, tela);
    const int chave = gravarParaDepois(tela);
    if (!chave) {
        semAlvo = Desfecho::recusado(QStringLiteral("NFS-e (\"%1\") não gravada: %2").arg(descricao, c.ultimaCaixa()));
        return 0;
    }
    c.marcarAlvo(QStringLiteral("nfse_doc"), chave);
    return chave;
}

// The NF manager in NFS-e mode, "Enviar" on a pending document: the manager checks its stored state, then the NFS-e
// screen loads it, saves it and sends it (its wait window's first text is the meeting point). Mostly a pending one,
// sometimes any document of the branch (an authorised or cancelled one is refused).
Desfecho enviarNFSe(ContextoPasso& c)
{
    std::optional<Desfecho> semAlvo;
    const int chave = pendenteOuNovo(c, false, semAlvo);
    if (!chave)
        return *semAlvo;
    const nfe::ResultadoBotaoGerenciador botao = nfe::BtnEnviarNFe(linhaDoGerenciador(chave), true);
    if (botao.operacao.isEmpty())
        return Desfecho::recusado(QStringLiteral("documento %1 não enviado: %2").arg(chave).arg(c.ultimaCaixa()));
    nfse::TelaNFSeModelo tela;
    if (!mes::abrirNFSe(tela))
        return Desfecho::recusado(QStringLiteral("tela da NFS-e não abriu"));
    nfse::OperacoesTelaNFSe(tela, janelaDoPasso(c))
        .Executa_Resposta_Gerenciador(nfe::Resposta_Gerenciador(QString::number(chave), botao.operacao));
    return desfechoDoEnvio(c, chave, QStringLiteral("documento pendente enviado"));
}

// A pending document corrected and sent again: the manager's "Alterar" loads it on the NFS-e screen, its description
// or (for a service of its own) its value changed, the plan's one line following the value, then "Gravar - F12".
// Mostly one sent already whose answer was lost (its RPS held, its fate unknown) when there is one.
Desfecho corrigirNFSe(ContextoPasso& c)
{
    std::optional<Desfecho> semAlvo;
    const int chave = pendenteOuNovo(c, true, semAlvo);
    if (!chave)
        return *semAlvo;
    nfse::TelaNFSeModelo tela;
    if (!mes::abrirNFSe(tela))
        return Desfecho::recusado(QStringLiteral("tela da NFS-e não abriu"));
    const nfe::ResultadoBotaoGerenciador botao = nfe::BtnAlterarNFe(linhaDoGerenciador(chave), true);
    nfse::JanelaEnvioNFSe janela = janelaDoPasso(c);
    nfse::OperacoesTelaNFSe(tela, janela)
        .Executa_Resposta_Gerenciador(nfe::Resposta_Gerenciador(QString::number(chave), botao.operacao));
    if (tela.documento().chave.trimmed().toInt() != chave)
        return Desfecho::semAlvo(QStringLiteral("documento %1 não existe mais").arg(chave));
    nfse::DocumentoTelaNFSe& d = tela.documento();
    const bool daOrdem = ordemDoDocumento(chave) > 0;
    QString mudanca;
    if (daOrdem || c.moeda(50)) {
        d.descricao += QStringLiteral(" (corrigido)");
        mudanca = QStringLiteral("descrição");
    } else {
        d.valores.valorServicos += Decimal(10 * c.sortear(1, 5));
        mudanca = QStringLiteral("valor para ") + d.valores.valorServicos.toString(2);
    }
    tela.Calcula_Totais();
    if (tela.plano().linhas().size() == 1 && tela.plano().total() != d.valores.valorLiquido)
        tela.Informa_Valor_Plano(0, d.valores.valorLiquido);
    c.encontro();
    manterValorAlto(c, tela);
    if (nfse::EnvioTelaNFSe(tela, janela).Enviar(false))
        return Desfecho::feito(QStringLiteral("documento %1 corrigido (%2) e autorizado").arg(chave).arg(mudanca));
    return desfechoDoEnvio(c, chave, QStringLiteral("documento corrigido (%1)").arg(mudanca));
}

// A sent document whose answer was lost is, in this walk, one the municipality authorised: the manager keeps it.
constexpr int kPorCentoExcluiEnviado = 25;

// The NF manager in NFS-e mode, "Excluir NF" on a pending document of a day whose register is open, its question
// answered as the step's generator draws; sometimes any document of the branch (an authorised or cancelled one is
// refused).
Desfecho excluirRps(ContextoPasso& c)
{
    // Its money leaves the register day of its RPS date with it: one whose day is closed stays (told).
    const QString diaAberto = QStringLiteral("exists (select 1 from AB_CAIX A where A.FILIAL = VB.FILIAL and A.DATA = "
                                             "cast(N.DATA_RPS_T1C2 as date) and A.SITUACAO = 'A')");
    // Mostly one saved by mistake and never sent; in a share, one sent whose answer was lost, which the manager asks
    // the municipality about first (and keeps when it was authorised there).
    const bool enviado = c.moeda(kPorCentoExcluiEnviado);
    const QString condicao = enviado ? diaAberto : diaAberto + QStringLiteral(" and N.NR_RPS_T1C3 is null");
    std::optional<Desfecho> semAlvo;
    const int chave = pendenteOuNovo(c, enviado, semAlvo, condicao);
    if (!chave)
        return *semAlvo;
    const QString rps = rpsDoDocumento(chave);
    const QString qual = rps.isEmpty() ? QStringLiteral("nunca enviado") : QStringLiteral("RPS ") + rps;
    nfe::BtnExcluirRPS(linhaDoGerenciador(chave));
    if (situacaoNFSe(chave).isEmpty())
        return Desfecho::feito(QStringLiteral("documento %1 (%2) excluído").arg(chave).arg(qual));
    return Desfecho::recusado(QStringLiteral("documento %1 não excluído: %2").arg(chave).arg(c.ultimaCaixa()));
}

// An NFS-e of the workshop loaded on its screen and cancelled ("Cancelar NFS-e", then the reason of the panel):
// mostly an authorised one, sometimes any (the screen refuses a cancelled or pending one).
Desfecho cancelarNFSe(ContextoPasso& c)
{
    const QString daFilial = QStringLiteral("select N.CHAVE_TABELA_T1C1 from VEN_NFS_T1 N join VEN_BASIC VB on "
                                            "VB.CHAVE_TABELA = N.CHAVE_TABELA_T1C1 where VB.FILIAL = ?");
    const QString ordem = QStringLiteral(" order by N.CHAVE_TABELA_T1C1");
    const int chave = c.escolherAlvo(QStringLiteral("nfse_doc"),
        daFilial + QStringLiteral(" and N.STATUS_T1C44 = 'A'") + ordem, daFilial + ordem, { sessao().iCodigoFilial });
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhuma NFS-e na filial"));
    nfse::TelaNFSeModelo tela;
    if (!mes::abrirNFSe(tela))
        return Desfecho::recusado(QStringLiteral("tela da NFS-e não abriu"));
    tela.Carrega_NFSe(chave);
    bool painel = false;
    nfse::JanelaEnvioNFSe janela = mes::janelaNFSeSemTela();
    janela.mostrarMotivosCancelamento = [&painel] { painel = true; };
    nfse::OperacoesTelaNFSe operacoes(tela, janela);
    c.encontro();
    operacoes.Cancelar();
    if (!painel)
        return Desfecho::recusado(QStringLiteral("NFS-e %1 sem cancelamento a pedir").arg(chave));
    const int motivo = c.moeda(50) ? nfse::kMotivoServicoNaoPrestado : nfse::kMotivoDuplicidade;
    if (!operacoes.Cancela_NFSe(motivo))
        return Desfecho::recusado(QStringLiteral("NFS-e %1 não cancelada").arg(chave));
    return Desfecho::feito(QStringLiteral("NFS-e %1 cancelada (motivo %2)").arg(chave).arg(motivo));
}

// The sending roads lose the municipality's answer in this share of their steps (in a walk that loses answers): a
// document sent whose fate is unknown is what the pending document's roads act on.
constexpr int kPerdasDoEnvio = 150;

} // namespace

QStringList prepararNFSePendentes(int chaveOS)
{
    QStringList falhas;
    const QList<mes::ServicoDaCasa> servicos = mes::servicosComPreco();
    const QList<mes::ClienteDaCasa> tomadores = mes::tomadoresCadastrados();
    for (const bool daOrdem : { true, false }) {
        nfse::TelaNFSeModelo tela;
        const bool digitado = daOrdem ? mes::abrirNFSe(tela) && tela.Carrega_OS(chaveOS)
                                      : !servicos.isEmpty() && !tomadores.isEmpty()
                && mes::digitarNFSe(
                    tela, tomadores.constFirst().cpfCnpj, servicos.constFirst().descricao, servicos.constFirst().valor);
        if (!digitado || !gravarParaDepois(tela))
            falhas << QStringLiteral("NFS-e %1 não gravada para envio posterior")
                          .arg(daOrdem ? QStringLiteral("da O.S. %1").arg(chaveOS) : QStringLiteral("avulsa"));
    }
    return falhas;
}

QList<Estrada> estradasDaNFSe()
{
    constexpr int oficina = mes::kFilialOficina;
    return { { QStringLiteral("nfse.emitir"), oficina, emitirNFSe, {}, kPerdasDoEnvio },
        { QStringLiteral("nfse.enviar"), oficina, enviarNFSe, {}, kPerdasDoEnvio },
        { QStringLiteral("nfse.corrigir"), oficina, corrigirNFSe, {}, kPerdasDoEnvio },
        { QStringLiteral("nfse.excluir_rps"), oficina, excluirRps },
        { QStringLiteral("nfse.cancelar"), oficina, cancelarNFSe } };
}

} // namespace pellurix::passeio
