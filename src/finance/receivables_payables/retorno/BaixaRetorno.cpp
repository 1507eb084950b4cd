#include "finance/receivables_payables/retorno/BaixaRetorno.h"

#include "finance/receivables_payables/retorno/ArquivoRetorno.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/CreditoBancario.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"
#include "shared/sistema/EscolhaArquivo.h"

#include <QFileInfo>
#include <QSet>

namespace pellurix::retorno {

namespace {

const QString kTituloArquivo = QStringLiteral("ERRO ARQUIVO RETORNO DO BANCO");
// How the receivable was paid and where its credit goes in the plan of accounts.
constexpr int kFormaPagamentoRetorno = 5;
constexpr int kContaPlanoRetorno = 4;
// MOV_BANC.NUMERO_DOC holds 12 characters.
constexpr int kTamanhoDocumentoBancario = 12;

// The company's account named by the file is not registered as it is written there.
class ContaNaoEncontrada : public Erro {
public:
    explicit ContaNaoEncontrada(const QString& conta)
        : Erro(QStringLiteral("Conta bancária \"") + conta + QStringLiteral("\" não encontrada!|")
            + QStringLiteral("Caso conta já esteja cadastrada deve ser alterado o número da conta|")
            + QStringLiteral("na formatação identica que se encontra na configuração do sistema [") + conta
            + QStringLiteral("]|A conta é cadastrada em \"1-Cadastros\", \"Outros Cadastros\", \"Cadastro de Contas "
                             "Bancárias\", campo \"Número da conta\", escrita como no arquivo: ")
            + conta)
    {
    }
};

// The step a failure happened in names its box.
struct Etapa {
    QString linha;
    QString titulo;
};

QString historico(const LinhaRetorno& r)
{
    const QString pagamento = r.motivoOcorrencia.startsWith(QLatin1String("15")) ? QStringLiteral("PG COM CHEQUE")
                                                                                 : QStringLiteral("PG COM DINHEIRO");
    return (QStringLiteral("BOLETA COMPENSADA. NOSSO NR: ") + r.nossoNumero + QStringLiteral(" / ") + pagamento)
        .left(60);
}

bool contaCadastrada(const QString& conta, TDescTransacao& t)
{
    const TransacaoEmUso emUso(t);
    return Executa_Select(QStringLiteral("SELECT 1 FROM CTA_BAN WHERE NUMERO_CONTA = ?"), { conta }).next();
}

// The open receivable of the number, taken for this run; 0 when there is none or it is no longer open.
qint64 tomaDuplicataAberta(const LinhaRetorno& r, TDescTransacao& t)
{
    qint64 ordem = 0;
    {
        const TransacaoEmUso emUso(t);
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT ORDEM FROM DUP_REC WHERE NUMERO_DUPLIC = ? AND COALESCE(SITUACAO, 'A') = 'A'"),
            { r.numeroDocumento });
        if (!q.next())
            return 0;
        ordem = q.value(0).toLongLong();
    }
    const int alteradas = Altera_Se_Na_Situacao(
        QStringLiteral("UPDATE DUP_REC SET SITUACAO = 'Q', DATA_PAGAMENTO = ?, VALOR_RECEBIDO = ?, FORMA_PG = ? "
                       "WHERE ORDEM = ? AND COALESCE(SITUACAO, 'A') = 'A'"),
        { r.dataCredito, QVariant::fromValue(r.valorPago), kFormaPagamentoRetorno, ordem }, t);
    return alteradas == 1 ? ordem : 0;
}

// `contasVistas`: the accounts of the run already found, looked up once.
void lancaMovimento(const LinhaRetorno& r, qint64 ordem, int filial, QSet<QString>& contasVistas, TDescTransacao& t)
{
    if (!contasVistas.contains(r.contaCorrente)) {
        if (!contaCadastrada(r.contaCorrente, t))
            throw ContaNaoEncontrada(r.contaCorrente);
        contasVistas.insert(r.contaCorrente);
    }
    CreditoBancario credito { r.contaCorrente, r.numeroDocumento.left(kTamanhoDocumentoBancario), r.valorPago,
        r.dataCredito, r.dataCredito, kContaPlanoRetorno, historico(r), QStringLiteral("OU"), filial };
    credito.situacao = QStringLiteral("OK");
    const qint64 movimento = Lanca_Credito_Bancario(credito, t);
    AlteraRegistro(QStringLiteral("DUP_REC"), QStringLiteral("NUMERO_LCTO_BANC"), movimento,
        Condicao(QStringLiteral("where ORDEM = ?"), { ordem }), t);
}

QString mensagemFinal(int baixadas, const QString& arquivo)
{
    const QString nome = QStringLiteral("|Arquivo: ") + arquivo + QStringLiteral(".");
    if (baixadas == 0)
        return QStringLiteral("Nenhum documento foi pago no arquivo de retorno recebido.") + nome;
    if (baixadas == 1)
        return QStringLiteral("Foi baixado 1 documento com sucesso!") + nome;
    return QStringLiteral("Foram baixados ") + QString::number(baixadas) + QStringLiteral(" documentos com sucesso!")
        + nome;
}

// Everything that can be told before the unit of work: a paid record without its credit date, the
// plan account the credits go to.
bool conferePagos(const ArquivoRetorno& arquivo, const QList<LinhaRetorno>& pagos)
{
    for (const LinhaRetorno& r : pagos) {
        if (!r.dataCredito.isValid()) {
            ExibeMsg(QStringLiteral("Arquivo de retorno do banco inválido: ") + arquivo.caminho
                    + QStringLiteral("|Linha ") + QString::number(r.linhaArquivo)
                    + QStringLiteral(": a boleta paga não tem data de crédito. Nenhum documento foi baixado."),
                kTituloArquivo, MsgErro);
            return false;
        }
    }
    if (!pagos.isEmpty()
        && !Executa_Select(QStringLiteral("SELECT 1 FROM CONTAS WHERE CONTA = ?"), { kContaPlanoRetorno }).next()) {
        ExibeMsg(QStringLiteral("Conta ") + QString::number(kContaPlanoRetorno)
                + QStringLiteral(" do plano de contas não cadastrada.|Os créditos das boletas pagas são lançados "
                                 "nessa conta, que o sistema traz cadastrada (\"1-Cadastros\", \"Outros Cadastros\", "
                                 "\"Cadatro do Plano de Contas\"): ela foi excluída. Restaure a conta 4 com o suporte "
                                 "técnico antes de baixar o arquivo de retorno."),
            QStringLiteral("ERRO PLANO DE CONTAS"), MsgErro);
        return false;
    }
    return true;
}

} // namespace

