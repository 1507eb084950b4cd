#include "shared/vendas/Inutilizacao.h"

#include "platform/Relogio.h"
#include "shared/core/Decimal.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/Numeracao.h"

#include <QSqlQuery>
#include <map>

namespace pellurix {

namespace {
// Builds "INSERT INTO t ( c1, c2 ...) VALUES ( ?, ? ...)" from the pairs, in their order.
ComandoSql insercao(const QString& tabela, const QList<std::pair<const char*, QVariant>>& campos)
{
    QStringList colunas, marcas;
    ComandoSql comando;
    for (const auto& [coluna, valor] : campos) {
        colunas << QLatin1String(coluna);
        marcas << QStringLiteral("?");
        comando.valores << valor;
    }
    comando.sql = QStringLiteral(" INSERT INTO ") + tabela + QStringLiteral(" ( ") + colunas.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES ( ") + marcas.join(QStringLiteral(", ")) + QStringLiteral(") ");
    return comando;
}

qint64 numeroNF(const QString& texto)
{
    bool ok = false;
    const qint64 numero = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw Erro(QStringLiteral("Número de NF inválido para inutilização: ") + texto);
    return numero;
}

// A document of the branch and series that holds a voided number.
struct DocumentoExistente {
    int chave = 0;
    QString numero; // NR_PED_ORC_OS
};

// Read in the unit that took the series (Toma_Numero_Fiscal): what every other writer of its numbers committed.
std::map<qint64, DocumentoExistente> documentosExistentes(
    qint64 primeiro, qint64 ultimo, const QString& tipo, int filial, int serie, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    std::map<qint64, DocumentoExistente> existentes;
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT NR_NF, CHAVE_TABELA, NR_PED_ORC_OS FROM VEN_BASIC WHERE NR_NF >= ? "
                                        "AND NR_NF <= ? AND TIPO_DOC = ? AND FILIAL = ? AND SERIE_NF = ? "
                                        "ORDER BY CHAVE_TABELA"),
            { primeiro, ultimo, tipo, filial, serie });
    while (q.next())
        existentes.try_emplace(q.value(0).toLongLong(), DocumentoExistente { q.value(1).toInt(), textoDoCampo(q, 2) });
    return existentes;
}

// By the receivables' door: one settled by a bank credit refuses the voiding's record (its money is in the ledger).
void excluirDuplicatas(int chave, TDescTransacao& transacao)
{
    Exclui_Duplicatas_Receber(
        QStringLiteral("DUP_REC"), Condicao(QStringLiteral(" WHERE CHAVE_TABELA_VENDA = ?"), { chave }), transacao);
}

// A document already given a status (authorised, cancelled ...) keeps it.
void marcarNaFaixa(const DocumentoExistente& doc, TDescTransacao& unidade)
{
    Grava_Status_NF(unidade, QStringLiteral("102"),
        Condicao(QStringLiteral(" WHERE (STATUS_NF = '' OR STATUS_NF IS NULL) AND CHAVE_TABELA = ?"), { doc.chave }));
    excluirDuplicatas(doc.chave, unidade);
}

void escreverRegistros(qint64 numero, int chave, const QString& tipo, const QString& tipoVinculo, int filial, int serie,
    TDescTransacao& unidade)
{
    for (const ComandoSql& comando :
        { Monta_Insert_VenBasic_Inutilizacao(numero, chave, tipo, tipoVinculo, filial, serie),
            Monta_Insert_VenNF_Inutilizacao(chave) })
        Executa_SQL_Comando(comando.sql, unidade, comando.valores);
    Grava_Status_NF(unidade, chave, QStringLiteral("102"));
}

// The voiding of one number in the caller's unit: the series taken (so two workstations recording the same number,
// or a save numbering under the series, see each other's work), then the document that holds the number voided (the
// voiding screen gives a single number's document its status itself; `documento` is set before it is touched) or,
// when none does, the number's two records written with `chave`.
void inutilizarNumero(qint64 numero, const QString& tipo, const QString& tipoVinculo, int filial, int serie, bool faixa,
    int chave, bool& documento, TDescTransacao& unidade)
{
    Toma_Numero_Fiscal(filial, tipo, QString::number(serie), numero, unidade);
    const std::map<qint64, DocumentoExistente> existente
        = documentosExistentes(numero, numero, tipo, filial, serie, unidade);
    documento = !existente.empty();
    if (!documento)
        escreverRegistros(numero, chave, tipo, tipoVinculo, filial, serie, unidade);
    else if (faixa)
        marcarNaFaixa(existente.begin()->second, unidade);
    else
        excluirDuplicatas(existente.begin()->second.chave, unidade);
}

