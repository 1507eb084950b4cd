#include "nfe/emission/InutilizacaoNFe.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "nfe/emission/NotaSemEfeito.h"
#include "nfe/emission/OrigemGravacaoNF.h"
#include "nfe/entry/NotaEntrada.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"
#include "shared/vendas/Inutilizacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace pellurix::nfe {

namespace {

const QString kTitulo = t("INUTILIZAÇÃO DE NR DE NF-E");

// The branch the opener names, else the NF's issuing branch: the record, series and CNPJ are that
// branch's, whatever branch is logged.
int filialDaNF(const OrigemInutilizacao& origem)
{
    if (origem.filial > 0)
        return origem.filial;
    const QString filial = MostraCampo_Num(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"),
        QString::number(origem.chaveTabelaNF), QStringLiteral("FILIAL"))
                               .trimmed();
    return filial.toInt() > 0 ? filial.toInt() : sessao().iCodigoFilial;
}

bool pedido(const OrigemInutilizacao& origem)
{
    return origem.origem == QLatin1String("ConsultaPedidos");
}

// The NF documents of the branch and series that hold a number of the range.
QList<qint64> notasNaFaixa(qint64 primeiro, qint64 ultimo, int serie, int filial, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    QList<qint64> notas;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CHAVE_TABELA FROM VEN_BASIC WHERE NR_NF >= ? AND NR_NF <= ? "
                                                "AND TIPO_DOC = 'NF' AND FILIAL = ? AND SERIE_NF = ? ORDER BY "
                                                "CHAVE_TABELA"),
        { primeiro, ultimo, filial, serie });
    while (q.next())
        notas << q.value(0).toLongLong();
    return notas;
}

// The answer to a voiding the authority accepted and the system could not record, kept in the branch's XML folder
// until a retry meets the authority's "already voided" answer and records it.
QString arquivoPendente(int filial, const CamposInutilizacao& c)
{
    return plataforma::caminhoLocal(Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, filial)
        + QStringLiteral("INUT-PENDENTE-%1-%2-%3.xml").arg(c.serie, c.nfInicial, c.nfFinal));
}

void guardarPendente(const QString& arquivo, const QString& resposta)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(resposta.toUtf8());
}

} // namespace

CamposInutilizacao Campos_Iniciais_Inutilizacao(const OrigemInutilizacao& origem)
{
    CamposInutilizacao c;
    c.justificativa = t("SISTEMA PULOU A NUMERAÇÃO DA NFE");
    const QString filial = QString::number(filialDaNF(origem));
    c.ano = plataforma::hoje().toString(QStringLiteral("yy"));
    c.serie = Somente_Digitos(Config_NF_Filial(QStringLiteral("NOTA_FISCAL-SERIENF"), filial)).left(3);
    c.cnpj = dfe::DocumentoSemMascara(Config_NF_Filial(QStringLiteral("EMPRESA-CGC"), filial));
    c.nfInicial = c.nfFinal = origem.nrNF.trimmed();
    return c;
}

QList<qint64> Registra_NFe_Inutilizada(
    const QString& primeiro, const QString& ultimo, int serie, int filial, TDescTransacao& unidade)
{
    // The record takes the receivables of every NF holding a voided number: the orders those NFs took over owe again
    // first.
    const QList<qint64> notas = notasNaFaixa(primeiro.toLongLong(), ultimo.toLongLong(), serie, filial, unidade);
    for (const qint64 nota : notas)
        Devolve_Contas_Aos_Pedidos_Da_NF(nota, unidade);
    Registra_Inutilizacao_NF(primeiro, ultimo, QStringLiteral("NF"), QStringLiteral("INF"), filial, serie, unidade);
    return notas;
}

