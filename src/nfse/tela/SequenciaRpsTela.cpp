/*
 * Manages the database sequence that numbers the RPS of one branch, series and environment.
 * Nome_Generator_RPS builds its name, Prepara_Sequencia_RPS creates and aligns it when missing,
 * and Altera_Proximo_Numero_RPS moves it after checking the stored documents. The sequence holds
 * the last number taken, so the next one is read as that value plus one and a new next number is
 * set as that number minus one. Two shared filters tell authorised and cancelled documents from
 * those of any status.
 */
#include "nfse/tela/SequenciaRpsTela.h"

#include "nfse/tela/ConfiguracaoTelaNFSe.h"
#include "shared/backup/EstruturaBanco.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

namespace pellurix::nfse {

namespace {

// The three placeholders take the list of valoresRpsUsados in its order; a condition added after
// this text needs its value appended at the end.
const QString kFiltroRpsUsados
    = QStringLiteral(" FROM VEN_NFS_T1 VN WHERE VN.STATUS_T1C44 IN ('A','C') "
                     "AND VN.FILIAL_T1C45 = ? AND VN.SERIE_T1C6 = ? AND VN.AMBIENTE_T1C56 = ?");

// Every number a document of the sequence holds, pending ones included.
const QString kFiltroRpsGuardados = QStringLiteral(" FROM VEN_NFS_T1 VN WHERE VN.FILIAL_T1C45 = ? AND VN.SERIE_T1C6 = ? "
                                                   "AND VN.AMBIENTE_T1C56 = ?");

// Binds the series as a number, while the generator's name uses its text.
QVariantList valoresRpsUsados(const ChaveSequenciaRps& chave)
{
    return { chave.filial, chave.serie.toInt(), chave.letraAmbiente() };
}

// Empty text fails too, so a missing series never yields a generator name.
bool apenasDigitos(const QString& texto)
{
    return !texto.isEmpty() && Somente_Digitos(texto) == texto;
}

} // namespace

std::optional<QString> Nome_Generator_RPS(const ChaveSequenciaRps& chave)
{
    if (chave.filial <= 0 || !apenasDigitos(chave.serie))
        return std::nullopt;
    return QStringLiteral("GEN_NFSE_RPS_%1_F%2_S%3")
        .arg(chave.homologacao ? QStringLiteral("HOM") : QStringLiteral("PROD"))
        .arg(chave.filial)
        .arg(chave.serie);
}

qint64 Proximo_Numero_RPS(const QString& generator)
{
    exigirNomeSql(generator);
    // GEN_ID with an increment of 0 reads the sequence without taking a number. The name cannot be
    // a bound parameter, hence the check just before.
    return Consulta_Valor_SQL(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generator)).toLongLong() + 1;
}

std::optional<qint64> Prepara_Sequencia_RPS(const ChaveSequenciaRps& chave, const QString& generator)
{
    exigirNomeSql(generator);
    // An existing sequence is left untouched; the alignment belongs to its creation.
    if (!Existe_Objeto_Banco(generator, QString(), 2)) {
        if (!Executa_SQL_Transacao(QStringLiteral("CREATE SEQUENCE ") + generator, QStringLiteral("NFS-e")))
            return std::nullopt;
        // A pending document that holds a number was sent with it, and its outcome may be a note at the municipality:
        // it keeps that number, and the sequence starts past it as past the authorised and cancelled ones.
        const qint64 maior = Consulta_Valor_SQL(
            QStringLiteral("SELECT MAX(VN.NR_RPS_T1C3)") + kFiltroRpsGuardados, valoresRpsUsados(chave))
                                 .toLongLong();
        // With 41 as the highest stored number the sequence is set to 41 and the answer below is
        // 42. Without stored numbers it stays as created.
        if (maior > 0
            && !Executa_SQL_Transacao(
                QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(generator).arg(maior), QStringLiteral("NFS-e")))
            return std::nullopt;
    }
    return Proximo_Numero_RPS(generator);
}