// One number voided in a unit of work of its own, run again when it lost a conflict. A failure to write the records
// is told (after the rollback) and answers false; a failure on a document that holds the number raises.
bool registrarNumero(qint64 numero, const QString& tipo, const QString& tipoVinculo, int filial, int serie, bool faixa)
{
    const int chave = Nova_Chave_VenBasic(); // tells its own failure
    if (chave == 0)
        return false;
    bool documento = false;
    try {
        Repete_Se_Conflito([&] {
            UnidadeDeTrabalho unidade(QStringLiteral("VAI INUTILIZAR O NUMERO ") + QString::number(numero));
            inutilizarNumero(numero, tipo, tipoVinculo, filial, serie, faixa, chave, documento, unidade);
            unidade.commit(QStringLiteral("INUTILIZOU O NUMERO ") + QString::number(numero));
        });
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        if (documento)
            throw;
        // Told once the unit of work has rolled back, so the box holds no lock.
        ExibeMsg(QStringLiteral("Ocorreu um erro no processo de geração de registros para inutilização. A inutilização "
                                "junto a SEFAZ obteve sucesso")
                + (faixa ? QStringLiteral(", porém") : QStringLiteral(" porém"))
                + QStringLiteral(" erros impediram a geração de registros de inutilização no sistema.Contate o suporte "
                                 "técnico com a seguinte mensagem: ")
                + textoDoErro(erro),
            QStringLiteral("Inutilização de NF-e"), MsgErro);
        return false;
    }
}
} // namespace

QString numeroRegistroInutilizacao(int filial, qint64 numero)
{
    return QLatin1String(kPrefixoInutilizacao)
        + QStringLiteral("%1-%2").arg(filial, 2, 10, QLatin1Char('0')).arg(numero);
}

QString Texto_Inutilizacao_Sem_Resposta(const QString& falha)
{
    return QStringLiteral("A SEFAZ não respondeu à inutilização")
        + (falha.isEmpty() ? QString() : QStringLiteral(" (") + falha + QLatin1Char(')'))
        + QStringLiteral(": a numeração pode ter sido inutilizada.||Inutilize a mesma faixa novamente: se a SEFAZ já a "
                         "tiver inutilizado, ela será registrada no sistema.");
}

ComandoSql Monta_Insert_VenBasic_Inutilizacao(
    qint64 numero, int chave, const QString& tipo, const QString& tipoVinculo, int filial, int serie)
{
    const QDateTime agora = plataforma::agora();
    const QString nrDocumento = numeroRegistroInutilizacao(filial, numero);
    const QVariant nulo;
    return insercao(QStringLiteral("VEN_BASIC"),
        { { "CHAVE_TABELA", chave }, { "NR_PED_ORC_OS", nrDocumento }, { "NR_PED_ORC_OS_INFORMADO", "" },
            { "NR_CUPOM_FISCAL", nulo }, { "SERIE_NF", serie }, { "BUSCA_GENERICA", "" },
            { "DATA_EMISSAO", agora.date() }, { "DESCONTO_PERCENT", 0 }, { "VALOR_BONUS", 0 }, { "DESCONTO_VALOR", 0 },
            { "FRETE", 0 }, { "CODIGO_CLIENTE", 1 }, { "VR_TOTAL_LIQUIDO", 0 }, { "FILIAL", filial },
            { "HORA", agora.time() }, { "VENDA", "S" }, { "RECEBIDO", "N" }, { "CANCELADO", "N" }, { "TIPO_DOC", tipo },
            { "STATUS", "Q" }, { "MAO_OBRA", nulo }, { "DATA_QUITACAO", agora.date() }, { "FORMA_PGTO", nulo },
            { "DATA_FECHAMENTO", nulo }, { "LOCAL_OS", "I" }, { "ANDA_OS", 1 }, { "CONTROLAR_BONUS", "N" },
            { "DF", "S" }, { "VR_RECEBIDO", 0 }, { "ORIGEM_DOC", nrDocumento }, { "ORIGEM_TIPO_DOC", tipoVinculo },
            { "VINCULO_DOC", QStringLiteral("INUTILIZAR-") + QString::number(numero) },
            { "VINCULO_TIPO_DOC", tipoVinculo }, { "FILIAL_ESTOQUE", filial }, { "TROCO", 0 }, { "DESPACHADO", "N" },
            { "ENTREGADOR", "1" }, { "EM_EDICAO", nulo }, { "ENDERECO_ENTREGA_OS", nulo }, { "CODIGO_VENDEDOR", 1 },
            { "TECNICOS", nulo }, { "TECNICOS_DIFERENTES", nulo }, { "IMPRESSO", nulo }, { "DESCONTO_TOTAL_VR", 0 },
            { "NR_NF", numero }, { "TURNO", nulo }, { "MESA", nulo }, { "JA_BAIXOU_ESTOQ_CONTROLE_MESA", nulo },
            { "REF_ORCAM_NR", nulo }, { "ACRESC_W15", 0 } });
}

