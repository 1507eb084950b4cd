#include "nfce/ConsultaNFe.h"

#include "nfce/AndamentoMemo.h"
#include "nfce/ServicosSefazNFCe.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/logs/ArquivosTexto.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QDir>

namespace pellurix {

namespace {

constexpr int kTentativas = 3;
const QString kTituloChave = QStringLiteral("CONSULTA PELA CHAVE DA NF");

QString entre(const QString& texto, const QString& elemento)
{
    QString v;
    Extrai_Texto_Entre_Duplo(QStringLiteral("<retConsSitNFe"), QStringLiteral("</retConsSitNFe>"),
        QLatin1Char('<') + elemento + QLatin1Char('>'), QStringLiteral("</") + elemento + QLatin1Char('>'), texto, v);
    return v;
}

} // namespace

bool Consulta_NFe_Pela_Chave(QStringList& memo, int chaveVenda, const QString&, const QString& statusSistema)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NF.CHAVE_NFE, VB.FILIAL FROM VEN_BASIC VB LEFT JOIN VEN_NF NF "
                                                "ON NF.CHAVE_TABELA = VB.CHAVE_TABELA WHERE VB.CHAVE_TABELA = ?"),
        { chaveVenda });
    QString chave;
    int filial = 0;
    if (q.next()) {
        chave = q.value(0).toString().trimmed();
        filial = q.value(1).toInt();
    }
    const QString pasta = sessao().sPastaSistema + QStringLiteral("NFe\\Log20\\XmlDestinatario_Filial")
        + QStringLiteral("%1").arg(filial, 2, 10, QLatin1Char('0'));
    if (chave.isEmpty()) {
        ExibeMsg(QStringLiteral("Não será possível fazer a consulta pela CHAVE da NF, pois o sistema não conseguiu "
                                "obter esta CHAVE no momento do envio da NF para a SEFAZ MSG-29012016165746||"),
            kTituloChave, MsgErro);
        return false;
    }
    if (!QDir(plataforma::caminhoLocal(pasta)).exists()) {
        ExibeMsg(QStringLiteral("Não será possível fazer a consulta pela CHAVE da NF, pois o sistema não conseguiu "
                                "encontrar o local de destino \"")
                + pasta + QStringLiteral("\"do XML Destinatário MSG-30052016223351||"),
            kTituloChave, MsgErro);
        return false;
    }
    memo.clear();
    Registra_Andamento_Memo(QStringLiteral("Executando consulta pela CHAVE DA NF, CHAVE: ") + chave, memo);

    QString resposta;
    bool respondida = false;
    for (int tentativa = 1; tentativa <= kTentativas && !respondida; ++tentativa) {
        try {
            const QString cnpj = Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"));
            servicosSefazNFCe().consultar(chave, QString(), cnpj, QString(), resposta);
            respondida = true;
        } catch (const AbortoSilencioso&) {
            throw;
        } catch (const std::exception& e) {
            const QString erro = textoDoErro(e);
            if (E_Access_Violation(erro))
                continue;
            Registra_Andamento_Memo(
                QStringLiteral("|GERENCIADOR|- Ocorreu o seguinte erro ao tentar consultar NF pela CHAVE:") + chave,
                memo);
            Registra_Andamento_Memo(QStringLiteral("|GERENCIADOR|") + erro, memo);
            ExibeMsg(erro
                    + QStringLiteral("||MSG-30012016080947||OBS para suporte: Este erro ocorrido na função : "
                                     "BtnConsultarNFeClickClick()"),
                QStringLiteral("ERRO CONSULTANDO NF PELA CHAVE"), MsgErro);
        }
    }
    if (!respondida)
        return false;

    const QString status = entre(resposta, QStringLiteral("cStat"));
    const QString motivo = entre(resposta, QStringLiteral("xMotivo"));
    QString amigavel;
    Mensagem_Status_Sefaz(motivo, status, amigavel);
    Registra_Andamento_Memo(
        QStringLiteral("|GERENCIADOR|- Status obtido através da consulta pela CHAVE:") + status, memo);
    Registra_Andamento_Memo(
        QStringLiteral("|GERENCIADOR|- MOTIVO ORIGINAL obtido através da consulta pela CHAVE:") + motivo, memo);
    Registra_Andamento_Memo(QStringLiteral("|GERENCIADOR|- MOTIVO PERSONALIZADO :") + amigavel, memo);
    ExibeMsg(QStringLiteral("Status: [") + status + QStringLiteral("]|Motivo: [") + motivo
            + QStringLiteral("]|MSG-30012016082031||") + (amigavel.isEmpty() ? QString() : amigavel + QLatin1Char('|')),
        QStringLiteral("CONSULTA SIMPLES PELA CHAVE DA NF"), MsgInformacao);
    Registra_Andamento_Memo(QStringLiteral("|GERENCIADOR|- CONCLUÍDO a consulta pela CHAVE da NF"), memo);

    if (status.isEmpty() || status == statusSistema)
        return false;
    ExibeMsg(QStringLiteral("O Status da Nota na SEFAZ está diferente do sistema.|O sistema atualizará o status em "
                            "seguida para que fiquem iguais. |MSG-311221090755"),
        QStringLiteral("ATUALIZAR STATUS NF"), MsgInformacao);
    try {
        UnidadeDeTrabalho unidade;
        RodaSqlGenerico(
            QStringLiteral("UPDATE VEN_NF SET STATUS_NF = ? WHERE CHAVE_TABELA = ?"), unidade, { status, chaveVenda });
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& e) {
        ExibeMsg(QStringLiteral("Erro!|") + textoDoErro(e) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ATUALIZANDO STATUS DA NF"), MsgErro);
        return false;
    }
    return true;
}

} // namespace pellurix
