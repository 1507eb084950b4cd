#include "nfce/CancelamentoNFe.h"

#include "nfce/AndamentoMemo.h"
#include "nfce/ServicosSefazNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QFile>

namespace pellurix {

namespace {

EscolhaArquivoNFe& escolha()
{
    static EscolhaArquivoNFe e;
    return e;
}

const QString kTituloCancelamento = QStringLiteral("CANCELAMENTO DE NFS");

QString entre(const QString& texto, const QString& abre, const QString& fecha, const QString& elemento)
{
    QString v;
    Extrai_Texto_Entre_Duplo(abre, fecha, QLatin1Char('<') + elemento + QLatin1Char('>'),
        QStringLiteral("</") + elemento + QLatin1Char('>'), texto, v);
    return v;
}

QString escolherArquivo()
{
    if (!escolha())
        return {};
    return escolha()(QStringLiteral("Selecione a NFE"), pastasFiscais().sPastaXmlNFe,
        QStringLiteral("Arquivos NFE (*-nfe.XML);;Arquivos XML (*.XML);;Todos os Arquivos (*.*)"));
}

QString lerArquivo(const QString& caminho)
{
    QFile f(plataforma::caminhoLocal(caminho));
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(
            QStringLiteral("Não foi possível ler o arquivo ") + caminho + QStringLiteral(": ") + f.errorString());
    return QString::fromUtf8(f.readAll());
}

void mostrarResposta(const QString& status, const QString& motivo)
{
    const QString separador = QStringLiteral("    |");
    QString texto;
    int tipo = MsgInformacao;
    if (status == QLatin1String("135")) {
        texto = QStringLiteral("Cancelamento efetuado com SUCESSO dentro do prazo!") + separador + motivo;
    } else if (status == QLatin1String("155")) {
        texto = QStringLiteral("Cancelamento efetuado, porêm fora do prazo(Sujeito a multa)!") + separador + motivo;
    } else if (status == QLatin1String("580")) {
        texto = QStringLiteral("NF já fo cancelada anteriormente, não é possível cancelar duas vezes.") + separador
            + motivo;
    } else if (status == QLatin1String("221")) {
        texto = QStringLiteral("A NF não pode ser cancelada! - MSG-15092021085333||O Destinatário da NF emitiu uma "
                               "Manifestação Destinatário para esta nota.|Entre em contato com o Destinatário e "
                               "solicite um Evento de Manifestação, Operação não Realizada ou Desconhecimento da "
                               "Operação.Após a confirmação do evento, realize uma nova tentativa de cancelamento.")
            + separador + status + QLatin1Char('-') + motivo;
    } else {
        tipo = MsgErro;
        texto = QStringLiteral("NF não foi cancelada! - MSG-11022016164827|") + separador + motivo
            + QStringLiteral(
                "|Faça uma consulta simples desta NF, talvez a mesma já tenha sido cancelada anteriormente.");
    }
    ExibeMsg(texto, QStringLiteral("RETORNO DA SUA SOLICITAÇÃO DE CANCELAMENTO"), tipo);
}

} // namespace

void definirEscolhaArquivoNFe(EscolhaArquivoNFe e)
{
    escolha() = std::move(e);
}

bool Cancela_NFe(int chaveVenda, QStringList& memo)
{
    memo.clear();
    if (ExibeMsg(QStringLiteral("ATENÇÃO!!! O prazo para cancelamento continua até 24 hs, MSG-10022016185430, caso "
                                "você cancele uma NF-e fora do prazo, sua empresa pode sofrer penalidades conforme "
                                "legislação tributária estadual, você pode optar por NÃO AGORA para estar consultando "
                                "seu contador.|Deseja continuar assim mesmo ?"),
            QStringLiteral("confirmar mesmo fora do prazo"), MsgPergunta)
        != RespSim)
        return false;

    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NF.CHAVE_NFE, VB.FILIAL FROM VEN_BASIC VB LEFT JOIN VEN_NF NF "
                                                "ON NF.CHAVE_TABELA = VB.CHAVE_TABELA WHERE VB.CHAVE_TABELA = ?"),
        { chaveVenda });
    QString chaveDocumento;
    int filial = 0;
    if (q.next()) {
        chaveDocumento = q.value(0).toString().trimmed();
        filial = q.value(1).toInt();
    }
    QString encontrado;
    if (!chaveDocumento.isEmpty())
        Localiza_XML_NFe(
            Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, filial) + chaveDocumento + QStringLiteral("-nfe.xml"),
            chaveDocumento, encontrado);
    QString arquivo;
    if (!encontrado.isEmpty()) {
        arquivo = ExibeMsg(QStringLiteral("Encontrado um XML - MSG-10022016183850|Deseja cancelar a NF deste xml "
                                          "encontrado ?||Clique em NÃO para procurar por outro arquivo XML "
                                          "específico.#*DEFAULT=SIM*#"),
                      kTituloCancelamento, MsgPergunta)
                == RespNao
            ? escolherArquivo()
            : encontrado;
    } else {
        ExibeMsg(
            QStringLiteral("NÃO foi encontrado o XML da NF - MSG-10022016185133|clique OK para procurar pelo XML|"),
            kTituloCancelamento, MsgInformacao);
        arquivo = escolherArquivo();
    }
    if (arquivo.isEmpty())
        return false;
    QString xml;
    try {
        xml = lerArquivo(arquivo);
    } catch (const Erro& e) {
        ExibeMsg(e.mensagem(), kTituloCancelamento, MsgErro);
        return false;
    }
    const QString chave = entre(xml, QStringLiteral("<infProt"), QStringLiteral("</infProt>"), QStringLiteral("chNFe"));
    // The protocol group carries its version as an attribute: sought by its opening, not as a bare tag.
    const QString protocolo
        = entre(xml, QStringLiteral("<protNFe"), QStringLiteral("</protNFe>"), QStringLiteral("nProt"));

    QString justificativa = QStringLiteral("HÁ ERROS DE DIGITAÇÃO NA NF:");
    Exibe_DialogoBox(QStringLiteral("JUSTIFICATIVA DO CANCELAMENTO DA NF-E"),
        QStringLiteral("Digite uma justificativa (Mínimo de 15 caracteres):"), justificativa, 60, QString(), false,
        false, QString(), justificativa);
    // Leaving the dialog sends nothing: its initial text is long enough to pass for a justification.
    if (estadoInterface().bDialogoCancelado)
        return false;
    if (justificativa.trimmed().size() < 15) {
        ExibeMsg(QStringLiteral("ERRO! Justificativa tem que ter pelo menos 15 caracteres"),
            QStringLiteral("ERRO JUSTIFICATIVA"), MsgErro);
        return false;
    }
    const QString momento = plataforma::agora().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
    if (chave.isEmpty() || protocolo.isEmpty() || justificativa.isEmpty() || momento.isEmpty()) {
        ExibeMsg(QStringLiteral("Todos os dados da NF-e tem que ser informados"),
            QStringLiteral("ERRO DADOS DE CANCELAMENTO NF-E"), MsgErro);
        return false;
    }

    bool cancelada = false;
    try {
        Registra_Andamento_Memo(QStringLiteral("- Enviando solicitação de cancelamento da NF-e..."), memo);
        QString resposta;
        servicosSefazNFCe().cancelar(QStringLiteral("1"), chave, protocolo, justificativa,
            Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC")), QStringLiteral("NFE"), resposta);
        const QString infEvento = QStringLiteral("<infEvento");
        const QString fimInfEvento = QStringLiteral("</infEvento>");
        const QString motivo = entre(resposta, infEvento, fimInfEvento, QStringLiteral("xMotivo"));
        const QString status = entre(resposta, infEvento, fimInfEvento, QStringLiteral("cStat"));
        const auto linha = [&](const QString& texto) { Registra_Andamento_Memo(texto, memo); };
        linha(QStringLiteral("- DADOS DA NF-E :"));
        linha(QStringLiteral("  Nr da NF-e ......:")
            + entre(xml, QStringLiteral("<ide>"), QStringLiteral("</ide>"), QStringLiteral("nNF")));
        linha(QStringLiteral("  Destinatário.....:")
            + entre(xml, QStringLiteral("<dest"), QStringLiteral("</dest>"), QStringLiteral("xNome")).left(50));
        linha(QStringLiteral("  Vr Total da NF-e.:")
            + entre(xml, QStringLiteral("<ICMSTot>"), QStringLiteral("</ICMSTot>"), QStringLiteral("vNF")));
        linha(QStringLiteral("- DADOS DA SOLICITAÇÃO DE CANCELAMENTO:"));
        linha(QStringLiteral("  Motivo ..........:") + motivo);
        linha(QStringLiteral("  Status ..........:") + status);
        linha(
            QStringLiteral("  Chave NF-e ......:") + entre(resposta, infEvento, fimInfEvento, QStringLiteral("chNFe")));
        linha(
            QStringLiteral("  Ambiente.........:") + entre(resposta, infEvento, fimInfEvento, QStringLiteral("tpAmb")));
        linha(QStringLiteral("  Versão Aplicação.:")
            + entre(resposta, infEvento, fimInfEvento, QStringLiteral("verAplic")));
        linha(QStringLiteral("  Orgão............:")
            + entre(resposta, infEvento, fimInfEvento, QStringLiteral("cOrgao")));
        linha(QStringLiteral("  Tipo Evento......:")
            + entre(resposta, infEvento, fimInfEvento, QStringLiteral("tpEvento")));
        linha(QStringLiteral("  Sequência Evento.:")
            + entre(resposta, infEvento, fimInfEvento, QStringLiteral("nSeqEvento")));
        if (status == QLatin1String("135") || status == QLatin1String("155")) {
            cancelada = true;
            try {
                UnidadeDeTrabalho unidade;
                RodaSqlGenerico(QStringLiteral("UPDATE VEN_BASIC SET CANCELADO = 'S' WHERE CHAVE_TABELA = ?"), unidade,
                    { chaveVenda });
                RodaSqlGenerico(QStringLiteral("UPDATE VEN_NF SET STATUS_NF = ? WHERE CHAVE_TABELA = ?"), unidade,
                    { status, chaveVenda });
                unidade.commit();
            } catch (const AbortoSilencioso&) {
            } catch (const std::exception& e) {
                ExibeMsg(textoDoErro(e)
                        + QStringLiteral("|A Transação será cancelada , Não foi possível marcar esta NF como "
                                         "cancelada, de quaquer forma, a mesma foi cancelada com sucesso"),
                    QStringLiteral("CANCELAMENTO DE NF"), MsgErro);
            }
        }
        mostrarResposta(status, motivo);
    } catch (const std::exception& e) {
        memo << QStringLiteral("- ") + textoDoErro(e);
        throw;
    }
    return cancelada;
}

} // namespace pellurix