ComandoSql Monta_Insert_VenNF_Inutilizacao(int chave)
{
    const QDateTime agora = plataforma::agora();
    QList<std::pair<const char*, QVariant>> campos { { "CHAVE_TABELA", chave },
        { "NATUREZA_OP", QVariant::fromValue(Decimal::fromUnidades(5102, 3)) }, { "HORA_SAIDA_ENTRADA", agora.time() },
        { "NOME_CLI", "CONSUMIDOR" }, { "TRANSPORT_CODIGO", 1 } };
    for (const char* zerada : { "ALIQUOTA_FRETE", "SEGURO", "ALIQUOTA_SEGURO", "DESPESAS_ACESSORIAS",
             "ALIQUOTA_DESPESAS_ACES", "PESO_BRUTO", "PESO_LIQUIDO", "QTDE", "BASE_CALC_ICMS", "VR_ICMS",
             "BASE_CALC_ICMS_SUB", "VR_ICMS_SUB", "VR_IPI", "ALIQUOTA_IRRF", "RED_BASE_CALC_ICMS", "VALOR_SERVICO1",
             "VALOR_SERVICO2", "VALOR_SERVICO3", "VALOR_SERVICO4", "VALOR_SERVICO5", "VALOR_SERVICO6", "ALIQUOTA_ISS" })
        campos.append({ zerada, 0 });
    campos.append({ { "FINALIDADE", "S" }, { "PEDIDO_RECUPERADO", 0 }, { "NFE", "S" }, { "CRT", "1" },
        { "DATA_SAIDA", agora.date() }, { "AMBIENTE_NFE", "1" }, { "CODIGO_PAIS", "1058" }, { "ALIQ_DOMES_SIMPLES", 0 },
        { "NAT_OPERACAO", 1 }, { "TP_EMISS", 1 }, { "NFE_ENVIADA", "S" }, { "OPERACAO", "S" } });
    return insercao(QStringLiteral("VEN_NF"), campos);
}

bool Registra_Inutilizacao_NF(const QString& primeiro, const QString& ultimo, const QString& tipo,
    const QString& tipoVinculo, int filial, int serie)
{
    const qint64 inicio = numeroNF(primeiro);
    const qint64 fim = numeroNF(ultimo);
    bool todos = true;
    for (qint64 n = inicio; n <= fim; ++n)
        todos = registrarNumero(n, tipo, tipoVinculo, filial, serie, fim != inicio) && todos;
    return todos;
}

void Registra_Inutilizacao_NF(const QString& primeiro, const QString& ultimo, const QString& tipo,
    const QString& tipoVinculo, int filial, int serie, TDescTransacao& unidade)
{
    const qint64 inicio = numeroNF(primeiro);
    const qint64 fim = numeroNF(ultimo);
    for (qint64 n = inicio; n <= fim; ++n) {
        // The key is drawn before the series is taken: a key drawn for a number some document holds is left unused.
        const int chave = Nova_Chave_VenBasic(); // tells its own failure
        if (chave == 0)
            throw AbortoSilencioso();
        bool documento = false;
        inutilizarNumero(n, tipo, tipoVinculo, filial, serie, fim != inicio, chave, documento, unidade);
    }
}

} // namespace pellurix
