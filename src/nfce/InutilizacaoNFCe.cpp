#include "nfce/InutilizacaoNFCe.h"

#include "nfce/CloneNFC.h"
#include "nfce/PassosEnvioNFCe.h"
#include "nfce/SalvaDadosNFCe.h"
#include "nfce/ServicosSefazNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/logs/ArquivosTexto.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/Inutilizacao.h"

#include <QSqlQuery>
#include <QStringList>

namespace pellurix {

namespace {

const QString kTitulo = QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO NFC");

// A transport failure of a request that may have reached the authority: sent, and no answer came back.
bool respostaPerdida(const QString& falha)
{
    return falha.toUpper().contains(QStringLiteral("ERRO HTTP:")) && Envio_Pode_Ter_Chegado(falha);
}

// Answers that void the range: granted, or already voided wholly or in part.
bool concedida(const QString& cStat)
{
    return Desfecho_Inutilizacao(cStat) == DesfechoSefaz::Feito;
}

QString valorRetorno(const QString& resposta, const QString& elemento)
{
    QString v;
    Extrai_Texto_Entre_Duplo(QStringLiteral("<retInutNFe "), QStringLiteral("</retInutNFe>"),
        QLatin1Char('<') + elemento + QLatin1Char('>'), QStringLiteral("</") + elemento + QLatin1Char('>'), resposta,
        v);
    return v;
}

QString cnpjConfigurado(int filial)
{
    return Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), QString::number(filial));
}

int chaveDocumento(const QString& chave)
{
    bool ok = false;
    const int n = chave.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The numbers of the range held by notes issued offline and still to be sent, the one the screen was opened for left
// out (the user chose to void it): the authority knows nothing of them yet, so it would void a number a consumer holds
// printed. Read in the caller's unit when one is in use.
QStringList emContingenciaNaFaixa(int filial, const CamposInutilizacaoNFCe& campos, int chaveAtual)
{
    QStringList numeros;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT B.NR_NF FROM VEN_BASIC B JOIN VEN_NF N ON N.CHAVE_TABELA = B.CHAVE_TABELA WHERE "
                       "B.TIPO_DOC = 'NFC' AND B.FILIAL = ? AND B.SERIE_NF = ? AND B.NR_NF BETWEEN ? AND ? AND "
                       "B.CHAVE_TABELA <> ? AND N.NFE_ENVIADA = 'X' AND COALESCE(N.STATUS_NF, '') <> '102' "
                       "ORDER BY B.NR_NF"),
        { filial, Somente_Digitos(campos.serie).toInt(), campos.nfInicial.trimmed().toInt(),
            campos.nfFinal.trimmed().toInt(), chaveAtual });
    while (q.next())
        numeros << q.value(0).toString();
    return numeros;
}

QString textoEmContingencia(const QStringList& numeros)
{
    return QStringLiteral("A NFC-e nº %1 da faixa foi emitida em contingência e ainda será transmitida à SEFAZ: seu "
                          "número não pode ser inutilizado.")
        .arg(numeros.join(QStringLiteral(", ")));
}

} // namespace

