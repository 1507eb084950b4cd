#include "nfce/ContingenciaOffline.h"

#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfce/CloneNFC.h"
#include "nfce/ConsultaNFCe.h"
#include "nfce/FluxoNFCe.h"
#include "nfce/ImprimeNFCe.h"
#include "nfce/NumeracaoNFCe.h"
#include "nfce/PassosEnvioNFCe.h"
#include "nfce/SalvaDadosNFCe.h"
#include "nfce/ServicosSefazNFCe.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace pellurix {

namespace {

const QString kChaveContingencia = QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA");
const QString kUsaContingencia = QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA");

const QString kTextoN = QStringLiteral(
    "Não foi possível realizar o envio da sua NFCe para sefaz. Esta NFCe é uma contingência gerada pelo sistema. "
    "Contingências são geradas quando ocorrem instabilidades com a comunicação com a sefaz, neste caso a comunicação "
    "ainda se encontra com problemas. Aguarde alguns minutos e realize o envio novamente, ou utilize o gerenciador de "
    "contingência para que o envio seja realizado de forma automática.");

const QString kColunas = QStringLiteral(
    " SELECT VN.CHAVE_TABELA, VB.VINCULO_DOC, VB.VINCULO_TIPO_DOC, VB.ORIGEM_DOC, VB.ORIGEM_TIPO_DOC, "
    "VB_PED.CHAVE_TABELA AS CHAVE_PEDIDO, VN.CHAVE_NFE, VB.NR_NF, VB.VR_TOTAL_LIQUIDO, VB.DATA_EMISSAO, VB.HORA, "
    "VB.FILIAL, VB.SERIE_NF FROM VEN_NF VN JOIN VEN_BASIC VB ON VB.CHAVE_TABELA = VN.CHAVE_TABELA LEFT JOIN "
    "VEN_BASIC VB_PED ON VB_PED.NR_PED_ORC_OS = VB.ORIGEM_DOC ");
enum ColunaConsulta {
    cChave,
    cVinculo,
    cVinculoTipo,
    cOrigem,
    cOrigemTipo,
    cPedido,
    cChaveNFe,
    cNrNF,
    cTotal,
    cEmissao,
    cHora,
    cFilial,
    cSerie
};

QString configFilial(const QString& chave, int filial)
{
    return Le_Config_Filial_Silencioso(QStringLiteral("TXT"), chave, QString::number(filial), false).trimmed();
}

QString textoDaFalha(const std::exception& e)
{
    return textoDoErro(e);
}

QString entre(const QString& texto, const QString& grupo, const QString& elemento)
{
    QString v;
    Extrai_Texto_Entre_Duplo(QLatin1Char('<') + grupo, QStringLiteral("</") + grupo + QLatin1Char('>'),
        QLatin1Char('<') + elemento + QLatin1Char('>'), QStringLiteral("</") + elemento + QLatin1Char('>'), texto, v);
    return v;
}

void apagar(const QString& caminho)
{
    if (!caminho.isEmpty() && QFileInfo::exists(caminho))
        QFile::remove(caminho);
}

// The issuing branch: the flow's, else the one of the document it holds.
int filialDe(FluxoEmissaoNFCe& fluxo, int chaveDocumento)
{
    if (fluxo.filialEmitente() <= 0)
        fluxo.definirFilialEmitente(Consulta_Valor_SQL(
            QStringLiteral("SELECT FILIAL FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chaveDocumento })
                                        .toInt());
    return fluxo.filialEmitente();
}

bool contingenciaPermitida(int filial)
{
    return configFilial(kUsaContingencia, filial).toUpper() == QLatin1String("S");
}

// The copies of a contingency DANFC-e: a whole number; an empty or unreadable setting prints one, so the
// consumer always leaves with the note.
int copiasContingencia(int filial)
{
    bool ok = false;
    const int copias = configFilial(QStringLiteral("NFCE_QTD_VIAS_CONTINGENCIA"), filial).toInt(&ok);
    return ok && copias > 0 ? copias : 1;
}

// The XML is taken by value: the print reloads the component's notes, which may hold it.
void imprimir(FluxoEmissaoNFCe& fluxo, const QString xml, int copias)
{
    bool impresso = false;
    QString erro;
    try {
        impresso = Imprime_DANFCe(fluxo.componente(), xml, copias, impressorasEmUso().sImpressoraNFCe);
    } catch (const std::exception& e) {
        erro = textoDaFalha(e);
    }
    if (impresso)
        return;
    fluxo.gravaLog(QStringLiteral("Falha ao imprimir o DANFC-e: ") + erro);
    ExibeMsg(QStringLiteral("A NFC-e foi gravada, mas o DANFC-e não pôde ser impresso. Reimprima-o pelo "
                            "Gerenciador de NFC-e.")
            + (erro.isEmpty() ? QString() : QStringLiteral("||") + erro),
        QStringLiteral("Impressão do DANFC-e"), MsgErro);
}

// The clerk is told that the note was issued, in contingency, and why: a sale that went on without the tax
// authority must not look like one that failed, nor like one that was authorised.
void avisarContingencia(FluxoEmissaoNFCe& fluxo)
{
    const int numero
        = fluxo.componente().NotasFiscais().Count() > 0 ? fluxo.componente().NotasFiscais()[0].NFe.Ide.nNF : 0;
    const QString causa
        = fluxo.causaFalhaConexao().isEmpty() ? QStringLiteral("não informado") : fluxo.causaFalhaConexao();
    fluxo.gravaLog(QStringLiteral("NFC-e %1 emitida em contingência. Motivo: ").arg(numero) + causa);
    ExibeMsg(QStringLiteral("A NFC-e nº %1 foi emitida em CONTINGÊNCIA (off-line) e impressa: a venda está "
                            "registrada, mas a nota ainda não foi autorizada pela SEFAZ.|Ela será enviada pelo "
                            "Gerenciador de NFC-e quando a comunicação voltar.||Motivo: ")
                 .arg(numero)
            + causa,
        QStringLiteral("NFC-e emitida em contingência"), MsgAviso);
}

// An authorised contingency note is kept as an online one is: its nfeProc (the note with the authority's protocol)
// as "<key>-nfce.xml", which the manager, the reprint and the accountant's delivery look for. The status is
// already stored; a file that cannot be written is told, with where it was expected.
void gravarNotaAutorizada(FluxoEmissaoNFCe& fluxo)
{
    const QString arquivo = fluxo.arquivoNota();
    QString erro;
    try {
        dfe::nfe::NotaFiscal& nota = fluxo.componente().NotasFiscais()[0];
        if (!nota.XMLOriginal.contains(QLatin1String("<protNFe")))
            erro = QStringLiteral("a resposta da SEFAZ não trouxe o protocolo da nota");
        else if (!nota.GravarXML(QFileInfo(arquivo).fileName(), QFileInfo(arquivo).path()))
            erro = QStringLiteral("o arquivo não pôde ser gravado");
    } catch (const std::exception& e) {
        erro = textoDaFalha(e);
    }
    if (erro.isEmpty())
        return;
    fluxo.gravaLog(QStringLiteral("XML autorizado não gravado em ") + arquivo + QStringLiteral(": ") + erro);
    ExibeMsg(QStringLiteral("Prezado Usuário, sua NFC-e foi autorizada, mas o sistema não conseguiu gravar o Arquivo "
                            "XML no caminho abaixo:||")
            + arquivo + QStringLiteral("||Erro: ") + erro,
        QStringLiteral("Arquivo XML"), MsgAviso);
}

// The answer's status, reason and protocol, read as the flow reads an authorisation.
struct Resultado {
    QString cStat, xMotivo, nProt;
    bool daNota = false; // the status is the note's (inside its protocol), not one about the request
};
Resultado lerResultado(const QString& resposta)
{
    Resultado r;
    r.cStat = entre(resposta, QStringLiteral("infProt"), QStringLiteral("cStat"));
    r.xMotivo = entre(resposta, QStringLiteral("infProt"), QStringLiteral("xMotivo"));
    r.daNota = !r.cStat.isEmpty();
    if (r.cStat.isEmpty()) {
        r.cStat = entre(resposta, QStringLiteral("retEnviNFe"), QStringLiteral("cStat"));
        r.xMotivo = entre(resposta, QStringLiteral("retEnviNFe"), QStringLiteral("xMotivo"));
    }
    r.nProt = entre(resposta, QStringLiteral("infProt"), QStringLiteral("nProt"));
    return r;
}

QString enviar(FluxoEmissaoNFCe& fluxo)
{
    const QString sincronia
        = configFilial(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_TIPO_SINCRONIA"), fluxo.filialEmitente())
              .toUpper();
    if (sincronia == QLatin1String("SINCRONO"))
        return Envia_Lote_Sincrono(fluxo.componente());
    if (sincronia == QLatin1String("ASSINCRONO"))
        return Envia_Lote_Assincrono(fluxo.componente());
    throw Erro(
        QStringLiteral("O tipo de envio da NFC-e (NOTA_FISCAL_CONSUMIDOR_ELETRONICA_TIPO_SINCRONIA) da filial %1 "
                       "não está configurado: informe SINCRONO ou ASSINCRONO na configuração do sistema, aba NFCe.")
            .arg(fluxo.filialEmitente()));
}

// A settled abandoned note: its status, and "X" (a used number, no longer waiting) in place of "A".
// Written while the note still waits as "A": another workstation settling it at the same moment asked the same
// authority and wrote its answer first. A unit that lost the row to another writer runs again on the row as stored.
void gravarAcerto(int chave, const QString& status, bool acertada)
{
    Repete_Se_Conflito([&] {
        UnidadeDeTrabalho u(QStringLiteral("ACERTO DE NFCE ABANDONADA PARA CONTINGENCIA"));
        const Condicao nota(QStringLiteral(" WHERE CHAVE_TABELA = ?"), { chave });
        if (acertada)
            Acerta_NFC_Abandonadas(u, status, nota);
        else
            Grava_Status_NF(u, QVariant(), Condicao(nota.sql + QStringLiteral(" AND NFE_ENVIADA = 'A'"), nota.valores));
        u.commit(QStringLiteral("ACERTOU NFCE ABANDONADA PARA CONTINGENCIA"));
    });
}

// An abandoned note the authority authorised (its answer was lost) is a note issued and then cancelled: before its
// cancellation its authorised XML is kept as any authorised note's, rebuilt from the batch that carried it, so the
// issued-notes report and the accountant's package hold it beside its cancellation event. A file that cannot be
// written fails (the note stays waiting); a note with no batch of its own has nothing to rebuild from.
void guardarAutorizadaAbandonada(const QString& chaveNFe, int filial)
{
    QFile f(plataforma::caminhoLocal(Arquivo_XML_NFCe(chaveNFe, filial)));
    if (f.open(QIODevice::ReadOnly) && f.readAll().contains("<protNFe"))
        return;
    f.close();
    Recria_XML_NFCe_Dos_Lotes(chaveNFe, filial);
}

bool em(const QString& s, std::initializer_list<const char*> lista)
{
    for (const char* c : lista)
        if (s == QLatin1String(c))
            return true;
    return false;
}

} // namespace

QSqlQuery Consulta_NFCe_Contingencia(int chaveNFCe)
{
    return Abre_Query(kColunas
            + QStringLiteral("WHERE (VN.STATUS_NF = '-50' OR VN.TP_EMISS = 9) AND VB.STATUS = 'Q' AND "
                             "VN.CHAVE_TABELA = ? ORDER BY VB_PED.CHAVE_TABELA"),
        { chaveNFCe });
}

QString Extrai_cStat_Consulta(const QString& resposta)
{
    const QString c = entre(resposta, QStringLiteral("infProt"), QStringLiteral("cStat"));
    return c.isEmpty() ? entre(resposta, QStringLiteral("retConsSitNFe"), QStringLiteral("cStat")) : c;
}

QString Extrai_nProt(const QString& resposta)
{
    QString p;
    Le_nProt(resposta, p);
    return p;
}

void ContingenciaNFCeOffline::ativarContingenciaAutomatica()
{
    try {
        FluxoNFCe& fluxo = F_NFC000_FluxoNFCe();
        const int filial = fluxo.filialEmitente() > 0 ? fluxo.filialEmitente() : sessao().iCodigoFilial;
        // A branch set to "9" on the configuration screen stays as the user left it. One already at "10" (every note
        // while the authority is out of reach comes here) is not written again: a forced write for the same value.
        const QString atual = configFilial(kChaveContingencia, filial);
        if (contingenciaPermitida(filial) && atual != QLatin1String("9") && atual != QLatin1String("10"))
            ConfigGrava_Filial(kChaveContingencia, QStringLiteral("10"), QString(), QString::number(filial));
    } catch (const std::exception&) {
    }
}

// A failed send told apart: another failure is logged (false); a connection failure is logged with its
// technical text and its cause and, unless the branch works offline already, turns the automatic contingency on
// (true).
bool ContingenciaNFCeOffline::falhaDeConexaoRegistrada(FluxoEmissaoNFCe& fluxo, const std::exception& falha, int filial)
{
    const QString m = textoDaFalha(falha);
    if (!fluxo.falhaDeConexao(m)) {
        if (!m.isEmpty())
            fluxo.gravaLog(m);
        return false;
    }
    fluxo.gravaLog(QStringLiteral("Descrição Técnica do Erro: ") + m);
    fluxo.registrarFalhaConexao(falha);
    if (configFilial(kChaveContingencia, filial) != QLatin1String("9"))
        ativarContingenciaAutomatica();
    return true;
}

bool ContingenciaNFCeOffline::emitirContingencia(FluxoEmissaoNFCe& fluxo)
{
    const int filial = filialDe(fluxo, fluxo.chaveNFCe());
    fluxo.gravaLog(QStringLiteral("Gerando DataSet do Envio em Contingência"));
    if (!fluxo.gerarDataSet(true))
        return false;
    fluxo.gravaLog(QStringLiteral("DataSet gerado com sucesso!"));
    if (fluxo.componente().NotasFiscais().Count() > 0)
        fluxo.host().acrescentarXml(
            HostEmissaoNFCe::Caixa::XmlParaAssinar, fluxo.componente().NotasFiscais()[0].XMLOriginal);
    fluxo.gravaLog(QStringLiteral("Assinando XML em contingência"));
    fluxo.definirXmlAssinado(QString());
    const QString xml = fluxo.assinarXML();
    fluxo.definirXmlAssinado(xml);
    if (xml.isEmpty())
        return false;
    fluxo.gravaLog(QStringLiteral("Xml Assinado com sucesso!"));
    fluxo.host().acrescentarXml(HostEmissaoNFCe::Caixa::XmlAssinado, xml);

    const QString arquivo = fluxo.arquivoContingencia();
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml.toUtf8()) < 0 || !f.commit())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo da NFC-e em contingência ") + arquivo);
    fluxo.definirCaminhoUltimoXml(arquivo);
    fluxo.gravaLog(QStringLiteral("Salvando dados da NFCe no banco de dados"));
    fluxo.salvarDados(xml, false);
    fluxo.gravaLog(QStringLiteral("Dados salvos no banco de dados"));
    fluxo.gravaLog(QStringLiteral("Imprimindo NFCe em contingencia"));
    imprimir(fluxo, xml, copiasContingencia(filial));
    Encerra_Numero_Inicial_NFCe(filial);
    avisarContingencia(fluxo);
    return true;
}

bool ContingenciaNFCeOffline::reemitirContingenciaRejeitada(FluxoEmissaoNFCe& fluxo, int filialEmitente)
{
    fluxo.definirFilialEmitente(std::max(filialEmitente, 0)); // 0: the order's own branch
    const int filial = filialDe(fluxo, fluxo.chavePedido());
    bool resultado = false;
    try {
        // The order keeps its state: the new note's own row tells that it is on its way.
        const int numero = Consulta_Valor_SQL(
            QStringLiteral("SELECT NR_NF FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { fluxo.chaveNFCe() })
                               .toInt();
        fluxo.gravaLog(QStringLiteral("Dados iniciais validados com sucesso!"));
        fluxo.gravaLog(QStringLiteral("Vai Clonar pedido para gerar NFCe"));
        const ResultadoCloneNFC clone = NovaNFC(fluxo.chavePedido(), numero, QString::number(filial));
        if (clone.chave <= 0)
            throw Erro(QStringLiteral("ERRO AO GRAVAR NFC"));
        fluxo.definirChaveNFCe(clone.chave);
        {
            UnidadeDeTrabalho u(
                QStringLiteral("PREPARANDO PARA ALTERAR O REGISTRO DA CONTINGENCIA SETANDO TP_EMISS = 9"));
            RodaSqlGenerico(
                QStringLiteral("UPDATE VEN_NF SET TP_EMISS = 9 WHERE CHAVE_TABELA = ?"), u, { clone.chave });
            u.commit(QStringLiteral("ALTERARADO O REGISTRO DA CONTINGENCIA"));
        }
        fluxo.gravaLog(QStringLiteral("Configurando componente NFCe..."));
        fluxo.configurarComponente(false);
        if (configFilial(kChaveContingencia, filial) == QLatin1String("10"))
            throw Falha_Filial_Em_Contingencia();
        fluxo.emitirModoNormal(true, false);
        resultado = true;
    } catch (const AbortoSilencioso&) {
    } catch (const std::exception& e) {
        if (falhaDeConexaoRegistrada(fluxo, e, filial)) {
            if (contingenciaPermitida(filial))
                emitirContingencia(fluxo);
            else if (fluxo.host().temContador())
                fluxo.tentarReenvio();
        }
    }
    fluxo.host().exibirPronto();
    return resultado;
}

bool ContingenciaNFCeOffline::enviarNFCeContingencia(FluxoEmissaoNFCe& fluxo)
{
    const int chaveDocumento = fluxo.chavePedido();
    fluxo.definirFilialEmitente(0);
    // The issuing branch comes with the note's row (the same document's); a note not found has it asked alone. The
    // look-up raises nothing: a failure reads as no note.
    QSqlQuery nota = Consulta_NFCe_Contingencia(chaveDocumento);
    const bool achada = nota.isActive() && nota.next();
    if (achada)
        fluxo.definirFilialEmitente(nota.value(cFilial).toInt());
    const int filial = filialDe(fluxo, chaveDocumento);
    bool resultado = false;
    try {
        if (!achada) {
            ExibeMsg(QStringLiteral("A NFC-e em contingência escolhida não foi encontrada (ou não está mais pendente). "
                                    "Atualize a lista do gerenciador e tente novamente."),
                QStringLiteral("Envio de NFCe gerada em contingência"), MsgInformacao);
            fluxo.host().exibirPronto();
            return false;
        }
        // The flow works on the note's own order and document, so the answer is stored on them and a renumbering
        // rebuilds this note.
        fluxo.definirChavePedido(nota.value(cPedido).toInt());
        fluxo.definirChaveNFCe(nota.value(cChave).toInt());
        fluxo.configurarComponente(true);
        Reenviar_XML_Contingencia(fluxo);
        Trata_NFCe_A_Inutilizar();
        {
            UnidadeDeTrabalho u(QStringLiteral("CONTINGENCIA NFCE ENCERRADA"));
            // Written only where it is not "1" already: after the first note of a resend the others would each
            // commit the same value again, a forced write per note for nothing.
            RodaSqlGenerico(QStringLiteral("UPDATE CONFIG SET CONTEUDO = '1' WHERE SECAO_CAMPO = ? AND FILIAL = ? AND "
                                           "CONTEUDO IS DISTINCT FROM '1'"),
                u, { kChaveContingencia, filial });
            u.commit(QStringLiteral("CONTINGENCIA NFCE ENCERRADA"));
        }
        resultado = true;
    } catch (const AbortoSilencioso&) {
    } catch (const std::exception& e) {
        const QString m = textoDaFalha(e);
        if (falhaDeConexaoRegistrada(fluxo, e, filial)) {
            // Retried only where the host lends a counter and an interrupt; the manager lends neither and has
            // already told the user to send again later.
            if (!contingenciaPermitida(filial) && m != QLatin1String("CONTINGENCIA") && fluxo.host().temContador()
                && fluxo.host().temInterrupcao())
                fluxo.tentarReenvio();
        }
    }
    fluxo.host().exibirPronto();
    return resultado;
}

bool ContingenciaNFCeOffline::Reenviar_XML_Contingencia(FluxoEmissaoNFCe& fluxo)
{
    fluxo.gravaLog(QStringLiteral("Emissão em modo Normal iniciada!"));
    QString xml = fluxo.host().xmlAssinado();
    xml.remove(QStringLiteral("\r\n"));
    fluxo.definirXmlAssinado(xml);
    if (xml.isEmpty())
        return false;
    try {
        fluxo.gravaLog(QStringLiteral("Enviando XML para sefaz..."));
        dfe::nfe::TDfxNFe& componente = fluxo.componente();
        componente.NotasFiscais().Clear();
        componente.NotasFiscais().LoadFromString(xml);
        const QString resposta = enviar(fluxo);
        fluxo.host().acrescentarXml(HostEmissaoNFCe::Caixa::Resposta, resposta);
        apagar(QString(fluxo.arquivoNota()).replace(QStringLiteral("-nfce.xml"), QStringLiteral("-nfe.xml")));
        fluxo.gravaLog(QStringLiteral("XML enviado para sefaz!"));
        if (resposta.isEmpty()) {
            fluxo.gravaLog(kTextoN);
            fluxo.gravaLog(QStringLiteral("Retorno Vazio"));
            fluxo.host().fecharEspera();
            throw Falha_Resposta_Vazia();
        }
        const Resultado r = lerResultado(resposta);
        QString mensagem;
        Mensagem_Sefaz_Ini(r.cStat, mensagem);
        fluxo.gravaLog(QStringLiteral("Resultado do Envio: Status - [") + r.cStat + QStringLiteral("] Motivo: [")
            + mensagem + QLatin1Char(']'));
        const auto autorizada = [&](const QString& resultado) {
            fluxo.definirCaminhoUltimoXml(fluxo.arquivoNota());
            fluxo.salvarDados(resultado, true);
            gravarNotaAutorizada(fluxo);
            Encerra_Numero_Inicial_NFCe(fluxo.filialEmitente());
            fluxo.host().mostrarEspera(QStringLiteral("Imprimindo NFCe..."));
            imprimir(fluxo, componente.NotasFiscais()[0].XMLOriginal, 1);
            fluxo.host().fecharEspera();
            return true;
        };
        if (r.cStat == QLatin1String("100") || r.cStat == QLatin1String("150"))
            return autorizada(resposta);
        // A duplicity of the note's own key: the authority holds it (an earlier send whose answer was lost). It is
        // asked about the key; only a key it does not know is renumbered.
        if (r.cStat == QLatin1String("204")) {
            fluxo.gravaLog(QStringLiteral("Duplicidade da própria chave: consultando a NFC-e pela chave..."));
            const QString consulta = Consulta_Chave_NFCe(componente);
            fluxo.host().acrescentarXml(HostEmissaoNFCe::Caixa::Resposta, consulta);
            const QString situacao = entre(consulta, QStringLiteral("retConsSitNFe"), QStringLiteral("cStat"));
            fluxo.gravaLog(QStringLiteral("Situação da NFC-e na SEFAZ: ") + situacao);
            if (situacao == QLatin1String("100") || situacao == QLatin1String("150"))
                return autorizada(consulta);
            if (situacao != QLatin1String("217")) {
                ExibeMsg(QStringLiteral("Não foi possível saber se a NFC-e em contingência foi autorizada: a consulta "
                                        "pela chave respondeu ")
                        + situacao + QStringLiteral(". Ela não foi renumerada; envie-a de novo mais tarde."),
                    QStringLiteral("Envio de NFCe gerada em contingência"), MsgAviso);
                return false;
            }
        }
        if (r.cStat == QLatin1String("204") || r.cStat == QLatin1String("539")) {
            const QString linha(79, QLatin1Char('='));
            fluxo.gravaLog(linha);
            fluxo.gravaLog(QStringLiteral("Duplicidade Detectada, sistema gerando nova numeração..."));
            // The next number no other document holds, chosen and written under the order-saving lock like every
            // NFC-e number.
            const ResultadoCloneNFC r = RenumeraNFC(fluxo.chaveNFCe(), componente.NotasFiscais()[0].NFe.Ide.nNF + 1,
                QString::number(fluxo.filialEmitente()));
            if (r.chave == 0)
                return false; // the user was told
            fluxo.gravaLog(QStringLiteral("Nova tentativa de envio usando o numero: ") + QString::number(r.numero));
            fluxo.gravaLog(linha);
            apagar(fluxo.arquivoNota());
            return fluxo.reemitirNovaNumeracao(true);
        }
        ExibeMsg(QStringLiteral("NFCe foi rejeitada, verifique o problema e envie novamente ao SEFAZ.\r\n") + r.cStat
                + QLatin1Char('-') + (r.xMotivo.isEmpty() ? mensagem : r.xMotivo),
            QStringLiteral("Mensagem de Retorno da Sefaz"), MsgInformacao);
        // An answer about the request (656 ...) leaves the pending note as it was, to be sent again.
        if (r.daNota)
            fluxo.salvarDados(resposta, true);
        apagar(fluxo.arquivoNota());
        return false;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& e) {
        const QString m = textoDaFalha(e);
        if (!fluxo.falhaDeConexao(m)) {
            // Any other failure (a refused request, an unreadable answer) is said, and the note stays pending:
            // an empty text is one the user was already told.
            if (!m.isEmpty()) {
                const QString aviso = QStringLiteral("A NFC-e em contingência não foi enviada à SEFAZ e continua "
                                                     "pendente.||Motivo: ")
                    + m;
                fluxo.gravaLog(aviso);
                ExibeMsg(aviso, QStringLiteral("Envio de NFCe gerada em contingência"), MsgErro);
            }
            return false;
        }
        fluxo.gravaLog(kTextoN);
        ExibeMsg(kTextoN, QStringLiteral("Envio de NFCe gerada em contingência"), MsgInformacao);
        throw;
    }
}

namespace {

struct Abandonada {
    int chave = 0;
    QString chaveNFe;
    int numero = 0;
    QDate emissao;
    int filial = 0;
    int serie = 0;
};

// The notes marked "A" that the query's condition picks, in key order.
QList<Abandonada> abandonadas(const QString& condicao, const QVariantList& valores = {})
{
    QSqlQuery q = Abre_Query(kColunas + QStringLiteral("WHERE VN.NFE_ENVIADA = 'A' ") + condicao
            + QStringLiteral(" ORDER BY VN.CHAVE_TABELA"),
        valores);
    QList<Abandonada> notas;
    while (q.isActive() && q.next())
        notas << Abandonada { q.value(cChave).toInt(), q.value(cChaveNFe).toString().trimmed(), q.value(cNrNF).toInt(),
            q.value(cEmissao).toDate(), q.value(cFilial).toInt(), q.value(cSerie).toInt() };
    return notas;
}

// One abandoned note settled at the authority with its own branch's CNPJ, folder and series: cancelled when it holds
// it authorised, its number voided when it never received it; any other answer leaves it waiting as "A".
void acertar(const Abandonada& n)
{
    const QString cnpj = configFilial(QStringLiteral("EMPRESA-CGC"), n.filial);
    const int serie = n.serie > 0
        ? n.serie
        : Somente_Digitos(configFilial(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_SERIENF"), n.filial)).toInt();
    const auto inutilizar = [&] {
        QString resposta;
        servicosSefazNFCe().inutilizar(n.emissao.toString(QStringLiteral("yy")),
            QStringLiteral("CONTROLE DE NOTAS EM CONTINGENCIA"), QString::number(serie), QString::number(n.numero),
            QString::number(n.numero), QStringLiteral("65"), cnpj, resposta);
        const QString status = entre(resposta, QStringLiteral("retInutNFe"), QStringLiteral("cStat"));
        const bool inutilizada = em(status, { "102", "206", "256", "563" });
        gravarAcerto(n.chave, inutilizada ? QStringLiteral("102") : QString(), inutilizada);
    };
    try {
        if (n.chaveNFe.isEmpty()) {
            inutilizar();
            return;
        }
        const QString arquivo = Arquivo_XML_NFCe(n.chaveNFe, n.filial);
        QString consulta;
        servicosSefazNFCe().consultar(n.chaveNFe, QString(), cnpj,
            QFileInfo::exists(plataforma::caminhoLocal(arquivo)) ? plataforma::caminhoLocal(arquivo) : QString(),
            consulta);
        const QString cStat = Extrai_cStat_Consulta(consulta);
        if (cStat == QLatin1String("217")) {
            inutilizar(); // the authority never received it: its number is voided
        } else if (cStat == QLatin1String("100") || cStat == QLatin1String("150")) {
            // Authorised: cancelled with its own protocol; without one nothing is sent and it stays "A".
            const QString protocolo = Extrai_nProt(consulta);
            if (protocolo.isEmpty())
                return;
            guardarAutorizadaAbandonada(n.chaveNFe, n.filial);
            QString resposta;
            servicosSefazNFCe().cancelar(QStringLiteral("1"), n.chaveNFe, protocolo,
                QStringLiteral("Nota cancela por motivo de duplicidade"), cnpj, QStringLiteral("NFCE"), resposta);
            const QString status = entre(resposta, QStringLiteral("retEvento"), QStringLiteral("cStat"));
            const bool cancelada = em(status, { "135", "155" });
            gravarAcerto(n.chave, cancelada ? status : QString(), cancelada);
        } else if (em(cStat, { "101", "135", "155" })) {
            gravarAcerto(n.chave, cStat, true); // already cancelled
        }
        // Any other answer (none, a failure, a denial) leaves it waiting as "A" for the next send.
    } catch (const AbortoSilencioso&) {
    } catch (const std::exception& e) {
        ExibeMsg(QStringLiteral("Não foi possível acertar a NFC-e ") + QString::number(n.numero)
                + QStringLiteral(" abandonada na contingência; ela continua pendente.||") + textoDaFalha(e),
            QStringLiteral("Envio de NFCe gerada em contingência"), MsgErro);
    }
}

} // namespace

void ContingenciaNFCeOffline::Trata_NFCe_A_Inutilizar()
{
    for (const Abandonada& n : abandonadas({}))
        acertar(n);
}

void Acerta_NFCe_Abandonada(int chaveNFCe)
{
    for (const Abandonada& n : abandonadas(QStringLiteral("AND VN.CHAVE_TABELA = ?"), { chaveNFCe }))
        acertar(n);
}

void Instala_Contingencia_NFCe()
{
    definirContingenciaNFCe(std::make_unique<ContingenciaNFCeOffline>());
}

} // namespace pellurix
