#include "devices/tef/RecuperacaoTef.h"

#include "devices/ImpressoraFiscal.h"
#include "devices/tef/ArquivosTef.h"
#include "devices/tef/EstadoTef.h"
#include "devices/tef/OperacoesTef.h"
#include "devices/tef/TelasTef.h"
#include "devices/tef/TrocaTef.h"
#include "shared/core/Erros.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::tef {

namespace {
struct TransacaoGravada {
    Decimal valor;
    QString rede;
    QString data;
    QString hora;
    QString cv;
};

std::vector<TransacaoGravada> lerFormas(const QStringList& linhas)
{
    std::vector<TransacaoGravada> lidas(1);
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1Char('9'))) {
            if (lidas.size() >= 99)
                break;
            lidas.emplace_back();
            continue;
        }
        if (!l.startsWith(QLatin1Char('3')))
            continue;
        const QString chave = l.mid(2, 29).trimmed().toUpper();
        const QString valor = l.mid(34);
        TransacaoGravada& t = lidas.back();
        if (chave == QLatin1String("TEF-ULTIMO_DOC_VALOR"))
            t.valor = Decimal::parse(valor.left(20).trimmed()).value_or(Decimal());
        else if (chave == QLatin1String("TEF-ULTIMO_DOC_ADMINISTRADORA"))
            t.rede = valor.left(15).trimmed();
        else if (chave == QLatin1String("TEF-ULTIMO_DOC_DATATRANSACAO"))
            t.data = valor.left(20).trimmed();
        else if (chave == QLatin1String("TEF-ULTIMO_DOC_HORAS"))
            t.hora = valor.left(20).trimmed();
        else if (chave == QLatin1String("TEF-ULTIMO_CV"))
            t.cv = valor.left(20).trimmed();
    }
    return lidas;
}
} // namespace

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
    const QStringList linhas = lerLinhas(formas);
    bool sucesso = true;
    if (linhas.size() > 8) {
        for (const TransacaoGravada& t : lerFormas(linhas)) {
            if (t.rede.isEmpty())
                break;
            DadosCancelamentoTef dados;
            dados.data = QDate::fromString(t.data, QStringLiteral("ddMMyyyy"));
            dados.hora = QTime::fromString(t.hora, QStringLiteral("HHmmss"));
            dados.transacao = t.cv;
            dados.valor = t.valor;
            dados.tipoGerenciador = TEF_TipoGerenciador(t.rede);
            if (!telasTef().cancelar(dados)) {
                ExibeMsg(QStringLiteral("Trasanção Nr: ") + t.cv + QStringLiteral(" não foi cancelada."),
                    QStringLiteral("TEF - AFIRMA"), MsgAviso);
                sucesso = false;
                break;
            }
        }
    }
    if (sucesso)
        apagar(formas);
    return sucesso;
}

int TEF_Inicializa(bool liberarImpressora, int rede)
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
    ExibeMsg(QStringLiteral("O SISTEMA PELLURIX SOMENTE SERÁ LIBERADO PARA USO DO USUÁRIO APÓS O CANCELAMENTO DAS "
                            "TRANSAÇÕES PENDENTES."),
        QStringLiteral("TEF - ERRO TRANSAÇÃO"), MsgErro);
    return 0;
}

void TEF_InicializaNaPartida()
{
    if (TEF_Habilitado())
        TEF_Inicializa(false, TEF_AdministradoraDoGerenciador(TEF_TipoGerenciador(QString())));
}

} // namespace pellurix::tef
