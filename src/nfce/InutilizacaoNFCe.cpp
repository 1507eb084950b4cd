#include "nfce/InutilizacaoNFCe.h"

#include "nfce/ServicosSefazNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/logs/ArquivosTexto.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/Inutilizacao.h"

#include <QStringList>

namespace pellurix {

namespace {

const QString kTitulo = QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO NFC");

// Answers that void the range: granted, or already voided wholly or in part.
bool concedida(const QString& cStat)
{
    return cStat == QLatin1String("102") || cStat == QLatin1String("563") || cStat == QLatin1String("206")
        || cStat == QLatin1String("256");
}

QString valorRetorno(const QString& resposta, const QString& elemento)
{
    QString v;
    Extrai_Texto_Entre_Duplo(QStringLiteral("<retInutNFe "), QStringLiteral("</retInutNFe>"),
        QLatin1Char('<') + elemento + QLatin1Char('>'), QStringLiteral("</") + elemento + QLatin1Char('>'), resposta,
        v);
    return v;
}

QString cnpjConfigurado()
{
    return Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"));
}

} // namespace

CamposInutilizacaoNFCe Campos_Iniciais_Inutilizacao_NFCe(const QString& nrNFCeAtual)
{
    CamposInutilizacaoNFCe c;
    QString cnpj = cnpjConfigurado();
    c.cnpj = cnpj.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
    c.ano = plataforma::hoje().toString(QStringLiteral("yy"));
    c.modelo = QStringLiteral("65");
    c.serie = Le_Config(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_SERIENF"));
    c.nfInicial = nrNFCeAtual;
    c.nfFinal = nrNFCeAtual;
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

InutilizacaoNFCe::InutilizacaoNFCe(QString nrNFCeAtual, QString chaveNFCeAtual)
    : m_nrNFCeAtual(std::move(nrNFCeAtual))
    , m_chaveNFCeAtual(std::move(chaveNFCeAtual))
{
}

bool InutilizacaoNFCe::Inutilizar(const CamposInutilizacaoNFCe& campos)
{
    if (!Valida_Campos(campos))
        return false;
    m_relatorio << QStringLiteral("LoadConfing...");
    QString resposta;
    try {
        servicosSefazNFCe().inutilizar(campos.ano, campos.justificativa, campos.serie, campos.nfInicial, campos.nfFinal,
            campos.modelo, cnpjConfigurado(), resposta);
        m_retorno = resposta;
        m_relatorio << QStringLiteral("XML Retorno Inutilziar NFCe:") + resposta;
    } catch (const std::exception& e) {
        m_retorno = resposta;
        const QString erro = textoDoErro(e);
        m_relatorio << QStringLiteral("Erro Inutilziar NFCe:") << erro;
        ExibeMsg(QStringLiteral("Erro ao inutilizar a numeração da NFC-e: ") + erro,
            QStringLiteral("ERRO Inutilizar NFCe"), MsgErro);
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
    // The records carry the branch that voided and the series voided, so another branch or series keeps its
    // own numbers.
    Registra_Inutilizacao_NF(campos.nfInicial, campos.nfFinal, QStringLiteral("NFC"), QStringLiteral("INC"),
        sessao().iCodigoFilial, Somente_Digitos(campos.serie).toInt());
    marcarNFCeAtual(campos);
    ExibeMsg(QStringLiteral("Numeração FOI inutilizada com sucesso||") + xMotivo, kTitulo, MsgInformacao);
    return true;
}

void InutilizacaoNFCe::marcarNFCeAtual(const CamposInutilizacaoNFCe& campos)
{
    if (m_nrNFCeAtual.isEmpty())
        return;
    bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
    const qint64 atual = m_nrNFCeAtual.trimmed().toLongLong(&ok1);
    const qint64 inicio = campos.nfInicial.trimmed().toLongLong(&ok2);
    const qint64 fim = campos.nfFinal.trimmed().toLongLong(&ok3);
    const qint64 chave = m_chaveNFCeAtual.trimmed().toLongLong(&ok4);
    if (!ok1 || !ok2 || !ok3 || !ok4 || atual < inicio || atual > fim)
        return;
    UnidadeDeTrabalho unidade(QStringLiteral("Vai alterar status do NFCe para Inutilizado"));
    AlteraRegistro(QStringLiteral("VEN_NF"), QStringLiteral("STATUS_NF"), QStringLiteral("102"),
        Condicao(QStringLiteral(" WHERE CHAVE_TABELA = ?"), { chave }), unidade);
    unidade.commit(QStringLiteral("Alterou status do NFCe para inutilizado"));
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