ResultadoInutilizacao Inutiliza_Numeracao_NFe(
    CamposInutilizacao campos, const OrigemInutilizacao& origem, QStringList& resposta, QString& retornoNF)
{
    ResultadoInutilizacao r;
    const std::pair<const QString*, const char*> obrigatorios[] = { { &campos.ano, "Ano" }, { &campos.serie, "Serie" },
        { &campos.modelo, "Modelo" }, { &campos.nfInicial, "NF Inicial" }, { &campos.nfFinal, "NF Final" },
        { &campos.justificativa, "Justificativa" }, { &campos.cnpj, "CNPJ" } };
    QStringList faltantes;
    for (const auto& [campo, nome] : obrigatorios)
        if (campo->trimmed().isEmpty())
            faltantes << QLatin1String(nome);
    if (!faltantes.isEmpty()) {
        if (!origem.politica.inutilizacaoNomeiaTodosOsCampos)
            faltantes = faltantes.mid(0, 1);
        ExibeMsg(t("O preenchimento de todos os campos é obrigatório. Os seguintes campos não foram preenchidos: |")
                + faltantes.join(QStringLiteral(", ")),
            t("Inutilização de NF-e"), MsgInformacao);
        return r;
    }
    // Typed numbers and series reach the request only as digits; the CNPJ keeps the letters of an
    // alphanumeric one.
    for (QString* campo : { &campos.ano, &campos.serie, &campos.modelo, &campos.nfInicial, &campos.nfFinal })
        *campo = Somente_Digitos(*campo);
    campos.cnpj = dfe::DocumentoSemMascara(campos.cnpj);
    campos.serie = campos.serie.left(3);
    if (ExibeMsg(QStringLiteral("Tem certeza que deseja inutilizar a faixa informada?||(De ") + campos.nfInicial
                + QStringLiteral(" a ") + campos.nfFinal + QStringLiteral("?)"),
            t("ATENÇÃO"), MsgPergunta)
        != RespSim)
        return r;
    if (campos.justificativa.size() < 15) {
        ExibeMsg(t("Justitificativa tem que ter no mínimo 15 caracteres."), kTitulo, MsgErro);
        return r;
    }
    resposta.clear();
    if (!pedido(origem))
        retornoNF.clear();
    resposta << t("Carregando configurações...");
    r.enviado = true;
    const int filial = filialDaNF(origem);
    const QString cnpj
        = dfe::DocumentoSemMascara(Config_NF_Filial(QStringLiteral("EMPRESA-CGC"), QString::number(filial)));
    QString retorno;
    QString parte;
    const auto tag = [&parte](const char* nome) {
        QString v;
        Le_Tag_XML(QLatin1String(nome), parte, v);
        return v;
    };
    QString devolvido;
    const auto pedir = [&] {
        retorno.clear();
        devolvido = TConfigNFE_DFX::InutilizarNumeracaoDFX(campos.ano, campos.justificativa.toUpper(), campos.serie,
            campos.nfInicial, campos.nfFinal, campos.modelo, cnpj, retorno);
        if (retorno.isEmpty())
            retorno = devolvido;
        resposta << retorno;
        parte.clear();
        Extrai_Texto_Entre(QStringLiteral("<retInutNFe "), QStringLiteral("</retInutNFe>"), retorno, parte);
        return Desfecho_Inutilizacao(tag("cStat").trimmed()) == DesfechoSefaz::Incerto;
    };
    // No status back leaves the voiding unknown: the authority may have voided the range. The same request is sent once
    // more, which it answers as voided when it did; a number is never left voided there and free here.
    const bool semResposta = pedir() && pedir();
    if (!pedido(origem))
        retornoNF = retorno;
    const std::pair<const char*, const char*> linhas[] = { { "- Motivo................: ", "xMotivo" },
        { "- Ambiente..............: ", "tpAmb" }, { "- Status................: ", "cStat" },
        { "- Nr Inicial cancelado..: ", "nNFIni" }, { "- Nr Final cancelado....: ", "nNFFin" },
        { "- CNPJ..................: ", "CNPJ" }, { "- Protocolo.............: ", "nProt" },
        { "- UF....................: ", "cUF" }, { "- Ano...................: ", "ano" },
        { "- Modelo................: ", "mod" }, { "- Série.................: ", "serie" },
        { "- Data/Hora Recebimento.: ", "dhRecbto" }, { "- Aplicação.............: ", "verAplic" } };
    for (const auto& [rotulo, nome] : linhas)
        resposta << t(rotulo) + tag(nome);
    if (semResposta) {
        ExibeMsg(Texto_Inutilizacao_Sem_Resposta(devolvido), kTitulo, MsgErro);
        return r;
    }
    const QString status = tag("cStat").trimmed();
    const QString motivo = tag("xMotivo");
    r.sucesso = Desfecho_Inutilizacao(status) == DesfechoSefaz::Feito;
    if (!r.sucesso) {
        ExibeMsg(QStringLiteral("ERRO: ") + motivo, kTitulo, MsgErro);
        return r;
    }
    // The record and the NF's mark are one unit of work: a failure keeps neither, and the user learns that
    // the authority accepted what the system did not record; its answer is kept for the retry.
    // An answer that the range is voided already (206, 256, 563: a retry after an answer that was lost, or another
    // workstation's voiding) is what the authority holds: the range is recorded as voided as a 102 records it.
    const QString pendente = arquivoPendente(filial, campos);
    const qint64 numero = origem.nrNF.trimmed().toLongLong();
    const bool marcarNF
        = origem.chaveTabelaNF > 0 && numero >= campos.nfInicial.toLongLong() && numero <= campos.nfFinal.toLongLong();
    try {
        // Another workstation recording the same range, or numbering under the series, holds its row: the unit runs
        // again once it is done, and finds what it wrote.
        Repete_Se_Conflito([&] {
            UnidadeDeTrabalho unidade(QStringLiteral("Vai registrar a inutilização de NF-e"));
            QList<qint64> notas
                = Registra_NFe_Inutilizada(campos.nfInicial, campos.nfFinal, campos.serie.toInt(), filial, unidade);
            if (marcarNF) {
                Grava_Status_NF(unidade, origem.chaveTabelaNF, QStringLiteral("102"));
                if (!pedido(origem))
                    Exclui_Duplicatas_Receber(QStringLiteral("DUP_REC"),
                        Condicao(QStringLiteral("WHERE CHAVE_TABELA_VENDA = ?"), { origem.chaveTabelaNF }), unidade);
                notas << origem.chaveTabelaNF;
            }
            // Every NF now stored voided gives back the goods its save took.
            for (const qint64 nota : std::as_const(notas))
                Devolve_Estoque_NF_Sem_Efeito(nota, unidade);
            unidade.commit(QStringLiteral("Registrou a inutilização de NF-e"));
        });
        QFile::remove(pendente);
    } catch (const std::exception& e) {
        const bool avisado = dynamic_cast<const AbortoSilencioso*>(&e) != nullptr;
        guardarPendente(pendente, retorno);
        ExibeMsg(t("A inutilização foi aceita pela SEFAZ, mas não foi registrada no sistema.")
                + (avisado ? QString() : QStringLiteral("||") + textoDoErro(e))
                + t("||A resposta da SEFAZ foi guardada: inutilize a mesma faixa novamente para registrá-la."),
            kTitulo, MsgErro);
        return r;
    }
    r.atualizarGerenciador = !pedido(origem);
    ExibeMsg(QStringLiteral("OK - ") + motivo, kTitulo, MsgInformacao);
    return r;
}

} // namespace pellurix::nfe
