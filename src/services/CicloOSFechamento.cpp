#include "platform/Relogio.h"
#include "services/CargaOS.h"
#include "services/CicloOS.h"
#include "services/EstornoOS.h"
#include "services/FechaOS.h"
#include "services/FechamentoOS.h"
#include "services/SituacaoOS.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/seguranca/Acesso.h"
#include "shared/vendas/NotasDaVenda.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kTituloErroReabrir = QStringLiteral("ERRO RE-ABRIR O.S.");
const QString kSoOS = QStringLiteral("Escolha uma OS e nao um Orçamento para ser fechado");

// The closing date typed by the user; nothing when the dialog was cancelled or the register of that
// date is not open (the register check told why).
std::optional<QDate> pedeDataFechamento()
{
    QString texto;
    Exibe_DialogoBox(QStringLiteral("Fechamento O.S."), QStringLiteral("Data Fechamento :"),
        plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")), 10, QStringLiteral("99/99/9999"), false, false, {},
        texto);
    if (estadoInterface().bDialogoCancelado)
        return std::nullopt;
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!Verifica_Caixa_Aberto(texto.trimmed(), {}, true, {}) || !data.isValid())
        return std::nullopt;
    return data;
}

// The cheques of every "CHEQ PRE" line, typed before the unit of work opens; nothing when one was refused
// (told by the cheque entry).
std::optional<QMap<int, QList<ChequePreDatado>>> recebeCheques(const DocumentoOS& documento, const DadosOS& dados)
{
    QMap<int, QList<ChequePreDatado>> cheques;
    for (int i = 0; i < dados.planos.size() && i < documento.planos.size(); ++i) {
        const QSqlRecord& linha = dados.planos.at(i);
        const QString natureza = MostraCampo_Txt(QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"),
            linha.value(QStringLiteral("CODIGO_PLANO")).toString(), QStringLiteral("NATUREZA"))
                                     .trimmed();
        if (natureza != QLatin1String("CHEQ PRE"))
            continue;
        const std::optional<QList<ChequePreDatado>> daLinha
            = ValidaChequePrePed(documento.chave, documento.cliente, documento.planos.at(i), documento.numero);
        if (!daLinha)
            return std::nullopt;
        cheques.insert(linha.value(QStringLiteral("ORDEM")).toInt(), *daLinha);
    }
    return cheques;
}

// Reopening takes the order's sale out of the register day it counts in (its closing date and the shift stamped on
// it), held by the reopening's unit of work. A closed day never changes: once the date's check (which lets a principal
// user open its closed day again) has passed, a day still closed refuses the reopening, named. Nothing when refused.
std::optional<LancamentoNoCaixa> caixaDaReabertura(int chave, const QString& numero)
{
    const std::optional<DiaDeCaixa> dia = Dia_Em_Que_A_Venda_Conta(chave);
    if (!dia || !dia->data.isValid())
        return LancamentoNoCaixa(QDate(), false);
    const QString data = dia->data.toString(QStringLiteral("dd/MM/yyyy"));
    const auto aberto = [&] {
        return Dia_Caixa_Aberto_Do_Turno(dia->data, dia->turno, dia->operador, dia->departamento, dia->filial)
            .has_value();
    };
    if (!aberto() && !Verifica_Caixa_Aberto(data, {}, true, dia->operador, dia->filial))
        return std::nullopt;
    if (aberto())
        return LancamentoNoCaixa(*dia);
    if (!Dia_Caixa_Fechado(*dia))
        return LancamentoNoCaixa(*dia, false); // a day never opened holds no closing to keep
    ExibeMsg(Texto_Turno_Fechado(*dia) + QStringLiteral("|A O.S. ") + numero
            + QStringLiteral(" foi fechada nele e continua contando nele. Para re-abri-la, reabra esse caixa em "
                             "\"Gerenc. Caixa\" (Ctrl+F3).|Nada foi alterado."),
        kTituloErroReabrir, MsgAviso);
    return std::nullopt;
}
} // namespace

bool Fechar_OS(const EscolheOS& escolhe)
{
    if (!Verifica_Acesso(QStringLiteral("OS_FECHAR"), true))
        return false;
    Lembrete_Fechamento_OS();
    PedidoFechamentoOS pedido;
    pedido.chave = escolhe(kStatusAbertaOS);
    if (pedido.chave == 0)
        return false;
    const SituacaoOS os = Le_Situacao_OS(pedido.chave, true);
    if (os.status != kStatusAbertaOS) {
        ExibeMsg(QStringLiteral("Status \"%1\" inválido para realizar Fechamento da O.S.|Status permitido para "
                                "realizar Fechamento é \"A\" (em aberto).")
                     .arg(os.status),
            QStringLiteral("ATENÇÃO"), MsgAviso);
        return false;
    }
    if (os.tipo == kTipoOrcamentoOS) {
        ExibeMsg(kSoOS, QStringLiteral("ERRO FECHAR O.S."), MsgErro);
        return false;
    }
    const std::optional<QDate> data = pedeDataFechamento();
    if (!data)
        return false;
    const LancamentoNoCaixa caixa(*data);
    if (ExibeMsg(QStringLiteral("Deseja realmente fechar O.S.|a OS número ") + os.numero + QLatin1Char('?'),
            QStringLiteral("FECHAR O.S."), MsgPergunta)
        != RespSim)
        return false;
    const std::optional<DocumentoOS> documento = Carrega_Documento_OS(pedido.chave);
    if (!documento)
        return false;
    const std::optional<QMap<int, QList<ChequePreDatado>>> cheques
        = recebeCheques(*documento, CarregaDadosParaQuerys(pedido.chave));
    if (!cheques)
        return false;
    pedido.data = *data;
    pedido.daTela = true;
    pedido.vista = os;
    pedido.cheques = *cheques;
    Le_Config_Fechamento_OS(pedido);
    ResultadoFechamentoOS resultado;
    if (!Executa_Acao_OS(QStringLiteral("ERRO FECHAR O.S."),
            [&](TDescTransacao& transacao) { resultado = Fecha_OS_No_Caixa(pedido, caixa, transacao); }))
        return false;
    ExibeMsg(QStringLiteral("O.S. Fechada com sucesso")
            + (resultado.gerouReceber ? QStringLiteral("|Contas a receber gravado com sucesso") : QString()),
        QStringLiteral("FECHAMENTO DE O.S."), MsgInformacao);
    return true;
}

