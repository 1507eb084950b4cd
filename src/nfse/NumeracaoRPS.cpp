/*
 * Numbers RPS documents from database sequences, one for each combination of environment, branch
 * and series. The name is built first from the configured series and environment, then the
 * sequence is created if absent, and last it is read or advanced. Changing the series or the
 * environment therefore moves the branch to another sequence and its own count.
 */
#include "nfse/NFSe.h"
#include "nfse/TextosNFSe.h"
#include "shared/backup/EstruturaBanco.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/TransacaoAvulsa.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::nfse {

namespace {

constexpr int kTipoGenerator = 2;

// The series goes into a generator's name: only digits may.
QString serieRPS(const QString& filial)
{
    const QString serie
        = Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QStringLiteral("NFSE_SERIE"), filial, false).trimmed();
    if (serie.isEmpty() || serie == QLatin1String("0")) {
        ExibeMsg(QStringLiteral("O Número de Série da NFS-e não está configurado no sistema.|"),
            QStringLiteral("GERANDO PRÓXIMO NR DA NFS-e"), MsgErro);
        // The box has already told the user, so the operation ends without a second message.
        throw AbortoSilencioso();
    }
    if (somenteDigitosNFSe(serie) != serie)
        throw Erro(QStringLiteral("A Série da NFS-e (NFSE_SERIE) da filial ") + filial
            + QStringLiteral(" deve conter apenas números: \"") + serie + QStringLiteral("\"."));
    return serie;
}

// Created on first use. Two workstations may create it at the same moment: the one whose CREATE fails
// finds it made by the other.
void garantirGenerator(const QString& nome)
{
    if (Existe_Objeto_Banco(nome, {}, kTipoGenerator))
        return;
    try {
        TransacaoAvulsa criacao;
        criacao.executar(QStringLiteral("CREATE SEQUENCE ") + nome);
        // Firebird makes the sequence usable only once its creation is committed, and GEN_ID needs
        // it right after.
        criacao.commit();
    } catch (const std::exception&) {
        if (!Existe_Objeto_Banco(nome, {}, kTipoGenerator))
            throw;
    }
}

} // namespace

QString NFSe::Nome_Generator_RPS(const QString& filial)
{
    const QString serie = serieRPS(filial);
    const QString prefixo = Ambiente_NFSe(filial) == AmbienteNFSe::Producao ? QStringLiteral("GEN_NFSE_RPS_PROD_F")
                                                                            : QStringLiteral("GEN_NFSE_RPS_HOM_F");
    // Branch "1" with series "5" in homologation gives GEN_NFSE_RPS_HOM_F1_S5.
    return prefixo + filialSemZerosNFSe(filial) + QStringLiteral("_S") + serie;
}

int NFSe::getNrRPS(const QString& filial, bool tomar)
{
    // Resolved outside the try, so the silent abort and the series error reach the caller
    // unchanged.
    const QString nome = Nome_Generator_RPS(filial);
    try {
        garantirGenerator(nome);
        // GEN_ID is atomic: two workstations taking at once get different numbers.
        const QVariant valor = Consulta_Valor_SQL(QStringLiteral("SELECT GEN_ID( %1 , %2 ) FROM RDB$DATABASE")
                                                      .arg(nome, tomar ? QStringLiteral("1") : QStringLiteral("0")));
        const int atual = valor.toString().trimmed().toInt();
        // With the sequence at 41, a peek reads 41 and answers 42, reserving nothing; a take moves
        // it to 42 and answers 42. A rollback does not give a taken number back.
        return tomar ? atual : atual + 1;
    } catch (const std::exception& erro) {
        throw Erro(QStringLiteral("Erro ao numerar o RPS: ") + textoDoErro(erro));
    }
}

} // namespace pellurix::nfse
