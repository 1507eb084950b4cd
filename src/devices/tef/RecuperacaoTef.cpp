#include "devices/tef/RecuperacaoTef.h"

#include "devices/ImpressoraFiscal.h"
#include "devices/tef/ArquivosTef.h"
#include "devices/tef/CartoesGravados.h"
#include "devices/tef/EstadoTef.h"
#include "devices/tef/OperacoesTef.h"
#include "devices/tef/TelasTef.h"
#include "devices/tef/TrocaTef.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"

#include <optional>

namespace pellurix::tef {

namespace {
// The cancellation dialog pre-filled with a confirmed transaction; the operator told when it was not cancelled.
bool cancelarConfirmada(const TransacaoGravada& t)
{
    DadosCancelamentoTef dados;
    dados.data = QDate::fromString(t.data, QStringLiteral("ddMMyyyy"));
    dados.hora = QTime::fromString(t.hora, QStringLiteral("HHmmss"));
    dados.transacao = t.cv;
    dados.valor = t.valor;
    dados.tipoGerenciador = TEF_TipoGerenciador(t.rede);
    if (telasTef().cancelar(dados))
        return true;
    ExibeMsg(QStringLiteral("Trasanção Nr: ") + t.cv + QStringLiteral(" não foi cancelada."),
        QStringLiteral("TEF - AFIRMA"), MsgAviso);
    return false;
}

// Whether the sale the recorded card transactions pay stands, after a run that ended before their receipts: its coupon
// document lives and its coupon closed on this printer (the printer went as far as the coupon the payment named and
// holds none open). Empty when it cannot be told.
std::optional<bool> vendaDoCartaoGravada()
{
    const ArquivoIni ini(arquivoNaTrabalho(kArquivoTransacoes));
    const QString secao = QStringLiteral("DadosTransacao");
    const int chave = ini.valor(secao, kChaveVendaDoCartao, QString()).trimmed().toInt();
    const int cupom = ini.valor(secao, QStringLiteral("TEF-Ultimo_Doc_Vinculado"), QString()).trimmed().toInt();
    if (chave <= 0 || cupom <= 0)
        return false;
    try {
        QSqlQuery q = Executa_Select(QStringLiteral("select count(*) from VEN_BASIC where CHAVE_TABELA = ? and "
                                                    "coalesce(CANCELADO, 'N') <> 'S'"),
            { chave });
        if (!q.next() || q.value(0).toInt() == 0)
            return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro), QStringLiteral("TEF - VERIFICAÇÃO DE OPERAÇÃO PENDENTE"), MsgErro);
        return std::nullopt;
    }
    if (!Impressora_Fiscal_Configurada())
        return false;
    return ECF_NumeroCupom() >= cupom && !ECF_CupomAberto();
}
} // namespace

std::optional<QStringList> TEF_AcertaTransacoesDaVenda(bool vendaGravada)
{
    const QString formas = arquivoNaTrabalho(kArquivoFormas);
    if (!existe(formas))
        return QStringList();
    std::vector<TransacaoGravada> transacoes = Le_Transacoes_Gravadas(formas);
    QStringList feitas;
    // The last first: the manager's folder holds the last answer only, and each transaction answers from its own copy.
    // One that cannot be settled stops here, the record keeping it and those before it, never those already settled.
    for (int n = int(transacoes.size()); n >= 1; --n) {
        const TransacaoGravada& t = transacoes[std::size_t(n - 1)];
        const QString local = arquivoRespostaLocal(n);
        const bool pendente = existe(local) && tamanho(local) > 0;
        bool feita = true;
        if (pendente && vendaGravada) {
            feita = TEF_ConfirmaTransacao(n);
            if (feita)
                feitas << QStringLiteral("Confirmada: ") + Descreve_Transacao(t);
            else
                ExibeMsg(QStringLiteral("Erro ao finalizar transação TEF|") + Descreve_Transacao(t),
                    QStringLiteral("FINALIZANDO TEF"), MsgErro);
        } else if (pendente) {
            // Its own notice names the transaction undone.
            feita = TEF_NaoConfirmaTransacao(n) == 1;
            if (feita)
                feitas << QStringLiteral("Desfeita: ") + Descreve_Transacao(t);
        } else if (!vendaGravada) {
            feita = cancelarConfirmada(t);
            if (feita)
                feitas << QStringLiteral("Cancelada: ") + Descreve_Transacao(t);
        } else {
            feitas << QStringLiteral("Já confirmada: ") + Descreve_Transacao(t);
        }
        if (!feita) {
            transacoes.resize(std::size_t(n));
            Regrava_Transacoes(formas, transacoes);
            return std::nullopt;
        }
    }
    if (vendaGravada)
        Guarda_Cartoes_Do_Cupom();
    else
        apagar(formas);
    return feitas;
}

std::optional<QStringList> TEF_CancelaCartoesDoCupom(int chaveCupom)
{
    const QString guardados = arquivoNaTrabalho(kArquivoCartoesDoCupom);
    const QString formas = arquivoNaTrabalho(kArquivoFormas);
    if (Cartoes_Do_Cupom(chaveCupom).empty())
        return QStringList();
    // Pending again for the coupon document, which no longer stands: what is not cancelled now the next start cancels.
    ArquivoIni ini(arquivoNaTrabalho(kArquivoTransacoes));
    ini.gravar(QStringLiteral("DadosTransacao"), kChaveVendaDoCartao, QString::number(chaveCupom));
    if (existe(formas) || !ini.salvar() || !copiar(guardados, formas))
        return std::nullopt;
    apagar(guardados);
    return TEF_AcertaTransacoesDaVenda(false);
}