bool Reabrir_OS(const EscolheOS& escolhe)
{
    if (!Verifica_Acesso(QStringLiteral("OS_REAB"), true))
        return false;
    const int chave = escolhe(kStatusFechadaOS);
    if (chave == 0)
        return false;
    const SituacaoOS os = Le_Situacao_OS(chave, true);
    const auto recusaStatus = [](const QString& status) {
        return Recusa_Status_OS(status, QStringLiteral("Reabrir"), QStringLiteral("Reabrir"), kStatusFechadaOS);
    };
    if (os.status != kStatusFechadaOS) {
        const RecusaOS recusa = recusaStatus(os.status);
        ExibeMsg(recusa.mensagem(), recusa.titulo(), recusa.tipo());
        return false;
    }
    if (os.tipo == kTipoOrcamentoOS) {
        ExibeMsg(kSoOS, kTituloErroReabrir, MsgErro);
        return false;
    }
    // Told before the question; the door asks again inside the unit.
    if (const std::optional<NotaDaVenda> viva = Primeira_Viva(Notas_Da_Venda(chave, FamiliaNota::Servicos))) {
        ExibeMsg(Texto_OS_Com_NFSe_Viva(os.numero, *viva), kTituloErroReabrir, MsgAviso);
        return false;
    }
    const std::optional<LancamentoNoCaixa> caixa = caixaDaReabertura(chave, os.numero);
    if (!caixa)
        return false;
    if (ExibeMsg(QStringLiteral("Deseja realmente re-abrir O.S.|a OS número ") + os.numero + QLatin1Char('?'),
            QStringLiteral("RE-ABRIR O.S."), MsgPergunta)
        != RespSim)
        return false;
    PedidoFechamentoOS ajustes;
    Le_Config_Fechamento_OS(ajustes);
    QString sucesso = QStringLiteral("O.S. Re-aberta com sucesso");
    const bool reaberta = Executa_Acao_OS(kTituloErroReabrir, [&](TDescTransacao& transacao) {
        caixa->tomar(transacao);
        // The order taken by its door first; then what its closing took from stock, as the closing recorded it (read
        // before the reopening clears it).
        const VendaGuardada travada = Trava_OS(chave, MudancaVenda::Reabrir, os, transacao);
        const bool devolver = Fechamento_Baixou_Estoque(Estoque_OS_Gravado(chave, transacao), ajustes.atualizarEstoque);
        const TransacaoEmUso emUso(transacao);
        // Given back while the order still says the day it closed: the parts come back from that day on.
        if (devolver)
            ExtornaItensOS(CarregaDadosParaQuerys(chave).itens, chave, transacao);
        Grava_Status_OS(travada, MudancaVenda::Reabrir,
            QStringLiteral("DATA_FECHAMENTO = null, VENDA = 'N', FORMA_PGTO = '', ESTOQUE_OS = null"), {}, transacao);
        // A receivable already paid would vanish with the money it booked: it is settled back first.
        QSqlQuery paga = Executa_Select(QStringLiteral("select first 1 NUMERO_DUPLIC from DUP_REC where "
                                                       "CHAVE_TABELA_VENDA = ? and (DATA_PAGAMENTO is not null or "
                                                       "coalesce(VALOR_RECEBIDO, 0) <> 0 or SITUACAO = 'Q')"),
            { chave });
        if (paga.next())
            throw RecusaOS(QStringLiteral("A conta a receber de Nr %1 desta O.S. já foi paga.|Estorne o recebimento "
                                          "antes de re-abrir a O.S.")
                               .arg(paga.value(0).toString().trimmed()),
                kTituloErroReabrir, MsgErro);
        Auditoria_Sistema(QStringLiteral("I"), Historico_Acao_OS(QStringLiteral("REABRIU"), os), transacao);
        const Condicao daVenda(QStringLiteral("where CHAVE_TABELA_VENDA = ?"), { chave });
        if (Executa_Select(QStringLiteral("select first 1 1 from DUP_REC where CHAVE_TABELA_VENDA = ?"), { chave })
                .next()) {
            sucesso += QStringLiteral("|Contas a receber excluido com sucesso");
            Auditoria_Sistema(QStringLiteral("E"),
                QStringLiteral("EXCLUIU AUTOMATICAMENTE BOLETO(S) REFERENTE A OS NR ") + os.numero, transacao);
        }
        Exclui_Duplicatas_Receber(QStringLiteral("DUP_REC"), daVenda, transacao);
        ExcluiRegistro(QStringLiteral("CHEQ_PRE"), daVenda, transacao);
    });
    if (reaberta)
        ExibeMsg(sucesso, QStringLiteral("RE-ABRINDO O.S."), MsgInformacao);
    return reaberta;
}

} // namespace pellurix