bool Sequencia_RPS_Divergente(const ChaveSequenciaRps& chave, qint64 ultimoNumero)
{
    const qint64 total = Consulta_Valor_SQL(
        QStringLiteral("SELECT COUNT(VN.CHAVE_TABELA_T1C1)") + kFiltroRpsUsados, valoresRpsUsados(chave))
                             .toLongLong();
    // With 10 authorised or cancelled documents, a last number of 8 is divergent (8 < 9) and 9 is
    // not.
    return ultimoNumero < total - 1;
}

void Avisa_Sequencia_RPS_Divergente(const ChaveSequenciaRps& chave, qint64 proximo)
{
    // The caller passes the next number, while the test compares the last one taken.
    if (!Sequencia_RPS_Divergente(chave, proximo - 1))
        return;
    const QString semAviso
        = Somente_Digitos(Le_Config_Silencioso(QStringLiteral("TXT"), kChaveCnpjSemAvisoSequenciaRps, false));
    // Both sides are reduced to digits, so punctuation does not matter. The test for empty keeps
    // an unset exemption from matching a company without a CNPJ.
    if (!semAviso.isEmpty()
        && semAviso == Somente_Digitos(Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-Cgc"))))
        return;
    ExibeMsg(
        QStringLiteral("Atenção! A sequência do RPS configurada (%1) é diferente do total de notas autorizadas.||"
                       "Isso significa que a Prefeitura pode rejeitar a próxima NFS-e por RPS já utilizado ou inválido||"
                       "Caso tenha problemas com a emissão, entre em contato com o suporte para configurar a "
                       "sequência corretamente.")
            .arg(proximo),
        QStringLiteral("ATENÇÃO! "), MsgAviso);
}

bool Numero_RPS_Ja_Utilizado(const ChaveSequenciaRps& chave, qint64 numero)
{
    QVariantList valores = valoresRpsUsados(chave);
    valores.append(numero);
    // Fetching one key is enough: an empty answer means no document has the number.
    return !Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 VN.CHAVE_TABELA_T1C1") + kFiltroRpsUsados
            + QStringLiteral(" AND VN.NR_RPS_T1C3 = ?"),
        valores)
                .toString()
                .isEmpty();
}

bool Altera_Proximo_Numero_RPS(const ChaveSequenciaRps& chave, const QString& generator, qint64 numero)
{
    exigirNomeSql(generator);
    // The refusals come before the sequence is touched: not positive, already used, then held by
    // an unfinished document.
    if (numero <= 0) {
        ExibeMsg(QStringLiteral("Número do RPS tem que ser um valor númerico válido e maior que 0 (zero)"),
            QStringLiteral("Erro Nr. RPS"), MsgErro);
        return false;
    }
    if (Numero_RPS_Ja_Utilizado(chave, numero)) {
        ExibeMsg(QStringLiteral("Número do RPS informado já foi AUTORIZADO ou CANCELADO anteriormente."),
            QStringLiteral("Nr. RPS já utilizado."), MsgErro);
        return false;
    }
    QVariantList valores = valoresRpsUsados(chave);
    valores.append(numero);
    // Looks for numbers at or above the new one, because the sequence would run into them later:
    // setting 50 is refused while an unfinished document holds 57.
    if (!Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 VN.CHAVE_TABELA_T1C1") + kFiltroRpsGuardados
                + QStringLiteral(" AND VN.NR_RPS_T1C3 >= ? AND VN.STATUS_T1C44 NOT IN ('A','C')"),
            valores)
             .toString()
             .isEmpty()) {
        ExibeMsg(QStringLiteral("Há NFS-e pendente enviada com um Número do RPS a partir de %1, ainda sem resposta "
                                "conhecida da prefeitura.|Consulte-a antes de alterar a sequência.")
                     .arg(numero),
            QStringLiteral("Nr. RPS em uso."), MsgErro);
        return false;
    }
    // To make 100 the next number the sequence is set to 99, as Proximo_Numero_RPS adds one.
    if (!Executa_SQL_Transacao(QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(generator).arg(numero - 1),
            QStringLiteral("NFS-e")))
        return false;
    ExibeMsg(QStringLiteral("Sequência do RPS alterada com sucesso.|O próximo Número do RPS será: %1").arg(numero),
        QStringLiteral("Seq. RPS Alterada"), MsgInformacao);
    return true;
}

} // namespace pellurix::nfse
