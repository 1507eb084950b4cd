#include "devices/tef/ComprovanteTef.h"

#include "devices/ImpressoraFiscal.h"
#include "devices/tef/ArquivosTef.h"
#include "devices/tef/CartoesGravados.h"
#include "devices/tef/ConfiguracaoTef.h"
#include "devices/tef/EstadoTef.h"
#include "devices/tef/MensagemTef.h"
#include "devices/tef/OperacoesTef.h"
#include "devices/tef/RecuperacaoTef.h"
#include "devices/tef/TelasTef.h"
#include "devices/tef/TrocaTef.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::tef {

namespace {
const QString kAguarde = QStringLiteral("Imprimindo comprovante TEF");

QString registroQueda()
{
    return arquivoNaTrabalho(QStringLiteral("TEF001.txt"));
}

QString centro(const QString& texto, int largura)
{
    const int esquerda = std::max(0, (largura - static_cast<int>(texto.size())) / 2);
    return QString(esquerda, QLatin1Char(' ')) + texto;
}

// An administrative print (a cancellation's receipt, no coupon) is none of the sale's: the sale's recorded transactions
// stay as they are, so a recovery cancelling several of them one by one keeps the record of those still to go.
bool daVenda(const QString& numeroCupom)
{
    return !numeroCupom.trimmed().isEmpty();
}

// The coupon's receipts printed and confirmed: its transactions kept as the last coupon's cards.
void limparAoFim(int ate, const QString& numeroCupom)
{
    for (int f = 1; f <= std::max(1, ate); ++f)
        apagar(arquivoImagem(f));
    TEF_LimpaTransacoes();
    for (int f = 1; f <= std::max(1, ate); ++f)
        apagar(arquivoNaTrabalho(QStringLiteral("TEF") + numeroArquivo(f) + QStringLiteral(".txt")));
    if (daVenda(numeroCupom))
        Guarda_Cartoes_Do_Cupom();
}

// The operator gives up: each card transaction of the sale undone as it stands, not confirmed while still pending,
// cancelled once its receipt confirmed it; an administrative print, or one with no sale's transactions recorded, leaves
// only its answer to undo.
int desistir(const QString& aviso, const QString& numeroCupom)
{
    fecharAguardeTef();
    if (!daVenda(numeroCupom) || !existe(arquivoNaTrabalho(kArquivoFormas))) {
        TEF_NaoConfirmaTransacao(1);
        return 0;
    }
    if (!TEF_AcertaTransacoesDaVenda(false))
        ExibeMsg(aviso, QStringLiteral("TEF - INFORMA"), MsgInformacao);
    return 0;
}

enum class Passo { Feito, Repetir, Desistir, Falhou };

Passo perguntar(const QString& titulo)
{
    bloquearEntradaTef(false);
    return ExibeMsg(QStringLiteral("Impressão não responde. Deseja tentar novamente ?"), titulo, MsgPergunta) == RespSim
        ? Passo::Repetir
        : Passo::Desistir;
}

// One printing pass over the sale's TEF transactions.
Passo imprimirPassagem(const QString& numeroCupom, bool gerencial)
{
    EstadoTef& e = estadoTef();
    const EntradaBloqueadaTef bloqueio;
    const bool relatorio = numeroCupom.trimmed().isEmpty() || gerencial;
    if (gerencial) {
        mostrarAguardeTef(kAguarde);
        if (ECF_ComprovanteVinculadoAberto()) {
            const bool fechou = relatorio ? ECF_FechaRelatorioGerencial() : ECF_FechaComprovanteVinculado();
            if (!fechou)
                return perguntar(QStringLiteral("IMPRESSÃO CUPOM"));
        }
        if (!ECF_AbreRelatorioGerencial())
            return perguntar(QStringLiteral("IMPRESSÃO CUPOM"));
    }
    const int linhasEntre = configNum(QStringLiteral("TEF-Linhas_Entre_Vias_TEF"));
    const bool daruma = Retorna_TipoImpressoraFiscal() == EcfDaruma;
    QString quebra;
    ECF_QuebraLinha(quebra);
    const int outras = TEF_ContaFormasPagamento(false, e.parcelasImp[std::max(0, e.iLinhaTEFAtual - 1)].chaveVenda);
    const int quantidade = e.iQtdeFormasTEF;
    for (int f = 1; f <= quantidade; ++f) {
        const int i = std::clamp(outras + f, 1, 99);
        const ParcelaImpTef parcela = e.parcelasImp[i - 1];
        const QString imagem = arquivoImagem(f);
        if (!existe(imagem)) {
            bloquearEntradaTef(false);
            ExibeMsg(QStringLiteral("Arquivo de impressão comprovante TEF não foi encontrado."),
                QStringLiteral("TEF - ERRO IMPRESSÃO"), MsgErro);
            fecharAguardeTef();
            return Passo::Falhou;
        }
        gravarLinhas(registroQueda(),
            { QStringLiteral("Indice Forma de Pagamento.:") + parcela.indiceEcf + QLatin1Char(' '),
                QStringLiteral("Forma de Pagamento........:") + parcela.nomePlano.left(16) + QLatin1Char(' '),
                QStringLiteral("Valor Documento...........:") + parcela.valor.toString(2) + QLatin1Char(' ') },
            true);
        if (!gerencial) {
            if (!numeroCupom.trimmed().isEmpty()) {
                if (!ECF_AbreComprovanteVinculado(
                        numeroCupom.left(6), parcela.nomePlano, parcela.indiceEcf, parcela.valor))
                    return perguntar(QStringLiteral("IMPRESSÃO CUPOM - ABRIR COMPROVANTE"));
            } else if (f == 1 && !ECF_AbreRelatorioGerencial())
                return perguntar(QStringLiteral("IMPRESSÃO CUPOM - ABRIR GERENCIAL"));
        }
        const QString tituloTexto = relatorio ? QStringLiteral("IMPRESSÃO CUPOM - GERENCIAL")
                                              : QStringLiteral("IMPRESSÃO CUPOM - COMPROVANTE");
        auto imprimir = [&](const QString& texto) {
            return relatorio ? ECF_TextoRelatorioGerencial(texto) : ECF_TextoComprovanteVinculado(texto);
        };
        const QStringList linhas = lerLinhas(imagem);
        for (int via = 1; via <= 2; ++via) {
            if (via == 2) {
                for (int q = 0; q < linhasEntre; ++q) {
                    if (!imprimir(quebra))
                        return perguntar(QStringLiteral("IMPRESSÃO CUPOM"));
                }
            }
            const QString asteriscos(56, QLatin1Char('*'));
            TEF_ExibeMensagem(asteriscos, centro(QStringLiteral("%1ª Via Comprovante TEF").arg(via), 56),
                centro(QStringLiteral("Aguarde ..."), 56), asteriscos);
            mostrarAguardeTef(kAguarde);
            for (const QString& linha : linhas) {
                const QString texto
                    = linha.trimmed().isEmpty() ? quebra : (daruma ? QStringLiteral("<b>") + linha : linha);
                if (!imprimir(texto))
                    return perguntar(tituloTexto);
            }
        }
        if (!TEF_ConfirmaTransacao(f)) {
            bloquearEntradaTef(false);
            ExibeMsg(QStringLiteral("Erro ao finalizar transação TEF"), QStringLiteral("FINALIZANDO TEF"), MsgErro);
            if (TEF_NaoConfirmaTransacao(1) != 1)
                ExibeMsg(QStringLiteral("NÃO FOI POSSÍVEL CANCELAR TRANSAÇÃO TEF."), QStringLiteral("TEF INFORMA"),
                    MsgInformacao);
            bloquearEntradaTef(true);
        }
        if (relatorio) {
            if (f == quantidade && !ECF_FechaRelatorioGerencial())
                return perguntar(QStringLiteral("IMPRESSÃO CUPOM - GERENCIAL"));
        } else if (!ECF_FechaComprovanteVinculado())
            return perguntar(QStringLiteral("IMPRESSÃO CUPOM - COMPROVANTE"));
    }
    return Passo::Feito;
}
} // namespace