int Filial_Inutilizacao_NFCe(const QString& chaveNFCeAtual)
{
    const int chave = chaveDocumento(chaveNFCeAtual);
    const int filial = chave > 0
        ? Consulta_Valor_SQL(QStringLiteral("SELECT FILIAL FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave }).toInt()
        : 0;
    return filial > 0 ? filial : sessao().iCodigoFilial;
}

CamposInutilizacaoNFCe Campos_Iniciais_Inutilizacao_NFCe(
    const QString& nrNFCeAtual, const QString& chaveNFCeAtual, const QString& nrFinal)
{
    const int filial = Filial_Inutilizacao_NFCe(chaveNFCeAtual);
    CamposInutilizacaoNFCe c;
    QString cnpj = cnpjConfigurado(filial);
    c.cnpj = cnpj.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
    c.ano = plataforma::hoje().toString(QStringLiteral("yy"));
    c.modelo = QStringLiteral("65");
    // The series the document was numbered in, else the branch's.
    const int chave = chaveDocumento(chaveNFCeAtual);
    const int serieDocumento = chave > 0
        ? Consulta_Valor_SQL(QStringLiteral("SELECT SERIE_NF FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave }).toInt()
        : 0;
    c.serie = serieDocumento > 0 ? QString::number(serieDocumento)
                                 : Le_Config_Filial(QStringLiteral("TXT"),
                                     QStringLiteral("NOTA_FISCAL_CONSUMIDOR_SERIENF"), QString::number(filial));
    c.nfInicial = nrNFCeAtual;
    c.nfFinal = nrFinal.isEmpty() ? nrNFCeAtual : nrFinal;
    c.justificativa = QStringLiteral("SISTEMA PULOU A NUMERAÇÃO DA NFC");
    return c;
}

QString Campos_Vazios_Inutilizacao_NFCe(const CamposInutilizacaoNFCe& c)
{
    const std::pair<const char*, const QString*> campos[]
        = { { "Ano", &c.ano }, { "Serie", &c.serie }, { "Modelo", &c.modelo }, { "NF Inicial", &c.nfInicial },
              { "NF Final", &c.nfFinal }, { "Justificativa", &c.justificativa }, { "CNPJ", &c.cnpj } };
    QStringList vazios;
    for (const auto& [rotulo, valor] : campos)
        if (valor->isEmpty())
            vazios << QString::fromUtf8(rotulo);
    return vazios.join(QStringLiteral(", "));
}

bool Valida_Campos(const CamposInutilizacaoNFCe& campos)
{
    const QString vazios = Campos_Vazios_Inutilizacao_NFCe(campos);
    if (vazios.isEmpty())
        return true;
    ExibeMsg(QStringLiteral("O preenchimento de todos os campos é obrigatório. Os seguintes campos não foram "
                            "preenchidos: |")
            + vazios,
        QStringLiteral("Inutilização de NFC-e"), MsgInformacao, 16);
    return false;
}

InutilizacaoNFCe::InutilizacaoNFCe(QString chaveNFCeAtual)
    : m_chaveNFCeAtual(std::move(chaveNFCeAtual))
    , m_filial(Filial_Inutilizacao_NFCe(m_chaveNFCeAtual))
{
}

bool InutilizacaoNFCe::Inutilizar(const CamposInutilizacaoNFCe& campos)
{
    if (!Valida_Campos(campos))
        return false;
    const QStringList emContingencia = emContingenciaNaFaixa(m_filial, campos, chaveDocumento(m_chaveNFCeAtual));
    if (!emContingencia.isEmpty()) {
        ExibeMsg(
            QStringLiteral("Numeração NÃO FOI inutilizada||") + textoEmContingencia(emContingencia), kTitulo, MsgErro);
        return false;
    }
    m_relatorio << QStringLiteral("LoadConfing...");
    // The request, and whether its outcome is unknown: sent, and no answer came back. What failed before it left is
    // told as a failure.
    QString falhaDeConexao;
    const auto enviar = [&] {
        QString resposta;
        try {
            const QString devolvido = servicosSefazNFCe().inutilizar(campos.ano, campos.justificativa, campos.serie,
                campos.nfInicial, campos.nfFinal, campos.modelo, cnpjConfigurado(m_filial), resposta);
            m_retorno = resposta;
            m_relatorio << QStringLiteral("XML Retorno Inutilziar NFCe:") + resposta;
            if (resposta.isEmpty())
                m_relatorio << QStringLiteral("Erro Inutilziar NFCe:") << devolvido;
            if (!valorRetorno(m_retorno, QStringLiteral("cStat")).isEmpty() || !respostaPerdida(devolvido))
                return false;
            falhaDeConexao = devolvido;
            return true;
        } catch (const std::exception& e) {
            m_retorno = resposta;
            const QString erro = textoDoErro(e);
            m_relatorio << QStringLiteral("Erro Inutilziar NFCe:") << erro;
            if (respostaPerdida(erro)) {
                falhaDeConexao = erro;
                return true;
            }
            ExibeMsg(QStringLiteral("Erro ao inutilizar a numeração da NFC-e: ") + erro,
                QStringLiteral("ERRO Inutilizar NFCe"), MsgErro);
            return false;
        }
    };
    // An answer lost on the way leaves the voiding unknown: the authority may have voided the range. The same request
    // is sent once more, which it answers as already voided when it did; a number is never left voided there and free
    // here.
    if (enviar() && enviar()) {
        ExibeMsg(Texto_Inutilizacao_Sem_Resposta(falhaDeConexao), kTitulo, MsgErro);
        return false;
    }

    static const std::pair<const char*, const char*> kLinhas[] = { { "- Motivo................: ", "xMotivo" },
        { "- Ambiente..............: ", "tpAmb" }, { "- Status................: ", "cStat" },
        { "- Nr Inicial inutilizado: ", "nNFIni" }, { "- Nr Final inutilizado..: ", "nNFFin" },
        { "- CNPJ..................: ", "CNPJ" }, { "- Protocolo.............: ", "nProt" },
        { "- UF....................: ", "cUF" }, { "- Ano...................: ", "ano" },
        { "- Modelo................: ", "mod" }, { "- Série.................: ", "serie" },
        { "- Data/Hora Recebimento.: ", "dhRecbto" }, { "- Aplicação.............: ", "verAplic" } };
    m_relatorio << QString();
    for (const auto& [rotulo, elemento] : kLinhas)
        m_relatorio << QString::fromUtf8(rotulo) + valorRetorno(m_retorno, QString::fromLatin1(elemento));

    const QString cStat = valorRetorno(m_retorno, QStringLiteral("cStat"));
    const QString xMotivo = valorRetorno(m_retorno, QStringLiteral("xMotivo"));
    if (!concedida(cStat)) {
        ExibeMsg(QStringLiteral("Numeração NÃO FOI inutilizada||") + xMotivo, kTitulo, MsgErro);
        return false;
    }
    // The records carry the branch whose numbers were voided and the series voided, so another branch or series
    // keeps its own numbers. They and the notes' marks are written whole or not at all, under the lock every new
    // NFC-e takes its number under: a note numbered meanwhile by another workstation either sees the records (and
    // takes the next number) or is seen by them (a note issued offline is then no note to void: nothing is recorded).
    const FalhaSobTravaNFC falha { kTitulo,
        QStringLiteral("A inutilização foi aceita pela SEFAZ, mas NÃO foi registrada no sistema.||") };
    const bool registrada = Sob_Trava_Numeracao_NFC(
        [&](UnidadeDeTrabalho& unidade) {
            const QStringList emitidas = emContingenciaNaFaixa(m_filial, campos, chaveDocumento(m_chaveNFCeAtual));
            if (!emitidas.isEmpty())
                throw Erro(textoEmContingencia(emitidas));
            Registra_Inutilizacao_NF(campos.nfInicial, campos.nfFinal, QStringLiteral("NFC"), QStringLiteral("INC"),
                m_filial, Somente_Digitos(campos.serie).toInt(), unidade);
            marcarInutilizadas(campos, unidade);
        },
        falha);
    if (!registrada)
        return false;
    ExibeMsg(QStringLiteral("Numeração FOI inutilizada com sucesso||") + xMotivo, kTitulo, MsgInformacao);
    return true;
}

// The authority holds no note of a voided number: every NFC document of the branch and series in the range that it
// never took (a refused note whose number was passed over, the one of the opening, a note issued offline or sent
// without an answer, whose number the user chose to void) is voided now.
void InutilizacaoNFCe::marcarInutilizadas(const CamposInutilizacaoNFCe& campos, UnidadeDeTrabalho& unidade)
{
    bool ok1 = false, ok2 = false;
    const int inicio = campos.nfInicial.trimmed().toInt(&ok1);
    const int fim = campos.nfFinal.trimmed().toInt(&ok2);
    if (!ok1 || !ok2 || fim < inicio)
        return;
    const QString naFaixa = QStringLiteral(
        " WHERE CHAVE_TABELA IN (SELECT B.CHAVE_TABELA FROM VEN_BASIC B WHERE B.TIPO_DOC = 'NFC' AND B.FILIAL = ? AND "
        "B.SERIE_NF = ? AND B.NR_NF BETWEEN ? AND ?)");
    const QVariantList faixa { m_filial, Somente_Digitos(campos.serie).toInt(), inicio, fim };
    // A note left for its contingency copy is settled as the copy's send would settle it, its number voided: the
    // authority never voids a number it holds a note of. Its sale names the copy already.
    Acerta_NFC_Abandonadas(unidade, QStringLiteral("102"), Condicao(naFaixa, faixa));
    // A document stored voided already (the record of a number, another workstation's voiding of the same range) is
    // left as it is.
    const QString inutilizadas = naFaixa
        + QStringLiteral(" AND COALESCE(NFE_ENVIADA, '') <> 'A' AND COALESCE(STATUS_NF, '') NOT IN ('100', '150', "
                         "'101', '135', '151', '155', '110', '205', '301', '302', '303', '102')");
    // A voided note is no note of its sale any more: the sale that names it may be issued anew.
    QList<int> notas;
    {
        const TransacaoEmUso emUso(unidade);
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT CHAVE_TABELA FROM VEN_NF") + inutilizadas, faixa);
        while (q.next())
            notas << q.value(0).toInt();
    }
    for (const int nota : notas)
        Acompanha_Vinculo_Pedido_NFCe(unidade, nota);
    Grava_Status_NF(unidade, QStringLiteral("102"), Condicao(inutilizadas, faixa));
}

QString Nome_Log_Inutilizacao_NFCe(const QDateTime& momento)
{
    return momento.toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral("_log_inutilizar_nfce.txt");
}

QString InutilizacaoNFCe::Grava_Log(const QDateTime& fechamento) const
{
    if (m_relatorio.isEmpty())
        return {};
    const QString pasta = sessao().sPastaSistema + QStringLiteral("NFCe\\Log20");
    plataforma::criarPastas(pasta);
    const QString arquivo = pasta + QLatin1Char('\\') + Nome_Log_Inutilizacao_NFCe(fechamento);
    return Grava_Memo_Arquivo(arquivo, m_relatorio, 0) ? arquivo : QString();
}

} // namespace pellurix