bool TEF_PodeCancelarCartoes()
{
    return TEF_Habilitado() && !existe(arquivoNaTrabalho(kArquivoFormas)) && TEF_VerificaGerenciadorAtivo(1);
}

int TEF_VerificaOperacaoPendente(int transacao)
{
    transacao = transacaoValida(transacao);
    try {
        if (!TEF_ApagaArquivosTroca(transacao))
            return 0;
        if (TEF_CopiaResposta(true, transacao) == 1)
            return TEF_NaoConfirmaTransacao(transacao);
        return 1;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro), QStringLiteral("TEF - VERIFICAÇÃO DE OPERAÇÃO PENDENTE"), MsgErro);
        return 0;
    }
}

bool TEF_CancelaTransacoesPendentes(bool)
{
    EstadoTef& e = estadoTef();
    const int linha = e.iLinhaTEFAtual;
    const int chave = (linha >= 1 && linha <= 99) ? e.parcelasImp[linha - 1].chaveVenda : 0;
    const int quantidade = chave > 0 ? TEF_ContaFormasPagamento(true, chave) : 0;
    const QString formas = arquivoNaTrabalho(kArquivoFormas);
    // Both ways of calling end the same: with fewer than two TEF lines the record is only dropped.
    if (!existe(formas) || quantidade < 2) {
        apagar(formas);
        return true;
    }
    apagar(arquivoImagem(e.iTransacaoTEF));
    std::vector<TransacaoGravada> transacoes = Le_Transacoes_Gravadas(formas);
    // One not cancelled stops the loop: the record keeps it and those after it, never those cancelled already.
    for (auto t = transacoes.begin(); t != transacoes.end(); ++t) {
        if (!cancelarConfirmada(*t)) {
            Regrava_Transacoes(formas, { t, transacoes.end() });
            return false;
        }
    }
    apagar(formas);
    return true;
}

namespace {
// A run that ended between a card's approval and the end of its receipts left its transactions recorded: the sale
// they pay decides, and the operator is told what became of each. False when something is left to settle.
bool acertarVendaInterrompida()
{
    if (!existe(arquivoNaTrabalho(kArquivoFormas)))
        return true;
    const std::optional<bool> gravada = vendaDoCartaoGravada();
    if (!gravada)
        return false;
    const std::optional<QStringList> feitas = TEF_AcertaTransacoesDaVenda(*gravada);
    if (!feitas)
        return false;
    if (!feitas->isEmpty())
        ExibeMsg((*gravada ? QStringLiteral("Venda interrompida com o cupom fiscal fechado e gravado: o cartão fica "
                                            "pago.|")
                           : QStringLiteral("Venda interrompida sem cupom fiscal gravado: o cartão não é cobrado.|"))
                + feitas->join(QLatin1Char('|')),
            QStringLiteral("TEF - TRANSAÇÕES PENDENTES"), MsgInformacao);
    return true;
}

void avisarPendentes()
{
    ExibeMsg(QStringLiteral("O SISTEMA PELLURIX SOMENTE SERÁ LIBERADO PARA USO DO USUÁRIO APÓS O CANCELAMENTO DAS "
                            "TRANSAÇÕES PENDENTES."),
        QStringLiteral("TEF - ERRO TRANSAÇÃO"), MsgErro);
}

int inicializar(bool liberarImpressora, int rede, bool partida)
{
    EstadoTef& e = estadoTef();
    fecharAguardeTef();
    const QString transacoes = arquivoNaTrabalho(kArquivoTransacoes);
    if (!existe(transacoes)) {
        ArquivoIni ini(transacoes);
        ini.gravar(QStringLiteral("DadosTransacao"), QStringLiteral("TEF-Ultimo_Doc_Administradora"), QString());
        ini.gravar(QStringLiteral("DadosOperacao"), QStringLiteral("TEF-Ultima_AdmOperada"), QString());
        ini.salvar();
    }
    mostrarAguardeTef(QStringLiteral("Inicializando variáveis do módulo TEF"));
    if (!TEF_InicializaTransacao(rede)) {
        fecharAguardeTef();
        return 0;
    }
    mostrarAguardeTef(QStringLiteral("Verificando se Gerenciador Padrão está ativo"));
    if (!TEF_VerificaGerenciadorAtivo(e.iTransacaoTEF)) {
        fecharAguardeTef();
        return 0;
    }
    mostrarAguardeTef(QStringLiteral("Verificando Operações Pendentes"));
    if (partida && !acertarVendaInterrompida()) {
        fecharAguardeTef();
        avisarPendentes();
        return 0;
    }
    if (TEF_CopiaResposta(true, e.iTransacaoTEF) == 1)
        TEF_NaoConfirmaTransacao(e.iTransacaoTEF);
    if (TEF_VerificaOperacaoPendente(e.iTransacaoTEF) != 1) {
        fecharAguardeTef();
        return 0;
    }
    TEF_ApagaArquivosTroca(e.iTransacaoTEF);
    mostrarAguardeTef(QStringLiteral("Verificando estado do emissor de cupom fiscal"));
    if (TEF_CancelaTransacoesPendentes(true)) {
        TEF_LiberaImpressora(liberarImpressora);
        fecharAguardeTef();
        return 1;
    }
    fecharAguardeTef();
    avisarPendentes();
    return 0;
}
} // namespace

int TEF_Inicializa(bool liberarImpressora, int rede)
{
    return inicializar(liberarImpressora, rede, false);
}

void TEF_InicializaNaPartida()
{
    if (TEF_Habilitado())
        inicializar(false, TEF_AdministradoraDoGerenciador(TEF_TipoGerenciador(QString())), true);
}

} // namespace pellurix::tef