QString portaComprovanteLpt()
{
    return local(QStringLiteral("C:\\LPT1"));
}

int TEF_ImprimeComprovante(int, const QString& numeroCupom, bool impressoraFiscal)
{
    EstadoTef& e = estadoTef();
    ativarJanelaTef(QStringLiteral("Pellurix"));
    if (Modo_Apresentacao_ECF())
        impressoraFiscal = false;
    if (e.iTransacaoTEF <= 0) {
        apagar(arquivoImagem(1));
        TEF_LimpaTransacoes();
        apagar(registroQueda());
        if (daVenda(numeroCupom))
            apagar(arquivoNaTrabalho(kArquivoFormas));
        return 1;
    }
    if (!existe(arquivoImagem(1)))
        return 0;
    mostrarAguardeTef(kAguarde);
    if (e.iQtdeFormasTEF <= 0) {
        fecharAguardeTef();
        return 1;
    }
    gravarLinhas(registroQueda(),
        { QStringLiteral("Arquivo de Validacao."),
            QStringLiteral("Queda Energia durante impressão do comprovante TEF."),
            QStringLiteral("Data_Emissao....: ") + plataforma::agora().toString(QStringLiteral("dd/MM/yyyy - HH:mm")),
            QStringLiteral("Docto Vinculado.: ") + numeroCupom + QLatin1Char(' '),
            QStringLiteral("Parcelas da transação") },
        false);
    if (!impressoraFiscal) {
        const bool ok = TEF_ImprimeComprovanteLPT(numeroCupom);
        apagar(arquivoImagem(1));
        TEF_LimpaTransacoes();
        apagar(registroQueda());
        fecharAguardeTef();
        return ok ? 1 : 0;
    }
    if (!ECF_AvaliaRetorno())
        return desistir(QStringLiteral("NÃO FOI POSSÍVEL CANCELAR TRANSAÇÃO TEF.|REFERENTE OUTRAS FORMAS DE PAGAMENTO"),
            numeroCupom);
    bool gerencial = false;
    while (true) {
        const Passo passo = imprimirPassagem(numeroCupom, gerencial);
        if (passo == Passo::Feito)
            break;
        if (passo == Passo::Falhou)
            return 0;
        if (passo == Passo::Desistir)
            return desistir(
                QStringLiteral("Não foi possível cancelar transação TEF.|Referente outras formas de pagamento"),
                numeroCupom);
        fecharAguardeTef();
        gerencial = true;
    }
    limparAoFim(e.iQtdeFormasTEF, numeroCupom);
    fecharAguardeTef();
    return 1;
}