ResultadoBaixaRetorno Baixa_Arquivo_Retorno(int filial)
{
    const QString arquivo = Escolhe_Arquivo({ QStringLiteral("Selecionar arquivo retorno do banco"), {},
        QStringLiteral("*.RET (Retorno do banco)|*.RET"), {} });
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile())
        return {};
    return Processa_Arquivo_Retorno(filial, arquivo);
}

ResultadoBaixaRetorno Processa_Arquivo_Retorno(int filial, const QString& caminho)
{
    ResultadoBaixaRetorno resultado;
    if (ExibeMsg(QStringLiteral("Deseja realmente baixar documentos |pagos do arquivo retorno do banco?"),
            QStringLiteral("BAIXAR DUPLICATA"), MsgPergunta)
        != RespSim)
        return resultado;
    ArquivoRetorno arquivo;
    try {
        arquivo = Le_Arquivo_Retorno(caminho);
    } catch (const ErroArquivoRetorno& erro) {
        ExibeMsg(erro.mensagem(), kTituloArquivo, MsgErro);
        return resultado;
    }
    QList<LinhaRetorno> pagos;
    QStringList contas;
    for (const LinhaRetorno& r : std::as_const(arquivo.linhas)) {
        if (r.ocorrencia == kOcorrenciaLiquidacao) {
            pagos << r;
            contas << r.contaCorrente;
        }
    }
    if (!conferePagos(arquivo, pagos))
        return resultado;
    if (!Verifica_Acesso(QStringLiteral("DPR_BX"), true) || !Verifica_Acesso(QStringLiteral("MBC_CONS"), true))
        return resultado;

    Etapa etapa;
    int baixadas = 0;
    try {
        Com_Contas_Travadas(contas, [&](TDescTransacao& t) {
            baixadas = 0;
            QSet<QString> contasVistas;
            for (const LinhaRetorno& r : std::as_const(pagos)) {
                etapa = { QStringLiteral("Erro ao baixar conta a receber pedido:") + r.numeroDocumento,
                    QStringLiteral("ERRO BAIXAR DUPL.") };
                const qint64 ordem = tomaDuplicataAberta(r, t);
                if (ordem == 0)
                    continue;
                etapa = { QStringLiteral("A Transação será cancelada"), QStringLiteral("ERRO GRAVAR MOV. BANCÁRIO") };
                lancaMovimento(r, ordem, filial, contasVistas, t);
                Auditoria_Sistema(QStringLiteral("A"),
                    QStringLiteral("BAIXOU DUPL. A REC. ATRAVES ARQ. RETORNO BANCO. DOCUMENTO NR: ") + r.numeroDocumento
                        + QStringLiteral(" - VALOR : ") + formatarComMascara(r.valorPago, QStringLiteral(",##0.00")),
                    t);
                ++baixadas;
            }
            etapa = { QStringLiteral("A Transação será cancelada"), QStringLiteral("BAIXAR DUPLICATA") };
        });
    } catch (const AbortoSilencioso&) {
        return resultado;
    } catch (const ContaNaoEncontrada& erro) {
        ExibeMsg(erro.mensagem(), QStringLiteral("ERRO NR. CONTA"), MsgErro);
        return resultado;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QLatin1Char('|') + etapa.linha, etapa.titulo, MsgErro);
        return resultado;
    }
    resultado = { true, baixadas };
    ExibeMsg(mensagemFinal(baixadas, caminho), QStringLiteral("DUPLICATA(S) BAIXADA(S)"), MsgInformacao);
    return resultado;
}

} // namespace pellurix::retorno