bool TEF_ImprimeComprovanteLPT(const QString& numeroCupom)
{
    EstadoTef& e = estadoTef();
    const int vias = configNum(QStringLiteral("TEF-QTDE_Vias_Comprovante"));
    const EntradaBloqueadaTef bloqueio;
    const QString tracos(48, QLatin1Char('-'));
    QStringList saida;
    auto linha = [&](const QString& t) { saida << (t.isEmpty() ? QString() : centro(t, 48)); };
    auto titulo = [&](const QString& t) {
        linha(t);
        saida << tracos;
    };
    if (numeroCupom.trimmed().isEmpty()) {
        e.iQtdeFormasTEF = 1;
        e.parcelasImp[0].linha = 1;
    }
    for (int f = 1; f <= e.iQtdeFormasTEF; ++f) {
        const ParcelaImpTef& p = e.parcelasImp[f - 1];
        if (p.linha < 1) {
            bloquearEntradaTef(false);
            ExibeMsg(QStringLiteral("Parcela da Forma de pagamento |") + p.nomePlano
                    + QStringLiteral("|. Não foi encontrada."),
                QStringLiteral("TEF - IMPRESSÃO"), MsgAviso);
            return false;
        }
        const QString imagem = arquivoImagem(e.iTransacaoTEF);
        if (!existe(imagem)) {
            bloquearEntradaTef(false);
            ExibeMsg(QStringLiteral("Arquivo de impressão comprovante TEF não foi encontrado."),
                QStringLiteral("TEF - ERRO IMPRESSÃO"), MsgErro);
            return false;
        }
        saida << tracos;
        if (!numeroCupom.trimmed().isEmpty()) {
            titulo(QStringLiteral("COMPROVANTE TEF"));
            linha(QStringLiteral("Forma Pagto: ") + p.nomePlano.left(16));
            linha(QStringLiteral("Valor Docto: ") + p.valor.toString(2));
            linha(QStringLiteral("Docto Vincu: ") + numeroCupom.left(6));
            saida << QString();
        } else {
            titulo(QStringLiteral("MODO ADMINISTRATIVO TEF"));
        }
        for (int n = 1; n <= vias; ++n) {
            if (n > 1) {
                bloquearEntradaTef(false);
                const bool imprimir = ExibeMsg(QStringLiteral("Deseja Imprimir a via do Logista?"),
                                          QStringLiteral("Perunta"), MsgPergunta)
                    == RespSim;
                bloquearEntradaTef(true);
                if (!imprimir)
                    continue;
            }
            titulo(QStringLiteral("%1-Via Comprovante TEF.").arg(n));
            saida << QString();
            for (const QString& l : lerLinhas(imagem))
                linha(l.trimmed());
        }
        saida << tracos;
        titulo(QStringLiteral("Finalizacao Comprovante TEF"));
    }
    // A blank line is written as two line breaks.
    QStringList comBrancos;
    for (const QString& l : saida) {
        comBrancos << l;
        if (l.isEmpty())
            comBrancos << QString();
    }
    return gravarLinhas(portaComprovanteLpt(), comBrancos, true);
}

} // namespace pellurix::tef
